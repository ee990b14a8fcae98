# Unity builds (CMAKE_UNITY_BUILD, on in the ci preset): each target's sources are compiled in
# batches of CMAKE_UNITY_BUILD_BATCH_SIZE files per compiler run, which parses the shared headers
# once per batch instead of once per file.
#
# Files of one batch share a translation unit, so two file-local helpers, usings or macros of the
# same name clash. A clashing file is listed here and compiles on its own; a folder ending in '/'
# takes every file under it out. Paths are relative to the project root. When a new file makes a
# batch fail to compile in the ci preset, add it (or rename its file-local helper) here. A new
# file also moves every later file of its target into another batch, which can bring two old
# files together that clash; listing the new file keeps the batches as they were.
set(KARTOVA_UNITY_EXCLUDED
  platform/dispatch/tests/SyncTests.cpp
  platform/objectdb/tests/IdleConnectionTests.cpp
  platform/render/Renderer.cpp
  platform/security/Keychain.cpp
  platform/services/CardScannerViewController.cpp
  platform/services/PlacesClient.cpp
  platform/ui/components/MaterialTextField.cpp
  platform/ui/components/PopTipView.cpp
  platform/ui/controllers/AlertController.cpp
  platform/ui/tests/GeometryTests.cpp
  platform/ui/tests/StackViewTests.cpp
  platform/ui/tests/TestKitTests.cpp
  platform/ui/tests/TextFieldTests.cpp
  platform/ui/text/TextInputMode.cpp
  src/kartova/address/DefaultAddressPopup+Location.cpp
  src/kartova/address/PlacesAutocompleteView.cpp
  src/kartova/address/tests/PlacesAutocompleteViewTests.cpp
  src/kartova/analytics/CartEvent.cpp
  src/kartova/analytics/tests/CartEventTests.cpp
  src/kartova/catalog/UpdateManager+OneToOneConnections.cpp
  src/kartova/config/ServerErrorHooks.cpp
  src/kartova/customization/ProfileCustomizationLayer+PaymentCards.cpp
  src/kartova/customization/push/DefaultPushNotificationCustomizationLayer.cpp
  src/kartova/home/cells/HomePageOrderHistoryCell.cpp
  src/kartova/orders/
  src/kartova/elements/tests/DefaultPreloaderViewTests.cpp
  src/kartova/elements/tests/MaterialTextFieldTests.cpp
  src/kartova/pricing/tests/OfflineCalculatorTests.cpp
  src/kartova/profile/AdditionalAddressViewController.cpp
  src/kartova/profile/CreditCardCell.cpp
  src/kartova/profile/CreditCardPopupView.cpp
  src/kartova/profile/CreditCardView.cpp
  src/kartova/profile/CreditCardViewController.cpp
  src/kartova/profile/PaymentCardScreens.cpp
  src/kartova/profile/ProfileCarousel.cpp
  src/kartova/query/ProductManager+Filters.cpp
  src/kartova/query/tests/FilterTreeCatalogueTests.cpp
  src/kartova/shelf/strip/tests/ShelfScrollViewTests.cpp
  src/kartova/signin/RegistrationAccountScreen.cpp
  src/kartova/signin/RegistrationAddressScreen.cpp
  src/kartova/signin/RegistrationCombinedScreen.cpp
  src/kartova/signin/RegistrationFinalScreen.cpp
  src/kartova/signin/RegistrationPersonalDataScreen.cpp
  src/kartova/signin/RegistrationRules.cpp
  src/kartova/signin/RegistrationSteps.cpp
  src/kartova/signin/tests/LoginLicenceScreenTests.cpp
  src/kartova/signin/tests/RegistrationScreensTests.cpp
  src/kartova/storage/ManagerProductQueries.cpp
  src/retailers/brenmoor/tests/BrenmoorRegistrationAddressTests.cpp
)
# The profile's edit forms and the identity sign-in client compile on their own: they came in
# after the batches were laid and keep the older files' batches as they were.
list(APPEND KARTOVA_UNITY_EXCLUDED
  platform/services/IdentitySignInClient.cpp
  src/kartova/entry/tests/ProfileEditRoadTests.cpp
  src/kartova/profile/AvatarPicking.cpp
  src/kartova/profile/BasicEditUserPopupView.cpp
  src/kartova/profile/ChangePasswordViewController.cpp
  src/kartova/profile/ProfileEditScreens.cpp
  src/kartova/profile/ProfileEditViewController.cpp
  src/kartova/profile/ProfileEditViewModel.cpp
  src/kartova/profile/tests/ChangePasswordTests.cpp
  src/kartova/profile/tests/EditUserPopupTests.cpp
  src/kartova/profile/tests/ProfileEditFormTests.cpp
)

# Folders whose targets compile file by file (none now: the tools, the host and the demo backend
# are batched like the SDK). KARTOVA_UNITY_OFF_SDK_TESTS=ON compiles the SDK's test programs file
# by file.
set(KARTOVA_UNITY_OFF_FOLDERS)
option(KARTOVA_UNITY_OFF_SDK_TESTS "Compile the SDK's test programs file by file in unity builds" OFF)

# Collects the targets declared in <dir> and the folders below it.
function(kartova_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kartova_collect_targets("${sub}" sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Marks the listed files of every unity-built target SKIP_UNITY_BUILD_INCLUSION; called once at
# the end of the top-level CMakeLists, after every target exists.
function(kartova_apply_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  kartova_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH target_folder "${PROJECT_SOURCE_DIR}" "${target_dir}")
    if(target_folder IN_LIST KARTOVA_UNITY_OFF_FOLDERS
       OR (KARTOVA_UNITY_OFF_SDK_TESTS AND target_folder STREQUAL "src" AND type STREQUAL "EXECUTABLE"))
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(skipped)
    foreach(source IN LISTS sources)
      get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${target_dir}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
      foreach(excluded IN LISTS KARTOVA_UNITY_EXCLUDED)
        string(LENGTH "${excluded}" length)
        if(relative STREQUAL excluded)
          list(APPEND skipped "${absolute}")
          break()
        elseif(excluded MATCHES "/$")
          string(SUBSTRING "${relative}" 0 ${length} prefix)
          if(prefix STREQUAL excluded)
            list(APPEND skipped "${absolute}")
            break()
          endif()
        endif()
      endforeach()
    endforeach()
    if(skipped)
      set_source_files_properties(${skipped} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The profile screen, its settings screen and their tests compile on their own: they came in
# after the batches were laid and keep the older files' batches as they were.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/kartova/common/DebugPrint.cpp
  src/kartova/profile/KovaProfileViewController.cpp
  src/kartova/profile/ProfileBottomBar.cpp
  src/kartova/profile/ProfileScreens.cpp
  src/kartova/profile/ProfileSettingsViewController.cpp
  src/kartova/profile/ProfileViewController+BottomBar.cpp
  src/kartova/profile/ProfileViewController+Edit.cpp
  src/kartova/profile/ProfileViewController+NavigationBar.cpp
  src/kartova/profile/ProfileViewController+OrderDetails.cpp
  src/kartova/profile/ProfileViewController.cpp
  src/kartova/profile/SettingData.cpp
  src/kartova/profile/tests/ProfileEditFlowTests.cpp
  src/kartova/profile/tests/ProfileScreenTests.cpp
  src/kartova/profile/tests/ProfileSettingsScreenTests.cpp
  src/retailers/brenmoor/tests/BrenmoorProfileRoadTests.cpp
)

# The delivery addresses page and its tests compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/kartova/profile/AddressPageScreens.cpp
  src/kartova/profile/AddressViewController+Changes.cpp
  src/kartova/profile/AddressViewController.cpp
  src/kartova/profile/tests/AddressViewControllerTests.cpp
  src/kartova/customization/tests/ProfileCustomizationLayerTests.cpp
)

# The Brenmoor store picker's drawers and their tests compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.cpp
  src/retailers/brenmoor/storepicker/
  src/retailers/brenmoor/tests/BrenmoorStorePickerDrawersTests.cpp
  src/retailers/brenmoor/tests/BrenmoorStorePickerRoadTests.cpp
)

# Brenmoor's home page (its view model, action provider, layer and cells) and its tests compile
# on their own: they came in after the batches were laid.
list(APPEND KARTOVA_UNITY_EXCLUDED
  host/tests/BrenmoorHomeRoadTests.cpp
  src/retailers/brenmoor/home/
)

# The tests of the Brenmoor home page's delivery options cell compile on their own, for the same
# reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/tests/BrenmoorDeliveryOptionsTests.cpp
)

# The Brenmoor address card, its tests and the drawings of the Brenmoor store cell and address
# cards compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.cpp
  src/retailers/brenmoor/tests/BrenmoorAddressCardTests.cpp
  tools/render/BrenmoorCellSamples.cpp
)

# The SDK's web page wrapper and the Brenmoor card entry page compile on their own, for the
# same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/kartova/elements/tests/WebViewTests.cpp
  src/kartova/elements/widgets/WebView.cpp
  src/retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.cpp
)

# The Brenmoor product panels' layer and its tests compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.cpp
  src/retailers/brenmoor/tests/BrenmoorProductInfoLayerTests.cpp
)

# The Brenmoor order layer, its order cards and their tests compile on their own, for the same
# reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/order/
)

# Velmstad's order history and checkout promotion cell, their drawings and tests, and the order
# history key catalogue tests compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/kartova/keys/tests/OrderHistoryKeyCatalogueTests.cpp
  src/retailers/velmstad/VelmstadScreens.cpp
  src/retailers/velmstad/checkout/
  src/retailers/velmstad/tests/VelmstadOrderHistoryTests.cpp
  src/retailers/velmstad/tests/VelmstadPromoCellTests.cpp
)

# The radio button, the Brenmoor checkout summary page and their tests compile on their own, for
# the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  platform/ui/components/RadioButton.cpp
  platform/ui/tests/RadioButtonTests.cpp
  src/retailers/brenmoor/checkout/BrenmoorSummaryViewController.cpp
  src/retailers/brenmoor/tests/BrenmoorSummaryTests.cpp
)

# The checkout header's Brenmoor price card (moved out of the SDK) and the Brenmoor purchase
# layers compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/checkout/BrenmoorPurchaseCustomizationLayer.cpp
  src/retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.cpp
  src/retailers/brenmoor/checkout/tests/
)

# Brenmoor's shelf layer, bottom bar and messages manager and their tests compile on their own,
# for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/retailers/brenmoor/shelf/
  src/retailers/brenmoor/tests/BrenmoorMessagesManagerTests.cpp
  src/retailers/brenmoor/tests/BrenmoorShelfLayerTests.cpp
)

# The asset catalogue's directional names compile on their own: they came in after the batches
# were laid and keep the older files' batches as they were.
list(APPEND KARTOVA_UNITY_EXCLUDED
  platform/ui/images/ImageDirection.cpp
)

# The object database's packed rows compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  platform/objectdb/PackedRows.cpp
)

# The demo theme's banner drawer, a program of its own, compiles on its own.
list(APPEND KARTOVA_UNITY_EXCLUDED
  tools/assets/make-banner-images.cpp
)

# The time range text and its tests compile on their own, for the same reason.
list(APPEND KARTOVA_UNITY_EXCLUDED
  src/kartova/util/TimeRangeText.cpp
  src/kartova/util/tests/TimeRangeTextTests.cpp
)
