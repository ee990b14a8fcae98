# Compiler settings shared by every target of the project.

find_program(KARTOVA_CCACHE ccache)
if(KARTOVA_CCACHE)
  # Precompiled headers need these relaxations for ccache to hit.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${KARTOVA_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER "${KARTOVA_CCACHE}")
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(GTest REQUIRED)

add_library(kartova_warnings INTERFACE)
target_compile_options(kartova_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)

add_library(kartova_sanitizers INTERFACE)
if(KARTOVA_SANITIZE)
  target_compile_options(kartova_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kartova_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Every target compiles with these; the common headers are precompiled once per target.
add_library(kartova_options INTERFACE)
target_link_libraries(kartova_options INTERFACE kartova_warnings kartova_sanitizers Threads::Threads)
