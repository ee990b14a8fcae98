# Warnings a compiler gives about code that is right, silenced where they fire and nowhere else.
#
# GCC 12, optimising, inlines std::string's copies and then reports a memcpy no string can make:
# "specified bound between 9223372036854775810 and 18446744073709551615" (-Wstringop-overflow),
# "accessing 9223372036854775810 or more bytes ... may overlap" (-Wrestrict), "pointer overflow
# between offset [2, 9223372036854775807]" or an offset past the small object holding the new
# string (-Warray-bounds), "reading 194 bytes from a region of size 24" (-Wstringop-overread),
# chiefly for "literal" + std::string and for a literal assigned to a string. It is one false alarm
# under four names: silenced under one, the same copy is reported under the next. Each source
# below is one where the release build reported it, its line checked to be such a string copy;
# only these four warnings, only for these sources, only with GCC 12.
set(KARTOVA_GCC12_STRING_COPY_FALSE_ALARMS
  bench/ObjectDbBench.cpp                                             # "p" + std::to_string(i)
  bench/QueryBench.cpp                                                # (size > 1 ? "," : "") + number
  platform/foundation/FileLocations.cpp                               # "." + name + ".XXXXXX"
  platform/foundation/WebAddress.cpp                                  # "/" + segment, path = "/"
  platform/objectdb/Database.cpp                                      # "?" + std::to_string(n)
  platform/objectdb/Value.cpp                                         # "\"" + s + "\""
  platform/ui/controls/BarButtonItem.cpp                              # title_ = "+"
  platform/ui/text/Keyboard.cpp                                       # corner = "."
  src/kartova/basket/BuyButtonStateViews.cpp                          # " " + sum
  src/kartova/catalog/ZipArchive.cpp                                  # "." + name + "."
  src/kartova/checkout/views/DefaultPurchaseAltProductsTableViewHeader.cpp  # "1" + text
  src/kartova/checkout/views/DefaultPurchaseSummuryViewDataCell.cpp   # " " + range
  src/kartova/customization/DefaultDataCustomizationLayer.cpp         # " " + floor text
  src/kartova/elements/widgets/PromosLabel.cpp                        # " " + description + "  "
  src/kartova/elements/widgets/WebView.cpp                            # UserScript{viewportScript, ...}
  src/kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.cpp   # " " + title
  src/kartova/profile/SettingData.cpp                                 # " " + version
  src/kartova/query/ProductsFilterType.cpp                            # key texts
  src/kartova/resources/ThemeManager+Lookups.cpp                      # "@" + scale + "x"
  src/kartova/resources/ThemeManager+Remote.cpp                       # "." + extension
  src/kartova/shelf/ShelfViewController+RichContent.cpp               # ActivityItem::makeURL(body)
  src/kartova/shelfparts/tile/KovaPriceView.cpp                        # "-" + priceText(off)
  src/kartova/signin/CountriesPopUp.cpp                               # "+" + calling code
  src/kartova/signin/RegistrationRules.cpp                            # hint.replace(slot, 2, number)
  src/kartova/util/ColorExtensions.cpp                                # "#" + text
  tools/catalog-generator/CatalogGenerator.cpp                        # (i ? "," : "") + field
  tools/demo-backend/src/demobackend/AddressService.cpp               # "\"" + key + "\" is required"
  tools/demo-backend/src/demobackend/MembershipService.cpp            # "\"" + key + "\" must be ..."
  tools/demo-backend/src/demobackend/ProfileService.cpp               # "\"" + key + "\" must be ..."
  tools/render/ScreenCheck.cpp                                        # "#" + identifier, "[" + index + "]"
)

# GCC 12, optimising, loses track of an engaged std::optional's payload through an inlined copy
# and calls the copy's members uninitialized (-Wuninitialized on `T copy = value_` in
# rx::PropertyState::modify, for the orders page's std::optional<Order>): the copy is built from
# an engaged value; clang and unoptimised GCC see nothing. Only for these sources and GCC 12.
set(KARTOVA_GCC12_OPTIONAL_COPY_FALSE_ALARMS
  src/kartova/orders/OrderViewController.cpp
)

# Called once at the end of the top-level CMakeLists, after every target exists.
function(kartova_apply_false_alarm_silencing)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_COMPILER_VERSION MATCHES "^12\\.")
    return()
  endif()
  kartova_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${target_dir}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
      if(relative IN_LIST KARTOVA_GCC12_STRING_COPY_FALSE_ALARMS)
        set_property(SOURCE "${absolute}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                     -Wno-stringop-overflow -Wno-restrict -Wno-array-bounds -Wno-stringop-overread)
      endif()
      if(relative IN_LIST KARTOVA_GCC12_OPTIONAL_COPY_FALSE_ALARMS)
        set_property(SOURCE "${absolute}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                     -Wno-uninitialized -Wno-maybe-uninitialized)
      endif()
    endforeach()
  endforeach()
endfunction()
