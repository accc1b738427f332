# The include check on small trees, one fault each: it must pass the clean
# tree and name the include in every other.
#   cmake -DCHECK=<check_includes.cmake> -DWORK=<scratch folder> -P check_includes_cases.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/judge_case.cmake)

set(_table "platform platform
engine/system engine/system platform/*.h platform/present/scale.h
engine/draw engine/draw engine/system platform/*.h platform/present/scale.h
engine/sound engine/sound engine/system platform/*.h platform/present/scale.h
")
# What each test folder links: tests/engine/effects the draw layer, tools none.
set(_testTable "platform platform
engine/system engine/system
engine/draw engine/draw
engine/sound engine/sound
engine/effects engine/draw
tools
")

# A tree every case starts from: one header per folder, all includes right.
function(clean_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/layers.txt "${_table}")
  file(WRITE ${root}/test_layers.txt "${_testTable}")
  file(WRITE ${root}/src/platform/video.h "#pragma once\n")
  file(WRITE ${root}/src/platform/video_internal.h "#pragma once\n")
  file(WRITE ${root}/src/platform/sound/mixer.h "#pragma once\n")
  file(WRITE ${root}/src/platform/present/scale.h "#pragma once\n")
  file(WRITE ${root}/src/platform/present/rules.h "#pragma once\n")
  file(WRITE ${root}/src/platform/sdl/sdl_window.h "#pragma once\n#include \"platform/video_internal.h\"\n")
  file(WRITE ${root}/src/engine/system/state.h "#pragma once\n#include \"platform/video.h\"\n#include <vector>\n")
  file(WRITE ${root}/src/engine/draw/screen.h "#pragma once\n#include \"engine/system/state.h\"\n")
  file(WRITE ${root}/src/engine/draw/screen.cpp "#include \"screen.h\"\n#include \"engine/draw/screen.h\"\n")
  file(WRITE ${root}/src/engine/sound/sound.h "#pragma once\n#include \"engine/system/state.h\"\n")
  file(WRITE ${root}/src/main.cpp "#include \"engine/draw/screen.h\"\n#include \"engine/sound/sound.h\"\n")
  file(WRITE ${root}/tests/engine/draw/screen_test.cpp "#include \"engine/draw/screen.h\"\n#include \"fixture.h\"\n")
  file(WRITE ${root}/tests/engine/draw/fixture.h "#pragma once\n")
  file(WRITE ${root}/tests/helper.h "#pragma once\n")
  file(WRITE ${root}/tests/engine/engine_helper.h "#pragma once\n")
  file(WRITE ${root}/tests/engine/system/system_helper.h "#pragma once\n")
  file(WRITE ${root}/tests/game/game_helper.h "#pragma once\n")
endfunction()

# name | file written into the clean tree | its text | the fault's words ("" for none)
set(_cases
  "clean tree|src/engine/draw/extra.h|#include \"engine/draw/screen.h\"|"
  "climbs out in src|src/engine/draw/extra.h|#include \"../system/state.h\"|climbs out of its folder"
  "climbs out in tests|tests/engine/draw/extra_test.cpp|#include \"../../src/engine/draw/screen.h\"|climbs out of its folder"
  "climbs out in tools|tools/sim/x.cpp|#include <engine/../engine/draw/screen.h>|climbs out of its folder"
  "climbs out in bench|bench/x.cpp|#include \"./../src/main.cpp\"|climbs out of its folder"
  "upward|src/engine/system/more.h|#include \"engine/draw/screen.h\"|src/engine/draw/screen.h is not below engine/system"
  "sideways|src/engine/sound/mix.cpp|#include \"engine/draw/screen.h\"|src/engine/draw/screen.h is not below engine/sound"
  "platform internal|src/engine/draw/x.cpp|#include \"platform/video_internal.h\"|src/platform/video_internal.h is not below engine/draw"
  "platform service header the interface adds|src/engine/draw/x.cpp|#include \"platform/present/scale.h\"|"
  "platform service|src/engine/sound/x.cpp|#include \"platform/sound/mixer.h\"|src/platform/sound/mixer.h is not below engine/sound"
  "platform service beside one the interface adds|src/engine/draw/x.cpp|#include \"platform/present/rules.h\"|src/platform/present/rules.h is not below engine/draw"
  "platform backend|src/engine/system/x.cpp|#include \"platform/sdl/sdl_window.h\"|src/platform/sdl/sdl_window.h is not below engine/system"
  "platform upward|src/platform/sdl/x.cpp|#include \"engine/system/state.h\"|src/engine/system/state.h is not below platform"
  "angle brackets upward|src/engine/system/x.cpp|#  include <engine/sound/sound.h>|src/engine/sound/sound.h is not below engine/system"
  "test of its layer|tests/engine/sound/x_test.cpp|#include \"engine/sound/sound.h\"\n#include \"engine/system/state.h\"|"
  "test drives the backend|tests/engine/system/x_test.cpp|#include \"platform/sdl/sdl_window.h\"\n#include \"platform/video_internal.h\"|"
  "test upward|tests/engine/system/x_test.cpp|#include \"engine/draw/screen.h\"|src/engine/draw/screen.h is not below engine/system"
  "test sideways|tests/engine/sound/x_test.cpp|#include \"engine/draw/screen.h\"|src/engine/draw/screen.h is not below engine/sound"
  "test fixture above|tests/engine/system/x_test.cpp|#include \"engine/draw/fixture.h\"|tests/engine/draw/fixture.h is not below engine/system"
  "test fixture above by its path|tests/engine/system/x_test.cpp|#include \"tests/engine/draw/fixture.h\"|tests/engine/draw/fixture.h is not below engine/system"
  "test helper at the top|tests/engine/system/x_test.cpp|#include \"helper.h\"|"
  "test helper of the folder above|tests/engine/system/x_test.cpp|#include \"engine/engine_helper.h\"|"
  "test helper of a folder beside|tests/engine/draw/x_test.cpp|#include \"engine/system/system_helper.h\"|"
  "test helper of a folder above beside|tests/engine/draw/x_test.cpp|#include \"game/game_helper.h\"|tests/game/game_helper.h is not below engine/draw"
  "test folder of the layer it links|tests/engine/effects/x_test.cpp|#include \"engine/draw/screen.h\"|"
  "test folder above the layer it links|tests/engine/effects/x_test.cpp|#include \"engine/sound/sound.h\"|src/engine/sound/sound.h is not below engine/draw"
  "test folder of no layer|tests/tools/x_test.cpp|#include \"engine/sound/sound.h\"\n#include \"engine/draw/fixture.h\"|"
)

set(_failed "")
foreach(c ${_cases})
  case_fields("${c}" _name _file _text _want)
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  set(_root ${WORK}/${_id})
  clean_tree(${_root})
  file(WRITE ${_root}/${_file} "${_text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_root} -DLAYER_TABLE=${_root}/layers.txt
                          -DTEST_LAYERS=${_root}/test_layers.txt -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  judge_case(_failed "${_name} (${_file}: ${_text})" "${_want}" "${_rc}" "${_out}${_err}" "${_file}: ")
endforeach()
# A tree whose src/ is gone: the other folders alone must not pass.
set(_root ${WORK}/no_src)
clean_tree(${_root})
file(REMOVE_RECURSE ${_root}/src)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_root} -DLAYER_TABLE=${_root}/layers.txt
                        -DTEST_LAYERS=${_root}/test_layers.txt -P ${CHECK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
judge_case(_failed "a tree without src" "No source file found under ${_root}/src" "${_rc}" "${_out}${_err}")
report_cases(_failed ${WORK})
