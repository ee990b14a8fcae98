#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/storage/catalog/Content.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/views/ScrollView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {
class Button;
class ImageView;
class Label;
}  // namespace kartova::ui

namespace kartova {

enum class ShelfScrollVector : int;

/// What the rich content pages ask of the screen that hosts them. Every call has a default that
/// does nothing, so a host that only shows the pages (a home page cell) implements none.
class RichContentViewDelegate {
public:
    virtual ~RichContentViewDelegate() = default;
    /// The centred page changed (or started playing): its products and title.
    virtual void scrollShelfFromRichContent(const std::vector<Product>& /*products*/, const std::string& /*titleText*/,
                                            ShelfScrollVector /*vector*/) {}
    /// The playing video shows this product.
    virtual void scrollToRichContentProduct(const std::string& /*prdID*/) {}
    /// The top bar was tapped.
    virtual void openFullSize() {}
    /// The close button in full size.
    virtual void closeFullSize() {}
    /// The close button at partial height.
    virtual void closeRichContent() {}
    virtual void share(const Content& /*content*/) {}
    virtual bool isFullSize() const { return false; }
};

/// The top bar of the pages: the content's title, the maximize/minimize button, the microphone
/// and share buttons (one of them visible) and the close button.
class RichContentTopView : public ui::View {
public:
    RichContentTopView();
    const char* typeName() const override { return "RichContentTopView"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> maximizeButton;
    std::shared_ptr<ui::Button> microphoneButton;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> closeButton;
    /// The image key the maximize/minimize button shows now.
    std::string arrowImageKey;

    virtual void changeImageToMaximize();
    virtual void changeImageToMinimize();
    /// 0.25 s cross-fades between the microphone and the share button.
    void shareSwitchToMicrophone();
    void microphoneSwitchToShare();
    void updateTitle(const std::optional<Content>& content);
    void updateLikeUI() {}
};

/// One content page: the content's picture as a 16:9 frame, its title, and below them the area of
/// its body, which scrolls only in full size.
class RichContentView : public ui::View {
public:
    RichContentView();
    const char* typeName() const override { return "RichContentView"; }
    void layoutSubviews() override;

    void configure(const Content& content);
    void stopVideo() {}
    /// Full size: the page and its body take touches; otherwise back to the top and still.
    void scrollStates(bool fullSize);
    void loadWebView(bool fullSize);

    std::optional<Content> content;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> bottomWebView;
    std::shared_ptr<ui::View> iPhoneXCoverView;
};

/// The pager: page 0 and page n + 1 wrap around, pages 1...n show the contents.
struct RichContentPager {
    std::shared_ptr<ui::ScrollView> scrollView;
    bool isAnimating = false;
    int currentPosition = 1;
    int numberOfItems = 0;
};

/// The rich content pages (articles and shoppable videos) as a horizontal pager with a top bar.
/// Reusable: any controller embeds it as a child (addChild, then its view into a container) and
/// may set a delegate; it reads the contents of ContentManager::main() and keeps the focused one
/// there. Main thread.
class RichContentViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr double kTopBarHeight = 44;

    const char* typeName() const override { return "RichContentViewController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::weak_ptr<RichContentViewDelegate> delegate;
    AnalyticsContext analyticsContext{AnalyticsEvent::Screen::smartShelf};
    std::shared_ptr<RichContentTopView> topBar;
    RichContentPager viewPager;
    std::shared_ptr<ui::View> fakeView;
    bool addToBackButtonBackStack = false;
    /// The content in front.
    std::optional<Content> currentRichObject;
    /// The pages, one per content.
    std::vector<std::shared_ptr<RichContentView>> pages;

    /// Reads the contents again and rebuilds the pages, keeping the current position.
    void reloadData();
    std::shared_ptr<RichContentView> getCurrentRichContentView() const;
    void hideFakeView();
    void showFakeView();
    void pauseVideos();
    /// Shows page `index` (1...n) at once; other indexes do nothing.
    void richContentScrollToIndex(int index);
    /// Focuses the content with that id and, a main-queue turn later, shows its page; a content
    /// that is not loaded changes nothing. The back stack records the change only when asked.
    void richContentScrollToContentId(std::int64_t id, bool addToBackStack);
    void showHideCover(bool hide);
    /// Each page's scroll state for the delegate's size.
    void updateScroll();
    void tapForFullOpen();
    void closeTapped();

    // ScrollViewDelegate.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    void layoutPages();
    void settleOnPage(int position, bool notify);
    std::vector<Content> contents_;
};

}  // namespace kartova
