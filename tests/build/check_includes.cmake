# Reads every #include of src/, tools/, tests/ and bench/ and fails on
#  - an include that climbs out of its folder ("../" anywhere in its path), and
#  - an include in src/ of a header that the including folder's layer does not
#    stand on, by the layer table the CMakeLists writes from its varnosk_layer
#    lines (LAYER_TABLE: a folder, then the folders it sees; "platform/*.h"
#    is the platform's interface, the headers at its root but no
#    *_internal.h; a path ending in .h, one header the interface adds).
# The build itself stops most wrong-way includes, but only in code that is
# compiled; this also reads headers nothing includes yet and code under #if.
#   cmake -DSOURCE_DIR=<repo> -DLAYER_TABLE=<file> -P check_includes.cmake
cmake_minimum_required(VERSION 3.20)

file(STRINGS ${LAYER_TABLE} _rows)
set(_layers "")
foreach(row ${_rows})
  string(REPLACE " " ";" row "${row}")
  list(POP_FRONT row _folder)
  list(APPEND _layers ${_folder})
  set(_sees_${_folder} ${row})
endforeach()
if(NOT _layers)
  message(FATAL_ERROR "The layer table ${LAYER_TABLE} names no layer")
endif()

# The layer a folder of src/ (relative to src/) belongs to: the longest layer
# folder it lies in; empty for none (src/main.cpp, the program itself).
function(layer_of dir out)
  set(_best "")
  foreach(l ${_layers})
    if(dir STREQUAL l OR dir MATCHES "^${l}/")
      string(LENGTH "${l}" _n)
      string(LENGTH "${_best}" _b)
      if(_n GREATER _b)
        set(_best ${l})
      endif()
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# Whether a file of src/ in folder `dir` (relative to src/) may be included
# by one of layer `layer`.
function(sees layer dir name out)
  set(_ok FALSE)
  foreach(s ${_sees_${layer}})
    if(s STREQUAL "platform/*.h")
      if(dir STREQUAL "platform" AND NOT name MATCHES "_internal\\.h$")
        set(_ok TRUE)
      endif()
    elseif(s MATCHES "\\.h$")
      if("${dir}/${name}" STREQUAL s)
        set(_ok TRUE)
      endif()
    elseif(dir STREQUAL s OR dir MATCHES "^${s}/")
      set(_ok TRUE)
    endif()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

set(_faults "")
set(_read 0)
foreach(top src tools tests bench)
  file(GLOB_RECURSE _files LIST_DIRECTORIES false ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.hpp
       ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.cc ${SOURCE_DIR}/${top}/*.c ${SOURCE_DIR}/${top}/*.inc)
  foreach(f ${_files})
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${f})
    math(EXPR _read "${_read} + 1")
    file(STRINGS ${f} _lines REGEX "^[ \t]*#[ \t]*include")
    get_filename_component(_here ${f} DIRECTORY)
    set(_layer "")
    if(top STREQUAL "src")
      file(RELATIVE_PATH _hereInSrc ${SOURCE_DIR}/src ${_here})
      layer_of("${_hereInSrc}" _layer)
    endif()
    foreach(line ${_lines})
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(//.*)?$")
        continue()  # a library's header named by its macro (FreeType's FT_*_H)
      endif()
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
        string(APPEND _faults "${_rel}: an include that cannot be read: ${line}\n")
        continue()
      endif()
      set(_quoted ${CMAKE_MATCH_1})
      set(_path ${CMAKE_MATCH_2})
      if(_quoted STREQUAL "<")
        set(_shown "<${_path}>")
      else()
        set(_shown "\"${_path}\"")
      endif()
      if(_path MATCHES "(^|/)\\.\\.(/|$)" OR _path MATCHES "^/")
        string(APPEND _faults "${_rel}: #include ${_shown}: climbs out of its folder; "
                              "name the header from src/ (or from the including folder)\n")
        continue()
      endif()
      if(_layer STREQUAL "")
        continue()
      endif()
      # Where the compiler finds it: the including file's folder first (for
      # quotes), then src/ as the layer roots mirror it.
      set(_target "")
      if(_quoted STREQUAL "\"" AND EXISTS ${_here}/${_path} AND NOT IS_DIRECTORY ${_here}/${_path})
        set(_target ${_here}/${_path})
      elseif(EXISTS ${SOURCE_DIR}/src/${_path} AND NOT IS_DIRECTORY ${SOURCE_DIR}/src/${_path})
        set(_target ${SOURCE_DIR}/src/${_path})
      endif()
      if(_target STREQUAL "")
        continue()  # not of this project: the system's, a library's
      endif()
      file(RELATIVE_PATH _t ${SOURCE_DIR}/src ${_target})
      get_filename_component(_tdir ${_t} DIRECTORY)
      get_filename_component(_tname ${_t} NAME)
      sees(${_layer} "${_tdir}" ${_tname} _ok)
      if(NOT _ok)
        list(JOIN _sees_${_layer} ", " _list)
        string(APPEND _faults "${_rel}: #include ${_shown}: src/${_t} is not below ${_layer}, "
                              "which sees ${_list} (the order at the top of CMakeLists.txt)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_read EQUAL 0)
  message(FATAL_ERROR "No source file found under ${SOURCE_DIR}")
endif()
if(_faults)
  message(FATAL_ERROR "Includes that break the layers:\n${_faults}")
endif()
message(STATUS "${_read} files read, every include within the layers")
