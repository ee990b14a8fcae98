# The include check of unity builds. A batch compiles several .cpp files as one translation unit,
# so a file that uses what it does not include builds there as long as an earlier file of its
# batch includes it, and breaks in a file-by-file build or once the batches change. With clang, a
# plugin (tools/unity-includes) rides along with each batch's own compile and fails it, naming the
# file, the name and the header, when a file of the batch uses a name that none of its own includes
# declares. It adds no compile of its own: a second, file-by-file syntax pass over the batched files
# would cost about twice the whole build's CPU time, since each file parses its headers alone.
option(KARTOVA_UNITY_INCLUDE_CHECK "Check in clang unity builds that every batched file includes what it uses" ON)

# Called once at the end of the top-level CMakeLists, after every target exists.
function(kartova_apply_unity_include_check)
  if(NOT CMAKE_UNITY_BUILD OR NOT KARTOVA_UNITY_INCLUDE_CHECK OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  find_path(KARTOVA_CLANG_INCLUDE_DIR clang/Frontend/FrontendPluginRegistry.h
            HINTS "/usr/lib/llvm-${clang_major}/include" NO_DEFAULT_PATH)
  if(NOT KARTOVA_CLANG_INCLUDE_DIR)
    message(FATAL_ERROR "The unity include check needs clang's headers (libclang-${clang_major}-dev, "
                        "installed by scripts/setup); -DKARTOVA_UNITY_INCLUDE_CHECK=OFF builds without it")
  endif()

  kartova_collect_targets("${PROJECT_SOURCE_DIR}" targets)

  # The plugin is loaded into the compiler: no sanitizers, no project options, the compiler's own
  # ABI (no run-time type information, as LLVM is built).
  set(plugin_dir "${PROJECT_BINARY_DIR}/tools/unity-includes")
  set(plugin "${plugin_dir}/libkartova_unity_includes.so")
  add_library(kartova_unity_includes MODULE "${PROJECT_SOURCE_DIR}/tools/unity-includes/UnityIncludes.cpp")
  target_include_directories(kartova_unity_includes SYSTEM PRIVATE "${KARTOVA_CLANG_INCLUDE_DIR}")
  target_compile_definitions(kartova_unity_includes PRIVATE
    _GNU_SOURCE __STDC_CONSTANT_MACROS __STDC_FORMAT_MACROS __STDC_LIMIT_MACROS)
  target_compile_options(kartova_unity_includes PRIVATE -fno-rtti -fno-exceptions -O2 -Wall -Wextra -Wpedantic)
  set_target_properties(kartova_unity_includes PROPERTIES
    CXX_STANDARD 17 UNITY_BUILD OFF LIBRARY_OUTPUT_DIRECTORY "${plugin_dir}"
    OUTPUT_NAME kartova_unity_includes PREFIX "lib" SUFFIX ".so")
  # Compiles wait for a library they depend on only as far as its own sources are generated; they
  # wait for a utility target's whole build, so the plugin is built before the first compile loads it.
  add_custom_target(kartova_unity_includes_built DEPENDS kartova_unity_includes)

  if(KARTOVA_BUILD_TESTS)
    add_test(NAME unity_include_check_self_test
             COMMAND bash "${PROJECT_SOURCE_DIR}/tools/unity-includes/self-test" "${CMAKE_CXX_COMPILER}" "${plugin}")
  endif()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    target_compile_options(${target} PRIVATE "-fplugin=${plugin}")
    add_dependencies(${target} kartova_unity_includes_built)
    if(KARTOVA_CCACHE)
      # The compiler cache keys a compile by its command line, which names the plugin but not what
      # it checks: a changed plugin must not reuse a result the old one passed.
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
        "env;CCACHE_EXTRAFILES=${plugin};${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
  endforeach()
endfunction()
