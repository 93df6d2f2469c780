# Reads the #include lines of every source under SOURCE_DIR (laid out as src/: one folder a
# layer, screens in <layer>/screens) and fails, naming each file and include, when
#  - a file includes a header of a layer above its own (LAYERS lists them lowest first), or
#  - core code (a file directly in <layer>/) includes a screens/ header.
# Run as: cmake -DLAYERS="store;framework;..." -DSOURCE_DIR=<dir> -P LayerOrder.cmake

if(NOT LAYERS OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "LayerOrder.cmake needs LAYERS and an existing SOURCE_DIR")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(faults 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer "${file}")
  list(FIND LAYERS "${layer}" own)
  if(own EQUAL -1)
    message(SEND_ERROR "${file}: lies in ${layer}/, which is no layer")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+/[^/]+$" in_core "${file}")

  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    list(FIND LAYERS "${target}" their)
    if(their GREATER own)
      message(SEND_ERROR "${file}: includes ${header}, a layer above ${layer}")
      math(EXPR faults "${faults} + 1")
    elseif(in_core AND header MATCHES "/screens/")
      message(SEND_ERROR "${file}: includes ${header}, a screen, from core code")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layer order")
endif()
message(STATUS "${checked} files keep the layer order")
