#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/richcontent/YouTubePlayerView.hpp"
#include "kartova/storage/catalog/Content.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"
#include "web/WebView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class Timer;
}
namespace kartova {

/// What a page asks of the pager that holds it.
class RichContentVideoDelegate {
public:
    virtual ~RichContentVideoDelegate() = default;
    /// The page's video played for the first time since it (re)started.
    virtual void startPlayingContentForTheFirstTime() = 0;
    /// The playing video shows this product: passed on to the shelf.
    virtual void scrollToRichContentProduct(const std::string& prdID) = 0;
    /// A page's own close button: passed on to the shelf.
    virtual void closeFullSize() = 0;
};

/// One rich content page: an article (its cover image and its web body below it) or a video
/// (the embedded player playing the content's first video), in a vertical scroll view that
/// scrolls only while the shelf shows the pages full size. Build pages with create(), which
/// runs the (overridable) view set-up. Main thread.
class RichContentView : public ui::View, public YouTubePlayerDelegate {
public:
    /// A working page: the defaults, the flags, then initUI().
    template <typename T = RichContentView>
    static std::shared_ptr<T> create(bool autoplay, bool isMuted) {
        auto page = std::make_shared<T>(autoplay, isMuted);
        page->initUI();
        return page;
    }

    /// The defaults and the flags only; no views (create() builds them).
    RichContentView(bool autoplay, bool isMuted);
    ~RichContentView() override;
    const char* typeName() const override { return "RichContentView"; }

    /// The media area's height: the pages' partial height less 40.
    static double mediaHeight();

    std::shared_ptr<ui::View> iPhoneXCoverView;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<YouTubePlayerViewLinkless> youtubePlayer;
    std::shared_ptr<web::WebView> bottomWebView;
    std::shared_ptr<ui::ScrollView> scrollView;
    /// The product-follow timer.
    std::shared_ptr<dispatch::Timer> timer;
    /// The pager (held weakly: the pager holds its pages).
    std::weak_ptr<RichContentVideoDelegate> delegate;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator;
    /// The product the follower announced last.
    std::string lastContentId;
    bool needsToBePlayedAfter = false;
    bool didNotPlayedBefore = true;
    bool loadedAndReady = false;
    bool isAutoPlayEnabled = true;
    bool isMuted = true;
    std::optional<AnalyticsContext> analyticsContext;
    /// 55 on the "iphoneX" class, else 45: kept free under the article body.
    double closeButtonHeight = 45;
    /// The content shown.
    std::optional<Content> object;

    /// Keeps the built views as wide as the page when a host gives it another width.
    void layoutSubviews() override;
    virtual void updateFrames();

    // Set-up, each step with the page's frame.
    virtual void initUI();
    virtual void initScrollView(const ui::Rect& frame);
    virtual void initImageView(const ui::Rect& frame);
    void initCoverView(const ui::Rect& frame);
    virtual void initTopWebView(const ui::Rect& frame);
    virtual void initWebView(const ui::Rect& frame);
    virtual void initActivity();
    virtual void setWebViewIdentifier();
    virtual void removeWebViewIdentifier();
    virtual void showCover();
    virtual void hideCover();

    // Content.
    virtual void setData(const Content& content, bool needReload);
    virtual void loadYoutubeVideo();
    virtual void loadArticle();
    /// Loads the article body of the content (both values of `close` alike here).
    virtual void loadWebView(bool close);
    virtual void clearViews();
    /// Full size: the page scrolls and its body takes touches; otherwise back to the top and still.
    virtual void scrollStates();
    virtual void enableScrollForFullSizeMode();
    virtual void disableScrollForFullSizeMode();
    virtual void scrollToTop(bool animated);

    // The article web view (the page is its delegate).
    /// Allowed: loads without an address, the page's own body host and the hosts of the
    /// customization layer's valid links (and their subdomains). Logged as "Will load: ".
    virtual bool webViewShouldStartLoadWith(web::WebView& webView, const web::URLRequest& request);
    virtual void webViewDidStartLoad(web::WebView& webView);
    virtual void webViewDidFinishLoad(web::WebView& webView);
    virtual void webViewDidFailLoadWithError(web::WebView& webView, const web::WebError& error);
    /// Measures the body's height and sizes the scroll view's content and the web view to it.
    virtual void updateScrollView();
    /// The host rule above for one address, given the body address and the valid links.
    static bool isAllowedArticleLink(const std::string& url, const std::string& bodyURL,
                                     const std::vector<std::string>& validLinks);

    // Video playback.
    void playerReady(YouTubePlayerView& player) override;
    void playerStateChanged(YouTubePlayerView& player, YouTubePlayerState state) override;
    /// Pauses a playing video (remembering to resume when `freeze`), resumes a frozen one.
    virtual void toggleFreeze(bool freeze);
    /// Pauses and forgets any freeze.
    virtual void pauseVideoIfNeeded();
    /// Stops the follower, its pending shelf move and the video, whatever state it is in.
    virtual void stopVideo();
    virtual void handleTapGesture();
    virtual void initTimer();
    virtual void timerDo();
    virtual void configureAudioSession();
    void reportPlayActionEvent(const std::string& contentId);

protected:
    void reportLoader(bool start);
    void cancelPendingShelfMove();
    /// What setData shows for a content of `type`: an article or a video here; a variant's page
    /// adds its own kinds.
    virtual void loadContent(const std::string& type);
    /// The content's picture into the image view, with the preloader (emptied first when asked).
    void loadPicture(bool emptyFirst);
    /// The content's body into the web view: none clears the views; the body already shown is
    /// loaded again only when `evenWhenShown`. Then the scroll state.
    void loadBody(bool evenWhenShown);

private:
    class ArticleDelegate;
    std::shared_ptr<ArticleDelegate> articleDelegate_;
    Utilities::CancelCallback pendingShelfMove_;
};

}  // namespace kartova
