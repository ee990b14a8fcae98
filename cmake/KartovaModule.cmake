# kartova_module(<name>
#     [INCLUDE_ROOT <dir>]          folder that include paths start from (default: the parent folder)
#     [DEPENDS <targets...>]        public dependencies
#     [PRIVATE_DEPENDS <targets...>]
#     [TEST_DEPENDS <targets...>]   extra dependencies of the module's tests
#     [NO_PCH]
#     [OPTIMISED])                  compiled with -O2 in the sanitized builds too
#
# Declares the library kartova_<name> (alias kartova::<name>; shared with KARTOVA_SHARED_SDK,
# else static) from every .cpp under the current folder except tests/, and, when tests/ holds .cpp files, the test executable
# <name>_tests registered with CTest one test case per process.
function(kartova_module name)
  cmake_parse_arguments(ARG "NO_PCH;OPTIMISED" "INCLUDE_ROOT" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    get_filename_component(ARG_INCLUDE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/")
  set(target kartova_${name})

  if(sources)
    add_library(${target} ${KARTOVA_SDK_LIBRARY_TYPE} ${sources})
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${ARG_INCLUDE_ROOT}>")
    target_link_libraries(${target} PUBLIC $<BUILD_INTERFACE:kartova_options> ${ARG_DEPENDS}
                          PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(ARG_OPTIMISED AND KARTOVA_SANITIZE)
      # Code every test case runs through thousands of times (the object database under each
      # record): unoptimised it was a sixth of a screen case. Still instrumented; the shared
      # precompiled header is unoptimised, so none.
      target_compile_options(${target} PRIVATE -O2)
    elseif(NOT ARG_NO_PCH)
      kartova_use_library_pch(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "$<BUILD_INTERFACE:${ARG_INCLUDE_ROOT}>")
    target_link_libraries(${target} INTERFACE $<BUILD_INTERFACE:kartova_options> ${ARG_DEPENDS})
  endif()
  add_library(kartova::${name} ALIAS ${target})

  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(KARTOVA_BUILD_TESTS AND test_sources)
    kartova_test(${name}_tests SOURCES ${test_sources} DEPENDS ${target} ${ARG_TEST_DEPENDS})
  endif()
endfunction()

# kartova_test(<executable> SOURCES <files...> [DEPENDS <targets...>] [CASE_TIMEOUT <seconds>]
#              [SHARES <count>])
# A GoogleTest executable linked with the shared test main (which gives the process an isolated
# application root). Every case runs in a process of its own so shared instances never leak between
# cases, but the program is loaded once per share: CTest runs it as <executable>[K/N] shares, each
# forking one child per case (tests/support/TestMain.cpp). A case alone:
# <executable> --gtest_filter=Suite.Case. CASE_TIMEOUT raises the per-case limit (120 s) for programs
# whose cases walk the whole app. SHARES overrides the number of shares (a few long cases).
function(kartova_test name)
  cmake_parse_arguments(ARG "" "CASE_TIMEOUT;SHARES" "SOURCES;DEPENDS" ${ARGN})
  set(case_timeout "")
  if(ARG_CASE_TIMEOUT)
    set(case_timeout "--kartova_case_timeout=${ARG_CASE_TIMEOUT}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kartova_options ${ARG_DEPENDS} kartova::test_main GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM kartova_pch_test)
  # Each share starts its program anew; a position-independent program of this size spends
  # seconds applying millions of relocations at every start, a fixed-address one none.
  target_link_options(${name} PRIVATE -no-pie)
  # One share per two test files (at most 12), so a parallel run stays balanced.
  list(LENGTH ARG_SOURCES files)
  math(EXPR shares "(${files} + 1) / 2")
  if(shares GREATER 12)
    set(shares 12)
  endif()
  if(ARG_SHARES)
    set(shares ${ARG_SHARES})
  endif()
  math(EXPR last "${shares} - 1")
  foreach(share RANGE 0 ${last})
    add_test(NAME "${name}[${share}/${shares}]"
             COMMAND ${name} --kartova_fork_each=${share}/${shares} ${case_timeout})
    # Each case has its own limit (TestMain.cpp); this only catches a share that hangs outright.
    set_tests_properties("${name}[${share}/${shares}]" PROPERTIES TIMEOUT 3600)
    if(KARTOVA_SYMBOLIZER)
      set_tests_properties("${name}[${share}/${shares}]" PROPERTIES
                           ENVIRONMENT "ASAN_SYMBOLIZER_PATH=${KARTOVA_SYMBOLIZER}")
    endif()
    if(ARG_CASE_TIMEOUT)
      # Long cases start first: CTest runs higher costs first, and a fresh tree has no measured
      # costs yet, so a share of minutes would otherwise start last and run alone on one core.
      set_tests_properties("${name}[${share}/${shares}]" PROPERTIES COST ${ARG_CASE_TIMEOUT})
    endif()
  endforeach()
endfunction()


# One precompiled header for all libraries and one for all test programs, instead of one per
# target: each is about 150 MB and a compile of its own. Every target compiles with the same
# options (kartova_options), so the compiler accepts the shared one (CMake adds -Winvalid-pch,
# which says so if a target's options ever stop matching).
add_library(kartova_pch_library OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp")
target_link_libraries(kartova_pch_library PRIVATE kartova_options nlohmann_json::nlohmann_json)
target_precompile_headers(kartova_pch_library PRIVATE <pch/library.hpp>)
if(KARTOVA_SHARED_SDK)
  # Shared libraries compile position-independent code; the header they share must match.
  set_target_properties(kartova_pch_library PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()
if(KARTOVA_BUILD_TESTS)
  add_library(kartova_pch_test OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp")
  target_link_libraries(kartova_pch_test PRIVATE kartova_options nlohmann_json::nlohmann_json GTest::gmock)
  target_precompile_headers(kartova_pch_test PRIVATE <pch/test.hpp>)
endif()

# kartova_use_library_pch(<target>): compiles <target> with the shared library header.
function(kartova_use_library_pch target)
  target_precompile_headers(${target} REUSE_FROM kartova_pch_library)
endfunction()
