# The format check on small trees laid out by the house's .clang-format: it
# must pass a tree in the format, name a file out of it, and fail a tree
# where it would read nothing or have no format to read by.
#   cmake -DCHECK=<check_format.cmake> -DSTYLE=<.clang-format> -DWORK=<scratch folder> -P check_format_cases.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/judge_case.cmake)

set(_text_good "int Sum(int a, int b) { return a + b; }\n")
set(_text_bad "int Sum(int a,int b){return a+b;}\n")
# name | file written (or "-" for none) | its text (good or bad) | the house's format kept ("yes"/"no") | the fault's words
set(_cases
  "in the format|src/engine/sum.cpp|good|yes|"
  "a file out of it|tools/sim/sum.h|bad|yes|Not in the house format (make format lays them out): tools/sim/sum.h"
  "a C file out of it|bench/x/sum.c|bad|yes|bench/x/sum.c"
  "a corpus input is no source|tests/fuzz/corpus/x/sum.cpp|bad|yes|"
  "no source file|-||yes|No source file found under"
  "no .clang-format|src/sum.cpp|good|no|No .clang-format at"
)
set(_failed "")
foreach(c ${_cases})
  case_fields("${c}" _name _file _text _style _want)
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  set(_root ${WORK}/${_id})
  file(REMOVE_RECURSE ${_root})
  file(MAKE_DIRECTORY ${_root})
  if(_style STREQUAL "yes")
    file(COPY ${STYLE} DESTINATION ${_root})
  endif()
  if(NOT _file STREQUAL "-")
    file(WRITE ${_root}/${_file} "${_text_${_text}}")
  endif()
  # A file in the format beside it in every case but the empty tree, so that
  # the check has one to read.
  if(NOT _file STREQUAL "-" AND NOT _file MATCHES "^src/")
    file(WRITE ${_root}/src/keep.cpp "${_text_good}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_root} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  judge_case(_failed "${_name}" "${_want}" "${_rc}" "${_out}${_err}")
endforeach()
report_cases(_failed ${WORK})
