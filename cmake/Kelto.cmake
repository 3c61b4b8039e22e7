# Shared helpers for the project's targets.

find_package(PkgConfig REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/Rooms.cmake)

# Warnings as errors are for our own checks (scripts/test); a user's or packager's build of a
# newer or older compiler must not fail on a new warning.
option(KELTO_WERROR "Treat warnings as errors in our own code" OFF)
set(KELTO_WARNINGS -Wall -Wextra)
if(KELTO_WERROR)
  list(APPEND KELTO_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports impossible overlaps in inlined std::string copies (GCC bug 105329,
# fixed in 13); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KELTO_WARNINGS -Wno-restrict)
endif()
if(KELTO_SANITIZE)
  # GCC 12 reports false "maybe uninitialized" inside the standard library under the sanitizers.
  list(APPEND KELTO_WARNINGS -Wno-maybe-uninitialized)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# kelto_library(NAME SOURCES... [DEPS targets...])
# A room's library: our warnings, the source root on the include path.
function(kelto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELTO_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kelto_room_remember(${name} ${ARG_DEPS})
endfunction()

# kelto_executable(NAME SOURCES... [DEPS targets...])
function(kelto_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELTO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# kelto_test(NAME SOURCES... [DEPS targets...])
# One GoogleTest binary for a room; each test case becomes a CTest test.
find_package(GTest REQUIRED)
include(GoogleTest)
function(kelto_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELTO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Two properties rather than one list: a list's ";" would split the discovered tests' values.
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "KELTO_RESOURCES=${CMAKE_SOURCE_DIR}/resources"
               ENVIRONMENT_MODIFICATION "TZ=set:Asia/Shanghai"
    DISCOVERY_TIMEOUT 60)
endfunction()
