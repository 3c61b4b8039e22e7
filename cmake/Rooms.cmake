# The rooms in the order they may use each other, lowest first (docs/rooms.md draws it). A room
# uses only rooms of the levels before its own: never one of its own level or one above it.
# Rooms named on one line ("a|b") stand side by side and do not use each other.
# Where a lower room must reach a higher one, it takes a callback that src/app sets.
set(KELTO_ROOM_LEVELS
  engine
  src/core
  src/models
  src/sentence
  src/schedule
  src/checkin
  src/net
  src/sync
  "src/views/pages/global|src/datatool|server"
  src/core/router
  src/character
  src/views/components
  src/views/schedule
  src/speech
  src/views/pages/main
  src/views/pages/onboarding
  src/views/pages/wallpaper
  src/app)

# kelto_room_of(PATH ROOM LEVEL): the room holding PATH (relative to the source root; the most
# specific one wins, so src/core/router is not src/core) and its level; "" and -1 outside them.
function(kelto_room_of path out_room out_level)
  set(room "")
  set(level -1)
  set(best 0)
  set(index 0)
  foreach(entry IN LISTS KELTO_ROOM_LEVELS)
    string(REPLACE "|" ";" dirs "${entry}")
    foreach(dir IN LISTS dirs)
      string(LENGTH "${dir}" length)
      if((path STREQUAL dir OR path MATCHES "^${dir}/") AND length GREATER best)
        set(room "${dir}")
        set(level ${index})
        set(best ${length})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_room} "${room}" PARENT_SCOPE)
  set(${out_level} ${level} PARENT_SCOPE)
endfunction()

# kelto_room_may_use(PATH USED_PATH OUT): whether the room holding PATH may use the one holding
# USED_PATH: its own, or one of a lower level. Paths outside the rooms are not checked.
function(kelto_room_may_use path used_path out)
  kelto_room_of("${path}" room level)
  kelto_room_of("${used_path}" used used_level)
  if(level EQUAL -1 OR used_level EQUAL -1 OR used STREQUAL room OR used_level LESS level)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Called by kelto_library: remembers the target's room and what it links, for the check below.
function(kelto_room_remember name)
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KELTO_ROOM_TARGETS ${name})
  set_property(GLOBAL PROPERTY KELTO_ROOM_DIR_${name} "${dir}")
  set_property(GLOBAL PROPERTY KELTO_ROOM_DEPS_${name} "${ARGN}")
endfunction()

# Once every room is defined: a library that links a room above its own, or one beside it, stops
# the configuration, so a loop between rooms cannot come back.
function(kelto_check_room_links)
  get_property(targets GLOBAL PROPERTY KELTO_ROOM_TARGETS)
  set(faults "")
  foreach(name IN LISTS targets)
    get_property(dir GLOBAL PROPERTY KELTO_ROOM_DIR_${name})
    get_property(deps GLOBAL PROPERTY KELTO_ROOM_DEPS_${name})
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST targets)
        continue()
      endif()
      get_property(dep_dir GLOBAL PROPERTY KELTO_ROOM_DIR_${dep})
      kelto_room_may_use("${dir}" "${dep_dir}" allowed)
      if(NOT allowed)
        string(APPEND faults "\n  ${name} (${dir}) links ${dep} (${dep_dir})")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A room links a room above or beside it (cmake/Rooms.cmake):${faults}")
  endif()
endfunction()
