# Unity builds (CMAKE_UNITY_BUILD, on in the ci preset): each target's sources are compiled in
# batches of CMAKE_UNITY_BUILD_BATCH_SIZE files per compiler run, which parses the shared headers
# once per batch instead of once per file.
#
# Files of one batch share a translation unit, so two file-local helpers, usings or macros of the
# same name clash. A clashing file is listed in KARTOVA_UNITY_EXCLUDED and compiles on its own; a
# folder ending in '/' takes every file under it out. Paths are relative to the project root.
#
# A new file would move every later file of its target into another batch, which can bring two old
# files together that clash. So a file that came in after the batches were laid is listed in
# KARTOVA_UNITY_LATE instead: the old batches stay as they were, and the late files of a target
# are batched among themselves, after them. When a new file makes a batch fail to compile in the
# ci preset, rename its file-local helper, or list it in KARTOVA_UNITY_EXCLUDED.
set(KARTOVA_UNITY_EXCLUDED)
# Files that clashed with a neighbour in the old batches: batched among the late files.
set(KARTOVA_UNITY_LATE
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
  platform/ui/tests/TextFieldTests.cpp
  platform/ui/text/TextInputMode.cpp
  src/kartova/address/DefaultAddressPopup+Location.cpp
  src/kartova/address/PlacesAutocompleteView.cpp
  src/kartova/address/tests/PlacesAutocompleteViewTests.cpp
  src/kartova/analytics/CartEvent.cpp
  src/kartova/analytics/tests/CartEventTests.cpp
  src/kartova/catalog/UpdateManager+OneToOneConnections.cpp
  src/kartova/config/ServerErrorHooks.cpp
  src/kartova/customization/DefaultProfileCustomizationLayer+PaymentCards.cpp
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
# The test kit's tests compiled alone (their test view had the view layer's text view's name).
list(APPEND KARTOVA_UNITY_LATE platform/ui/tests/TestKitTests.cpp)
# The profile's edit forms and the identity sign-in client came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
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

# kartova_unity_listed(<relative path> <list> <out>): whether the file is in the list, or under a
# folder of it.
function(kartova_unity_listed relative list out)
  foreach(entry IN LISTS ${list})
    if(relative STREQUAL entry)
      set(${out} TRUE PARENT_SCOPE)
      return()
    elseif(entry MATCHES "/$")
      string(LENGTH "${entry}" length)
      string(SUBSTRING "${relative}" 0 ${length} prefix)
      if(prefix STREQUAL entry)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Lays the batches of every unity-built target: the excluded files on their own, the others in
# batches of CMAKE_UNITY_BUILD_BATCH_SIZE in source order, as CMake would lay them without the late
# files, and the late files in batches of their own after those. Called once at the end of the
# top-level CMakeLists, after every target exists.
function(kartova_apply_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(batch_size ${CMAKE_UNITY_BUILD_BATCH_SIZE})
  if(NOT batch_size)
    set(batch_size 8)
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
    set(batched)
    set(late)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${target_dir}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
      kartova_unity_listed("${relative}" KARTOVA_UNITY_EXCLUDED excluded)
      if(excluded)
        list(APPEND skipped "${absolute}")
        continue()
      endif()
      # Files CMake keeps out of batches by themselves: marked so where they are declared, or
      # compiled with options of their own.
      set(own FALSE)
      foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                       INCLUDE_DIRECTORIES)
        get_source_file_property(value "${absolute}" TARGET_DIRECTORY ${target} ${property})
        if(value AND NOT value STREQUAL "NOTFOUND")
          set(own TRUE)
        endif()
      endforeach()
      if(own)
        continue()
      endif()
      kartova_unity_listed("${relative}" KARTOVA_UNITY_LATE is_late)
      if(is_late)
        list(APPEND late "${absolute}")
      else()
        list(APPEND batched "${absolute}")
      endif()
    endforeach()
    if(skipped)
      set_source_files_properties(${skipped} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(NOT late)
      continue()
    endif()
    # Batches named by number as CMake names its own, so the old ones keep their files and names.
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    set(batch -1)
    foreach(part batched late)
      set(count ${batch_size})
      foreach(source IN LISTS ${part})
        if(count EQUAL batch_size)
          math(EXPR batch "${batch} + 1")
          set(count 0)
        endif()
        # A batch is a property of the file in its folder, so one file in two targets of a folder
        # would have one batch for both.
        get_source_file_property(taken "${source}" TARGET_DIRECTORY ${target} UNITY_GROUP)
        if(taken AND NOT taken STREQUAL "NOTFOUND" AND NOT taken STREQUAL "${batch}")
          message(FATAL_ERROR "${source} is in two unity-built targets of one folder (${target})")
        endif()
        set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
        math(EXPR count "${count} + 1")
      endforeach()
    endforeach()
  endforeach()
endfunction()

# The profile screen, its settings screen and their tests came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/common/DebugPrint.cpp
  src/kartova/elements/base/KovaProfileViewController.cpp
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

# The delivery addresses page and its tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/profile/AddressPageScreens.cpp
  src/kartova/profile/AddressViewController+Changes.cpp
  src/kartova/profile/AddressViewController.cpp
  src/kartova/profile/tests/AddressViewControllerTests.cpp
  src/kartova/customization/tests/ProfileCustomizationLayerTests.cpp
)

# The Brenmoor store picker's drawers and their tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.cpp
  src/retailers/brenmoor/storepicker/
  src/retailers/brenmoor/tests/BrenmoorStorePickerDrawersTests.cpp
  src/retailers/brenmoor/tests/BrenmoorStorePickerRoadTests.cpp
)

# Brenmoor's home page (its view model, action provider, layer and cells) and its tests came in
# after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  host/tests/BrenmoorHomeRoadTests.cpp
  src/retailers/brenmoor/home/
)

# The tests of the Brenmoor home page's delivery options cell came in after the batches were laid
# too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/tests/BrenmoorDeliveryOptionsTests.cpp
)

# The Brenmoor address card, its tests and the drawings of the Brenmoor store cell and address cards
# came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.cpp
  src/retailers/brenmoor/tests/BrenmoorAddressCardTests.cpp
  tools/render/BrenmoorCellSamples.cpp
)

# The SDK's web page wrapper and the Brenmoor card entry page came in after the batches were laid
# too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/elements/tests/WebViewTests.cpp
  src/kartova/elements/widgets/WebView.cpp
  src/retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.cpp
)

# The Brenmoor product panels' layer and its tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.cpp
  src/retailers/brenmoor/tests/BrenmoorProductInfoLayerTests.cpp
)

# The Brenmoor order layer, its order cards and their tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/order/
)

# Velmstad's order history and checkout promotion cell, their drawings and tests, and the order
# history key catalogue tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/keys/tests/OrderHistoryKeyCatalogueTests.cpp
  src/retailers/velmstad/VelmstadScreens.cpp
  src/retailers/velmstad/checkout/
  src/retailers/velmstad/tests/VelmstadOrderHistoryTests.cpp
  src/retailers/velmstad/tests/VelmstadPromoCellTests.cpp
)

# The radio button, the Brenmoor checkout summary page and their tests came in after the batches
# were laid too.
list(APPEND KARTOVA_UNITY_LATE
  platform/ui/components/RadioButton.cpp
  platform/ui/tests/RadioButtonTests.cpp
  src/retailers/brenmoor/checkout/BrenmoorSummaryViewController.cpp
  src/retailers/brenmoor/tests/BrenmoorSummaryTests.cpp
)

# The checkout header's Brenmoor price card (moved out of the SDK) and the Brenmoor purchase layers
# came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/checkout/BrenmoorPurchaseCustomizationLayer.cpp
  src/retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.cpp
  src/retailers/brenmoor/checkout/tests/
)

# Brenmoor's shelf layer, bottom bar and messages manager and their tests came in after the batches
# were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/retailers/brenmoor/shelf/
  src/retailers/brenmoor/tests/BrenmoorMessagesManagerTests.cpp
  src/retailers/brenmoor/tests/BrenmoorShelfLayerTests.cpp
)

# The asset catalogue's directional names came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  platform/ui/images/ImageDirection.cpp
)

# The object database's packed rows came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  platform/objectdb/PackedRows.cpp
)

# The demo theme's banner drawer, a program of its own, is a batch of its own.
list(APPEND KARTOVA_UNITY_LATE
  tools/assets/make-banner-images.cpp
)

# The time range text and its tests came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/util/TimeRangeText.cpp
  src/kartova/util/tests/TimeRangeTextTests.cpp
)

# The files that moved down or up to the layer they belong to, and the small files the lower
# layers declare and the higher ones define, came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/analytics/AppStatusEvents+Analytics.cpp
  src/kartova/analytics/NotificationButtonActionType.cpp
  src/kartova/analytics/ReviewAppManager.cpp
  src/kartova/analytics/SectionTypes.cpp
  src/kartova/api/KVImageDownloader.cpp
  src/kartova/api/SDKConsumerSession.cpp
  src/kartova/carts/DefaultCartAPILayer.cpp
  src/kartova/carts/DefaultOrdersAPILayer.cpp
  src/kartova/carts/KartovaUser+Carts.cpp
  src/kartova/carts/ManagerUserData.cpp
  src/kartova/carts/UserAddress+Delivery.cpp
  src/kartova/config/OnboardingSeenFlag.cpp
  src/kartova/customization/DefaultAPICustomizationLayer.cpp
  src/kartova/customization/SessionExpiry+Customization.cpp
  src/kartova/customization/SignInHooks+Customization.cpp
  src/kartova/elements/extensions/LanguagePickerPopup.cpp
  src/kartova/query/AbstractFilterCategory.cpp
  src/kartova/query/CategoryViewProtocol.cpp
  src/kartova/query/ClearAllFilterCategory.cpp
  src/kartova/query/GroupFilterCategory.cpp
  src/kartova/query/ScaleFilterCategory.cpp
  src/kartova/query/SimpleFilterCategory.cpp
  src/kartova/query/TwoLevelsFilterCategory.cpp
  src/kartova/resources/CalendarService.cpp
  src/kartova/resources/UserAddress+Texts.cpp
  src/kartova/resources/Utilities+RightToLeft.cpp
  src/kartova/storage/ProductFilterData.cpp
  src/kartova/storage/Utilities+ImagePaths.cpp
  src/kartova/user/Children.cpp
  src/kartova/user/Contact.cpp
  src/kartova/user/GenderType.cpp
  src/kartova/user/LocalSessionManager.cpp
  src/kartova/util/ColorExtensions.cpp
  src/kartova/util/DeviceExtensions.cpp
  src/kartova/util/JsonParser.cpp
  src/kartova/util/URLRequestParameters.cpp
)

# The shared bases and helpers that repeated cells, pages and texts moved into came in after the
# batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  platform/foundation/HtmlEscape.cpp
  platform/foundation/tests/HtmlEscapeTests.cpp
  platform/foundation/Utf8.cpp
  platform/foundation/tests/Utf8Tests.cpp
  src/kartova/checkout/views/PurchaseTableHeader.cpp
  src/kartova/profile/MapCardCell.cpp
  src/kartova/shelfparts/ShelfBarParts.cpp
  src/kartova/storepicker/StorePickerDrawerParts.cpp
)

# Files moved or split so that includes point down a layer came in after the batches were laid too.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/address/MaterialDesignTextField+Themes.cpp
  src/kartova/api/SDKManager.cpp
  src/kartova/customization/DeepLinksManager.cpp
  src/kartova/slots/LoginScreens.cpp
  src/kartova/customization/tests/DeepLinksTests.cpp
  src/kartova/elements/base/MaintenanceMessageView.cpp
  src/kartova/elements/base/SteppedProgressBar+Themes.cpp
  src/kartova/elements/extensions/ViewDecorations.cpp
  src/kartova/elements/tests/DoubleVerificationButtonTests.cpp
  src/kartova/elements/widgets/AttributedLabel+Themes.cpp
  src/kartova/elements/widgets/DoubleVerificationButton.cpp
  src/kartova/productinfo/ShareLinks.cpp
  src/kartova/productinfo/tests/ShareLinksTests.cpp
  src/kartova/util/ViewExtensions.cpp
)

# The slot interfaces' own files, moved out of customization/ after the batches were laid, and the
# default implementations left there under names of their own.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/customization/ActiveCustomizationLayer.cpp
  src/kartova/customization/DefaultProfileCustomizationLayer.cpp
  src/kartova/customization/LoginViewsCustomizationDefaults.cpp
  src/kartova/customization/popup/PopupCustomizations.cpp
  src/kartova/slots/CartPushContainer.cpp
  src/kartova/slots/NotificationHandlerProtocol.cpp
  src/kartova/slots/SlotInterfaces.cpp
)

# The popup container and the address popup's base, moved down to the layer of what uses them.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/address/KovaAddressPopup.cpp
  src/kartova/elements/base/PopUpContainerView.cpp
)

# The profile pages' base, which the orders pages share, moved down after the batches were laid,
# and the user data requests, with the envelope check, to the transport.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/api/UserDataRequests.cpp
  src/kartova/elements/base/KovaProfileViewController.cpp
)

# The first strong direction of a text, written once on ICU, came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  platform/foundation/TextDirection.cpp
  platform/foundation/tests/TextDirectionTests.cpp
)

# The transport and its error types, moved below the user records and the configuration, and the
# user records' server calls, split off to the API layer, came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/api/FavoriteStore+Calls.cpp
  src/kartova/api/UserMemberShip+Calls.cpp
  src/kartova/backend/DefaultResponseHandlers.cpp
  src/kartova/backend/HttpClient.cpp
  src/kartova/backend/KovaError.cpp
  src/kartova/backend/PlatformError.cpp
)

# The shelf's parts that the panels on it share, moved below the screens, and the face of the
# shelf screen that the basket's managers hold, came in after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/shelfparts/BackButtonManager.cpp
  src/kartova/shelfparts/BottomBarState.cpp
  src/kartova/shelfparts/MultiShelfHelper.cpp
  src/kartova/shelfparts/ShelfConstants.cpp
  src/kartova/shelfparts/ShelfProductList.cpp
  src/kartova/shelfparts/ShelfProvider.cpp
  src/kartova/shelfparts/ShelfScreen.cpp
  src/kartova/shelfparts/ShelfViewControllerDataManager.cpp
  src/kartova/shelfparts/search/VoiceManager.cpp
  src/kartova/shelfparts/strip/ShelfScrollView.cpp
  src/kartova/shelfparts/tile/CenteredPriceViewWithPromotion.cpp
  src/kartova/shelfparts/tile/DefaultPriceView.cpp
  src/kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.cpp
  src/kartova/shelfparts/tile/KovaPriceView.cpp
  src/kartova/shelfparts/tile/LoyaltyPriceView.cpp
  src/kartova/shelfparts/tile/ProductView+Layout.cpp
  src/kartova/shelfparts/tile/ProductView.cpp
  src/kartova/shelfparts/tile/ShelfLotaltyPriceViewModel.cpp
  src/kartova/shelfparts/tile/ShelfTileScreens.cpp
)

# The shelf's bar parts, voice button and the stacked shelves' tile, which the stacked shelves and
# the product info share with the shelf, moved below them after the batches were laid.
list(APPEND KARTOVA_UNITY_LATE
  src/kartova/shelfparts/MultiShelfCollectionViewCell.cpp
  src/kartova/shelfparts/search/ShelfVoiceButton.cpp
)
