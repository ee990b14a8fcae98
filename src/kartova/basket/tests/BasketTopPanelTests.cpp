#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/basket/BasketViewTopPanelWithAnimation.hpp"
#include "kartova/basket/CircleContactsView.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

/// Answers the rows as the basket panel would, and counts what they asked.
class RecordingButtonsDelegate : public BasketButtonsViewDelegate, public BasketViewTopPanelDelegate {
public:
    void addNewListOfProducts(ui::Button&) override { ++newLists; }
    void loadBasketToShelf() override { ++loads; }
    void showCartPicker(bool mustHide, std::optional<bool>, bool animated) override {
        pickerCalls.push_back({mustHide, animated});
    }
    void closeBasketView() override { ++closes; }
    ShareButtonState checkShareButtonEnabledHidden() const override { return state; }
    void checkPermissionAndShowUsers() override { ++shares; }

    ShareButtonState state;
    int newLists = 0;
    int loads = 0;
    int closes = 0;
    int shares = 0;
    std::vector<std::pair<bool, bool>> pickerCalls;
};

class PanelHost : public ui::ViewController {
public:
    const char* typeName() const override { return "PanelHost"; }
};

class BasketTopPanelTest : public BrenmoorScreenTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        BrenmoorScreenTest::TearDown();
    }
    /// A bar of the given class, 44 points high and as wide as the fully stretched panel.
    template <class Panel>
    std::shared_ptr<Panel> bar() {
        auto host = std::make_shared<PanelHost>();
        show(host);
        auto panel = ui::View::make<Panel>();
        panel->setFrame({-50, 100, host->view().bounds().size.width + 100, 44});
        host->view().addSubview(panel);
        panel->setup(&delegate, &delegate);
        hosts_.push_back(host);
        settle(0.1);
        host->view().layoutIfNeeded();
        return panel;
    }
    static void sharing(bool on) {
        Manager::defaultsSave(Json(on), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
    }

    RecordingButtonsDelegate delegate;

private:
    std::vector<std::shared_ptr<PanelHost>> hosts_;
};

TEST_F(BasketTopPanelTest, TheCountIsPlainDigitsAndItsAccessibilityValue) {
    auto plain = ui::View::make<BasketViewTopPanel>();
    plain->updateItemsLabel(5);  // before set-up: nothing to change
    EXPECT_FALSE(plain->basketNumberLabel);
    auto panel = bar<BasketViewTopPanel>();
    EXPECT_EQ(panel->basketNumberLabel->text(), "0");
    panel->updateItemsLabel(1234);
    EXPECT_EQ(panel->basketNumberLabel->text(), "1234");
    EXPECT_EQ(panel->basketNumberLabel->accessibilityValue(), "1234");
    EXPECT_EQ(panel->basketNumberLabel->accessibilityIdentifier(), "basketViewTopPanelLabel");
    EXPECT_EQ(panel->basketLabelImageView->accessibilityIdentifier(), "basketViewTopPanelCartImage");
    // The plain bar keeps its layout whatever the progress.
    const auto before = panel->basketLabelImageView->frame();
    panel->updateProgress(0.8);
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->basketLabelImageView->frame(), before);
}

TEST_F(BasketTopPanelTest, ShareButtonAndCirclesStartSharingOnlyWhileTheDelegateLives) {
    auto panel = bar<BasketViewTopPanel>();
    panel->leftViewWithButtons->shareButton->sendActionsForControlEvents(ui::touchUpInside);
    panel->leftViewWithButtons->contactsView->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(delegate.shares, 2);
    panel->delegate = nullptr;
    panel->leftViewWithButtons->shareButton->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(delegate.shares, 2);
}

TEST_F(BasketTopPanelTest, RowTapsReachTheDelegate) {
    auto panel = bar<BasketViewTopPanel>();
    auto& right = *panel->rightViewWithButtons;
    right.cartPickerButton->sendActionsForControlEvents(ui::touchUpInside);
    ASSERT_EQ(delegate.pickerCalls.size(), 1u);
    EXPECT_EQ(delegate.pickerCalls[0], std::make_pair(false, true));
    right.addNewListOfProductsButton->sendActionsForControlEvents(ui::touchUpInside);
    right.loadToShelfButton->sendActionsForControlEvents(ui::touchUpInside);
    panel->leftViewWithButtons->closeButton->sendActionsForControlEvents(ui::touchUpInside);
    right.closeButton->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(delegate.newLists, 1);
    EXPECT_EQ(delegate.loads, 1);
    EXPECT_EQ(delegate.closes, 2);
    EXPECT_EQ(right.cartPickerButton->accessibilityIdentifier(), "cartPickerButton");
}

TEST_F(BasketTopPanelTest, WhichRowOffersTheNewListButton) {
    struct Case {
        PlatformId platform;
        bool leftNewList, rightNewList, picker, rightClose;
    };
    const Case cases[] = {
        {PlatformId::brenmoor, false, true, true, false},  // the button on the right side
        {PlatformId::velmstad, true, false, true, true},   // on the left side
        {PlatformId::halvessa, false, false, false, false},
    };
    for (const auto& c : cases) {
        ExtractedLogic::setPlatformID(c.platform);
        const auto left = BasketLeftButtonsView::initView(&delegate);
        const auto right = BasketRightButtonsView::initView(&delegate);
        SCOPED_TRACE(static_cast<int>(c.platform));
        EXPECT_EQ(!left->addNewListOfProductsButtonLeftSide->isHidden(), c.leftNewList);
        EXPECT_EQ(!right->addNewListOfProductsButton->isHidden(), c.rightNewList);
        EXPECT_EQ(!right->cartPickerButton->isHidden(), c.picker);
        EXPECT_EQ(!right->closeButton->isHidden(), c.rightClose);
    }
}

TEST_F(BasketTopPanelTest, ShareButtonOrCirclesFollowTheBasket) {
    struct Case {
        BasketButtonsViewDelegate::ShareButtonState state;
        bool shareHidden;
        double shareAlpha;
        bool circlesHidden;
        double circlesAlpha;
    };
    const Case cases[] = {
        {{true, true, false}, true, 0, true, 0},     // module off, one member
        {{true, true, true}, true, 0, false, 1},     // module off, shared: circles shown (empty)
        {{false, false, false}, false, 0.5, true, 0},  // anonymous shopper, one member
        {{true, false, false}, false, 1, true, 0},
        {{false, false, true}, true, 0, false, 0.5},   // shared, the shopper may not share
        {{true, false, true}, true, 0, false, 1},
    };
    sharing(true);
    const auto left = BasketLeftButtonsView::initView(&delegate);
    for (const auto& c : cases) {
        delegate.state = c.state;
        left->updateShareButton();
        settle(0.5);
        SCOPED_TRACE(std::to_string(c.state.enabled) + std::to_string(c.state.hidden) + std::to_string(c.state.shared));
        EXPECT_EQ(left->shareButton->isHidden(), c.shareHidden);
        EXPECT_DOUBLE_EQ(left->shareButton->alpha(), c.shareAlpha);
        EXPECT_EQ(left->shareButton->isEnabled(), c.state.enabled);
        EXPECT_EQ(left->contactsView->isHidden(), c.circlesHidden);
        EXPECT_DOUBLE_EQ(left->contactsView->alpha(), c.circlesAlpha);
    }
    // Without a delegate nothing changes.
    left->delegate = nullptr;
    delegate.state = {true, false, false};
    left->updateShareButton();
    settle(0.5);
    EXPECT_TRUE(left->shareButton->isHidden());
}

TEST_F(BasketTopPanelTest, SharingModuleOffHidesTheShareButtonFromTheStart) {
    sharing(false);
    EXPECT_TRUE(BasketLeftButtonsView::initView(&delegate)->shareButton->isHidden());
    sharing(true);
    EXPECT_FALSE(BasketLeftButtonsView::initView(&delegate)->shareButton->isHidden());
}

// ---- The opening animation -------------------------------------------------------------------------------

class AnimatedTopPanelTest : public BasketTopPanelTest {
protected:
    void SetUp() override {
        BasketTopPanelTest::SetUp();
        panel = bar<BasketViewTopPanelWithAnimation>();
    }
    double H() const { return panel->frame().size.height; }
    std::shared_ptr<BasketViewTopPanelWithAnimation> panel;
};

TEST_F(AnimatedTopPanelTest, BeforeSetUpOnlyTheProgressIsRecorded) {
    auto fresh = ui::View::make<BasketViewTopPanelWithAnimation>();
    fresh->updateProgress(0.7);
    EXPECT_DOUBLE_EQ(fresh->lastProgress, 0.7);
    EXPECT_FALSE(fresh->itemsLabel);
}

TEST_F(AnimatedTopPanelTest, ClosedTheButtonsWaitBelowTheBar) {
    panel->updateProgress(0);
    settle(0.5);
    EXPECT_DOUBLE_EQ(panel->rightBottonsToTop->constant(), H());
    EXPECT_DOUBLE_EQ(panel->leftBottonsToTop->constant(), H());
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 0);
    EXPECT_DOUBLE_EQ(panel->basketImageToTop->constant(), 9);
    EXPECT_DOUBLE_EQ(panel->numberLabelToCenter->constant(), 20);
    EXPECT_DOUBLE_EQ(panel->itemsLabelToCartImage->constant(), 50);
    EXPECT_DOUBLE_EQ(panel->basketNumberLabel->font().pointSize, panel->numberOriginalFontSize);
}

TEST_F(AnimatedTopPanelTest, OpeningStepsFollowTheProgress) {
    panel->updateProgress(0.1);
    EXPECT_DOUBLE_EQ(panel->basketImageToTop->constant(), 0.2 * H() + 9);
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 0);  // up to 0.2 the word stays hidden
    EXPECT_DOUBLE_EQ(panel->rightBottonsToTop->constant(), H());

    panel->updateProgress(0.55);
    EXPECT_DOUBLE_EQ(panel->basketImageToTop->constant(), 0.2 * H() + 9);  // left where 0.1 put it
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 0.4375);
    EXPECT_DOUBLE_EQ(panel->rightBottonsToTop->constant(), H());

    panel->updateProgress(0.8);
    EXPECT_DOUBLE_EQ(panel->rightBottonsToTop->constant(), 0.5 * H());
    EXPECT_DOUBLE_EQ(panel->leftBottonsToTop->constant(), 0.5 * H());
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 0.75);
    const double size = panel->numberOriginalFontSize + (panel->numberFinalFontSize - panel->numberOriginalFontSize) * 0.8;
    EXPECT_NEAR(panel->basketNumberLabel->font().pointSize, size, 1e-9);
}

TEST_F(AnimatedTopPanelTest, FullyOpenTheCountAndTheWordAreOneCentredGroup) {
    panel->updateProgress(1);
    const double F = panel->calculateFullWidth();
    EXPECT_GT(F, 8);
    EXPECT_NEAR(panel->numberLabelToCenter->constant(), -F / 2, 1e-9);
    settle(0.5);
    EXPECT_DOUBLE_EQ(panel->rightBottonsToTop->constant(), 0);
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 1);
    EXPECT_DOUBLE_EQ(panel->basketImageToTop->constant(), H() + 9);
    EXPECT_DOUBLE_EQ(panel->basketNumberLabel->font().pointSize, panel->numberFinalFontSize);
    // Not clamped: beyond full stretch the buttons rise above the bar.
    panel->updateProgress(1.2);
    EXPECT_NEAR(panel->rightBottonsToTop->constant(), -0.5 * H(), 1e-9);
}

TEST_F(AnimatedTopPanelTest, TheWordFollowsTheCount) {
    // The shopper reads a word beside the number, in the language of the app.
    struct Case {
        const char* language;
        const char* single;
        const char* plural;
    };
    for (const auto& c : {Case{"en", "product", "products"}, Case{"he", "מוצר", "מוצרים"}}) {
        SCOPED_TRACE(c.language);
        if (std::string(c.language) != "en") {
            speak(c.language);
            panel = bar<BasketViewTopPanelWithAnimation>();
        }
        panel->updateItemsLabel(1);
        settle(0.1);
        EXPECT_EQ(panel->itemsLabel->text(), c.single);
        panel->updateItemsLabel(2);
        settle(0.1);
        EXPECT_EQ(panel->itemsLabel->text(), c.plural);
        panel->updateItemsLabel(0);
        settle(0.1);
        EXPECT_EQ(panel->itemsLabel->text(), c.plural);
    }
}

TEST_F(AnimatedTopPanelTest, OpenTheCountAndItsWordStandOneBlankApart) {
    // "4 products", not "4  products": the gap is one blank of the word's font.
    panel->updateItemsLabel(4);
    panel->updateProgress(1);
    settle(0.5);
    panel->layoutIfNeeded();
    ASSERT_EQ(panel->basketNumberLabel->text(), "4");
    ASSERT_EQ(panel->itemsLabel->text(), "products");
    const auto count = panel->basketNumberLabel->convertRectTo(
        {{0, 0}, panel->basketNumberLabel->intrinsicContentSize()}, panel.get());
    const auto word = panel->itemsLabel->convertRectTo(panel->itemsLabel->bounds(), panel.get());
    const double blank = ui::currentTextMeasurer()->measure(ui::AttributedString(" "), panel->itemsLabel->font()).width;
    const double gap = word.origin.x - (count.origin.x + count.size.width);
    EXPECT_NEAR(gap, blank, 1.5);
    EXPECT_LT(gap, 8);
}

TEST_F(AnimatedTopPanelTest, RightToLeftMovesTheWordOnlyAndWaitsLongerForTheCart) {
    speak("he");
    panel = bar<BasketViewTopPanelWithAnimation>();
    panel->updateProgress(0.6);
    EXPECT_DOUBLE_EQ(panel->basketImageToTop->constant(), (0.6 / 0.7) * H() + 9);
    EXPECT_NEAR(panel->itemsLabelToCartImage->constant(), 64 * ((0.6 - 0.2) * 1.25) - 50, 1e-9);
    EXPECT_DOUBLE_EQ(panel->numberLabelToCenter->constant(), 20);
    panel->updateProgress(1);
    EXPECT_DOUBLE_EQ(panel->itemsLabelToCartImage->constant(), 14);
    EXPECT_DOUBLE_EQ(panel->numberLabelToCenter->constant(), 20);
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

TEST_F(AnimatedTopPanelTest, ALanguageChangeRebuildsTheItemsWord) {
    panel->updateProgress(1);
    settle(0.5);
    const auto oldHolder = panel->itemsLabelHolder;
    const auto english = panel->itemsLabel->text();
    speak("he");
    settle(0.1);
    ASSERT_TRUE(panel->itemsLabel);
    EXPECT_NE(panel->itemsLabelHolder, oldHolder);
    EXPECT_FALSE(oldHolder->superview());  // the old pair leaves the bar
    EXPECT_NE(panel->itemsLabel->text(), english);
    EXPECT_EQ(panel->itemsLabel->text(), ResourceManager::shared().LocalizedStringBy(
                                             "SupportingViews.BasketView.ProductsCountPlural"));
    EXPECT_DOUBLE_EQ(panel->itemsLabel->alpha(), 1);  // laid out again for the last progress
}

}  // namespace
}  // namespace kartova::test
