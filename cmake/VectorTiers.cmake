# The vector tiers (plain, avx2, avx512) the draw kernels can run at on this
# machine, found by the kernels' own probe; plain alone when the probe cannot
# be run here.
function(varnosk_vector_tiers out)
  # The probe reads VARNOSK_ISA at start like every program of the project;
  # the CPU's own tiers are wanted here.
  set(_isa "$ENV{VARNOSK_ISA}")
  unset(ENV{VARNOSK_ISA})
  try_run(_ran _built ${CMAKE_BINARY_DIR}/vector-tiers ${CMAKE_SOURCE_DIR}/cmake/vector_tiers.cpp
          CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}/src"
          CXX_STANDARD 20
          COMPILE_OUTPUT_VARIABLE _log
          RUN_OUTPUT_VARIABLE _printed)
  set(ENV{VARNOSK_ISA} "${_isa}")
  if(_built AND _ran EQUAL 0)
    string(STRIP "${_printed}" _printed)
    string(REPLACE "\n" ";" _tiers "${_printed}")
  else()
    message(WARNING "The vector tier probe did not run; the draw tests run at the plain tier only.\n${_log}")
    set(_tiers plain)
  endif()
  message(STATUS "Vector tiers of this CPU: ${_tiers}")
  set(${out} ${_tiers} PARENT_SCOPE)
endfunction()
