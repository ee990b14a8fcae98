// The rich content panel on the shelf: built once, opened and closed by delayed cancellable
// requests, dragged by its top bar between closed, partial and full size, and kept in step with
// the shelf (the content's products, the product the video shows, the root smart shelf).
#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/app/Window.hpp"

#include <utility>
#include <cmath>
#include <memory>

namespace kartova {

namespace {

constexpr double kRichPanelShelfGap = 12;
constexpr double kRichPanelNavBar = 44;
constexpr double kRichPanelPanReenable = 0.25;
constexpr double kRichPanelCloseAfterFullSize = 0.01;
constexpr double kRichPanelKeyframeSeconds = 0.3;
constexpr double kRichPanelStatusFit = 0.15;

// The shelf as the rich content pages' host, held weakly.
class ShelfRichContentHost final : public RichContentViewDelegate {
public:
    explicit ShelfRichContentHost(std::weak_ptr<ShelfViewController> shelf) : shelf_(std::move(shelf)) {}
    void scrollShelfFromRichContent(const std::vector<Product>& products, const std::string& titleText,
                                    ShelfScrollVector vector) override {
        if (const auto s = shelf_.lock()) s->scrollShelfFromRichContent(products, titleText, vector);
    }
    void scrollToRichContentProduct(const std::string& prdID) override {
        if (const auto s = shelf_.lock()) s->scrollToRichContentProduct(prdID);
    }
    void openFullSize() override {
        if (const auto s = shelf_.lock()) s->openFullSize();
    }
    void closeFullSize() override {
        if (const auto s = shelf_.lock()) s->closeFullSize();
    }
    void closeRichContent() override {
        if (const auto s = shelf_.lock()) s->showHideRichContent(true, 0, false, true, false);
    }
    void share(const Content& content) override {
        if (const auto s = shelf_.lock()) s->share(content);
    }
    void changeImageToMinimize() override {
        if (const auto panel = this->panel()) panel->topBar->changeImageToMinimize();
    }
    void changeImageToMaximize() override {
        if (const auto panel = this->panel()) panel->topBar->changeImageToMaximize();
    }

private:
    /// The shelf's panel with its top bar, placed or still loading (its first page is set as it loads).
    std::shared_ptr<RichContentViewController> panel() const {
        const auto s = shelf_.lock();
        if (!s) return nullptr;
        auto panel = s->richContentVC ? s->richContentVC : s->richContentLoaded_;
        return panel && panel->topBar ? panel : nullptr;
    }

    std::weak_ptr<ShelfViewController> shelf_;
};

double richPanelBottomInset() {
    const auto* window = ui::Application::shared().keyWindow();
    return window ? window->safeAreaInsets().bottom : 0;
}

double richPanelStatusBarHeight() { return ui::Application::shared().statusBarFrame().size.height; }

double richPanelFakeBarHeight() { return isStatusBarInCall() ? 64 : richPanelStatusBarHeight() + kRichPanelNavBar; }

// The basket's carousel goes up behind its top panel while the page is open, and back down when
// the panel closes.
void richPanelSetBasketDetails(const std::weak_ptr<BasketView>& basket, bool raised) {
    const auto drawer = basket.lock();
    if (drawer && drawer->detailsToCartView) drawer->detailsToCartView->setConstant(raised ? -BasketView::basketViewHeight : 0);
}

void richPanelSet(const ShelfViewController::Outlet& constraint, double constant) {
    if (constraint) constraint->setConstant(constant);
}

void richPanelActivate(const ShelfViewController::Outlet& constraint, bool active) {
    if (constraint) constraint->setActive(active);
}

std::string richPanelFocusedContentId() {
    const auto& focused = ContentManager::main().focusedContent;
    return focused ? std::to_string(focused->contentId()) : std::string("-1");
}

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------------

double ShelfViewController::richContentViewMinimalHeight() { return LayoutConstants::richContentViewMinimalHeight(); }

double ShelfViewController::richContentClosedPosition() { return -LayoutConstants::bottomBarHeight(); }

double ShelfViewController::richContentPartialTop() { return richContentViewMinimalHeight() + richPanelBottomInset(); }

double ShelfViewController::richContentFullPosition() { return LayoutConstants::mainScreenHeight() - richPanelStatusBarHeight(); }

double ShelfViewController::richContentPreviewOffset() const {
    if (currentPreviewState == ShelfBasketPreviewState::previewClosed) return 0;
    return kRichPanelShelfGap + basketPreviewOffset();
}

bool ShelfViewController::richContentHidesBottomBar() const {
    const auto layer = shelfLayer();
    return layer && layer->shouldHideBottomBarWhenRichContentOpen();
}

void ShelfViewController::makeRoomForPanel(bool open) {
    // Pushed by the panel or the basket's tab, the strip first rises whole, then shortens against
    // the price: its height yields after the holds, its middle before its height.
    constexpr float kHeightYields = 900;
    constexpr float kMiddleYields = 800;
    constexpr float kTabHolds = 999;
    const float required = ui::LayoutPriority::required;
    if (shelfHeightConstants) shelfHeightConstants->setPriority(open ? kHeightYields : required);
    if (shelfCenterPosition) shelfCenterPosition->setPriority(open ? kMiddleYields : required);
    if (cartToShelfMin) {
        // The tab stands on the panel's edge: the centred tile stays clear of it.
        cartToShelfMin->setPriority(open ? kTabHolds : ui::LayoutPriority::defaultHigh);
        if (open) cartToShelfMin->setActive(true);
    }
    // Under the product info drawer the price is hidden: the strip may rise to the size line.
    const bool underDrawer = open && currentState() == ShelfViewControllerState::productInfoViewState;
    if (richContentStripBelowPrice) {
        richContentStripBelowPrice->setConstant(topOffset(ShelfConstants::layoutClass()));
        richContentStripBelowPrice->setActive(open && !underDrawer);
    }
    if (productInfoStripBelowBrand) {
        productInfoStripBelowBrand->setConstant(topOffset(ShelfConstants::layoutClass()));
        productInfoStripBelowBrand->setActive(underDrawer);
    }
}

void ShelfViewController::setStripCanDragItem(bool canDrag) {
    if (const auto strip = shelfView.lock()) strip->canDragItem = canDrag;
}

// ---- Building ------------------------------------------------------------------------------------

void ShelfViewController::prepareRichContentPages() {
    if (!richContentView.lock() || richContentVC || richContentLoaded_) return;
    auto panel = std::make_shared<RichContentViewController>();
    richContentDelegate_ = std::make_shared<ShelfRichContentHost>(sharedSelf());
    panel->delegate = richContentDelegate_;
    panel->analyticsContext = AnalyticsContext{AnalyticsEvent::Screen::smartShelf};
    panel->preparePages();
    richContentLoaded_ = std::move(panel);
}

void ShelfViewController::loadRichContentPanel() {
    if (!richContentView.lock() || richContentVC) return;
    prepareRichContentPages();
    if (richContentLoaded_) richContentLoaded_->loadViewIfNeeded();
}

void ShelfViewController::initRichContentView() {
    const auto container = richContentView.lock();
    if (!container || richContentVC) return;
    loadRichContentPanel();
    auto& root = view();
    container->setHidden(false);
    if (bottomBarContainer) root.insertSubviewBelow(container, bottomBarContainer.get());
    root.sendSubviewToBack(container.get());

    richContentVC = std::exchange(richContentLoaded_, nullptr);
    addChild(richContentVC);
    richContentVC->view().setFrame({0, 0, container->frame().size.width, richContentFullPosition()});
    richContentVC->view().setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    container->addSubview(richContentVC->viewPtr());
    richContentVC->didMoveToParent(this);

    richContentFakeNavigation = ui::View::make<ui::View>(ui::Rect{0, 0, root.bounds().size.width, richPanelFakeBarHeight()});
    richContentFakeNavigation->setHidden(true);
    ThemeBindings::setT_backgroundColor(*richContentFakeNavigation, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    if (const auto name = productNameLabel.lock()) {
        root.insertSubviewAbove(richContentFakeNavigation, name.get());
    } else {
        root.addSubview(richContentFakeNavigation);
    }
    richContentPanGesture = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    richContentPanGesture->addTarget([weakSelf](ui::GestureRecognizer& gesture) {
        if (const auto self = weakSelf.lock()) self->richContentPanHandler(static_cast<ui::PanGestureRecognizer&>(gesture));
    });
    if (richContentVC->topBar) richContentVC->topBar->addGestureRecognizer(richContentPanGesture);
}

// ---- Opening and closing ---------------------------------------------------------------------

void ShelfViewController::showHideRichContent(bool hide, double delay, bool fromFolder, bool cancelAnimation,
                                              bool cancelShowCurrent) {
    if (richContentFakeNavigation) richContentFakeNavigation->setHidden(hide);
    richPanelSet(richContentToShelfConnection, kRichPanelShelfGap);
    ui::BannerPresenter::shared().hide(true);
    if (!cancelAnimation && animationDelayClosure) {
        auto cancel = std::move(animationDelayClosure);
        cancel(true);
    }
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    animationDelayClosure = Utilities::delay(delay, [weakSelf, hide, fromFolder, cancelShowCurrent] {
        if (const auto self = weakSelf.lock()) self->runRichContentStep(hide, fromFolder, cancelShowCurrent);
    });
}

void ShelfViewController::runRichContentStep(bool hide, bool fromFolder, bool cancelShowCurrent) {
    using S = ShelfViewControllerState;
    stopRecognizing();
    stateChangeInProgress = true;
    setStripCanDragItem(false);
    setRichContentData();
    if (richContentVC) richContentVC->hideFakeView();
    const bool closing = hide || currentState() == S::richContentViewState;
    const double previewOffset = richContentPreviewOffset();
    const double inset = richPanelBottomInset();
    const double minimal = richContentViewMinimalHeight();
    const double barHeight = LayoutConstants::bottomBarHeight();
    const double target = closing ? richContentClosedPosition() : minimal - previewOffset + inset;
    auto& root = view();
    // A toggle that closes comes with `hide` false; the strip over the navigation bar goes anyway.
    if (richContentFakeNavigation) richContentFakeNavigation->setHidden(closing);
    const auto container = richContentView.lock();
    if (container && bottomBarContainer) root.insertSubviewBelow(container, bottomBarContainer.get());
    setCurrentState(closing ? S::normalState : S::richContentViewState);
    setCurrentBottomBarState(closing ? BottomBarState::normalState : BottomBarState::richContentOpenState);
    if (currentState() == S::richContentViewState) showRootShelf();
    if (titleLabel) {
        if (closing) {
            titleLabel->unpauseLabel();
        } else {
            titleLabel->pauseLabel();
            titleLabel->shutdownLabel();
            if (titleLabel->labelShouldScroll() && !titleLabel->tapToScroll() && !titleLabel->holdScrolling()) {
                titleLabel->updateAndScroll(true);
            }
        }
    }
    const bool hidesBar = richContentHidesBottomBar();
    if (currentPreviewState == ShelfBasketPreviewState::previewClosed) {
        if (closing) {
            richPanelActivate(richContentToShelfConnection, true);
            richPanelSet(cartViewToBottom, barHeight);
            richPanelSetBasketDetails(cartView, false);
            root.layoutIfNeeded();
        }
        if (hidesBar) richPanelSet(bottomBarPosition, closing ? barHeight : 0);
    } else {
        richPanelSet(cartViewToBottom, previewOffset + (closing ? barHeight : minimal + inset));
        richPanelActivate(multiShelfButtonConnectionToBottomBar, true);
        richPanelSetBasketDetails(cartView, !closing);
        richPanelSet(bottomBarPosition, closing ? barHeight : 0);
    }
    richPanelSet(richContentPosition, target);
    if (starBlinking_ && !fromFolder) {
        if (const auto centred = getCentralProduct()) {
            const auto contents = Manager::getRichContentsByProduct(*centred);
            if (!contents.empty()) {
                if (const auto index = Manager::richContentIndexWithContentTitle(contents.front().contentTitle())) {
                    std::weak_ptr<RichContentViewController> weakPages = richContentVC;
                    const int page = static_cast<int>(*index) + 1;
                    dispatch::MainQueue::shared().async([weakPages, page] {
                        if (const auto pages = weakPages.lock()) pages->richContentScrollToIndex(page);
                    });
                }
            }
        }
    }
    showHideArrowButton();
    stopBlinkingStar();
    changeBottomBarState();
    hideOutOfStockLabel(true);
    refreshMaxQuantityLabelVisibility();
    richPanelActivate(richContentToShelfConnection, true);

    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    const unsigned options = ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction | ui::animationCurveEaseInOut;
    ui::View::animate(
        Constants::bottomBarAnimationDuration, 0, options,
        [weakSelf, closing, hidesBar, minimal, inset, barHeight] {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->setLayerShelfVisibleItems(closing ? 0 : 1);
            self->view().layoutIfNeeded();
            for (const auto& v : {static_cast<ui::View*>(self->multiShelfButton.get()), static_cast<ui::View*>(self->voiceButton.get())}) {
                if (v) v->setAlpha(closing ? 1 : 0);
            }
            if (const auto bubbles = self->bubblesView.lock()) bubbles->setAlpha(closing ? 1 : 0);
            if (closing) {
                if (const auto centred = self->getCentralProduct()) self->setStarBlinking(self->hasRichContents(*centred));
                return;
            }
            self->setStarBlinking(false);
            richPanelSet(self->cartViewToBottom, minimal - (hidesBar ? barHeight : 0) + inset);
            richPanelSetBasketDetails(self->cartView, true);
            self->view().layoutIfNeeded();
        },
        [weakSelf, closing, target, hidesBar, minimal, inset, barHeight, cancelShowCurrent](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (const auto bubbles = self->bubblesView.lock()) bubbles->layoutIfNeeded();
            Manager::generateFeedback(FeedbackType::heavy);
            self->stateChangeInProgress = false;
            self->setStripCanDragItem(true);
            const auto centred = self->getCentralProduct();
            if (closing && centred) self->canEditProduct(centred);
            // A later move (a drag, another request) owns the panel's place and order now.
            if (self->richContentPosition && self->richContentPosition->constant() == target) {
                richPanelActivate(self->richContentToShelfConnection, !closing);
                const auto container = self->richContentView.lock();
                if (container && closing) {
                    self->view().sendSubviewToBack(container.get());
                } else if (container && self->bottomBarContainer) {
                    self->view().insertSubviewBelow(container, self->bottomBarContainer.get());
                }
            }
            const auto contentId = richPanelFocusedContentId();
            if (closing) {
                self->reportContentActionEvent(ContentActionEvent::Close{ContentActionEvent::TapActionEventParams(contentId)});
            } else {
                self->setStarBlinking(false);
                richPanelSet(self->cartViewToBottom, minimal - (hidesBar ? barHeight : 0) + inset);
                richPanelSetBasketDetails(self->cartView, true);
                self->view().layoutIfNeeded();
                self->reportContentActionEvent(ContentActionEvent::Open{ContentActionEvent::TapActionEventParams(contentId)});
            }
            const bool previewClosed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
            richPanelActivate(self->multiShelfButtonConnectionToBottomBar, !closing || !previewClosed);
            if (!cancelShowCurrent && self->richContentVC) self->richContentVC->currentRichObject = ContentManager::main().focusedContent;
            if (self->currentState() == ShelfViewControllerState::normalState && self->richContentVC) {
                self->richContentVC->getCurrentRichContentView()->stopVideo();
            }
        });
}

void ShelfViewController::showHideArrowButton() {
    if (currentState() == ShelfViewControllerState::richContentFullViewState) return;
    const auto& focused = ContentManager::main().focusedContent;
    if (!focused || !richContentVC || !richContentVC->topBar) return;
    if (focused->contentBodyUrl().empty() && currentState() == ShelfViewControllerState::richContentViewState) {
        richContentVC->topBar->changeImageToMinimize();
    } else {
        richContentVC->topBar->changeImageToMaximize();
    }
}

// ---- The shelf in step with the pages ------------------------------------------------------------

void ShelfViewController::scrollShelfFromRichContent(const std::vector<Product>& products, const std::string& titleText,
                                                     ShelfScrollVector vector) {
    using S = ShelfViewControllerState;
    if (currentState() != S::richContentViewState && currentState() != S::richContentFullViewState) return;
    showHideArrowButton();
    if (products.empty()) {
        clearSearchField();
        setTitleText(titleText);
        return;
    }
    std::optional<std::int64_t> contentId = -1;
    std::optional<std::string> contentTitle;
    if (richContentVC && richContentVC->currentRichObject) {
        contentId = richContentVC->currentRichObject->contentId();
        contentTitle = richContentVC->currentRichObject->contentTitle();
    }
    const auto provider = createShelfProvider(ShelfProviderType::RichContent, products, std::nullopt, nullptr, contentId, contentTitle);
    const bool toBackStack = richContentVC && richContentVC->addToBackButtonBackStack;
    if (const auto strip = shelfView.lock()) strip->makeTransitionToProductsWithScrollIndex(provider, 1, vector, true, toBackStack);
    if (richContentVC) richContentVC->addToBackButtonBackStack = true;
    currentCategoryID = Manager::DBGetMainCategoryForProductID(getCentralProductID());
    if (products.size() == 1) {
        showProductTitleLabel(getCentralProduct());
        showProductPriceLabelBy(getCentralProductID(), std::nullopt);
    }
    reportShelfChangeEvent(std::to_string(contentId.value_or(-1)), ShelfChangeEvent::Context::content,
                           ShelfChangeEvent::Action::contentTool);
    setTitleText(titleText);
}

void ShelfViewController::scrollToRichContentProduct(const std::string& prdID) {
    // A product deep in a large set is found once the set's ids are read elsewhere; of taps
    // made meanwhile only the last moves the strip.
    const auto tap = ++richContentProductTaps_;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dataManager.indexOfProductWhenKnown(prdID, [weak, tap, prdID](std::int64_t) {
        const auto self = std::static_pointer_cast<ShelfViewController>(weak.lock());
        if (self && tap == self->richContentProductTaps_) self->scrollToRichContentProductNow(prdID);
    });
}

void ShelfViewController::scrollToRichContentProductNow(const std::string& prdID) {
    const auto index = dataManager.indexOfProductWithPrdID(prdID);
    const auto strip = shelfView.lock();
    if (index >= 0) {
        if (strip) strip->interpolateScrollToIndex(static_cast<int>(index), -1);
    } else {
        const auto& focused = ContentManager::main().focusedContent;
        if (!focused) return;
        const auto products = focused->getProducts();
        const auto at = ShelfViewControllerDataManager::indexOfProductWithPrdID(prdID, ShelfProducts(products));
        const auto provider = createShelfProvider(ShelfProviderType::RichContent, products);
        if (strip) {
            strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(std::max<std::int64_t>(at, 0)),
                                                           ShelfScrollVector::fromLeftToRight, true, true);
        }
    }
    currentCategoryID = Manager::DBGetMainCategoryForProductID(prdID);
}

// ---- Dragging --------------------------------------------------------------------------------

void ShelfViewController::richContentPanHandler(ui::PanGestureRecognizer& gesture) {
    using State = ui::GestureRecognizer::State;
    if (currentState() == ShelfViewControllerState::productInfoRichContentState) {
        gesture.setEnabled(false);
        hideProductInfo();
        std::weak_ptr<ui::PanGestureRecognizer> weakGesture = richContentPanGesture;
        Utilities::delay(kRichPanelPanReenable, [weakGesture] {
            if (const auto pan = weakGesture.lock()) pan->setEnabled(true);
        });
        return;
    }
    switch (gesture.state()) {
        case State::began:
            setStripCanDragItem(false);
            previousPointY = 0;
            break;
        case State::changed: {
            const double dy = gesture.translationIn(&view()).y;
            const double current = richContentPosition ? richContentPosition->constant() : 0;
            moveRichContentBy(current - std::round(dy));
            previousPointY = dy;
            break;
        }
        case State::ended:
        case State::failed:
            doAutoMove();
            setStripCanDragItem(true);
            break;
        case State::cancelled:
            // A cancelled pan does not settle the panel, but tiles may be dragged again.
            setStripCanDragItem(true);
            break;
        default: break;
    }
    gesture.setTranslation({0, 0}, &view());
}

void ShelfViewController::moveRichContentBy(double v) {
    using S = ShelfViewControllerState;
    const double partialTop = richContentPartialTop();
    const double full = richContentFullPosition();
    const double barHeight = LayoutConstants::bottomBarHeight();
    if (v >= richContentClosedPosition() && v <= partialTop) {
        richPanelActivate(shelfToBottom, false);
        richPanelActivate(richContentToShelfConnection, true);
        richPanelSet(richContentPosition, v);
        richPanelActivate(multiShelfButtonConnectionToBottomBar, true);
        richPanelSet(bottomBarPosition, richContentHidesBottomBar() ? 0 : barHeight);
        moveRichContentNormalState(0);
        setCurrentState(S::richContentViewState);
        view().layoutIfNeeded();
        return;
    }
    if (v <= partialTop || v > full) return;
    const auto& focused = ContentManager::main().focusedContent;
    if (!focused) return;
    if (!focused->contentBodyUrl().empty() || currentState() == S::richContentFullViewState) {
        richPanelActivate(richContentToShelfConnection, false);
        const double gap = richContentToShelfConnection ? richContentToShelfConnection->constant() : kRichPanelShelfGap;
        richPanelSet(shelfToBottom, partialTop + barHeight + gap);
        richPanelActivate(shelfToBottom, true);
        richPanelSet(bottomBarPosition, richContentHidesBottomBar() ? 0 : (1 - (v - partialTop) / (full - partialTop)) * barHeight);
        richPanelSet(richContentPosition, v);
        updateNavigationBarPosition();
        setCurrentState(S::richContentFullViewState);
        view().layoutIfNeeded();
        return;
    }
    // A content without body cannot grow: the panel shakes and the pan ends at once.
    if (const auto container = richContentView.lock()) ViewAnimations::shakeFor(*container, 3);
    setCurrentState(S::richContentViewState);
    if (richContentPanGesture) {
        richContentPanGesture->setEnabled(false);
        richContentPanGesture->setEnabled(true);
    }
    setStripCanDragItem(true);
}

void ShelfViewController::moveRichContentNormalState(double /*progress*/) {
    richPanelSet(cartViewToBottom, LayoutConstants::bottomBarHeight());
    richPanelSetBasketDetails(cartView, false);
}

void ShelfViewController::doAutoMove() {
    using S = ShelfViewControllerState;
    if (currentState() == S::richContentViewState) {
        setCurrentState(S::normalState);
        if (richContentVC && richContentVC->viewPager) {
            richContentVC->viewPager->scrollView->setScrollEnabled(true);
            for (const auto& page : richContentVC->vcArray) {
                if (page->bottomWebView) page->bottomWebView->setUserInteractionEnabled(false);
            }
        }
        if (previousPointY > 1) {
            setCurrentState(S::richContentViewState);
            showHideRichContent(false, 0, false, true, false);
        } else if (previousPointY < -1) {
            setCurrentState(S::normalState);
            showHideRichContent(false, 0, false, true, false);
        } else if (previousPointY != 0) {
            showHideRichContent(false, 0, false, true, false);
        } else {
            const double position = richContentPosition ? richContentPosition->constant() : 0;
            showHideRichContent(position < richContentViewMinimalHeight() * 0.5, 0, false, true, false);
        }
        return;
    }
    if (currentState() == S::richContentFullViewState) {
        setCurrentState(S::richContentViewState);
        bool toFull = true;
        if (previousPointY > 1) {
            toFull = false;
        } else if (previousPointY == 0) {
            const double position = richContentPosition ? richContentPosition->constant() : 0;
            toFull = position >= (LayoutConstants::mainScreenHeight() - richPanelStatusBarHeight()) / 2;
        }
        // The toggle leaves full size from the full state and enters it from the partial one.
        if (!toFull) setCurrentState(S::richContentFullViewState);
        openFullSize();
        return;
    }
    showHideRichContent(true, 0, false, true, false);
}

void ShelfViewController::updateNavigationBarPosition() {
    if (!fakeNavigationBar) return;
    const double position = richContentPosition ? richContentPosition->constant() : 0;
    const double bar = bottomBarPosition ? bottomBarPosition->constant() : 0;
    const double gap = std::round(LayoutConstants::mainScreenHeight() - position - bar);
    const double height = richPanelFakeBarHeight();
    auto* navigation = navigationController();
    const auto fake = fakeNavigationBar;
    const auto frameAt = [fake](double y) {
        auto frame = fake->frame();
        frame.origin.y = y;
        fake->setFrame(frame);
    };
    const unsigned options = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveLinear;
    if (gap > height) {
        frameAt(0);
        if (navigation) navigation->setNavigationBarHidden(false, false);
    } else if (gap > 34) {
        ui::View::animate(0.1, 0, options, [frameAt, gap, height] { frameAt(gap - height); });
    } else {
        std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
        ui::View::animate(0.25, 0, options, [frameAt, gap, height] { frameAt(gap - height); }, [weakSelf](bool) {
            const auto self = weakSelf.lock();
            if (auto* nav = self ? self->navigationController() : nullptr) nav->setNavigationBarHidden(true, false);
        });
    }
}

// ---- Full size -----------------------------------------------------------------------------------

void ShelfViewController::showOrHideFullSize(bool forceHide) {
    if (animationDelayClosure) {
        auto cancel = std::move(animationDelayClosure);
        cancel(true);
    }
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    animationDelayClosure = Utilities::delay(0, [weakSelf, forceHide] {
        if (const auto self = weakSelf.lock()) self->runFullSizeStep(forceHide);
    });
}

void ShelfViewController::runFullSizeStep(bool forceHide) {
    using S = ShelfViewControllerState;
    const bool leaving = forceHide || currentState() == S::richContentFullViewState;
    const bool entering = !leaving;
    const double minimal = richContentViewMinimalHeight();
    const double barHeight = LayoutConstants::bottomBarHeight();
    const bool hidesBar = richContentHidesBottomBar();
    richPanelActivate(richContentToShelfConnection, leaving);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(entering, false);
    richPanelSet(shelfToBottom, minimal + kRichPanelNavBar);
    richPanelActivate(shelfToBottom, entering);
    if (leaving) {
        richPanelSet(cartViewToBottom, minimal - (hidesBar ? barHeight : 0));
        richPanelSetBasketDetails(cartView, true);
    }
    const double statusBar = isStatusBarInCall() ? 20 : richPanelStatusBarHeight();
    const double position = entering ? richContentFullPosition() : minimal;
    const double fakeOffset = entering ? -(statusBar + kRichPanelNavBar) : 0;
    const double keyframeStart = entering ? 0.9 : 0;
    richPanelSet(richContentPosition, position);
    richPanelSet(richContentToShelfConnection, kRichPanelShelfGap);
    if (hidesBar) {
        if (richContentVC) richContentVC->showHideCover(entering);
        richPanelSet(bottomBarPosition, 0);
    } else {
        richPanelSet(bottomBarPosition, leaving ? barHeight : 0);
    }
    setCurrentState(leaving ? S::richContentViewState : S::richContentFullViewState);
    dontShowPromo = entering;
    if (entering && promoIsShowing) {
        ui::BannerPresenter::shared().hide(true);
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
    if (richContentVC) richContentVC->updateScroll();
    if (richContentVC && richContentVC->topBar) {
        if (leaving) {
            richContentVC->topBar->changeImageToMaximize();
            richContentVC->topBar->shareSwitchToMicrophone();
        } else {
            richContentVC->topBar->changeImageToMinimize();
            changeToShareButton();
        }
    }
    if (!forceHide && richContentVC) {
        for (const auto& page : richContentVC->vcArray) {
            if (page->scrollView && page->scrollView->contentOffset().y != 0) page->scrollToTop(true);
            page->scrollStates();
            page->loadWebView(!entering);
        }
    }
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    // The screen's drawn navigation bar slides out of the way of the full-size panel.
    const auto fake = fakeNavigationBar;
    ui::View::animateKeyframes(
        kRichPanelKeyframeSeconds, 0.01,
        ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction,
        [weakSelf, fake, keyframeStart, fakeOffset] {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->view().layoutIfNeeded();
            ui::View::addKeyframe(keyframeStart, 0.25, [fake, fakeOffset] {
                if (!fake) return;
                auto frame = fake->frame();
                frame.origin.y = fakeOffset;
                fake->setFrame(frame);
            });
        },
        [weakSelf, forceHide, leaving, position](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            Manager::generateFeedback(FeedbackType::heavy);
            self->setStripCanDragItem(true);
            const bool stillOurs = self->currentState() == ShelfViewControllerState::richContentFullViewState &&
                                   self->richContentPosition && self->richContentPosition->constant() == position;
            if (forceHide || stillOurs) richPanelActivate(self->richContentToShelfConnection, leaving);
            if (self->richContentVC && self->richContentVC->viewPager) {
                self->richContentVC->viewPager->scrollView->setScrollEnabled(leaving);
            }
        });
}

void ShelfViewController::openFullSize() {
    using S = ShelfViewControllerState;
    if (richContentVC && richContentVC->viewPager && richContentVC->viewPager->isAnimating) return;
    const auto& focused = ContentManager::main().focusedContent;
    if (!focused) return;
    if (currentState() == S::productInfoRichContentState) {
        showHideProductInfoView(false, 0, std::nullopt, std::nullopt, std::nullopt, false, false);
        return;
    }
    if (!focused->contentBodyUrl().empty()) {
        showOrHideFullSize(false);
        return;
    }
    if (currentState() == S::richContentViewState) {
        showHideRichContent(true, 0, false, true, false);
    } else if (currentState() == S::richContentFullViewState) {
        showOrHideFullSize(false);
    }
}

void ShelfViewController::minimizeFolderRichContent() {
    if (isViewLoaded() && currentState() == ShelfViewControllerState::richContentFullViewState) showOrHideFullSize(true);
}

void ShelfViewController::closeFullSize() {
    minimizeFolderRichContent();
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    Utilities::delay(kRichPanelCloseAfterFullSize, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->showHideRichContent(true, 0, true, false, false);
    });
}

void ShelfViewController::fixFolderFullSize() {
    if (currentState() != ShelfViewControllerState::richContentFullViewState) return;
    richPanelSet(richContentPosition, richContentFullPosition());
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::View::animate(kRichPanelStatusFit, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->view().layoutIfNeeded();
    });
}

void ShelfViewController::didEnterFullScreenMode() { Utilities::print("Entered fullscreen mode"); }

void ShelfViewController::didExitFullScreenMode() {
    if (ShelfViewControllerStates::current() == ShelfViewControllerState::richContentFullViewState) updateNavigationBarPosition();
}

void ShelfViewController::changeToShareButton() {
    if (!richContentVC || !richContentVC->topBar) return;
    const auto& bar = richContentVC->topBar;
    if (bar->microphoneButton && bar->shareButton) bar->microphoneSwitchToShare();
}

}  // namespace kartova
