#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/reusable/tests/CarouselTestSupport.hpp"

#include "ui/controls/Button.hpp"

namespace kartova::test {
namespace {

class CarouselOwner : public ScalledCollectionViewDelegate {
public:
    int numberOfItems() override { return count; }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override {
        return view.dequeueReusableCell("card", index);
    }
    void scaledScrollDidScrollToViewAtIndex(int index) override { log.push_back("scroll to " + std::to_string(index)); }
    void scaledScrollDidSelectViewAtIndex(int index) override { log.push_back("select " + std::to_string(index)); }
    void didPressDeleteBtn(ui::View&) override { log.push_back("delete"); }
    void didPressAddBtn(ui::Button&) override { log.push_back("add"); }
    void didLongPressAddBtn(ui::Button&) override { log.push_back("long press add"); }
    std::optional<std::string> scaledScrollTopLabelText(int index) override { return "card " + std::to_string(index); }
    bool shouldDisableAddButton() override { return disableAdd; }
    bool shouldDisableDeleteButton() override { return disableDelete; }

    int count = 3;
    bool disableAdd = false;
    bool disableDelete = false;
    std::vector<std::string> log;
};

class ScalledViewTest : public CarouselTest {
protected:
    void TearDown() override {
        if (scalled) scalled->removeFromSuperview();
        scalled.reset();
        CarouselTest::TearDown();
    }
    std::shared_ptr<ScalledView> makeScalled(bool withButtons, bool buttonsStatic, bool withOwner = true) {
        scalled = std::make_shared<ScalledView>(ui::Rect{0, 60, 375, 300}, withButtons, buttonsStatic);
        scalled->collectionView->registerCell<CountedCell>("card");
        if (withOwner) scalled->delegate = &owner;
        screen->view().addSubview(scalled);
        scalled->reloadData(false, false, false);
        return scalled;
    }
    CarouselOwner owner;
    std::shared_ptr<ScalledView> scalled;
};

TEST_F(ScalledViewTest, MovingButtonsAddAnEmptyPlaceholderCard) {
    makeScalled(true, false);
    EXPECT_EQ(scalled->numberOfItems(), 4);
    EXPECT_EQ(scalled->cellForItemAt(*scalled->collectionView, 3)->identificator, "emptyCell");
    EXPECT_EQ(scalled->cellForItemAt(*scalled->collectionView, 1)->identificator, "card");
    scalled->removeFromSuperview();
    makeScalled(true, true);
    EXPECT_EQ(scalled->numberOfItems(), 3);
    scalled->removeFromSuperview();
    makeScalled(true, false, false);
    EXPECT_EQ(scalled->numberOfItems(), 1);
    EXPECT_EQ(scalled->cellForItemAt(*scalled->collectionView, 5)->identificator, "emptyCell");
}

TEST_F(ScalledViewTest, StartsWithTheAddButtonInTheMiddleAndFollowsTheScroll) {
    makeScalled(true, false);
    EXPECT_DOUBLE_EQ(scalled->buttonProgress(), 1.0);
    EXPECT_DOUBLE_EQ(scalled->rightButton->transform().a, 2);
    EXPECT_EQ(scalled->rightButton->center(), (ui::Point{187.5, 150}));
    EXPECT_DOUBLE_EQ(scalled->leftButton->transform().a, 0);
    EXPECT_DOUBLE_EQ(scalled->bottomLabel()->alpha(), 1);
    EXPECT_EQ(scalled->bottomLabel()->text(), scalled->labelText());
    scalled->setLabelText("Add a card");
    EXPECT_EQ(scalled->bottomLabel()->text(), "Add a card");

    // Three real cards: the add button starts moving at 608 and reaches the middle at 860.
    scalled->collectionView->setContentOffset({734, 0});
    EXPECT_NEAR(scalled->buttonProgress(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(scalled->rightButton->transform().a, 1.5);
    EXPECT_DOUBLE_EQ(scalled->leftButton->transform().a, 0.5);
    EXPECT_NEAR(scalled->bottomLabel()->alpha(), 0.5, 1e-9);
    scalled->collectionView->setContentOffset({100, 0});
    settle(1);
    EXPECT_DOUBLE_EQ(scalled->buttonProgress(), 0);
    EXPECT_DOUBLE_EQ(scalled->rightButton->transform().a, 1);
    EXPECT_EQ(scalled->rightButton->frame().origin, (ui::Point{375 - scalled->buttonsPaddingWidth - 60, 300 - scalled->buttonsPaddingHeight - 70}));
}

// Each button follows its own answer, in either reading direction.
TEST_F(ScalledViewTest, EachButtonIsEnabledFromItsOwnAnswer) {
    struct Case {
        bool rtl, disableAdd, disableDelete;
    };
    const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, false}, {true, false, true},
                          {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rtl ? "rtl" : "ltr") + " add off " + std::to_string(c.disableAdd) + " delete off " +
                     std::to_string(c.disableDelete));
        rightToLeft(c.rtl);
        owner.disableAdd = c.disableAdd;
        owner.disableDelete = c.disableDelete;
        makeScalled(true, true);
        scalled->showButtons(false);
        EXPECT_EQ(scalled->leftButton->isEnabled(), !c.disableDelete);
        EXPECT_DOUBLE_EQ(scalled->leftButton->alpha(), c.disableDelete ? 0.5 : 1.0);
        EXPECT_EQ(scalled->leftButton->accessibilityValue(), c.disableDelete ? "disabled" : "enabled");
        EXPECT_DOUBLE_EQ(scalled->rightButton->alpha(), c.disableAdd ? 0.5 : 1.0);
        EXPECT_EQ(scalled->rightButton->accessibilityValue(), c.disableAdd ? "disabled" : "enabled");
        EXPECT_DOUBLE_EQ(scalled->transform().a, c.rtl ? -1 : 1);
        scalled->removeFromSuperview();
    }
}

TEST_F(ScalledViewTest, TappingCardsSelectsTheCentreAndScrollsToASideCard) {
    makeScalled(false, false);
    scalled->scalledLayout->configurator.itemSize = {300, 200};
    scalled->reloadData(false, false, false);
    touch().tap(ui::Point{187, 210});
    settle(1);
    EXPECT_EQ(owner.log, std::vector<std::string>{"select 0"});
    owner.log.clear();
    touch().tap(ui::Point{360, 210});
    EXPECT_EQ(owner.log, std::vector<std::string>{"scroll to 1"});
    // Selections while the carousel moves to the card are ignored.
    scalled->reusebleViewDidSelect(*scalled->collectionView, 2);
    EXPECT_EQ(owner.log, std::vector<std::string>{"scroll to 1"});
    run(1);
    EXPECT_EQ(scalled->collectionView->contentOffset(), scalled->scalledLayout->offsetForScalledIndex(1));
    EXPECT_TRUE(scalled->collectionView->isUserInteractionEnabled());
    touch().tap(ui::Point{187, 210});
    settle(1);
    EXPECT_EQ(owner.log.back(), "select 1");
    EXPECT_EQ(scalled->topLabel(), nullptr);
}

TEST_F(ScalledViewTest, ADeleteIsConfirmedWithASecondTapAndReportedHalfASecondLater) {
    makeScalled(true, true);
    scalled->reloadData(false, false, true);
    scalled->showButtons(false);
    settle(1);
    ASSERT_DOUBLE_EQ(scalled->buttonProgress(), 0);
    const auto centre = ui::TouchDriver::centerOf(*scalled->leftButton);
    touch().tap(centre);
    EXPECT_EQ(scalled->leftButton->state(), DoubleVerificationButtonState::longState);
    settle(0.3);
    touch().tap(centre);
    settle(0.3);
    EXPECT_TRUE(owner.log.empty());
    settle(0.3);
    EXPECT_EQ(owner.log, std::vector<std::string>{"delete"});
    EXPECT_EQ(scalled->topLabel()->text(), "card 0");
}

TEST_F(ScalledViewTest, TheAddButtonReportsTapsAndLongPressesApart) {
    makeScalled(true, true);
    scalled->reloadData(false, false, true);
    scalled->showButtons(false);
    settle(1);
    const auto centre = ui::TouchDriver::centerOf(*scalled->rightButton);
    touch().tap(centre);
    touch().longPress(centre);
    settle(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"add", "long press add"}));
}

TEST_F(ScalledViewTest, LoadingShowsOneOverlayUntilStopped) {
    makeScalled(true, true);
    scalled->stopLoading();
    EXPECT_EQ(scalled->loadingView, nullptr);
    scalled->startLoading();
    const auto overlay = scalled->loadingView;
    scalled->startLoading();
    EXPECT_EQ(scalled->loadingView, overlay);
    EXPECT_FALSE(scalled->isUserInteractionEnabled());
    EXPECT_EQ(scalled->topLabel()->text(), "Loading");
    scalled->stopLoading();
    settle(1);
    EXPECT_EQ(scalled->loadingView, nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(scalled->isUserInteractionEnabled());
}

TEST_F(ScalledViewTest, SetScaleEnlargesTheCentreCardAndBack) {
    makeScalled(false, false);
    scalled->setScale(false, false, false);
    settle(1);
    EXPECT_TRUE(scalled->collectionView->isMega());
    EXPECT_FALSE(scalled->collectionView->isScrollEnabled());
    EXPECT_EQ(scalled->collectionView->cell(0)->frame().size, (ui::Size{400, 250}));
    scalled->setScale(true, true, false);
    settle(1);
    EXPECT_FALSE(scalled->collectionView->isMega());
    EXPECT_TRUE(scalled->collectionView->isScrollEnabled());
}

}  // namespace
}  // namespace kartova::test
