#include "kartova/orders/SimpleWebViewController.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

namespace {

constexpr ui::Float kHeaderBarHeight = 44;
constexpr ui::Float kLogoHeight = 40;
constexpr ui::Float kBackButtonSide = 16;
constexpr ui::Float kBorderThickness = 0.5;
// The missing-colour fallback of the theme lookups.
constexpr const char* kMissingColor = "#00ff00";

}  // namespace

SimpleWebViewController::SimpleWebViewController()
    : headerView(ui::View::make<ui::View>()),
      titlePlatformImage(ui::View::make<ui::ImageView>()),
      backButton(ui::View::make<ui::Button>(ui::Button::ButtonType::custom)),
      webView(ui::View::make<WebView>()) {}

void SimpleWebViewController::setup(web::URLRequest urlRequest, std::weak_ptr<web::WebNavigationDelegate> delegate,
                                    std::optional<web::WebViewConfiguration> configuration,
                                    std::shared_ptr<ui::View> loadingView) {
    webView->urlRequest = std::move(urlRequest);
    webView->delegate = std::move(delegate);
    webView->setupWebView(std::move(configuration));
    webView->setupLoadingView(std::move(loadingView));
    webView->loadUrlRequest();
}

void SimpleWebViewController::close() { dismiss(true); }

void SimpleWebViewController::viewDidLoad() {
    // Only the page's own parts: none of the base screen's bar set-up.
    ui::ViewController::viewDidLoad();
    setupHeaderView();
    setupTitlePlatformImage();
    setupBackButton();
    webView->setAccessibilityIdentifier("SimpleWebViewController_webView");
    view().addSubview(webView);
}

void SimpleWebViewController::setupHeaderView() {
    using Keys = ThemeManagerKeys::NavigationBar;
    ThemeBindings::setT_backgroundColor(*headerView, std::string(Keys::backgroundColor));
    const auto theme = ThemeManager::listDict();
    const auto border = ThemeManager::UIColorBy(Keys::borderLineColor, theme.get())
                            .value_or(*ui::Color::fromHex(kMissingColor));
    ViewExtensions::addBorder(*headerView, edgeBottom, border, kBorderThickness);
    ViewExtensions::dropShadow(*headerView, ThemeManager::getShadowStyle(Keys::shadowColor));
    headerView->setAccessibilityIdentifier("SimpleWebViewController_headerView");
    view().addSubview(headerView);
}

void SimpleWebViewController::setupTitlePlatformImage() {
    titlePlatformImage->setImage(ResourceManager::shared().UIImageBy(ThemeManager::retailerLogoImage, true));
    titlePlatformImage->setContentMode(ui::ContentMode::scaleAspectFit);
    titlePlatformImage->setAccessibilityIdentifier("SimpleWebViewController_titlePlatformImage");
    headerView->addSubview(titlePlatformImage);
}

void SimpleWebViewController::setupBackButton() {
    ThemeBindings::_setImage(*backButton, std::string(ProfileControllerTheme::validateCardBackButtonImage),
                             ui::controlStateNormal);
    ThemeBindings::set_tintColor(*backButton, std::string(ProfileControllerTheme::validateCardBackButtonTintColor));
    backButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    backButton->setAccessibilityIdentifier("SimpleWebViewController_backButton");
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    backButton->addTarget(
        this,
        [weakSelf](ui::Control&) {
            if (const auto self = std::static_pointer_cast<SimpleWebViewController>(weakSelf.lock())) self->close();
        },
        ui::touchUpInside);
    headerView->addSubview(backButton);
}

void SimpleWebViewController::viewDidLayoutSubviews() {
    const auto bounds = view().bounds();
    const ui::Float status = statusBarHeight();
    const ui::Float headerHeight = status + kHeaderBarHeight;
    headerView->setFrame({0, 0, bounds.width(), headerHeight});
    const ui::Float narrower = DeviceClass::screen() == DeviceTypes::iphone5 ? 200 : 220;
    const ui::Float logoWidth = std::max<ui::Float>(0, bounds.width() - narrower);
    titlePlatformImage->setFrame({bounds.width() / 2 - logoWidth / 2, status, logoWidth, kLogoHeight});
    // Right to left the bar reads from the right: the arrow at the left end, pointing the other way.
    const bool rtl = Utilities::isRTL();
    backButton->setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                                : ui::SemanticContentAttribute::forceLeftToRight);
    backButton->setFrame({rtl ? 50 - kBackButtonSide : bounds.width() - 50, status + 14, kBackButtonSide, kBackButtonSide});
    webView->setFrame({0, headerHeight, bounds.width(), std::max<ui::Float>(0, bounds.height() - headerHeight)});
}

}  // namespace kartova
