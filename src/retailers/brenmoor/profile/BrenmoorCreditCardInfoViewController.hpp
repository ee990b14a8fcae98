#pragma once

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/widgets/WebView.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kartova {

class CreditCardInfoVCDelegate;

/// A payment card entered, or a saved one checked again, on the card processor's own page: the
/// backend names the page ("creditCards/validate"), the screen shows it under its bar and ends
/// when the page moves on to one of its confirm pages on the page's own site. Confirmed: the
/// saved cards are fetched again and the delegate hears of the new (or the checked) card once
/// the refresh shows it; refused: the shopper may try again or leave. Pushed onto the caller's
/// navigation stack; main thread only.
class BrenmoorCreditCardInfoViewController : public KovaViewController, public web::WebNavigationDelegate {
public:
    static constexpr const char* successPath = "/card/validation/confirm/success";
    static constexpr const char* failPath = "/card/validation/confirm/fail";
    static constexpr const char* focusOnCVVScript =
        "$('html, body').animate({ scrollTop: $('#v-card-cvv').offset().top }, 1500);";

    /// What a navigation to `url` means while the card page `cardPage` shows.
    enum class EndPage {
        /// An ordinary page: shown.
        none,
        confirmed,
        refused,
        /// A confirm page's path on another site (or another scheme): not followed, no end.
        foreign,
    };
    static EndPage endPageOf(const std::string& url, const std::string& cardPage);

    BrenmoorCreditCardInfoViewController();
    const char* typeName() const override { return "BrenmoorCreditCardInfoViewController"; }

    std::shared_ptr<WebView> webView;
    std::shared_ptr<ui::ImageView> titlePlatformImage;
    std::shared_ptr<ui::ImageView> backButton;
    /// The card page's address as the backend gave it.
    std::optional<std::string> urlStringForIFrame;
    std::optional<std::int64_t> creditCardId;
    bool shouldFocusOnCVVField = false;
    bool isEditMode = false;
    std::weak_ptr<CreditCardInfoVCDelegate> delegate;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    /// Asks the backend for the card page and loads it; a refusal closes the screen.
    virtual void getIframePathAndOpenURL();
    /// Loads `urlStringForIFrame`; nothing when it is none or no URL.
    void setupWebView();
    /// The page confirmed: the saved cards are fetched again, then the screen closes and the
    /// delegate is told of the card the refresh brought. A failed refresh, or one without the
    /// card, tells nobody and offers to try again.
    virtual void finishCardValidation();
    /// Try again (the same page, no new request) or close.
    void showFailureAlert();
    /// Pops the screen.
    virtual void close();

    void webViewDecidePolicyFor(web::WebView& view, const web::NavigationAction& action,
                                std::function<void(web::NavigationActionPolicy)> decisionHandler) override;
    void webViewDidFinish(web::WebView& view, const web::Navigation& navigation) override;

private:
    void setupNavigationView();
    ui::Rect pageFrame();
    void popThen(std::function<void()> completion);
    static std::set<std::int64_t> savedCardIds();

    // The saved cards when the page was asked for: a card not among them is the new one.
    std::set<std::int64_t> cardsBefore_;
    bool refreshing_ = false;
    rx::DisposablePtr pageRequest_;
};

}  // namespace kartova
