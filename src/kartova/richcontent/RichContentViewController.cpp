#include "kartova/richcontent/RichContentViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/base/ToastManager.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/richcontent/RichContentCustomizationLayer.hpp"
#include "kartova/richcontent/RichContentEmptyView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Application.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/app/Window.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/ScrollView.hpp"

namespace kartova {

namespace {

constexpr double kRichPagerFakeViewSeconds = 0.35;
constexpr double kRichPagerToastY = 160;

bool richPagerIsFullViewState() { return ShelfViewControllerStates::current() == ShelfViewControllerState::richContentFullViewState; }

std::int64_t richPagerLoadedCount() {
    const auto& loaded = ContentManager::main().loadedContent;
    return loaded ? static_cast<std::int64_t>(loaded->count()) : 0;
}

bool richPagerSameContent(const std::optional<Content>& a, const Content& b) {
    return a && !a->isInvalidated() && !b.isInvalidated() && a->isSameObject(b);
}

}  // namespace

std::shared_ptr<RichContentViewController> RichContentViewController::sharedSelf() {
    return std::static_pointer_cast<RichContentViewController>(shared_from_this());
}

std::shared_ptr<RichContentCustomizationLayerProtocol> RichContentViewController::layer() const {
    if (const auto root = CustomizationLayer::current()) {
        if (auto slot = root->richContentCustomizationLayer()) return slot;
    }
    static const auto fallback = std::make_shared<DefaultRichContentCustomizationLayer>();
    return fallback;
}

ui::StatusBarStyle RichContentViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle("Shelf.NavigationBar.StatusbarColor");
}

std::int64_t RichContentViewController::contentIndexOfPage(int page, std::int64_t count) {
    if (page == 0) return count - 1;
    if (page == count + 1) return 0;
    return page - 1;
}

// ---- Building ------------------------------------------------------------------------------------

void RichContentViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The pages are as tall as the screen; a host shows as much of them as its container has.
    view().setClipsToBounds(true);
    const auto f = view().frame();
    if (!pagesPrepared_) setupReusedVCs();
    setupTopBar(f);
    setupPager();
    setupFakeView();
    setupEmptyView();
    checkEmptyRichContent();
    viewPager->dataSource = sharedSelf();
    viewPager->reloadData();
}

void RichContentViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    if (topBar) {
        auto bar = topBar->frame();
        bar.size.width = size.width;
        topBar->setFrame(bar);
    }
    const double top = topBar ? topBar->frame().maxY() : 0;
    if (viewPager) viewPager->setFrame({0, top, size.width, std::max(0.0, size.height - top)});
}

void RichContentViewController::setupTopBar(const ui::Rect& frame) {
    if (topBar) return;
    topBar = layer()->initRichContentTopView(frame);
    topBar->delegate = sharedSelf();
    view().addSubview(topBar);
}

void RichContentViewController::setupPager() {
    const auto size = view().frame().size;
    const auto bar = topBar->frame();
    viewPager = ui::View::make<InfinitePageScrollView>(ui::Rect{0, bar.maxY(), size.width, size.height - bar.size.height});
    viewPager->setBackgroundColor(ui::Color::white());
    viewPager->reusebleViewsCount = static_cast<int>(vcArray.size());
    view().addSubview(viewPager);
    didChangeCenter(1, ShelfScrollVector::fromLeftToRight);
}

void RichContentViewController::setupFakeView() {
    const double x = ui::Screen::main().bounds().size.width;
    const auto* window = ui::Application::shared().keyWindow();
    const double s = window ? window->safeAreaInsets().bottom : 0;
    const double t = topBar->bounds().maxY();
    const double v = view().frame().size.height;
    const ui::Rect frame{0, t + v, x, s};
    if (fakeView) {
        fakeView->setFrame(frame);
        return;
    }
    fakeView = ui::View::make<ui::View>(frame);
    ThemeBindings::setT_backgroundColor(*fakeView, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    view().addSubview(fakeView);
}

void RichContentViewController::setupEmptyView() {
    emptyView = ui::View::make<RichContentEmptyView>();
    if (emptyView->superview()) return;
    view().addSubview(emptyView);
    emptyView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const double bar = topBar->frame().size.height;
    ui::LayoutConstraint::activate({emptyView->topAnchor().constraintEqualTo(view().topAnchor(), bar),
                                    emptyView->leftAnchor().constraintEqualTo(view().leftAnchor()),
                                    emptyView->rightAnchor().constraintEqualTo(view().rightAnchor()),
                                    emptyView->heightAnchor().constraintEqualToConstant(
                                        LayoutConstants::richContentViewMinimalHeight() - bar)});
}

void RichContentViewController::preparePages() {
    if (pagesPrepared_ || isViewLoaded()) return;
    setupReusedVCs();
    pagesPrepared_ = true;
}

void RichContentViewController::setupReusedVCs() {
    std::vector<std::shared_ptr<RichContentView>> pool;
    for (int i = 0; i < kPoolSize; ++i) pool.push_back(layer()->getRichContentView());
    vcArray = std::move(pool);
    for (const auto& page : vcArray) page->analyticsContext = analyticsContext;
    auto& manager = ContentManager::main();
    manager.loadedContent = Manager::DBGetAllRichContents();
    manager.delegate = sharedSelf();
    const auto self = sharedSelf();
    for (std::size_t i = 0; i < vcArray.size(); ++i) {
        const auto& page = vcArray[i];
        page->delegate = self;
        page->setTag(kFirstPageTag + static_cast<long>(i));
        if (manager.loadedContent && i < manager.loadedContent->count()) {
            const Content content = (*manager.loadedContent)[i];
            if (!content.isInvalidated()) {
                page->setData(content, false);
                currentRichObject = content;
            }
        }
    }
}

// ---- Pager -------------------------------------------------------------------------------------

int RichContentViewController::numberOfViews() { return static_cast<int>(richPagerLoadedCount()); }

std::shared_ptr<ui::View> RichContentViewController::viewAtIndex(PageScrollView&, int index, std::shared_ptr<ui::View> view) {
    const auto contentIndex = contentIndexOfPage(index, richPagerLoadedCount());
    auto page = std::dynamic_pointer_cast<RichContentView>(view);
    if (!page) {
        page = vcArray[static_cast<std::size_t>(index) % vcArray.size()];
        page->removeFromSuperview();
    }
    if (const auto content = Manager::getRichContentByIndex(contentIndex)) {
        page->setData(*content, false);
        if (viewPager && viewPager->currentPosition == index && richPagerIsFullViewState()) page->loadWebView(false);
    }
    return page;
}

void RichContentViewController::didChangeCenter(int newCenter, ShelfScrollVector vector) {
    centredPageMayHaveChanged();
    Manager::generateFeedback(FeedbackType::light);
    const auto content = Manager::getRichContentByIndex(contentIndexOfPage(newCenter, richPagerLoadedCount()));
    if (content) {
        ContentManager::main().focusedContent = content;
        if (!richPagerSameContent(currentRichObject, *content)) {
            currentRichObject = content;
            if (topBar) {
                topBar->updateLikeUI();
                topBar->updateTitle();
            }
            const auto host = delegate.lock();
            const auto products = content->getProducts();
            if (!products.empty() && host) host->scrollShelfFromRichContent(products, content->contentTitle(), vector);
            if (content->contentBodyUrl().empty()) {
                if (host) host->changeImageToMinimize();
                if (topBar) topBar->hideMaximizeButton();
            } else {
                if (host) host->changeImageToMaximize();
                if (topBar) topBar->showMaximizeButton();
            }
            if (richPagerIsFullViewState() && !vcArray.empty()) {
                vcArray[static_cast<std::size_t>(newCenter) % vcArray.size()]->loadWebView(false);
            }
        }
    }
    if (!viewPager) return;
    for (const auto& [slot, held] : viewPager->itemViews) {
        const auto page = std::dynamic_pointer_cast<RichContentView>(held);
        if (!page) continue;
        if (!StoreLinks::isFromAppStore()) {
            page->setAccessibilityElement(false);
            page->setAccessibilityIdentifier("");
        }
        page->removeWebViewIdentifier();
    }
    if (const auto current = getCurrentRichContentView()) current->setWebViewIdentifier();
}

std::shared_ptr<RichContentView> RichContentViewController::getCurrentRichContentView() {
    const auto position = viewPager ? viewPager->currentPosition : 0;
    if (vcArray.empty()) return layer()->getRichContentView();
    return vcArray[static_cast<std::size_t>(std::max(0, position)) % vcArray.size()];
}

void RichContentViewController::richContentScrollToIndex(int index) {
    if (viewPager) viewPager->scrollToPage(index, false);
    centredPageMayHaveChanged();
}

void RichContentViewController::centredPageMayHaveChanged() {
    const auto now = getCurrentRichContentView();
    // Out of sight, a video would play on and move the shelf at each of its product marks.
    if (const auto before = centredPage_.lock(); before && before != now) before->stopVideo();
    centredPage_ = now;
}

void RichContentViewController::richContentScrollToContentId(std::int64_t id, bool addToBackStack) {
    const auto content = Manager::DBGetRichContentByID(id);
    if (!content) return;
    const auto index = Manager::richContentIndexById(id);
    if (!index) return;
    ContentManager::main().focusedContent = content;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const int page = static_cast<int>(*index) + 1;
    dispatch::MainQueue::shared().async([weakSelf, addToBackStack, page] {
        const auto self = std::static_pointer_cast<RichContentViewController>(weakSelf.lock());
        if (!self) return;
        self->addToBackButtonBackStack = addToBackStack;
        self->richContentScrollToIndex(page);
    });
}

void RichContentViewController::reloadContentAndScroll(const std::optional<Content>& toContent) {
    setupReusedVCs();
    if (viewPager) {
        viewPager->reset();
        viewPager->reloadData();
    }
    richContentScrollToContentId(toContent && !toContent->isInvalidated() ? toContent->contentId() : 0, false);
    if (topBar) {
        topBar->updateLikeUI();
        topBar->updateTitle();
    }
    if (const auto host = delegate.lock()) host->updateRichContentStar();
    currentRichObject = toContent;
    checkEmptyRichContent();
}

void RichContentViewController::checkEmptyRichContent() {
    const auto& loaded = ContentManager::main().loadedContent;
    const bool empty = loaded && loaded->count() == 0;
    if (viewPager) viewPager->setHidden(empty);
    if (emptyView) emptyView->setHidden(!empty);
}

// ---- The shelf's calls ---------------------------------------------------------------------------

void RichContentViewController::pauseVideos() {
    for (const auto& page : vcArray) page->pauseVideoIfNeeded();
}

void RichContentViewController::updateScroll() {
    for (const auto& page : vcArray) page->scrollStates();
}

void RichContentViewController::showHideCover(bool hide) {
    if (!Utilities::checkIphoneX()) return;
    for (const auto& page : vcArray) {
        if (!page->iPhoneXCoverView) continue;
        if (hide) {
            page->hideCover();
        } else {
            page->showCover();
        }
    }
}

void RichContentViewController::showFakeView() {
    if (!fakeView || !topBar) return;
    auto fake = fakeView;
    const double t = topBar->bounds().maxY();
    ui::View::animate(kRichPagerFakeViewSeconds, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut, [fake, t] {
        auto f = fake->frame();
        f.origin = {0, t};
        fake->setFrame(f);
    });
}

void RichContentViewController::hideFakeView() {
    if (!fakeView || !topBar) return;
    auto fake = fakeView;
    const double y = topBar->bounds().maxY() + view().frame().size.height;
    ui::View::animate(kRichPagerFakeViewSeconds, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut, [fake, y] {
        auto f = fake->frame();
        f.origin = {0, y};
        fake->setFrame(f);
    });
}

void RichContentViewController::shareRichContent() {
    if (!currentRichObject || currentRichObject->isInvalidated()) return;
    const Json data{{"shared_object_type", "content"}, {"shared_object_id", std::to_string(currentRichObject->contentId())}};
    KovaEventManager::current()->shareAction(data);
    if (const auto host = delegate.lock()) host->share(*currentRichObject);
}

void RichContentViewController::tapForFullOpen() {
    if (const auto host = delegate.lock()) host->openFullSize();
    // Every pooled page follows the shelf's new size: back to its top, its scroll state, and in
    // full size its article body.
    for (const auto& page : vcArray) {
        if (page->scrollView && page->scrollView->contentOffset().y != 0) page->scrollView->setContentOffset({0, 0}, false);
        page->scrollStates();
        if (richPagerIsFullViewState()) page->loadWebView(false);
    }
}

void RichContentViewController::startPlayingContentForTheFirstTime() {
    if (!currentRichObject || currentRichObject->isInvalidated()) return;
    if (const auto host = delegate.lock()) {
        host->scrollShelfFromRichContent(currentRichObject->getProducts(), currentRichObject->contentTitle(),
                                         ShelfScrollVector::fromLeftToRight);
    }
}

void RichContentViewController::scrollToRichContentProduct(const std::string& prdID) {
    if (const auto host = delegate.lock()) host->scrollToRichContentProduct(prdID);
}

void RichContentViewController::closeFullSize() {
    if (const auto host = delegate.lock()) host->closeFullSize();
}

void RichContentViewController::didTapOnShare() { shareRichContent(); }

void RichContentViewController::didTapOnOpenClose() { tapForFullOpen(); }

void RichContentViewController::showToast(const std::string& text, const ui::Color& color) {
    if (!viewPager) return;
    Toast::hideAllToasts(*viewPager, true, true);
    ToastStyle style;
    style.messageColor = color;
    Toast::makeToastAt(*viewPager, text, ToastManager::shared().duration, {viewPager->bounds().size.width / 2, kRichPagerToastY},
                       std::nullopt, nullptr, style, nullptr);
}

void RichContentViewController::closeRichContent() {
    if (const auto host = delegate.lock()) host->closeRichContent();
}

}  // namespace kartova
