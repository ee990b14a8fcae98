#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"
#include "web/WebView.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// One web page inside an SDK screen: the inner web view, a loading view while a navigation
/// runs, and every navigation callback handed on to an optional delegate (the policy decision
/// answered "allow" when nobody decides). A page that cannot be loaded (an error, a time-out)
/// hides the loading view and shows a message with a retry button, which loads the stored
/// request again. Callers set `urlRequest` and `delegate`, then `setupWebView`,
/// `setupLoadingView` and `loadUrlRequest`. Main thread only.
class WebView : public ui::View, public web::WebNavigationDelegate {
public:
    /// The script a default configuration injects: pages are laid out at the device's width.
    static constexpr const char* viewportScript =
        "var meta = document.createElement('meta'); meta.setAttribute('name', 'viewport'); "
        "meta.setAttribute('content', 'width=device-width'); "
        "document.getElementsByTagName('head')[0].appendChild(meta);";

    WebView();
    explicit WebView(const ui::Rect& frame);

    const char* typeName() const override { return "KartovaWebView"; }

    std::shared_ptr<web::WebView> webView;
    std::shared_ptr<ui::View> loadingView;
    std::weak_ptr<web::WebNavigationDelegate> delegate;
    std::optional<web::URLRequest> urlRequest;

    /// The inner web view at the current bounds, with `configuration` as given or, without one,
    /// a configuration that injects `viewportScript` at document end in the main frame.
    void setupWebView(std::optional<web::WebViewConfiguration> configuration);
    /// `view`, or a new `EmptyLoadingView`, above the inner web view; hidden when a navigation
    /// finishes, shown when one starts.
    void setupLoadingView(std::shared_ptr<ui::View> view);
    /// Loads `urlRequest`; nothing without one or before `setupWebView`.
    virtual void loadUrlRequest();

    /// The failure cover and its parts, made by the first failure.
    const std::shared_ptr<ui::View>& errorView() const { return errorView_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }

    void layoutSubviews() override;

    // The inner web view's callbacks.
    void webViewDecidePolicyFor(web::WebView& view, const web::NavigationAction& action,
                                std::function<void(web::NavigationActionPolicy)> decisionHandler) override;
    void webViewDidStartProvisionalNavigation(web::WebView& view, const web::Navigation& navigation) override;
    void webViewDidReceiveServerRedirectForProvisionalNavigation(web::WebView& view,
                                                                 const web::Navigation& navigation) override;
    void webViewDidFailProvisionalNavigation(web::WebView& view, const web::Navigation& navigation,
                                             const web::WebError& error) override;
    void webViewDidCommit(web::WebView& view, const web::Navigation& navigation) override;
    void webViewDidFinish(web::WebView& view, const web::Navigation& navigation) override;
    void webViewDidFail(web::WebView& view, const web::Navigation& navigation, const web::WebError& error) override;
    void webViewWebContentProcessDidTerminate(web::WebView& view) override;

private:
    void showFailure(const web::WebError& error);
    void hideFailure();

    std::shared_ptr<ui::View> errorView_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Button> retryButton_;
};

}  // namespace kartova
