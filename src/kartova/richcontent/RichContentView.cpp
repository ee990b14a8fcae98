#include "kartova/richcontent/RichContentView.hpp"

#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "dispatch/Timer.hpp"
#include "foundation/WebAddress.hpp"
#include "ui/app/Application.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/ScrollView.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kartova {

namespace {

constexpr double kRichPageCoverFadeSeconds = 0.3;
constexpr double kRichPageActivitySide = 50;
constexpr double kRichPageWebSideMargin = 8;
constexpr const char* kRichPageCurrentIdentifier = "currentRichContent_web";
constexpr const char* kRichPageHeightScript = "(document.height !== undefined) ? document.height : document.body.offsetHeight;";

bool richPageIsFullViewState() { return ShelfViewControllerStates::current() == ShelfViewControllerState::richContentFullViewState; }

// Where a browser loads an http(s) link from, the link resolved against the article's page (a
// relative link, "//other.example/x", "https://other.example\\@site.example"); none for any
// other link and for one a browser would not load.
std::optional<foundation::WebAddress> richPageAddressOf(std::string_view url, const foundation::WebAddress* page = nullptr) {
    auto address = foundation::resolveWebAddress(url, page);
    if (!address || (address->scheme != "http" && address->scheme != "https") || address->host.empty()) {
        return std::nullopt;
    }
    return address;
}

// An allowed site given as a link or as a bare host ("partners.example", "127.1"), read as a
// browser reads the host; none when it names no host.
std::optional<foundation::WebAddress> richPageAllowedSite(const std::string& link) {
    if (auto address = richPageAddressOf(link)) return address;
    if (link.find_first_of("/\\?#@") != std::string::npos) return std::nullopt;
    return richPageAddressOf("https://" + link);
}

// An IP address has no subdomains: "1.0.0.1" is no part of "1".
bool richPageIsSameOrSubdomain(const foundation::WebAddress& address, const foundation::WebAddress& allowed) {
    const std::string& host = address.host;
    if (host == allowed.host) return true;
    if (address.hostIsAddress() || allowed.hostIsAddress()) return false;
    return host.size() > allowed.host.size() && host.ends_with(allowed.host) &&
           host[host.size() - allowed.host.size() - 1] == '.';
}

bool richPageFormsURL(const std::string& text) {
    if (text.empty()) return false;
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

std::shared_ptr<ShelfCustomizationLayer> richPageActiveShelfLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? std::dynamic_pointer_cast<ShelfCustomizationLayer>(layer->shelfCustomizationLayer()) : nullptr;
}

}  // namespace

// The article web view's delegate, owned by the page (which it outlives only as a dead forwarder).
class RichContentView::ArticleDelegate final : public web::WebViewDelegate {
public:
    explicit ArticleDelegate(RichContentView* page) : page(page) {}
    RichContentView* page;
    bool webViewShouldStartLoadWith(web::WebView& view, const web::URLRequest& request, web::NavigationType) override {
        return page ? page->webViewShouldStartLoadWith(view, request) : false;
    }
    void webViewDidStartLoad(web::WebView& view) override {
        if (page) page->webViewDidStartLoad(view);
    }
    void webViewDidFinishLoad(web::WebView& view) override {
        if (page) page->webViewDidFinishLoad(view);
    }
    void webViewDidFailLoadWithError(web::WebView& view, const web::WebError& error) override {
        if (page) page->webViewDidFailLoadWithError(view, error);
    }
};

RichContentView::RichContentView(bool autoplay, bool muted)
    : ui::View(ui::Rect{0, 0, LayoutConstants::mainScreenWidth(), LayoutConstants::mainScreenHeight()}),
      isAutoPlayEnabled(autoplay),
      isMuted(muted),
      closeButtonHeight(DeviceClass::screen() == DeviceTypes::iphoneX ? 55 : 45),
      articleDelegate_(std::make_shared<ArticleDelegate>(this)) {}

RichContentView::~RichContentView() {
    articleDelegate_->page = nullptr;
    cancelPendingShelfMove();
    if (timer) timer->invalidate();
    if (youtubePlayer && youtubePlayer->delegate == this) youtubePlayer->delegate = nullptr;
}

double RichContentView::mediaHeight() { return LayoutConstants::richContentViewMinimalHeight() - 40; }

// ---- Set-up --------------------------------------------------------------------------------------

void RichContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (scrollView && scrollView->frame().size.width != bounds().size.width) updateFrames();
}

void RichContentView::updateFrames() {
    const double w = bounds().size.width;
    // Each keeps its side margins.
    const auto widen = [w](const std::shared_ptr<ui::View>& view) {
        if (!view) return;
        auto f = view->frame();
        f.size.width = std::max(0.0, w - 2 * f.origin.x);
        view->setFrame(f);
    };
    widen(scrollView);
    widen(imageView);
    widen(youtubePlayer);
    widen(bottomWebView);
    widen(iPhoneXCoverView);
    if (scrollView) scrollView->setContentSize({w, scrollView->contentSize().height});
    if (activityIndicator && youtubePlayer) {
        activityIndicator->setCenter({youtubePlayer->frame().size.width / 2, youtubePlayer->frame().size.height / 2});
    }
}

void RichContentView::initUI() {
    const auto f = frame();
    initScrollView(f);
    initImageView(f);
    initCoverView(f);
    initTopWebView(f);
    initWebView(f);
    initActivity();
    setWebViewIdentifier();
}

void RichContentView::initScrollView(const ui::Rect& f) {
    if (scrollView) return;
    const double top = isStatusBarInCall() ? 64 : ui::Application::shared().statusBarFrame().size.height + 44;
    scrollView = ui::View::make<ui::ScrollView>(ui::Rect{0, 0, f.size.width, f.size.height - top});
    scrollView->setBackgroundColor(ui::Color::white());
    scrollView->setScrollEnabled(false);
    addSubview(scrollView);
}

void RichContentView::initImageView(const ui::Rect& f) {
    if (!imageView) {
        imageView = ui::View::make<ui::ImageView>();
        imageView->setHidden(true);
        imageView->setContentMode(ui::ContentMode::scaleAspectFill);
        imageView->setClipsToBounds(true);
        addSubview(imageView);
    }
    imageView->setFrame({0, 0, f.size.width, mediaHeight()});
}

void RichContentView::initCoverView(const ui::Rect& f) {
    const auto shelfLayer = richPageActiveShelfLayer();
    if (!Utilities::checkIphoneX() || !shelfLayer || !shelfLayer->shouldHideBottomBarWhenRichContentOpen()) return;
    const double m = mediaHeight();
    if (!iPhoneXCoverView) {
        iPhoneXCoverView = ui::View::make<ui::View>();
        iPhoneXCoverView->setBackgroundColor(ui::Color::white());
        addSubview(iPhoneXCoverView);
    }
    iPhoneXCoverView->setFrame({0, m, f.size.width, f.size.height - m});
}

void RichContentView::initTopWebView(const ui::Rect& f) {
    if (!youtubePlayer) {
        youtubePlayer = ui::View::make<YouTubePlayerViewLinkless>();
        // In this order: "fs" ends as 1.
        youtubePlayer->playerVars["playsinline"] = 1;
        youtubePlayer->playerVars["fs"] = 0;
        youtubePlayer->playerVars["autoplay"] = isAutoPlayEnabled ? 1 : 0;
        youtubePlayer->playerVars["iv_load_policy"] = 3;
        youtubePlayer->playerVars["rel"] = 0;
        youtubePlayer->playerVars["cc_load_policy"] = 1;
        youtubePlayer->playerVars["autohide"] = 1;
        youtubePlayer->playerVars["controls"] = 1;
        youtubePlayer->playerVars["modestbranding"] = 1;
        youtubePlayer->playerVars["showinfo"] = 0;
        youtubePlayer->playerVars["fs"] = 1;
        youtubePlayer->setHidden(true);
        scrollView->addSubview(youtubePlayer);
    }
    youtubePlayer->setFrame({0, 0, f.size.width, mediaHeight()});
}

void RichContentView::initWebView(const ui::Rect& f) {
    const double y = imageView->frame().maxY();
    if (!bottomWebView) {
        bottomWebView = ui::View::make<web::WebView>();
        bottomWebView->setBackgroundColor(ui::Color::white());
        // The page measures and filters its article.
        bottomWebView->setDelegate(articleDelegate_);
        scrollView->addSubview(bottomWebView);
    }
    bottomWebView->setFrame({kRichPageWebSideMargin, y, f.size.width - 2 * kRichPageWebSideMargin, f.size.height - y - closeButtonHeight});
    bottomWebView->loadHTMLString("", std::nullopt);
}

void RichContentView::initActivity() {
    if (!activityIndicator) {
        activityIndicator = ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::whiteLarge);
        activityIndicator->setFrame({0, 0, kRichPageActivitySide, kRichPageActivitySide});
        activityIndicator->setHidden(true);
        ThemeBindings::set_tintColor(*activityIndicator, std::string(keys::theme::RichContent::activityIndicatorColor));
        addSubview(activityIndicator);
    }
    const auto player = youtubePlayer ? youtubePlayer->frame().size : ui::Size{};
    activityIndicator->setCenter({player.width / 2, player.height / 2});
    reportLoader(true);
}

void RichContentView::setWebViewIdentifier() {
    if (StoreLinks::isFromAppStore() || !youtubePlayer) return;
    youtubePlayer->setAccessibilityElement(true);
    youtubePlayer->setAccessibilityIdentifier(kRichPageCurrentIdentifier);
}

void RichContentView::removeWebViewIdentifier() {
    if (StoreLinks::isFromAppStore() || !youtubePlayer) return;
    youtubePlayer->setAccessibilityElement(false);
    youtubePlayer->setAccessibilityIdentifier("");
}

void RichContentView::showCover() {
    if (!iPhoneXCoverView || !Utilities::checkIphoneX()) return;
    auto cover = iPhoneXCoverView;
    ui::View::animate(kRichPageCoverFadeSeconds, [cover] { cover->setAlpha(1); });
}

void RichContentView::hideCover() {
    if (!iPhoneXCoverView || !Utilities::checkIphoneX()) return;
    auto cover = iPhoneXCoverView;
    ui::View::animate(kRichPageCoverFadeSeconds, [cover] { cover->setAlpha(0); });
}

void RichContentView::reportLoader(bool start) {
    std::optional<AnalyticsEvent::Screen> screen;
    if (analyticsContext) screen = analyticsContext->screen;
    LoaderEvent event(KovaEventInfo::make(screen),
                      {LoaderEvent::Kind::preLoader, start ? LoaderEvent::State::start : LoaderEvent::State::finish},
                      std::make_shared<LoaderEvent::LoaderFinishedEventParams>(false));
    LoaderEventReporter().reportLoadingEvent(event);
}

// ---- Content -------------------------------------------------------------------------------------

void RichContentView::setData(const Content& content, bool needReload) {
    if (content.isInvalidated()) return;
    if (object && !object->isInvalidated() && object->contentId() == content.contentId() && !needReload) return;
    object = content;
    // What the follower found in the previous content is no business of this one.
    cancelPendingShelfMove();
    if (timer) timer->invalidate();
    clearViews();
    loadContent(content.contentType());
}

void RichContentView::loadContent(const std::string& type) {
    if (type == "article") {
        loadArticle();
    } else if (type == "video") {
        loadYoutubeVideo();
    }
}

void RichContentView::loadPicture(bool emptyFirst) {
    const auto image = object && !object->isInvalidated() ? object->contentImageUrl() : std::string();
    if (!richPageFormsURL(image)) return;
    if (emptyFirst) imageView->setImage(nullptr);
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    ImageViewExtensions::loadImage(imageView, image, options);
}

void RichContentView::loadArticle() {
    if (!object || object->isInvalidated()) return;
    imageView->setHidden(false);
    youtubePlayer->setHidden(true);
    loadPicture(true);
    if (youtubePlayer->delegate == this) youtubePlayer->delegate = nullptr;
}

void RichContentView::loadYoutubeVideo() {
    if (!object || object->isInvalidated() || object->contentType() != "video") return;
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
    reportLoader(true);
    youtubePlayer->setHidden(false);
    // The content's picture covers the player until the player is ready.
    const auto cover = object->contentImageUrl();
    imageView->setHidden(!richPageFormsURL(cover));
    if (richPageFormsURL(cover)) ImageViewExtensions::loadImage(imageView, cover);
    const auto video = object->contentVideos().first();
    if (!video) return;
    youtubePlayer->loadVideoID(video->videoId());
    youtubePlayer->delegate = this;
}

void RichContentView::loadWebView(bool /*close*/) {
    initWebView(frame());
    if (!object || object->isInvalidated()) return;
    loadBody(false);
}

void RichContentView::loadBody(bool evenWhenShown) {
    const auto body = object && !object->isInvalidated() ? object->contentBodyUrl() : std::string();
    if (body.empty()) {
        clearViews();
    } else if (richPageFormsURL(body)) {
        const auto current = bottomWebView->request();
        const bool sameBody = current && current->url && *current->url == body;
        if (evenWhenShown || !sameBody) {
            bottomWebView->stopLoading();
            web::URLRequest request;
            request.url = body;
            // Fetched fresh each time, within a minute.
            request.cachePolicy = web::URLRequestCachePolicy::reloadIgnoringLocalCacheData;
            request.timeoutInterval = 60;
            bottomWebView->load(request);
        }
    }
    scrollStates();
}

void RichContentView::clearViews() {
    if (scrollView->contentOffset().y != 0) scrollToTop(false);
    initWebView(frame());
    scrollView->setContentSize({scrollView->contentSize().width, youtubePlayer->frame().maxY()});
    activityIndicator->stopAnimating();
    reportLoader(false);
    activityIndicator->setHidden(true);
}

void RichContentView::scrollStates() {
    if (richPageIsFullViewState()) {
        enableScrollForFullSizeMode();
    } else {
        disableScrollForFullSizeMode();
    }
}

void RichContentView::enableScrollForFullSizeMode() {
    scrollView->setScrollEnabled(true);
    bottomWebView->setUserInteractionEnabled(true);
}

void RichContentView::disableScrollForFullSizeMode() {
    if (scrollView->contentOffset().y != 0) scrollToTop(false);
    scrollView->setScrollEnabled(false);
    bottomWebView->setUserInteractionEnabled(false);
}

void RichContentView::scrollToTop(bool animated) { scrollView->setContentOffset({scrollView->contentOffset().x, 0}, animated); }

// ---- The article web view --------------------------------------------------------------------------

bool RichContentView::isAllowedArticleLink(const std::string& url, const std::string& bodyURL,
                                           const std::vector<std::string>& validLinks) {
    if (url.starts_with("about:")) return true;
    const auto page = foundation::resolveWebAddress(bodyURL);
    const auto target = richPageAddressOf(url, page ? &*page : nullptr);
    if (!target) return false;
    if (const auto own = richPageAddressOf(bodyURL); own && richPageIsSameOrSubdomain(*target, *own)) return true;
    return std::any_of(validLinks.begin(), validLinks.end(), [&target](const std::string& link) {
        const auto allowed = richPageAllowedSite(link);
        return allowed && richPageIsSameOrSubdomain(*target, *allowed);
    });
}

bool RichContentView::webViewShouldStartLoadWith(web::WebView&, const web::URLRequest& request) {
    if (!request.url) return true;
    Utilities::print("Will load: " + *request.url);
    const auto layer = CustomizationLayer::current();
    const auto links = layer ? layer->getValidLinksArray() : std::vector<std::string>{};
    return isAllowedArticleLink(*request.url, object ? object->contentBodyUrl() : std::string(), links);
}

void RichContentView::webViewDidStartLoad(web::WebView& view) {
    view.setUserInteractionEnabled(false);
    loadedAndReady = false;
}

void RichContentView::webViewDidFinishLoad(web::WebView& view) {
    updateScrollView();
    view.setUserInteractionEnabled(true);
}

void RichContentView::webViewDidFailLoadWithError(web::WebView&, const web::WebError& error) {
    // A load the page replaced or stopped itself is no failure.
    if (error.code == web::WebError::kCancelled) return;
    Utilities::printError(std::error_code(error.code, std::generic_category()), "Load rich content");
}

void RichContentView::updateScrollView() {
    const auto result = bottomWebView->stringByEvaluatingJavaScript(kRichPageHeightScript);
    if (result.empty()) {
        Utilities::print("Error : get height");
    } else {
        double height = 0;
        const auto [end, ec] = std::from_chars(result.data(), result.data() + result.size(), height);
        if (ec != std::errc() || end != result.data() + result.size()) {
            Utilities::print("Error : " + result);
        } else {
            // The whole body shows, with the close button's height kept free under it.
            scrollView->setContentSize({bottomWebView->bounds().size.width, imageView->frame().maxY() + height + closeButtonHeight});
            auto f = bottomWebView->frame();
            f.size.height = height;
            bottomWebView->setFrame(f);
        }
    }
    scrollStates();
}

}  // namespace kartova
