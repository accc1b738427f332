# The soak run's refusals: each command line below must be refused before the
# first frame, with status 2 and the words given; a run that starts instead
# (and so compares nothing, or runs for minutes) fails its case.
#   cmake -DSOAK=<varnosk-soak> -P soak_refusals_cases.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/judge_case.cmake)

set(_least "give 1100 or more (make soak SOAK_SECONDS=1100)")
set(_length "SECONDS is a length of game time in seconds, from 1100 to 1000000")
set(_seed "SEED is a whole number from 0 to 4294967295")
# name | the arguments, split at commas | the words of the refusal, split at ^
set(_cases
  "two minutes|120,1|120 s of game time is too short to compare the heap^${_least}"
  "just under the least|1099.5|1099.5 s of game time is too short^${_least}"
  "no time at all|0|0 s of game time is too short"
  "a negative length|-3600|-3600 s of game time is too short"
  "an empty length|,1|${_length}, not ''"
  "a word|an hour|${_length}, not 'an hour'"
  "a number and more|1200s|${_length}, not '1200s'"
  "not a number|nan|${_length}, not 'nan'"
  "too long|1e7|${_length}, not '1e7'"
  "an empty seed|3600,|${_seed}, not ''"
  "a negative seed|3600,-1|${_seed}, not '-1'"
  "a seed past 32 bits|3600,4294967296|${_seed}, not '4294967296'"
  "three arguments|3600,1,2|takes at most two arguments"
)

set(_failed "")
foreach(c ${_cases})
  case_fields("${c}" _name _args _words)
  string(REPLACE "^" ";" _words "${_words}")
  list(POP_FRONT _words _want)
  # Each argument quoted, so that an empty one is passed as such.
  string(REPLACE "," ";" _args "${_args}")
  list(LENGTH _args _n)
  foreach(i RANGE 2)
    set(_a${i} "")
    if(i LESS _n)
      list(GET _args ${i} _a${i})
    endif()
  endforeach()
  # A run that is not refused is stopped well before it could end.
  if(_n EQUAL 1)
    execute_process(COMMAND ${SOAK} "${_a0}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 30)
  elseif(_n EQUAL 2)
    execute_process(COMMAND ${SOAK} "${_a0}" "${_a1}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err
                    TIMEOUT 30)
  else()
    execute_process(COMMAND ${SOAK} "${_a0}" "${_a1}" "${_a2}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out
                    ERROR_VARIABLE _err TIMEOUT 30)
  endif()
  if(NOT _rc STREQUAL "2")
    string(REPLACE "\n" " " _said "${_out}${_err}")
    list(APPEND _failed "${_name}: status ${_rc}, not 2 (a refusal): ${_said}")
    continue()
  endif()
  judge_case(_failed "${_name}" "${_want}" "${_rc}" "${_out}${_err}" ${_words})
endforeach()
if(_failed)
  list(JOIN _failed "\n" _f)
  message(FATAL_ERROR "${_f}")
endif()
list(LENGTH _cases _n)
message(STATUS "${_n} command lines refused")
