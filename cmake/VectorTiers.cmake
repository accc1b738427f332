# The vector tiers (scalar, plain, avx2) the draw kernels can run at
# on this machine, as the platform's CPU probe finds them. A probe that does not build
# or does not run stops the configure: the draw tests would otherwise shrink
# to one tier without a word. A CPU without AVX2 is no failure: scalar and plain alone.
function(varnosk_vector_tiers out)
  try_run(_ran _built ${CMAKE_BINARY_DIR}/vector-tiers ${CMAKE_SOURCE_DIR}/cmake/vector_tiers.cpp
          CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}/src"
          CXX_STANDARD 20
          COMPILE_OUTPUT_VARIABLE _log
          RUN_OUTPUT_VARIABLE _printed)
  if(NOT _built)
    message(FATAL_ERROR "The vector tier probe (cmake/vector_tiers.cpp) does not build:\n${_log}")
  endif()
  if(NOT _ran EQUAL 0)
    message(FATAL_ERROR "The vector tier probe (cmake/vector_tiers.cpp) built but did not run "
                        "(result: ${_ran}); it printed:\n${_printed}")
  endif()
  string(STRIP "${_printed}" _printed)
  string(REPLACE "\n" ";" _tiers "${_printed}")
  foreach(t ${_tiers})
    if(NOT t MATCHES "^(scalar|plain|avx2)$")
      message(FATAL_ERROR "The vector tier probe printed \"${t}\", which names no tier; it printed:\n${_printed}")
    endif()
  endforeach()
  list(GET _tiers 0 _first)
  if(NOT _first STREQUAL "scalar")
    message(FATAL_ERROR "The vector tier probe left out the scalar tier; it printed:\n${_printed}")
  endif()
  message(STATUS "Vector tiers of this CPU: ${_tiers}")
  set(${out} ${_tiers} PARENT_SCOPE)
endfunction()
