# The per-tier check on made-up test listings (in the form of ctest -N -V): it must pass matching lists and name the tier
# in every other.
#   cmake -DSCRIPT=<check_tier_tests.cmake> -DWORK=<scratch folder> -P check_tier_tests_cases.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/judge_case.cmake)

# A listing of tests as ctest -N -V prints it, given as name=tier (tier "-"
# for a test without VARNOSK_ISA).
function(write_listing path)
  set(_text "Test project /b\n")
  set(_n 0)
  foreach(e ${ARGN})
    string(REPLACE "=" ";" e "${e}")
    list(GET e 0 _name)
    list(GET e 1 _tier)
    math(EXPR _n "${_n} + 1")
    string(APPEND _text "${_n}: Test command: /b/bin/test \"--gtest_filter=${_name}\"\n"
                        "${_n}: Working Directory: /b/bin\n")
    if(NOT _tier STREQUAL "-")
      string(APPEND _text "${_n}: Environment variables: \n${_n}:  VARNOSK_ISA=${_tier}\n")
    endif()
    string(APPEND _text "  Test #${_n}: ${_name}\n\n")
  endforeach()
  string(APPEND _text "Total Tests: ${_n}\n")
  file(WRITE ${path} "${_text}")
endfunction()

set(_two "Blit.Copy_plain=plain Blit.Copy_avx2=avx2 Text.Draw_plain=plain Text.Draw_avx2=avx2 Runs.Golden=-")

# name | the CPU's tiers | the listing | the fault's words ("" for none)
set(_cases
  "alike at two tiers|plain,avx2|${_two}|"
  "a CPU without AVX2|plain|Blit.Copy_plain=plain Runs.Golden=-|"
  "one test fewer at avx2|plain,avx2|${_two} Fill.Rect_plain=plain|avx2 has 2 draw tests, plain 3"
  "a tier of the CPU without tests|plain,avx2|Blit.Copy_plain=plain Text.Draw_plain=plain|runs the avx2 tier, but no draw test"
  "no draw tests at all|plain|Runs.Golden=-|runs the plain tier, but no draw test"
  "as many but others|plain,avx2|Blit.Copy_plain=plain Blit.Fill_avx2=avx2|missing at avx2: Blit.Copy"
  "a tier the CPU lacks|plain|${_two}|2 draw tests run at avx2, a tier this CPU does not have"
  "a name without its tier|plain|Blit.Copy_avx2=plain|Blit.Copy_avx2 (VARNOSK_ISA=plain)"
  "alike at three tiers|scalar,plain,avx2|Blit.Copy_scalar=scalar Text.Draw_scalar=scalar ${_two}|"
  "the scalar tier without tests|scalar,plain,avx2|${_two}|runs the scalar tier, but no draw test"
  "a tier that is no more|plain,avx2|${_two} Blit.Copy_avx512=avx512|Blit.Copy_avx512 (VARNOSK_ISA=avx512)"
  "a probe that names no tier||${_two}|vector tier probe named no tier"
)

file(MAKE_DIRECTORY ${WORK})
set(_failed "")
set(_i 0)
foreach(c ${_cases})
  case_fields("${c}" _name _tiers _listing _want)
  string(REPLACE " " ";" _listing "${_listing}")
  math(EXPR _i "${_i} + 1")
  write_listing(${WORK}/listing${_i}.txt ${_listing})
  execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${WORK}/listing${_i}.txt "-DTIERS=${_tiers}" -P ${SCRIPT}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  judge_case(_failed "${_name}" "${_want}" "${_rc}" "${_out}${_err}")
endforeach()
report_cases(_failed ${WORK})
