#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

#include <map>

namespace kartova {
namespace {

// What a state does to one element of the bar: shows it, hides it, or leaves it alone.
enum class BarEffect { shown, hidden, untouched };

// A shelf that only counts how the bar's arrow ends the searches.
class CountingShelf : public ShelfViewController {
public:
    void finishSearchMode() override { ++searchFinished; }
    void finishVoiceSearchMode() override { ++voiceSearchFinished; }
    int searchFinished = 0;
    int voiceSearchFinished = 0;
};

class ShelfBottomBarStatesTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<DefaultShelfCustomizationLayer>();
        shelf = std::make_shared<CountingShelf>();
        bar = layer->initBottomBarFromXib();
        ASSERT_NE(bar, nullptr);
        shelf->bottomBar = bar;
        shelf->searchField = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{0, 0, 200, 36});
        bar->searchBarView->addSubview(shelf->searchField);
        layer->setShelf(shelf);
    }

    std::map<std::string, std::shared_ptr<ui::View>> elements() const {
        return {{"back", bar->backButton},          {"categories", bar->catButton},
                {"star", bar->starButton},          {"home", bar->homeButton},
                {"searchBar", bar->searchBarView},  {"magnifier", bar->magnifierGlassButton},
                {"basket", bar->basketButton},      {"flash", bar->flashButton},
                {"filter", bar->filterButton},      {"microphone", bar->microPhoneButton},
                {"arrowDown", bar->arrowDown},      {"sort", bar->sortButton}};
    }

    std::shared_ptr<DefaultShelfCustomizationLayer> layer;
    std::shared_ptr<CountingShelf> shelf;
    std::shared_ptr<BottomBar> bar;
};

TEST_F(ShelfBottomBarStatesTest, EachStateShowsHidesAndLeavesTheButtonsOfItsColumn) {
    using E = BarEffect;
    const auto S = E::shown, H = E::hidden, U = E::untouched;
    struct Column {
        const char* name;
        void (DefaultShelfCustomizationLayer::*state)();
        bool fades;  // the fading states work on alpha, the others on the hidden flag
        std::map<std::string, BarEffect> effects;
    };
    const std::vector<Column> columns = {
        {"normal", &DefaultShelfCustomizationLayer::normalState, false,
         {{"back", S}, {"categories", S}, {"star", S}, {"home", S}, {"searchBar", S}, {"magnifier", H},
          {"basket", H}, {"flash", H}, {"filter", H}, {"microphone", H}, {"arrowDown", H}, {"sort", H}}},
        {"search", &DefaultShelfCustomizationLayer::searchState, false,
         {{"back", S}, {"categories", H}, {"star", H}, {"home", H}, {"searchBar", S}, {"magnifier", H},
          {"basket", H}, {"flash", H}, {"filter", H}, {"microphone", H}, {"arrowDown", S}, {"sort", H}}},
        {"voice search", &DefaultShelfCustomizationLayer::voiceSearchState, false,
         {{"back", S}, {"categories", H}, {"star", H}, {"home", H}, {"searchBar", S}, {"magnifier", H},
          {"basket", H}, {"flash", H}, {"filter", H}, {"microphone", H}, {"arrowDown", S}, {"sort", H}}},
        {"categories", &DefaultShelfCustomizationLayer::categoriesState, true,
         {{"back", U}, {"categories", U}, {"star", H}, {"home", H}, {"searchBar", U}, {"magnifier", H},
          {"basket", H}, {"flash", H}, {"filter", S}, {"microphone", U}, {"arrowDown", U}, {"sort", S}}},
        {"camera", &DefaultShelfCustomizationLayer::cameraState, true,
         {{"back", U}, {"categories", H}, {"star", H}, {"home", H}, {"searchBar", U}, {"magnifier", H},
          {"basket", S}, {"flash", S}, {"filter", U}, {"microphone", H}, {"arrowDown", S}, {"sort", U}}},
        {"rich", &DefaultShelfCustomizationLayer::richState, true,
         {{"back", U}, {"categories", U}, {"star", U}, {"home", H}, {"searchBar", U}, {"magnifier", H},
          {"basket", H}, {"flash", H}, {"filter", U}, {"microphone", S}, {"arrowDown", H}, {"sort", U}}},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.name);
        // A marked starting point: every element visible at a telltale alpha, so an element the
        // state leaves alone keeps both.
        for (const auto& [name, view] : elements()) {
            view->setHidden(false);
            view->setAlpha(0.5);
        }
        (layer.get()->*column.state)();
        advance(1.0);
        for (const auto& [name, view] : elements()) {
            SCOPED_TRACE(name);
            const auto effect = column.effects.at(name);
            if (effect == U) {
                EXPECT_FALSE(view->isHidden());
                EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
            } else if (column.fades) {
                EXPECT_FALSE(view->isHidden());
                EXPECT_DOUBLE_EQ(view->alpha(), effect == S ? 1.0 : 0.0);
            } else {
                EXPECT_EQ(view->isHidden(), effect == H);
                EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
            }
        }
    }
}

TEST_F(ShelfBottomBarStatesTest, TheArrowEndsTheSearchOfTheLastSearchStateOnly) {
    layer->searchState();
    bar->arrowDown->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(shelf->searchFinished, 1);
    layer->voiceSearchState();
    bar->arrowDown->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(shelf->voiceSearchFinished, 1);
    EXPECT_EQ(shelf->searchFinished, 1);
}

TEST_F(ShelfBottomBarStatesTest, NoStateEnablesTheBackButtonTheBarStartsWith) {
    EXPECT_FALSE(bar->backButton->isEnabled());
    for (auto state : {&DefaultShelfCustomizationLayer::normalState, &DefaultShelfCustomizationLayer::searchState,
                       &DefaultShelfCustomizationLayer::voiceSearchState, &DefaultShelfCustomizationLayer::categoriesState,
                       &DefaultShelfCustomizationLayer::cameraState, &DefaultShelfCustomizationLayer::richState}) {
        (layer.get()->*state)();
    }
    advance(1.0);
    EXPECT_FALSE(bar->backButton->isEnabled());
}

}  // namespace
}  // namespace kartova
