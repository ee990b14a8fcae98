#pragma once

#include <string>
#include <string_view>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova {

/// The system's build-wide constants. The few members that read the configuration or the
/// language files are defined beside those (config/, resources/), so this folder stays below them.
class Constants {
public:
    Constants() = delete;

    /// The REST base address of the active environment, ending with "/". Start-up sets it from
    /// the environment's `url`; empty before that.
    static std::string URL_API();
    static void setURL_API(std::string url);

    // --- Shared queues and platform addresses --------------------------------------------
    /// The shared concurrent queue "calculate_queue" (user-initiated), made once on first use.
    static dispatch::DispatchQueue& calculateQueue();
    /// URL_API() directly followed by "platforms/noauth", formed once on first use.
    static std::string URL_TO_DOWNLOAD_PLATFORM_NONAUTH();
    /// URL_API() directly followed by "auth/logout" (the server logout), formed once on first use.
    static std::string URL_TO_LOG_OUT();
    // --- Application configuration requests (made with that API layer) ------------------
    /// A new web view's "navigator.userAgent" when it gives a non-empty text, else a fixed
    /// phone browser text; worked out once per process, on first use.
    static std::string userAgent();
    /// The device's first preferred language cut at its first "-" ("he-IL" is "he"); "en"
    /// when none. Worked out once per process, on first use.
    static std::string userPreferredLanguageCode();

    // --- Storyboards of the SDK's own screens -------------------------------------------------
    static constexpr std::string_view storyboardName = "KartovaMain";
    static constexpr std::string_view storyboardShelf = "MainNavigation";
    static constexpr std::string_view storyboardOnboarding = "OnboardingPagerScreen";

    /// The built-in product placeholder image asset of the SDK's resource bundle.
    static constexpr std::string_view IMAGE_PLACEHOLDER_PRODUCT = "place_holder";

    // --- Durations, in seconds ------------------------------------------------------------------
    static constexpr double animationDuration = 0.3;
    static constexpr double starButtonAnimationDuration = 0.4;
    static constexpr double bottomBarAnimationDuration = 0.45;

    static constexpr std::string_view EmptyString = "";
    /// The language text at "Shelf.NavigationBar.AddAddressText", looked up once on first use.
    static std::string AddressPlaceHolder();

    // --- Keys of the parameter dictionaries of the carousel cells' setupCell(params) -------------
    static constexpr std::string_view K_DATA = "data";
    static constexpr std::string_view K_IMAGE = "image";
    static constexpr std::string_view K_IMAGE_URL = "imageURL";
    static constexpr std::string_view K_IS_SELECTED_MODE = "isSelectedMode";
    static constexpr std::string_view K_IS_ACTIVE = "isActive";
    static constexpr std::string_view K_MEMBERSHIP_STATE = "membershipState";
    static constexpr std::string_view K_BASIC = "basic";
    static constexpr std::string_view K_NUMBER_OF_ITEMS = "numberOfItems";

    /// The reuse identifier every carousel cell starts with; a carousel whose owner registers a
    /// cell under it shows an empty card as its last item.
    static constexpr std::string_view kEmptyCell = "emptyCell";

    // --- Catalogue version keys of the "Downloaded" store, built on every read --------------------
    // The order of the two parts is documented both ways ("dbBasedVersion10042" and
    // "10042dbBasedVersion"). The catalogue manager stores and reads them with the application id
    // first, so installed catalogues keep their versions; these keys follow the catalogue.
    /// The application id followed by "dbBasedVersion": the version of the base snapshot.
    static std::string K_DataBaseBasedVersion();
    /// The application id followed by "_dbLastVersion": the version after the last update.
    static std::string K_DataBaseLastVersion();
    /// The application id followed by "inventoryLastVersion"; callers append "_" and a store id.
    static std::string K_InventoryLastVersion();

    // --- Shared queues, each made once on first use ------------------------------------------------
    /// "imagesQueue", concurrent, user-initiated: image address and timestamp look-ups.
    static dispatch::DispatchQueue& imagesQueue();
    /// The global utility queue: sending analytics events.
    static dispatch::DispatchQueue& eventsQueue();
    /// The global user-initiated queue: loading remote themes and languages.
    static dispatch::DispatchQueue& userInitiatedQueue();

    /// The accessibility identifiers (and the two accessibility values "enabled" and "disabled")
    /// that screens give their views; tests find views by them.
    struct accessibility {
        static constexpr std::string_view voiceButton = "voiceButton";
        static constexpr std::string_view countryButton = "countryButton";
        static constexpr std::string_view leftButton = "leftButton";
        static constexpr std::string_view searchField = "searchField";
        static constexpr std::string_view searchFieldLabel = "searchFieldLabel";
        static constexpr std::string_view homeButton = "homeButton";
        static constexpr std::string_view starButton = "button_star";
        static constexpr std::string_view imagePickerSheet = "ImagePickerSheet";
        static constexpr std::string_view imagePickerSheetPreview = "imagePickerSheetPreview";
        static constexpr std::string_view imagePickerSheetBackground = "ImagePickerSheetBackground";
        static constexpr std::string_view cartPickerButton = "cartPickerButton";
        static constexpr std::string_view closeButton = "closeButton";
        static constexpr std::string_view menuButton = "menuButton";
        static constexpr std::string_view editButton = "editButton";
        static constexpr std::string_view house = "house";
        static constexpr std::string_view street = "street";
        static constexpr std::string_view floor = "floor";
        static constexpr std::string_view city = "city";
        static constexpr std::string_view apartment = "apartment";
        static constexpr std::string_view titleLabel = "titleLabel";
        static constexpr std::string_view catButton = "catButton";
        static constexpr std::string_view defaultSwitch = "switch";
        static constexpr std::string_view clearButton = "clearButton";
        static constexpr std::string_view basketViewTopPanel = "basketViewTopPanelCartImage";
        static constexpr std::string_view basketViewTopPanelLabel = "basketViewTopPanelLabel";
        static constexpr std::string_view resetCameraLabel = "resetCameraLabel";
        static constexpr std::string_view locateStoreButton = "locateStoreButton";
        static constexpr std::string_view confirmContactCheckbox = "confirmContactCheckbox";
        static constexpr std::string_view emailServiceButton = "email_service_button";
        static constexpr std::string_view reportServiceButton = "report_service_button";
        static constexpr std::string_view phoneServiceButton = "phone_service_button";
        static constexpr std::string_view termsAndConditionsServiceButton = "terms_and_conditions_service_button";
        static constexpr std::string_view accessibilityServiceButton = "accessibility_service_button";
        static constexpr std::string_view faqServiceButton = "faq_service_button";
        static constexpr std::string_view navigationTitle = "navigationTitle";
        static constexpr std::string_view enabled = "enabled";
        static constexpr std::string_view disabled = "disabled";
        static constexpr std::string_view continueButton = "continueButton";
        static constexpr std::string_view backButton = "backButton";
        static constexpr std::string_view contentCloseButton = "closeButton";
        static constexpr std::string_view topPanelTitleLabel = "titleLabel";
        static constexpr std::string_view microphoneButton = "microphoneButton";
        static constexpr std::string_view buyButton = "buyButton";
        static constexpr std::string_view basketNumberLabel = "basketNumberLabel";
        static constexpr std::string_view productPriceView = "productPriceView";
        static constexpr std::string_view productNameLabel = "productNameLabel";
        static constexpr std::string_view bottomDetailsLabel = "bottomDetailsLabel";
        static constexpr std::string_view login = "login";
        static constexpr std::string_view profileAvatarImage = "profileAvatarImage";
        static constexpr std::string_view creditCardTitle = "creditCardTitle";
        static constexpr std::string_view creditCardValueLabel = "creditCardValueLabel";
        static constexpr std::string_view addressTitle = "addressTitle";
        static constexpr std::string_view addressValueLabel = "addressValueLabel";
        static constexpr std::string_view timeSlotsTitle = "timeSlotsTitle";
        static constexpr std::string_view timeSlotsValueLabel = "timeSlotsValueLabel";
        static constexpr std::string_view checkoutSummaryTitle = "checkoutSummaryTitle";
        static constexpr std::string_view navigationLeft = "navigationLeft";
        static constexpr std::string_view navigationRight = "navigationRight";
    };
};

/// Posted by nobody in the SDK; the order-history screens reload their orders when it is.
inline constexpr std::string_view UserOrderLoaded = "UserOrderLoaded";

/// The device's hardware model code (the machine field of uname), for the analytics device
/// properties.
class DeviceInfo {
public:
    DeviceInfo() = delete;
    static std::string identifier();
};

/// The "no value" id written as text: the decimal form of PlatformId::unknown.
inline constexpr std::string_view emptyStringID = "-999";

}  // namespace kartova
