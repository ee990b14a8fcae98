#pragma once

// Text keys of the SDK's web pages (the simple web screen and the card entry page).

namespace kartova::keys::text {

struct WebPage {
    /// Shown over a page that could not be loaded.
    static constexpr const char* loadFailedMessage = "WebPage.LoadFailedMessage";
    /// The button that loads it again.
    static constexpr const char* retryButtonTitle = "WebPage.RetryButtonTitle";
};

}  // namespace kartova::keys::text
