# Fails on a source file that the .clang-format at the top of the tree would
# lay out otherwise, naming each one (make format lays them out).
#   cmake -DSOURCE_DIR=<repo> -P check_format.cmake
cmake_minimum_required(VERSION 3.20)

# Version 14 alone: make format lays the files out with it, and another
# version lays some out otherwise.
find_program(_format NAMES clang-format-14)
if(NOT _format)
  message(FATAL_ERROR "clang-format-14 is missing (scripts/install-deps installs it)")
endif()
# Without the house's own file clang-format would take one from a folder
# above, or its built-in style.
if(NOT EXISTS ${SOURCE_DIR}/.clang-format)
  message(FATAL_ERROR "No .clang-format at ${SOURCE_DIR}: nothing says the house format")
endif()
set(_files "")
foreach(top src tools tests bench cmake)
  file(GLOB_RECURSE _found LIST_DIRECTORIES false ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp
       ${SOURCE_DIR}/${top}/*.c)
  list(APPEND _files ${_found})
endforeach()
list(FILTER _files EXCLUDE REGEX "/tests/fuzz/corpus/")
set(_off "")
foreach(f ${_files})
  execute_process(COMMAND ${_format} --style=file --dry-run --Werror ${f} WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${f})
    string(APPEND _off "  ${_rel}\n")
  endif()
endforeach()
list(LENGTH _files _n)
if(_n EQUAL 0)
  message(FATAL_ERROR "No source file found under ${SOURCE_DIR} (src, tools, tests, bench, cmake)")
endif()
if(_off)
  message(FATAL_ERROR "Not in the house format (make format lays them out):\n${_off}")
endif()
message(STATUS "${_n} source files in the house format")
