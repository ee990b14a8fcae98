# `cmake --install` puts the SDK in a prefix as the CMake package Kartova: the platform libraries
# (Kartova::<module>), the SDK (Kartova::kartova) and the Brenmoor layer (Kartova::brenmoor), their
# headers under include/Kartova (included as in the tree: "kartova/entry/KartovaSDK.hpp",
# "dispatch/MainQueue.hpp", "retailers/brenmoor/..."), and the package files under
# lib/cmake/Kartova. A host outside the tree: find_package(Kartova CONFIG REQUIRED).

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(KARTOVA_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/Kartova")
set(KARTOVA_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Kartova")

# The headers under <from> (tests/ and assets/ left out) go to <to> below the include folder.
function(kartova_install_headers from to)
  install(DIRECTORY "${from}/" DESTINATION "${KARTOVA_INSTALL_INCLUDEDIR}/${to}"
          FILES_MATCHING PATTERN "*.hpp" PATTERN "tests" EXCLUDE PATTERN "assets" EXCLUDE)
endfunction()

# kartova_install_sdk(PLATFORM <modules...> RETAILERS <retailers...>)
function(kartova_install_sdk)
  cmake_parse_arguments(ARG "" "" "PLATFORM;RETAILERS" ${ARGN})
  set(targets)
  foreach(module IN LISTS ARG_PLATFORM)
    if(TARGET kartova_${module})
      list(APPEND targets kartova_${module})
      set_target_properties(kartova_${module} PROPERTIES EXPORT_NAME ${module})
      kartova_install_headers("${PROJECT_SOURCE_DIR}/platform/${module}" ${module})
    endif()
  endforeach()
  list(APPEND targets kartova)
  kartova_install_headers("${PROJECT_SOURCE_DIR}/src/kartova" kartova)
  # The headers configured from the build's settings (hosts, keys, bundle entries).
  kartova_install_headers("${PROJECT_BINARY_DIR}/src/generated/kartova" kartova)
  foreach(retailer IN LISTS ARG_RETAILERS)
    list(APPEND targets kartova_${retailer})
    set_target_properties(kartova_${retailer} PROPERTIES EXPORT_NAME ${retailer})
    kartova_install_headers("${PROJECT_SOURCE_DIR}/src/retailers/${retailer}" retailers/${retailer})
  endforeach()

  # kartova_options (warnings, sanitizer compile flags, the precompiled headers' path) is the build's
  # own; a host gets threads and, from a sanitized build, the sanitizer runtimes the libraries call.
  foreach(target IN LISTS targets)
    target_link_libraries(${target} INTERFACE "$<INSTALL_INTERFACE:Threads::Threads>")
    if(KARTOVA_SANITIZE)
      target_link_options(${target} INTERFACE "$<INSTALL_INTERFACE:-fsanitize=address,undefined>")
    endif()
    # Installed shared libraries find each other beside themselves.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endforeach()

  install(TARGETS ${targets} EXPORT KartovaTargets
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
          INCLUDES DESTINATION "${KARTOVA_INSTALL_INCLUDEDIR}")
  install(EXPORT KartovaTargets NAMESPACE Kartova:: DESTINATION "${KARTOVA_INSTALL_CMAKEDIR}")

  # The Debian libraries the exported link interfaces name (a static build names the private ones
  # too): each pkg-config target is found again under its name with the modules it was found with.
  set(pkg_prefixes)
  set(needs_gif OFF)
  set(needs_zlib OFF)
  foreach(target IN LISTS targets)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT interface)
      continue()
    endif()
    string(REGEX MATCHALL "PkgConfig::[A-Za-z0-9_]+" found "${interface}")
    list(TRANSFORM found REPLACE "^PkgConfig::" "")
    list(APPEND pkg_prefixes ${found})
    if(interface MATCHES "GIF::GIF")
      set(needs_gif ON)
    endif()
    if(interface MATCHES "ZLIB::ZLIB")
      set(needs_zlib ON)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES pkg_prefixes)
  set(dependencies "find_dependency(Threads)\nfind_dependency(nlohmann_json 3.10)\n")
  if(needs_zlib)
    string(APPEND dependencies "find_dependency(ZLIB)\n")
  endif()
  if(needs_gif)
    string(APPEND dependencies "find_dependency(GIF 5)\n")
  endif()
  if(pkg_prefixes)
    string(APPEND dependencies "find_dependency(PkgConfig)\n")
  endif()
  foreach(prefix IN LISTS pkg_prefixes)
    # What pkg_check_modules() was given for this prefix, less its keywords.
    set(modules ${__pkg_config_arguments_${prefix}})
    list(REMOVE_ITEM modules REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
    if(NOT modules)
      message(FATAL_ERROR "The SDK package links PkgConfig::${prefix}, found with no pkg_check_modules() call")
    endif()
    list(JOIN modules " " modules)
    string(APPEND dependencies
           "if(NOT TARGET PkgConfig::${prefix})\n"
           "  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${modules})\n"
           "  if(NOT ${prefix}_FOUND)\n"
           "    set(Kartova_FOUND FALSE)\n"
           "    set(Kartova_NOT_FOUND_MESSAGE \"Kartova needs the pkg-config modules ${modules}\")\n"
           "    return()\n"
           "  endif()\n"
           "endif()\n")
  endforeach()
  set(KARTOVA_PACKAGE_DEPENDENCIES "${dependencies}")

  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/KartovaConfig.cmake.in"
                                "${PROJECT_BINARY_DIR}/KartovaConfig.cmake"
                                INSTALL_DESTINATION "${KARTOVA_INSTALL_CMAKEDIR}")
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/KartovaConfigVersion.cmake"
                                   VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMinorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/KartovaConfig.cmake" "${PROJECT_BINARY_DIR}/KartovaConfigVersion.cmake"
          DESTINATION "${KARTOVA_INSTALL_CMAKEDIR}")
endfunction()
