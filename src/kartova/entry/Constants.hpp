#pragma once

#include <string>
#include <string_view>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova {

/// The system's build-wide constants.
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
};

/// The "no value" id written as text: the decimal form of PlatformId::unknown.
inline constexpr std::string_view emptyStringID = "-999";

}  // namespace kartova
