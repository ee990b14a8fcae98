# Third-party libraries the system's own code links directly (the platform layer brings its own).
# Subsystems append here when they need one.

# Property lists of the settings store (XML and binary).
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(kartova PUBLIC PkgConfig::PLIST)

# CSV reading of catalogue delta and inventory files (no pkg-config file).
find_path(CSV_INCLUDE_DIR csv.h REQUIRED)
find_library(CSV_LIBRARY csv REQUIRED)
target_include_directories(kartova PUBLIC "${CSV_INCLUDE_DIR}")
target_link_libraries(kartova PUBLIC "${CSV_LIBRARY}")
