#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using S = ShelfViewControllerState;
using P = ShelfBasketPreviewState;

class ShelfCartPreview : public ShelfScreenTest {
public:
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BasketView> drawer;

    void open(const ui::DeviceProfile& device = ui::DeviceProfile::standard()) {
        useDevice(device);
        shelf = showShelf({"100001", "100002", "100003"});
        drawer = shelf->cartView.lock();
        ASSERT_TRUE(drawer && drawer->basketEngineView && drawer->basketEngineView->getFocusedCell());
        // The shelf's rich content page has a pan of its own only once opened; the preview
        // switches whatever is there.
        if (!shelf->richContentPanGesture) shelf->richContentPanGesture = std::make_shared<ui::PanGestureRecognizer>();
    }
    double lift() const { return shelf->cartPreviewLift(); }
    static double bar() { return LayoutConstants::bottomBarHeight(); }
    static double safe() { return ShelfViewController::cartPreviewSafeBottom(); }
    bool pageInPreview() const { return drawer->basketEngineView->getFocusedCell()->isPreview; }
    bool multiShelfOnBar() const { return shelf->multiShelfButtonConnectionToBottomBar->isActive(); }
};

// The lift is one row of the focused page plus the drawer's preview padding.
TEST_F(ShelfCartPreview, TheLiftIsOneRowOfTheFocusedPagePlusItsPadding) {
    open();
    const auto page = drawer->basketEngineView->getFocusedCell();
    ASSERT_GT(page->itemSize, 0);
    EXPECT_DOUBLE_EQ(lift(), page->itemSize + 16);
    EXPECT_DOUBLE_EQ(shelf->basketPreviewOffset(), 0) << "no share of the bottom bar while closed";
    shelf->showCartPreview();
    EXPECT_DOUBLE_EQ(shelf->basketPreviewOffset(), lift());
}

// Each shelf state shows its own preview: the state it records and where the drawer goes.
TEST_F(ShelfCartPreview, EachStateShowsItsOwnPreview) {
    open();
    struct Case {
        const char* name;
        S state;
        P preview;
        std::function<void(ShelfCartPreview&)> expect;
    };
    const std::vector<Case> cases{
        {"normal", S::normalState, P::previewForNormalState,
         [](ShelfCartPreview& t) {
             EXPECT_DOUBLE_EQ(t.shelf->cartViewToBottom->constant(), t.lift() + bar());
             EXPECT_FALSE(t.shelf->cartToBubblesConnectionMinLimit->isActive());
         }},
        {"barcode", S::barcodeViewState, P::previewForBarcode,
         [](ShelfCartPreview& t) {
             // A 375 x 667 phone is of the small class: a third of the screen.
             EXPECT_NEAR(t.shelf->bottomBarPosition->constant(),
                         LayoutConstants::mainScreenHeight() * 0.33 + bar() - t.lift(), 1e-9);
         }},
        {"product info", S::productInfoViewState, P::previewForProductInfo,
         [](ShelfCartPreview& t) { EXPECT_DOUBLE_EQ(t.shelf->cartViewToBottom->constant(), t.lift()); }},
        {"keyboard", S::keyboardState, P::previewKeyboard,
         [](ShelfCartPreview& t) {
             EXPECT_DOUBLE_EQ(t.shelf->cartViewToBottom->constant(),
                              t.lift() + ShelfViewController::lastKeyboardHeight() + 12 + safe());
             EXPECT_DOUBLE_EQ(t.drawer->detailsToCartView->constant(), -BasketView::basketViewHeight);
             EXPECT_DOUBLE_EQ(t.shelf->cartToShelfMin->constant(), 0);
             EXPECT_DOUBLE_EQ(t.shelf->shelfToPriceLayout->constant(), 1);
             EXPECT_DOUBLE_EQ(t.shelf->productNameToTopMin->constant(), 1);
         }},
        {"rich content", S::richContentViewState, P::previewForRichContent,
         [](ShelfCartPreview& t) {
             const double minimal = ShelfViewController::richContentViewMinimalHeight();
             const double position = minimal - (t.lift() + 12) + safe();
             EXPECT_DOUBLE_EQ(t.shelf->richContentPosition->constant(), position);
             EXPECT_DOUBLE_EQ(t.shelf->richContentToShelfConnection->constant(), minimal - position + 12);
             EXPECT_DOUBLE_EQ(t.shelf->cartViewToBottom->constant(), minimal - bar() + 2 * safe());
             EXPECT_FALSE(t.shelf->richContentPanGesture->isEnabled()) << "the page stays put under the drag";
         }},
        {"product info over rich content", S::productInfoRichContentState, P::previewForProductInfoWithRichContent,
         [](ShelfCartPreview& t) { EXPECT_DOUBLE_EQ(t.shelf->cartViewToBottom->constant(), t.lift() + safe()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shelf->currentPreviewState = P::previewClosed;
        shelf->multiShelfButtonConnectionToBottomBar->setActive(false);
        shelf->setCurrentState(c.state);
        shelf->showCartPreview();
        EXPECT_EQ(shelf->currentPreviewState, c.preview);
        EXPECT_TRUE(multiShelfOnBar());
        EXPECT_TRUE(pageInPreview()) << "the drawer's grid shows one row";
        c.expect(*this);
        settle(1);
    }
}

// States with nothing to peek from show nothing, and the hide that follows still closes the
// preview and frees the rich content page's pan.
TEST_F(ShelfCartPreview, StatesWithoutAPreviewShowNothingAndStillClose) {
    open();
    for (const S state : {S::multiShelfState, S::richContentFullViewState, S::renameBasketState, S::cartViewPreviewState}) {
        SCOPED_TRACE(static_cast<int>(state));
        shelf->setCurrentState(state);
        const double position = shelf->cartViewToBottom->constant();
        const double barPosition = shelf->bottomBarPosition->constant();
        shelf->currentPreviewState = P::previewKeyboard;  // left over from an earlier drag
        shelf->richContentPanGesture->setEnabled(false);
        shelf->showCartPreview();
        EXPECT_EQ(shelf->currentPreviewState, P::previewKeyboard) << "unchanged";
        shelf->hideCartPreview();
        settle(1);
        EXPECT_EQ(shelf->currentPreviewState, P::previewClosed);
        EXPECT_TRUE(shelf->richContentPanGesture->isEnabled());
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), position);
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), barPosition);
    }
}

// A drag that starts over the open drawer with its cart picker open closes the picker and
// records no preview.
TEST_F(ShelfCartPreview, ADragOverTheOpenDrawerClosesItsPicker) {
    open();
    shelf->automaticMoveCart(true);
    settle(1);
    drawer->showCartPicker(false, std::nullopt, false);
    settle(1);
    ASSERT_TRUE(shelf->isCartPickerOpen());
    shelf->showCartPreview();
    settle(1);
    EXPECT_FALSE(shelf->isCartPickerOpen());
    EXPECT_EQ(shelf->currentPreviewState, P::previewClosed);
    EXPECT_EQ(shelf->currentState(), S::cartViewState);
}

// The normal hide brings the drawer back onto the bar and, once its animation is over, lets go
// of the preview's constraints.
TEST_F(ShelfCartPreview, TheNormalHideReturnsTheDrawerToTheBar) {
    open();
    shelf->showCartPreview();
    settle(1);
    shelf->hideCartPreview();
    EXPECT_EQ(shelf->currentPreviewState, P::previewClosed) << "set before the animation ends";
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), bar());
    settle(1);
    EXPECT_FALSE(multiShelfOnBar());
    EXPECT_FALSE(pageInPreview());
    EXPECT_EQ(shelf->cartToBubblesConnectionMinLimit->isActive(), shelf->isBubblesMagnitedToCart());
    EXPECT_DOUBLE_EQ(drawer->alpha(), 1);
}

// The raised drawer's row of items is not covered: the voice and multi-shelf buttons, which stand
// in the band it rises into, are gone while it peeks, in either language, and back after.
TEST_F(ShelfCartPreview, TheRaisedDrawerIsNotCoveredByTheShelfsButtons) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        open();
        shelf->showCartPreview();
        settle(1);
        shelf->view().layoutIfNeeded();
        ASSERT_EQ(shelf->currentPreviewState, P::previewForNormalState);
        const auto& engine = *drawer->basketEngineView;
        const auto page = engine.convertRectTo(engine.bounds(), &shelf->view());
        for (const auto& button : {shelf->multiShelfButton, shelf->voiceButton}) {
            ASSERT_TRUE(button);
            const auto frame = button->convertRectTo(button->bounds(), &shelf->view());
            const bool seen = !button->isHidden() && button->alpha() > 0.01;
            EXPECT_FALSE(seen && frame.intersects(page)) << button->accessibilityIdentifier() << " " << frame;
        }
        shelf->hideCartPreview();
        settle(1);
        EXPECT_DOUBLE_EQ(shelf->multiShelfButton->alpha(), 1);
        EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), 1);
    }
    // A preview that ends with the drawer opened still gives the buttons back.
    shelf->showCartPreview();
    settle(1);
    ASSERT_DOUBLE_EQ(shelf->voiceButton->alpha(), 0);
    shelf->setCurrentState(S::cartViewState);
    shelf->hideCartPreview();
    settle(1);
    EXPECT_DOUBLE_EQ(shelf->multiShelfButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), 1);
}

// A new drag that starts while the previous preview's hide is still animating keeps its own
// preview open when that hide completes.
TEST_F(ShelfCartPreview, AHideOvertakenByANewPreviewLeavesItOpen) {
    open();
    shelf->showCartPreview();
    settle(1);
    shelf->hideCartPreview();
    shelf->showCartPreview();
    settle(1);
    EXPECT_EQ(shelf->currentPreviewState, P::previewForNormalState);
    EXPECT_TRUE(multiShelfOnBar());
    EXPECT_TRUE(pageInPreview());
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), lift() + bar());
}

// With the category browser fully opened the drawer and both side buttons vanish at once, and
// the hide brings the drawer to the browser's partial height, not to the bar.
TEST_F(ShelfCartPreview, AFullCategoryBrowserHidesTheDrawerAndHidesToThePartialHeight) {
    open();
    ASSERT_TRUE(shelf->categoriesVC);
    struct Case {
        const char* name;
        CategoriesMode mode;
    };
    for (const auto& c : {Case{"fully opened", CategoriesMode::fullyOpened}, Case{"partially opened", CategoriesMode::partiallyOpened}}) {
        SCOPED_TRACE(c.name);
        const bool full = c.mode == CategoriesMode::fullyOpened;
        shelf->categoriesVC->categoriesMode = c.mode;
        shelf->setCurrentState(S::categoryViewState);
        const double before = shelf->cartViewToBottom->constant();
        const double h = full ? LayoutConstants::categoriesViewFullyOpenedHeight()
                              : LayoutConstants::categoriesViewPartiallyOpenedHeight();
        const double k = h + bar() - lift();
        shelf->showCartPreview();
        EXPECT_EQ(shelf->currentPreviewState, P::previewForCategories);
        EXPECT_EQ(multiShelfOnBar(), !full);
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), k - 12) << "a phone without a home indicator";
        EXPECT_DOUBLE_EQ(drawer->alpha(), full ? 0 : 1);
        EXPECT_DOUBLE_EQ(shelf->multiShelfButton->alpha(), full ? 0 : 1);
        EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), full ? 0 : 1);
        if (full) {
            EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), k + safe() + LayoutConstants::bottomBarBottomViewHeight());
        } else {
            EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), before);
        }
        settle(1);
        shelf->hideCartPreview();
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), h + bar() - LayoutConstants::bottomBarBottomViewHeight());
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(),
                         full ? LayoutConstants::categoriesViewPartiallyOpenedHeight() : before);
        settle(1);
        EXPECT_FALSE(multiShelfOnBar());
        drawer->setAlpha(1);
        shelf->multiShelfButton->setAlpha(1);
        shelf->voiceButton->setAlpha(1);
    }
}

// Over the keyboard the drawer stays invisible for the whole preview (the side buttons come
// back when the show ends) and reappears when the hide's animation completes; the hide
// restores the gaps of the phone's class.
TEST_F(ShelfCartPreview, OverTheKeyboardTheDrawerStaysHiddenUntilTheHideEnds) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        double spacing;
    };
    for (const auto& c : {Case{"standard", ui::DeviceProfile::standard(), 8}, Case{"compact", ui::DeviceProfile::compact(), 4},
                          Case{"tall", ui::DeviceProfile::tall(), 16}, Case{"large", ui::DeviceProfile::large(), 24}}) {
        SCOPED_TRACE(c.name);
        open(c.device);
        shelf->setCurrentState(S::keyboardState);
        shelf->showCartPreview();
        EXPECT_DOUBLE_EQ(drawer->alpha(), 0);
        EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), 0);
        settle(1);
        EXPECT_DOUBLE_EQ(drawer->alpha(), 0) << "still hidden after the show";
        EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), 1);
        EXPECT_DOUBLE_EQ(shelf->multiShelfButton->alpha(), 1);
        shelf->hideCartPreview();
        EXPECT_DOUBLE_EQ(drawer->alpha(), 0);
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), bar());
        EXPECT_DOUBLE_EQ(shelf->cartToShelfMin->constant(), c.spacing);
        EXPECT_DOUBLE_EQ(shelf->shelfToPriceLayout->constant(), c.spacing);
        EXPECT_DOUBLE_EQ(shelf->productNameToTopMin->constant(), c.spacing);
        EXPECT_TRUE(shelf->cartToShelfMin->isActive());
        settle(1);
        EXPECT_DOUBLE_EQ(drawer->alpha(), 1);
        EXPECT_DOUBLE_EQ(shelf->voiceButton->alpha(), 1);
        EXPECT_FALSE(pageInPreview());
    }
}

// The keyboard preview lifts the drawer's pages a drawer's height over it; both ways off the
// keyboard (the preview's hide, and the shelf going back to normal with the preview still up)
// put the pages back on the drawer.
TEST_F(ShelfCartPreview, LeavingTheKeyboardPutsTheDrawersPagesBackOnIt) {
    struct Case {
        const char* name;
        std::function<void(ShelfCartPreview&)> leave;
    };
    const std::vector<Case> cases{
        {"the preview hides", [](ShelfCartPreview& t) { t.shelf->hideCartPreview(); }},
        {"back to normal", [](ShelfCartPreview& t) { EXPECT_TRUE(t.shelf->returnToNormalState()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        shelf->setCurrentState(S::keyboardState);
        shelf->showCartPreview();
        settle(1);
        ASSERT_DOUBLE_EQ(drawer->detailsToCartView->constant(), -BasketView::basketViewHeight);
        c.leave(*this);
        EXPECT_DOUBLE_EQ(drawer->detailsToCartView->constant(), 0);
        EXPECT_TRUE(shelf->cartToShelfMin->isActive());
        EXPECT_TRUE(shelf->cartToShelfLayout->isActive());
        EXPECT_FALSE(shelf->shelfToBottom->isActive());
        settle(1);
        EXPECT_DOUBLE_EQ(drawer->detailsToCartView->constant(), 0) << "and it stays there";
    }
}

// The barcode preview lifts the bottom bar by the reader's share of the screen, by class.
TEST_F(ShelfCartPreview, TheBarcodePreviewLiftsTheBarByTheReadersShare) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        double factor;
    };
    for (const auto& c : {Case{"standard", ui::DeviceProfile::standard(), 0.33}, Case{"compact", ui::DeviceProfile::compact(), 0.33},
                          Case{"tall", ui::DeviceProfile::tall(), 0.24}, Case{"large", ui::DeviceProfile::large(), 0.24}}) {
        SCOPED_TRACE(c.name);
        open(c.device);
        shelf->setCurrentState(S::barcodeViewState);
        shelf->showCartPreview();
        // The layout heights are kept from the first screen of the process; the class follows
        // the device.
        const double open = LayoutConstants::mainScreenHeight() * c.factor + bar();
        EXPECT_NEAR(shelf->bottomBarPosition->constant(), open - lift(), 1e-9);
        settle(1);
        shelf->hideCartPreview();
        EXPECT_NEAR(shelf->bottomBarPosition->constant(), open, 1e-9);
        settle(1);
        EXPECT_FALSE(multiShelfOnBar());
        EXPECT_FALSE(pageInPreview());
    }
}

// The rich content hides put the page back at its partial height; the product info hides drop
// the drawer to the bottom (over rich content: below it by the page's top bar).
TEST_F(ShelfCartPreview, PanelHidesPutTheirPanelsBack) {
    open();
    shelf->setCurrentState(S::richContentViewState);
    shelf->showCartPreview();
    settle(1);
    shelf->hideCartPreview();
    EXPECT_DOUBLE_EQ(shelf->richContentPosition->constant(), ShelfViewController::richContentViewMinimalHeight() + safe());
    EXPECT_DOUBLE_EQ(shelf->richContentToShelfConnection->constant(), 12);
    settle(1);
    EXPECT_TRUE(multiShelfOnBar()) << "over the rich content page the button stays on the bar";
    EXPECT_TRUE(shelf->richContentPanGesture->isEnabled());

    for (const auto& [state, position] : {std::pair{S::productInfoViewState, 0.0},
                                          std::pair{S::productInfoRichContentState, safe() - 44}}) {
        SCOPED_TRACE(static_cast<int>(state));
        shelf->setCurrentState(state);
        shelf->showCartPreview();
        settle(1);
        shelf->hideCartPreview();
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), position);
        settle(1);
        EXPECT_FALSE(pageInPreview());
        EXPECT_FALSE(multiShelfOnBar());
    }
}

}  // namespace
}  // namespace kartova::test
