# Source globbing: new files are picked up without touching any CMakeLists.
function(varnosk_sources out dir)
  file(GLOB _s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  set(${out} ${_s} PARENT_SCOPE)
endfunction()

function(varnosk_sources_recursive out dir)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  set(${out} ${_s} PARENT_SCOPE)
endfunction()

# A static library, or an interface library while its folder is still empty.
function(varnosk_library name sources deps)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# Layers. Every library of src/ compiles against an include root of its own in
# the build tree, made of links to the source folders it may include from:
# its own folder and those of the layers under it. A layer's root is PUBLIC,
# so a layer above sees the roots of what it stands on and nothing higher,
# and an include the wrong way fails to build. Each root is made afresh on
# every configure, so a link taken out of the lists below does not live on in
# a build folder made before.
function(_varnosk_fresh_root root)
  # Only a folder of this build tree's layers/ is ever cleared. A layer root
  # holds nothing but links and folders of links; REMOVE_RECURSE removes a
  # link itself and never what it points at.
  string(FIND "${root}" "${CMAKE_BINARY_DIR}/layers/" _at)
  if(NOT _at EQUAL 0 OR root MATCHES "/\\.\\.(/|$)")
    message(FATAL_ERROR "Not a layer root of this build tree: ${root}")
  endif()
  if(IS_SYMLINK ${root})
    file(REMOVE ${root})
  elseif(EXISTS ${root})
    file(REMOVE_RECURSE ${root})
  endif()
  file(MAKE_DIRECTORY ${root})
endfunction()

function(_varnosk_link root link target)
  get_filename_component(_parent ${root}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${target} ${root}/${link} SYMBOLIC)
endfunction()

# What the folders of src/ may include, as the layers below say, for the test
# that reads every include (tests/build/check_includes.cmake): one line per
# folder, the folder first, then what it sees. "platform/*.h" stands for the
# platform's interface (the headers at its root, without the *_internal.h);
# a header's own path, for one of its services' headers the interface adds.
function(_varnosk_record_layer folder sees)
  set_property(GLOBAL APPEND PROPERTY VARNOSK_LAYER_TABLE "${folder} ${sees}")
endfunction()

function(varnosk_write_layer_table path)
  get_property(_rows GLOBAL PROPERTY VARNOSK_LAYER_TABLE)
  string(REPLACE ";" "\n" _text "${_rows}")
  file(WRITE ${path} "${_text}\n")
endfunction()

# The platform as the layers above see it: the headers at the root of
# src/platform, without its service and backend folders and any *_internal.h,
# and the few service headers named after `name` (paths under src/platform).
function(varnosk_platform_interface name)
  set(_root ${CMAKE_BINARY_DIR}/layers/${name})
  _varnosk_fresh_root(${_root})
  file(GLOB _headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src/platform ${CMAKE_SOURCE_DIR}/src/platform/*.h)
  list(FILTER _headers EXCLUDE REGEX "_internal\\.h$")
  set(_sees "platform/*.h")
  foreach(h ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/platform/${h} OR h MATCHES "_internal\\.h$|(^|/)\\.\\.(/|$)")
      message(FATAL_ERROR "Not a service header of the platform: ${h}")
    endif()
    list(APPEND _headers ${h})
    list(APPEND _sees platform/${h})
  endforeach()
  foreach(h ${_headers})
    _varnosk_link(${_root} platform/${h} ${CMAKE_SOURCE_DIR}/src/platform/${h})
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${_root})
  set_property(GLOBAL PROPERTY VARNOSK_LAYER_${name} "")
  set_property(GLOBAL PROPERTY VARNOSK_SEES_${name} "${_sees}")
endfunction()

# A platform backend: the whole platform folder (common code, internals, its
# backend) and nothing above it.
function(varnosk_platform_backend name sources deps)
  set(_root ${CMAKE_BINARY_DIR}/layers/${name})
  _varnosk_fresh_root(${_root})
  _varnosk_link(${_root} platform ${CMAKE_SOURCE_DIR}/src/platform)
  get_property(_recorded GLOBAL PROPERTY VARNOSK_LAYER_TABLE)
  if(NOT "platform platform" IN_LIST _recorded)
    _varnosk_record_layer(platform platform)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${_root})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# One layer's library: the sources of src/<folder>, standing on the layers
# `below` (targets made by these functions), which it links.
function(varnosk_layer name folder below)
  set(_folders ${folder})
  set(_sees ${folder})
  foreach(b ${below})
    get_property(_f GLOBAL PROPERTY VARNOSK_LAYER_${b})
    get_property(_s GLOBAL PROPERTY VARNOSK_SEES_${b})
    list(APPEND _folders ${_f})
    list(APPEND _sees ${_f} ${_s})
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  list(REMOVE_DUPLICATES _sees)
  set_property(GLOBAL PROPERTY VARNOSK_LAYER_${name} ${_folders})
  set_property(GLOBAL PROPERTY VARNOSK_SEES_${name} ${_sees})
  string(REPLACE ";" " " _seen "${_sees}")
  _varnosk_record_layer(${folder} "${_seen}")
  set(_root ${CMAKE_BINARY_DIR}/layers/${name})
  _varnosk_fresh_root(${_root})
  foreach(f ${_folders})
    _varnosk_link(${_root} ${f} ${CMAKE_SOURCE_DIR}/src/${f})
  endforeach()
  varnosk_sources(_sources src/${folder})
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${_root})
    target_link_libraries(${name} PUBLIC ${below})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_root})
    target_link_libraries(${name} INTERFACE ${below})
  endif()
endfunction()
