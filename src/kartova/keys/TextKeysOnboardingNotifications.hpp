#pragma once

// Text keys of the onboarding pages and the promotion banner buttons.

namespace kartova::keys::text {

struct Onboarding {
    static constexpr const char* skipButtonText = "Onboarding.SkipButtonText";
    static constexpr const char* bottomButtonNext = "Onboarding.BottomButtonNext";
    static constexpr const char* bottomButtonContinue = "Onboarding.BottomButtonContinue";
    static constexpr const char* title1 = "Onboarding.Title1";
    static constexpr const char* title2 = "Onboarding.Title2";
    static constexpr const char* title3 = "Onboarding.Title3";
    static constexpr const char* tutorial1 = "Onboarding.Tutorial1";
    static constexpr const char* tutorial2 = "Onboarding.Tutorial2";
    static constexpr const char* tutorial3 = "Onboarding.Tutorial3";
};

struct Notifications {
    static constexpr const char* addToCart = "Notifications.AddToCart";
    static constexpr const char* addToCartMultiple = "Notifications.AddToCartMultiple";
    static constexpr const char* checkItOut = "Notifications.CheckItOut";

    /// The shelf's promotion messages.
    struct Promotions {
        struct TypeMessages {
            /// Key prefix; the caller appends the catalogue promotion type number.
            static constexpr const char* finalPath = "Notifications.Promotions.TypeMessages.";
        };
        static constexpr const char* addProducts = "Notifications.Promotions.addProducts";
    };
};

}  // namespace kartova::keys::text
