#pragma once

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/widgets/WebView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// One web page under a header with the retailer's logo and a back button, presented over the
/// screen that opens it (the settings' web rows, an order's receipt); the back button dismisses
/// it. A page that cannot be loaded shows its message and retry button over the page.
class SimpleWebViewController : public KovaViewController {
public:
    SimpleWebViewController();

    const char* typeName() const override { return "SimpleWebViewController"; }

    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::ImageView> titlePlatformImage;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<WebView> webView;

    /// Stores the request in the web view, gives it the delegate (none: every navigation is
    /// allowed), and loads it with `configuration` (none: the viewport script) under
    /// `loadingView` (none: a plain loading cover).
    virtual void setup(web::URLRequest urlRequest, std::weak_ptr<web::WebNavigationDelegate> delegate = {},
                       std::optional<web::WebViewConfiguration> configuration = std::nullopt,
                       std::shared_ptr<ui::View> loadingView = nullptr);
    const std::optional<web::URLRequest>& request() const { return webView->urlRequest; }
    /// Dismisses the screen, animated.
    void close();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupHeaderView();
    void setupTitlePlatformImage();
    void setupBackButton();
};

}  // namespace kartova
