# Shared build settings and helpers.

add_library(velorin_warnings INTERFACE)
target_compile_options(velorin_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(VELORIN_WERROR)
  target_compile_options(velorin_warnings INTERFACE -Werror)
endif()

if(VELORIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The engine and the game are included as "engine/..." and "game/...".
# Each target only sees the prefixes it may use, so the engine cannot
# include game headers: the include direction is enforced by the build.
set(VELORIN_ENGINE_INCLUDE "${CMAKE_BINARY_DIR}/include/engine_only")
set(VELORIN_GAME_INCLUDE "${CMAKE_BINARY_DIR}/include/game_only")
file(MAKE_DIRECTORY "${VELORIN_ENGINE_INCLUDE}" "${VELORIN_GAME_INCLUDE}")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/engine" "${VELORIN_ENGINE_INCLUDE}/engine" SYMBOLIC)
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/game" "${VELORIN_GAME_INCLUDE}/game" SYMBOLIC)

set(VELORIN_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Folder of the game's run-time data")

# velorin_engine_module(name SOURCES... [LIBS ...])
# One static library per engine subsystem, all under the engine prefix.
function(velorin_engine_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(velorin_engine_${name} STATIC ${ARG_SOURCES})
  target_include_directories(velorin_engine_${name} PUBLIC "${VELORIN_ENGINE_INCLUDE}")
  target_link_libraries(velorin_engine_${name} PUBLIC ${ARG_LIBS} PRIVATE velorin_warnings)
  set_property(GLOBAL APPEND PROPERTY VELORIN_ENGINE_MODULES velorin_engine_${name})
endfunction()

# velorin_test_dir(name LIBS...)
# Every *.cpp in the calling folder becomes part of one GoogleTest binary.
function(velorin_test_dir name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main velorin_warnings)
  target_compile_definitions(test_${name} PRIVATE VELORIN_TEST_ASSETS="${VELORIN_ASSETS_DIR}"
                                                  VELORIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  # Each build tree keeps its tests' scratch folders to itself, so two
  # checkouts running their suites at once never clear each other's files.
  set(scratch "${CMAKE_BINARY_DIR}/test-scratch")
  file(MAKE_DIRECTORY "${scratch}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" ENVIRONMENT_MODIFICATION "TEST_TMPDIR=set:${scratch}/")
endfunction()
