#include "kartova/richcontent/RichContentViewController.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova {

namespace {

constexpr double kRichContentSwitchSeconds = 0.25;
constexpr double kRichContentFakeViewSeconds = 0.35;
constexpr double kRichContentCoverSeconds = 0.3;
constexpr double kRichContentSide = 12;

std::shared_ptr<ui::Button> richContentBarButton(ui::View& parent, const char* imageKey) {
    auto button = ui::View::make<ui::Button>();
    ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*button, std::string(keys::theme::RichContent::microphoneTintColor));
    parent.addSubview(button);
    return button;
}

}  // namespace

// ---- Top bar -----------------------------------------------------------------------------------

RichContentTopView::RichContentTopView() {
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    titleLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextFont));
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    addSubview(titleLabel);
    closeButton = richContentBarButton(*this, keys::theme::RichContent::closeImage);
    maximizeButton = richContentBarButton(*this, keys::theme::RichContent::maximizeButtonImage);
    arrowImageKey = keys::theme::RichContent::maximizeButtonImage;
    microphoneButton = richContentBarButton(*this, keys::theme::RichContent::microphoneButtonImage);
    shareButton = richContentBarButton(*this, keys::theme::RichContent::shareButtonImage);
    shareButton->setAlpha(0);
}

void RichContentTopView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto b = bounds();
    const double side = b.size.height;
    // Mirrored by the semantic direction: close leads, the arrow and the voice/share pair trail.
    const bool rtl = Utilities::isRTL();
    const auto at = [&](double fromLeading) { return rtl ? b.size.width - fromLeading - side : fromLeading; };
    closeButton->setFrame({at(0), 0, side, side});
    microphoneButton->setFrame({at(b.size.width - side), 0, side, side});
    shareButton->setFrame(microphoneButton->frame());
    maximizeButton->setFrame({at(b.size.width - 2 * side), 0, side, side});
    titleLabel->setFrame({rtl ? 2 * side + kRichContentSide : side + kRichContentSide, 0,
                          std::max(0.0, b.size.width - 3 * side - 2 * kRichContentSide), side});
}

void RichContentTopView::changeImageToMaximize() {
    arrowImageKey = keys::theme::RichContent::maximizeButtonImage;
    ThemeBindings::_setImage(*maximizeButton, arrowImageKey, ui::controlStateNormal);
}

void RichContentTopView::changeImageToMinimize() {
    arrowImageKey = keys::theme::RichContent::minimizeButtonImage;
    ThemeBindings::_setImage(*maximizeButton, arrowImageKey, ui::controlStateNormal);
}

void RichContentTopView::shareSwitchToMicrophone() {
    ui::View::animate(kRichContentSwitchSeconds, [this] {
        microphoneButton->setAlpha(1);
        shareButton->setAlpha(0);
    });
}

void RichContentTopView::microphoneSwitchToShare() {
    ui::View::animate(kRichContentSwitchSeconds, [this] {
        microphoneButton->setAlpha(0);
        shareButton->setAlpha(1);
    });
}

void RichContentTopView::updateTitle(const std::optional<Content>& content) {
    titleLabel->setText(content ? content->contentTitle() : std::string());
}

// ---- One page ----------------------------------------------------------------------------------

RichContentView::RichContentView() {
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    scrollView = ui::View::make<ui::ScrollView>();
    scrollView->setScrollEnabled(false);
    addSubview(scrollView);
    imageView = ui::View::make<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::scaleAspectFill);
    imageView->setClipsToBounds(true);
    scrollView->addSubview(imageView);
    titleLabel = ui::View::make<ui::Label>();
    titleLabel->setNumberOfLines(2);
    ThemeBindings::set_textColor(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextFont));
    scrollView->addSubview(titleLabel);
    bottomWebView = ui::View::make<ui::View>();
    bottomWebView->setUserInteractionEnabled(false);
    scrollView->addSubview(bottomWebView);
    iPhoneXCoverView = ui::View::make<ui::View>();
    iPhoneXCoverView->setHidden(true);
    addSubview(iPhoneXCoverView);
}

void RichContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto b = bounds();
    scrollView->setFrame(b);
    const double frameHeight = std::round(b.size.width * 9.0 / 16.0);
    imageView->setFrame({0, 0, b.size.width, frameHeight});
    titleLabel->setFrame({kRichContentSide, frameHeight, std::max(0.0, b.size.width - 2 * kRichContentSide), 48});
    titleLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    bottomWebView->setFrame({0, frameHeight + 48, b.size.width, std::max(0.0, b.size.height - frameHeight - 48)});
    scrollView->setContentSize({b.size.width, std::max(b.size.height, frameHeight + 48 + bottomWebView->frame().size.height)});
    iPhoneXCoverView->setFrame({0, b.size.height - 34, b.size.width, 34});
}

void RichContentView::configure(const Content& shown) {
    content = shown;
    titleLabel->setText(shown.contentTitle());
    if (!shown.contentImageUrl().empty()) ImageViewExtensions::loadImage(imageView, shown.contentImageUrl());
}

void RichContentView::scrollStates(bool fullSize) {
    scrollView->setScrollEnabled(fullSize);
    bottomWebView->setUserInteractionEnabled(fullSize);
    if (!fullSize) scrollView->setContentOffset({0, 0});
}

void RichContentView::loadWebView(bool fullSize) { scrollStates(fullSize); }

// ---- The controller ----------------------------------------------------------------------------

void RichContentViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::RichContent::topPanelBackgroundColor));
    view().setClipsToBounds(true);
    viewPager.scrollView = ui::View::make<ui::ScrollView>();
    viewPager.scrollView->setPagingEnabled(true);
    viewPager.scrollView->setShowsHorizontalScrollIndicator(false);
    viewPager.scrollView->setDelegate(this);
    view().addSubview(viewPager.scrollView);
    topBar = ui::View::make<RichContentTopView>();
    view().addSubview(topBar);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<RichContentViewController>(weakSelf.lock()); };
    topBar->maximizeButton->addTarget(this, [self](ui::Control&) { if (auto s = self()) s->tapForFullOpen(); },
                                      ui::ControlEvents::touchUpInside);
    topBar->closeButton->addTarget(this, [self](ui::Control&) { if (auto s = self()) s->closeTapped(); },
                                   ui::ControlEvents::touchUpInside);
    topBar->shareButton->addTarget(this, [self](ui::Control&) {
        const auto s = self();
        const auto host = s ? s->delegate.lock() : nullptr;
        if (host && s->currentRichObject) host->share(*s->currentRichObject);
    }, ui::ControlEvents::touchUpInside);
    fakeView = ui::View::make<ui::View>();
    fakeView->setUserInteractionEnabled(false);
    ThemeBindings::setT_backgroundColor(*fakeView, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    view().addSubview(fakeView);
    reloadData();
}

void RichContentViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto b = view().bounds();
    topBar->setFrame({0, 0, b.size.width, kTopBarHeight});
    viewPager.scrollView->setFrame({0, kTopBarHeight, b.size.width, std::max(0.0, b.size.height - kTopBarHeight)});
    if (fakeView->frame().size.width != b.size.width) fakeView->setFrame({0, b.size.height + kTopBarHeight, b.size.width, b.size.height});
    layoutPages();
}

void RichContentViewController::reloadData() {
    contents_.clear();
    auto& manager = ContentManager::main();
    if (!manager.loadedContent) manager.loadedContent = Manager::DBGetAllRichContents();
    if (manager.loadedContent) {
        for (std::size_t i = 0; i < manager.loadedContent->count(); ++i) contents_.push_back((*manager.loadedContent)[i]);
    }
    for (const auto& page : pages) page->removeFromSuperview();
    pages.clear();
    viewPager.numberOfItems = static_cast<int>(contents_.size());
    if (contents_.empty()) {
        currentRichObject.reset();
        topBar->updateTitle(std::nullopt);
        return;
    }
    // Page 0 and page n + 1 repeat the last and the first content, so the pager wraps.
    const auto n = contents_.size();
    for (std::size_t position = 0; position < n + 2; ++position) {
        auto page = ui::View::make<RichContentView>();
        page->configure(contents_[(position + n - 1) % n]);
        viewPager.scrollView->addSubview(page);
        pages.push_back(page);
    }
    int position = viewPager.currentPosition;
    if (manager.focusedContent) {
        for (std::size_t i = 0; i < n; ++i) {
            if (contents_[i].contentId() == manager.focusedContent->contentId()) position = static_cast<int>(i) + 1;
        }
    }
    layoutPages();
    settleOnPage(std::clamp(position, 1, static_cast<int>(n)), false);
}

void RichContentViewController::layoutPages() {
    if (!viewPager.scrollView) return;
    const auto size = viewPager.scrollView->bounds().size;
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->setFrame({static_cast<double>(i) * size.width, 0, size.width, size.height});
    viewPager.scrollView->setContentSize({size.width * static_cast<double>(pages.size()), size.height});
    viewPager.scrollView->setContentOffset({size.width * viewPager.currentPosition, 0});
}

std::shared_ptr<RichContentView> RichContentViewController::getCurrentRichContentView() const {
    if (pages.empty()) return nullptr;
    return pages[static_cast<std::size_t>(viewPager.currentPosition) % pages.size()];
}

void RichContentViewController::hideFakeView() {
    const auto b = view().bounds();
    ui::View::animate(kRichContentFakeViewSeconds, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [this, b] { fakeView->setFrame({0, kTopBarHeight + b.size.height, b.size.width, fakeView->frame().size.height}); });
}

void RichContentViewController::showFakeView() {
    fakeView->setFrame({0, kTopBarHeight, view().bounds().size.width, fakeView->frame().size.height});
}

void RichContentViewController::pauseVideos() {
    for (const auto& page : pages) page->stopVideo();
}

void RichContentViewController::richContentScrollToIndex(int index) {
    if (index < 1 || index > viewPager.numberOfItems) return;
    settleOnPage(index, false);
}

void RichContentViewController::richContentScrollToContentId(std::int64_t id, bool addToBackStack) {
    const auto content = Manager::DBGetRichContentByID(id);
    if (!content) return;
    const auto index = Manager::richContentIndexById(id);
    if (!index) return;
    ContentManager::main().focusedContent = content;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const int page = static_cast<int>(*index) + 1;  // page 0 is the pager's leading wrap page
    dispatch::MainQueue::shared().async([weakSelf, addToBackStack, page] {
        const auto self = std::static_pointer_cast<RichContentViewController>(weakSelf.lock());
        if (!self) return;
        self->addToBackButtonBackStack = addToBackStack;
        self->richContentScrollToIndex(page);
    });
}

void RichContentViewController::showHideCover(bool hide) {
    for (const auto& page : pages) {
        if (!hide) page->iPhoneXCoverView->setHidden(false);
        ui::View::animate(kRichContentCoverSeconds, [page, hide] { page->iPhoneXCoverView->setAlpha(hide ? 0 : 1); });
    }
}

void RichContentViewController::updateScroll() {
    const auto host = delegate.lock();
    const bool full = host && host->isFullSize();
    for (const auto& page : pages) page->scrollStates(full);
}

void RichContentViewController::tapForFullOpen() {
    if (const auto host = delegate.lock()) host->openFullSize();
}

void RichContentViewController::closeTapped() {
    const auto host = delegate.lock();
    if (!host) return;
    if (host->isFullSize()) {
        host->closeFullSize();
    } else {
        host->closeRichContent();
    }
}

void RichContentViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    if (width <= 0) return;
    settleOnPage(static_cast<int>(std::lround(scrollView.contentOffset().x / width)), true);
}

void RichContentViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    scrollViewDidEndDecelerating(scrollView);
}

void RichContentViewController::settleOnPage(int position, bool notify) {
    const int n = viewPager.numberOfItems;
    if (n == 0) return;
    const int previous = viewPager.currentPosition;
    // The wrap pages hand over to the content they repeat.
    if (position <= 0) position = n;
    if (position > n) position = 1;
    viewPager.currentPosition = position;
    if (viewPager.scrollView) viewPager.scrollView->setContentOffset({viewPager.scrollView->bounds().size.width * position, 0});
    currentRichObject = contents_[static_cast<std::size_t>(position - 1)];
    ContentManager::main().focusedContent = currentRichObject;
    topBar->updateTitle(currentRichObject);
    if (!notify) return;
    if (const auto host = delegate.lock()) {
        const auto vector = static_cast<ShelfScrollVector>(position >= previous ? 1 : 0);
        host->scrollShelfFromRichContent(currentRichObject->getProducts(), currentRichObject->contentTitle(), vector);
    }
}

}  // namespace kartova
