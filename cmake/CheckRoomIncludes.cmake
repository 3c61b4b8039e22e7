# cmake -DROOT=<source root> -P CheckRoomIncludes.cmake
# Every quoted include in a room's sources names a header of its own room or of a room below it
# (cmake/Rooms.cmake); the link check alone misses a header-only reach upwards.
include(${CMAKE_CURRENT_LIST_DIR}/Rooms.cmake)

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/engine/* ${ROOT}/src/* ${ROOT}/server/*)
list(FILTER files INCLUDE REGEX "\\.(h|hpp|cpp)$")
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    kelto_room_may_use("${file}" "${header}" allowed)
    if(NOT allowed)
      string(APPEND faults "\n  ${file} includes ${header}")
    endif()
  endforeach()
endforeach()
list(LENGTH files count)
if(faults)
  message(FATAL_ERROR "A room includes a header of a room above or beside it:${faults}")
endif()
message(STATUS "${count} files include only their own room and the rooms below it")
