#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/richcontent/PageScrollView.hpp"
#include "kartova/richcontent/RichContentTopView.hpp"
#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/catalog/Content.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "ui/controllers/ViewController.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

enum class ShelfScrollVector : int;
class RichContentEmptyView;
class RichContentCustomizationLayerProtocol;

/// What the rich content pages ask of the screen that hosts them (the shelf). Every call has a
/// default that does nothing, so a host that only shows the pages implements none.
class RichContentViewDelegate {
public:
    virtual ~RichContentViewDelegate() = default;
    virtual void share(const Content& /*content*/) {}
    /// A tap on a page or on the top bar's open/close button.
    virtual void openFullSize() {}
    virtual void closeFullSize() {}
    /// The centred content's products and title.
    virtual void scrollShelfFromRichContent(const std::vector<Product>& /*products*/, const std::string& /*titleText*/,
                                            ShelfScrollVector /*vector*/) {}
    /// The playing video shows this product.
    virtual void scrollToRichContentProduct(const std::string& /*prdID*/) {}
    /// The top bar's close button.
    virtual void closeRichContent() {}
    /// The centred content has no article body.
    virtual void changeImageToMinimize() {}
    /// The centred content has an article body.
    virtual void changeImageToMaximize() {}
    /// After a reload of the contents.
    virtual void updateRichContentStar() {}
};

/// The rich content pages over the shelf: one content of ContentManager::main() per page in an
/// endless pager served by a pool of three pages, the top bar above it and an empty view in its
/// place when there are no contents. A centre change focuses the content, refreshes the bar and
/// hands the content's products to the delegate. Any controller may embed it as a child and set
/// a delegate. Main thread.
class RichContentViewController : public ui::ViewController,
                                  public PageScrollViewDataSource,
                                  public ContentManagerDelegate,
                                  public RichContentVideoDelegate,
                                  public RichContentTopViewDelegate {
public:
    static constexpr int kPoolSize = 3;
    static constexpr long kFirstPageTag = 1000;
    static constexpr double kTopBarHeight = RichContentTopView::kHeight;

    const char* typeName() const override { return "RichContentViewController"; }
    void viewDidLoad() override;
    /// Makes the pool of pages with the stored content ahead of the view's load, which then keeps
    /// them (a host may build the panel over several turns).
    void preparePages();
    /// The bar across the top and the pager under it, whatever size a host gives the view.
    void viewDidLayoutSubviews() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    std::shared_ptr<RichContentTopView> topBar;
    /// A strip in the top bar's colour that slides up from below the view.
    std::shared_ptr<ui::View> fakeView;
    /// The shelf; held weakly (it owns this controller).
    std::weak_ptr<RichContentViewDelegate> delegate;
    /// Whether the shelf records its next change from a centre change on its back stack.
    bool addToBackButtonBackStack = true;
    std::optional<AnalyticsContext> analyticsContext;
    std::shared_ptr<InfinitePageScrollView> viewPager;
    std::shared_ptr<RichContentEmptyView> emptyView;
    /// The pool: three pages, tagged 1000, 1001 and 1002, serving page p with element p mod 3.
    std::vector<std::shared_ptr<RichContentView>> vcArray;
    /// The content the screen regards as shown.
    std::optional<Content> currentRichObject;

    /// The content index page `page` shows among `count` contents: the last on page 0, the
    /// first on page count + 1, else page − 1.
    static std::int64_t contentIndexOfPage(int page, std::int64_t count);

    std::shared_ptr<RichContentView> getCurrentRichContentView();
    void pauseVideos() override;
    void updateScroll();
    void showHideCover(bool hide);
    void showFakeView();
    void hideFakeView();
    void richContentScrollToIndex(int index) override;
    /// Focuses the content with that id at once and, a main-queue turn later, shows its page;
    /// an id not in the database or not loaded changes nothing.
    void richContentScrollToContentId(std::int64_t id, bool addToBackStack);
    void checkEmptyRichContent();
    void shareRichContent();
    void tapForFullOpen() override;

    // ContentManagerDelegate
    void reloadContentAndScroll(const std::optional<Content>& toContent) override;
    // PageScrollViewDataSource
    int numberOfViews() override;
    std::shared_ptr<ui::View> viewAtIndex(PageScrollView& scrollView, int index, std::shared_ptr<ui::View> view) override;
    void didChangeCenter(int newCenter, ShelfScrollVector vector) override;
    // RichContentVideoDelegate
    void startPlayingContentForTheFirstTime() override;
    void scrollToRichContentProduct(const std::string& prdID) override;
    void closeFullSize() override;
    // RichContentTopViewDelegate
    void didTapOnShare() override;
    void didTapOnOpenClose() override;
    void showToast(const std::string& text, const ui::Color& color) override;
    void closeRichContent() override;

private:
    bool pagesPrepared_ = false;
    void setupReusedVCs();
    void setupTopBar(const ui::Rect& frame);
    void setupPager();
    void setupFakeView();
    void setupEmptyView();
    std::shared_ptr<RichContentCustomizationLayerProtocol> layer() const;
    std::shared_ptr<RichContentViewController> sharedSelf();
    /// After any move of the pager (a drag, a jump from the voice search, the back stack or the
    /// home page): the page that left the centre stops its video and drops its shelf moves.
    void centredPageMayHaveChanged();

    std::weak_ptr<RichContentView> centredPage_;
};

}  // namespace kartova
