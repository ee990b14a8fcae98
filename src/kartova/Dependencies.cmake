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

# The client name of the backend's Basic credentials is a setting of the build, not a literal
# in the code.
set(KARTOVA_BASIC_AUTH_CLIENT "NEWW_XNG_IOAJ_APZAU" CACHE STRING "Client name of the backend's Basic credentials")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kartova/user/BasicAuthClient.hpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/kartova/user/BasicAuthClient.hpp" @ONLY)
target_include_directories(kartova PUBLIC "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/generated>")

# Zip archives of catalogue snapshots, deltas and store inventories.
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
target_link_libraries(kartova PUBLIC PkgConfig::MINIZIP)
# zlib itself: the catalogue tests write damaged archives with it.
find_package(ZLIB REQUIRED)
target_link_libraries(kartova PUBLIC ZLIB::ZLIB)

# The events service's access token ("sec_token") is a setting of the build, not a literal in the
# code; it is sent only as that header and never logged.
set(KARTOVA_EVENTS_TOKEN "kVt7Qm2xLp9sRb4w" CACHE STRING "Access token of the analytics events service")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kartova/common/EventsAccessToken.hpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/kartova/common/EventsAccessToken.hpp" @ONLY)

# Unicode folding for the catalogue search and currency symbols.
pkg_check_modules(KARTOVA_ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(kartova PUBLIC PkgConfig::KARTOVA_ICU)

# Phone numbers: parsing with a default region and the E.164, international, national and
# RFC 3966 forms (no pkg-config file; its messages need protobuf).
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
pkg_check_modules(KARTOVA_PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
target_include_directories(kartova PUBLIC "${PHONENUMBER_INCLUDE_DIR}")
target_link_libraries(kartova PUBLIC "${PHONENUMBER_LIBRARY}" PkgConfig::KARTOVA_PROTOBUF)

# Backend hosts and outside-service keys of the build. The pre-production hosts, which the SDK
# facade starts with, point at the loopback demo backend by default.
set(KARTOVA_HOST_DEVELOPMENT "https://dev.kartova.example" CACHE STRING "Development backend host")
set(KARTOVA_HOST_ALTERNATE "https://alt.kartova.example" CACHE STRING "Second backend host")
set(KARTOVA_HOST_TEST "https://test.kartova.example" CACHE STRING "Test backend host")
set(KARTOVA_HOST_ACCEPTANCE "https://acc.kartova.example" CACHE STRING "Acceptance backend host")
set(KARTOVA_HOST_PRODUCTION "https://api.kartova.example" CACHE STRING "Production backend host")
set(KARTOVA_HOST_DEVELOPER_MACHINE "http://127.0.0.1:8080" CACHE STRING "A developer's backend host")
set(KARTOVA_HOST_LOCAL_NETWORK "http://192.168.1.10:8080" CACHE STRING "Backend host on the local network")
set(KARTOVA_HOST_FILES_ACCEPTANCE "https://files-acc.kartova.example" CACHE STRING "Acceptance file server")
set(KARTOVA_HOST_FILES_TEST "https://files-test.kartova.example" CACHE STRING "Test file server")
set(KARTOVA_HOST_CONTENT_PRODUCTION "https://content.kartova.example" CACHE STRING "Production content host")
set(KARTOVA_HOST_EVENTS_SERVICE "https://events.kartova.example" CACHE STRING "Analytics events service")
set(KARTOVA_HOST_PREPRODUCTION "http://127.0.0.1:8080" CACHE STRING "Pre-production backend host")
set(KARTOVA_HOST_PREPRODUCTION_CONTENT "http://127.0.0.1:8080" CACHE STRING "Pre-production content host")
set(KARTOVA_MAPS_KEY "AIzaKartovaDemoMapsKey-000000000000000" CACHE STRING "Maps and places key")
set(KARTOVA_SIGN_IN_CLIENT_ID "000000000000-kartovademoclientid0000000000000.apps.example"
    CACHE STRING "Identity-provider sign-in client id")
set(KARTOVA_SOCIAL_LOGIN_APP_ID "000000000000000" CACHE STRING "Social-login application id")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kartova/common/BuildSettings.hpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/kartova/common/BuildSettings.hpp" @ONLY)

# The SDK bundle's information entries and the store addresses of the build. The track
# identifier is the application's numeric store id; a build without one opens no store page.
set(KARTOVA_TRACK_IDENTIFIER "" CACHE STRING "The application's numeric store id (TrackIdentifier)")
set(KARTOVA_TARGET_NAME "Kartova" CACHE STRING "The build target's name (TargetName)")
set(KARTOVA_STORE_RECEIPT_PATH "" CACHE STRING "Where the store installation's receipt lies; empty: not installed from the store")
set(KARTOVA_STORE_APP_PAGE_URL "https://apps.store.example/app/id" CACHE STRING
    "Secure web address of the store's application pages, followed by the track id")
set(KARTOVA_BETA_STORE_APP_URL "https://beta.store.example/v1/app/" CACHE STRING
    "Secure web address of the beta store's application pages, followed by the track id")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kartova/util/SdkBundleInfoConfig.hpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/kartova/util/SdkBundleInfoConfig.hpp" @ONLY)

# MD5 of derived settings keys (the onboarding seen flag).
pkg_check_modules(KARTOVA_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(kartova PRIVATE PkgConfig::KARTOVA_CRYPTO)
