# Compiler settings shared by every target of the project.

find_program(KARTOVA_CCACHE ccache)
if(KARTOVA_CCACHE)
  # Precompiled headers need these relaxations for ccache to hit. The build folder is left out of
  # the key (it is hashed by default when debug information is on), so one checkout's objects serve
  # another's.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1 "${KARTOVA_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_NOHASHDIR=1 "${KARTOVA_CCACHE}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang stamps a precompiled header with the time it was built, so every unit that includes
    # it would miss the cache in any other build folder.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(GTest REQUIRED)

# cpp-httplib as PkgConfig::<prefix>, with the library's own settings (a listen queue of five,
# as a small backend's: the SDK's sessions keep to a few connections per host).
function(kartova_find_httplib prefix)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET cpp-httplib)
endfunction()

add_library(kartova_warnings INTERFACE)
target_compile_options(kartova_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
option(KARTOVA_WERROR "Fail the compile on any warning of the project's own code (on in the ci preset)" OFF)
if(KARTOVA_WERROR)
  target_compile_options(kartova_warnings INTERFACE -Werror)
endif()
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A unity batch includes each .cpp, so a class a .cpp defines with a member of a type from its
  # own anonymous namespace looks to GCC like a header's class doing so.
  target_compile_options(kartova_warnings INTERFACE -Wno-subobject-linkage)
endif()

add_library(kartova_sanitizers INTERFACE)
if(KARTOVA_SANITIZE)
  # Undefined behaviour traps where it happens (the address sanitizer prints the trace with
  # handle_sigill=1) instead of calling the diagnostics runtime: every checked site of the runtime's
  # kind keeps a writable record of its source position, about 120 MB in the SDK library, which
  # each process start relocates and each leak check scans.
  target_compile_options(kartova_sanitizers INTERFACE
    -fsanitize=address,undefined -fsanitize-undefined-trap-on-error -fno-omit-frame-pointer)
  target_link_options(kartova_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# clang's address sanitizer prints a trace's file and line through an external symbolizer; the
# one on the PATH is a link its runtime does not follow.
if(KARTOVA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(KARTOVA_SYMBOLIZER NAMES llvm-symbolizer-16 llvm-symbolizer-15 llvm-symbolizer-14 llvm-symbolizer)
endif()

add_library(kartova_options INTERFACE)
target_link_libraries(kartova_options INTERFACE kartova_warnings kartova_sanitizers Threads::Threads)
# The precompiled headers are named by include path, not by where this checkout sits, so the
# compiler cache serves one build folder's objects to another checkout's.
target_include_directories(kartova_options INTERFACE "${PROJECT_SOURCE_DIR}/cmake")

# Links: mold, else lld, else the toolchain's default. GNU ld needs minutes and gigabytes for a
# sanitized test program; mold needs seconds.
include(CheckLinkerFlag)
set(KARTOVA_LINKER "" CACHE STRING "Linker passed as -fuse-ld= (empty: mold, else lld, else the default)")
if(NOT KARTOVA_LINKER)
  foreach(candidate IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${candidate}" KARTOVA_LINKER_${candidate}_WORKS)
    if(KARTOVA_LINKER_${candidate}_WORKS)
      set(KARTOVA_LINKER ${candidate} CACHE STRING "" FORCE)
      break()
    endif()
  endforeach()
endif()
if(KARTOVA_LINKER)
  add_link_options(-fuse-ld=${KARTOVA_LINKER})
endif()
if(KARTOVA_LINKER STREQUAL "mold")
  # mold hands the finished file over from a forked child that lives on after the link step;
  # without the fork a link's memory and CPU time stay inside the step the pool counts.
  add_link_options(LINKER:--no-fork)
endif()

# Calls between the libraries are bound when a program starts, not at their first call: each test
# case is a forked child, which would otherwise look every call up again (a tenth of a small case).
add_link_options(LINKER:-z,now)

# Concurrent links are capped by memory: one per 4 GiB available when first configured, at
# least one, at most one per core. Compiles keep every job Ninja is given.
if(NOT KARTOVA_LINK_JOBS)
  cmake_host_system_information(RESULT available_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR link_jobs "${available_mib} / 4096")
  if(link_jobs LESS 1)
    set(link_jobs 1)
  elseif(link_jobs GREATER cores)
    set(link_jobs ${cores})
  endif()
  set(KARTOVA_LINK_JOBS ${link_jobs} CACHE STRING "Links that may run at once")
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS kartova_link=${KARTOVA_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK kartova_link)
message(STATUS "Linker: ${KARTOVA_LINKER}; ${KARTOVA_LINK_JOBS} links at once")
