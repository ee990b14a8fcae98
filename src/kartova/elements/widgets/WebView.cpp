#include "kartova/elements/widgets/WebView.hpp"

#include "kartova/elements/widgets/EmptyLoadingView.hpp"
#include "kartova/keys/TextKeysWebView.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

constexpr ui::Float kErrorSideMargin = 24;
constexpr ui::Float kErrorLabelHeight = 60;
constexpr ui::Float kRetryHeight = 44;

}  // namespace

WebView::WebView() : WebView(ui::Rect{}) {}

WebView::WebView(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::white()); }

void WebView::setupWebView(std::optional<web::WebViewConfiguration> configuration) {
    if (!configuration) {
        configuration.emplace();
        configuration->userContentController.addUserScript(
            {viewportScript, web::UserScriptInjectionTime::atDocumentEnd, true});
    }
    if (webView) webView->removeFromSuperview();
    webView = ui::View::make<web::WebView>(bounds(), std::move(*configuration));
    webView->setAllowsBackForwardNavigationGestures(false);
    webView->setAllowsLinkPreview(false);
    webView->setNavigationDelegate(std::dynamic_pointer_cast<web::WebNavigationDelegate>(shared_from_this()));
    webView->setAccessibilityIdentifier("WebView_webView");
    addSubview(webView);
}

void WebView::setupLoadingView(std::shared_ptr<ui::View> view) {
    if (loadingView) loadingView->removeFromSuperview();
    loadingView = view ? std::move(view) : ui::View::make<EmptyLoadingView>(bounds());
    addSubview(loadingView);
}

void WebView::loadUrlRequest() {
    if (!urlRequest || !webView) return;
    hideFailure();
    webView->load(*urlRequest);
}

void WebView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    if (webView) webView->setFrame(area);
    if (loadingView) loadingView->setFrame(area);
    if (errorView_) {
        errorView_->setFrame(area);
        const ui::Float width = std::max<ui::Float>(0, area.width() - 2 * kErrorSideMargin);
        const ui::Float top = area.height() / 2 - kErrorLabelHeight;
        errorLabel_->setFrame({kErrorSideMargin, top, width, kErrorLabelHeight});
        retryButton_->setFrame({kErrorSideMargin, top + kErrorLabelHeight + 8, width, kRetryHeight});
    }
}

void WebView::showFailure(const web::WebError& error) {
    // A navigation replaced by a newer one is no failure of the page.
    if (error.code == web::WebError::kCancelled) return;
    if (loadingView) loadingView->setHidden(true);
    if (!errorView_) {
        errorView_ = ui::View::make<ui::View>(bounds());
        errorView_->setBackgroundColor(ui::Color::white());
        errorView_->setAccessibilityIdentifier("WebView_errorView");
        errorLabel_ = ui::View::make<ui::Label>();
        errorLabel_->setNumberOfLines(0);
        errorLabel_->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_text(*errorLabel_, std::string(keys::text::WebPage::loadFailedMessage));
        errorLabel_->setAccessibilityIdentifier("WebView_errorLabel");
        errorView_->addSubview(errorLabel_);
        retryButton_ = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
        ThemeBindings::_setTitle(*retryButton_, std::string(keys::text::WebPage::retryButtonTitle), ui::controlStateNormal);
        ThemeBindings::_setTitleColor(*retryButton_, std::string("Profile.ValidateCardBackButtonTintColor"),
                                      ui::controlStateNormal);
        retryButton_->setAccessibilityIdentifier("WebView_retryButton");
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        retryButton_->addTarget(
            this,
            [weakSelf](ui::Control&) {
                if (const auto self = std::static_pointer_cast<WebView>(weakSelf.lock())) self->loadUrlRequest();
            },
            ui::touchUpInside);
        errorView_->addSubview(retryButton_);
    }
    addSubview(errorView_);
    errorView_->setHidden(false);
    setNeedsLayout();
}

void WebView::hideFailure() {
    if (errorView_) errorView_->setHidden(true);
}

// --- The inner web view's callbacks, handed on --------------------------------------------

void WebView::webViewDecidePolicyFor(web::WebView& view, const web::NavigationAction& action,
                                     std::function<void(web::NavigationActionPolicy)> decisionHandler) {
    if (const auto target = delegate.lock()) {
        target->webViewDecidePolicyFor(view, action, std::move(decisionHandler));
        return;
    }
    decisionHandler(web::NavigationActionPolicy::allow);
}

void WebView::webViewDidStartProvisionalNavigation(web::WebView& view, const web::Navigation& navigation) {
    hideFailure();
    if (loadingView) loadingView->setHidden(false);
    if (const auto target = delegate.lock()) target->webViewDidStartProvisionalNavigation(view, navigation);
}

void WebView::webViewDidReceiveServerRedirectForProvisionalNavigation(web::WebView& view,
                                                                      const web::Navigation& navigation) {
    if (const auto target = delegate.lock()) target->webViewDidReceiveServerRedirectForProvisionalNavigation(view, navigation);
}

void WebView::webViewDidFailProvisionalNavigation(web::WebView& view, const web::Navigation& navigation,
                                                  const web::WebError& error) {
    showFailure(error);
    if (const auto target = delegate.lock()) target->webViewDidFailProvisionalNavigation(view, navigation, error);
}

void WebView::webViewDidCommit(web::WebView& view, const web::Navigation& navigation) {
    if (const auto target = delegate.lock()) target->webViewDidCommit(view, navigation);
}

void WebView::webViewDidFinish(web::WebView& view, const web::Navigation& navigation) {
    if (loadingView) loadingView->setHidden(true);
    if (const auto target = delegate.lock()) target->webViewDidFinish(view, navigation);
}

void WebView::webViewDidFail(web::WebView& view, const web::Navigation& navigation, const web::WebError& error) {
    showFailure(error);
    if (const auto target = delegate.lock()) target->webViewDidFail(view, navigation, error);
}

void WebView::webViewWebContentProcessDidTerminate(web::WebView& view) {
    if (const auto target = delegate.lock()) target->webViewWebContentProcessDidTerminate(view);
}

}  // namespace kartova
