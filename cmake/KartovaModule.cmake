# kartova_module(<name>
#     [INCLUDE_ROOT <dir>]          folder that include paths start from (default: the parent folder)
#     [DEPENDS <targets...>]        public dependencies
#     [PRIVATE_DEPENDS <targets...>]
#     [TEST_DEPENDS <targets...>]   extra dependencies of the module's tests
#     [NO_PCH])
#
# Declares the static library kartova_<name> (alias kartova::<name>) from every .cpp under the
# current folder except tests/, and, when tests/ holds .cpp files, the test executable
# <name>_tests registered with CTest one test case per process.
function(kartova_module name)
  cmake_parse_arguments(ARG "NO_PCH" "INCLUDE_ROOT" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    get_filename_component(ARG_INCLUDE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/")
  set(target kartova_${name})

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${ARG_INCLUDE_ROOT}")
    target_link_libraries(${target} PUBLIC kartova_options ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(NOT ARG_NO_PCH)
      target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/library.hpp")
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${ARG_INCLUDE_ROOT}")
    target_link_libraries(${target} INTERFACE kartova_options ${ARG_DEPENDS})
  endif()
  add_library(kartova::${name} ALIAS ${target})

  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(KARTOVA_BUILD_TESTS AND test_sources)
    kartova_test(${name}_tests SOURCES ${test_sources} DEPENDS ${target} ${ARG_TEST_DEPENDS})
  endif()
endfunction()

# kartova_test(<executable> SOURCES <files...> [DEPENDS <targets...>])
# A GoogleTest executable linked with the shared test main (which gives the process an isolated
# process); each test case runs in its own process so shared instances never leak between cases.
function(kartova_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kartova_options ${ARG_DEPENDS} kartova::test_main GTest::gmock)
  target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/test.hpp")
  # Fixtures are found from the checkout, not from __FILE__ (which a compiler cache may shorten).
  target_compile_definitions(${name} PRIVATE KARTOVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

include(GoogleTest)
