# A fuzz target's regression run on made-up corpora: it must run a folder of
# inputs, and fail (status 1, saying why) where it would run nothing but the
# empty input.
#   cmake -DREGRESS=<fuzz-regress-NAME> -DWORK=<scratch folder> -P regress_corpus_cases.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/judge_case.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/nested/inner ${WORK}/two/sub)
file(WRITE ${WORK}/two/a "1")
file(WRITE ${WORK}/two/sub/b "2")

# name | the path given | the words said ("" for a run that must pass) | a line of a passing run
set(_cases
  "an empty folder|empty|no saved input in ${WORK}/empty"
  "a folder of empty folders|nested|no saved input in ${WORK}/nested"
  "no such path|missing|no saved input at ${WORK}/missing: neither a folder nor a file"
  "two inputs, one in a folder within|two||2 inputs ran"
  "one file|two/a||1 inputs ran"
)
set(_failed "")
foreach(c ${_cases})
  case_fields("${c}" _name _path _want _line)
  execute_process(COMMAND ${REGRESS} ${WORK}/${_path} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _want STREQUAL "" AND NOT _rc STREQUAL "1")
    list(APPEND _failed "${_name}: status ${_rc}, not 1: ${_out}${_err}")
    continue()
  endif()
  judge_case(_failed "${_name}" "${_want}" "${_rc}" "${_out}${_err}")
  if(NOT _line STREQUAL "")
    string(FIND "${_out}" "${_line}" _at)
    if(_at LESS 0)
      list(APPEND _failed "${_name}: without \"${_line}\": ${_out}${_err}")
    endif()
  endif()
endforeach()
report_cases(_failed ${WORK})
