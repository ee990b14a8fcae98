#include "kartova/elements/base/BottomBar.hpp"

#include "kartova/elements/tests/BaseScreenTestSupport.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/ScreenTest.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"

namespace kartova {
namespace {

class BottomBarTest : public test::ScreenTest {
protected:
    // The bar at the bottom of a plain screen, as the shelf places it.
    std::shared_ptr<BottomBar> placeBar() {
        auto screen = show(std::make_shared<ui::ViewController>());
        auto bar = BottomBar::initXib();
        if (!bar) return nullptr;
        const auto size = device().screenSize;
        bar->setFrame({0, size.height - bar->frame().size.height, size.width, bar->frame().size.height});
        screen->view().addSubview(bar);
        settle();
        return bar;
    }
};

TEST_F(BottomBarTest, NibGivesABlackBarWhoseFillerCoversTheBottomSafeArea) {
    struct Case {
        ui::DeviceProfile device;
        ui::Float filler;
    };
    for (const auto& c : {Case{ui::DeviceProfile::standard(), 0}, Case{ui::DeviceProfile::tall(), 34},
                          Case{ui::DeviceProfile::large(), 34}, Case{ui::DeviceProfile::compact(), 0}}) {
        SCOPED_TRACE(c.device.name);
        useDevice(c.device);
        auto bar = placeBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->bottomViewHeight->constant(), c.filler);
        EXPECT_EQ(bar->frame().size.height, BottomBar::kButtonsHeight + c.filler);
        EXPECT_EQ(bar->backgroundColor(), ui::Color::black());
        EXPECT_EQ(bar->searchBarView->backgroundColor(), ui::Color::black());
        EXPECT_EQ(bar->bottomViewForIphoneX->backgroundColor(), ui::Color::black());
        EXPECT_FALSE(bar->changeArrow);
        EXPECT_FALSE(bar->homeTapGesture);
        EXPECT_EQ(bar->catButton->accessibilityIdentifier(), "BottomBar_catButton");
        EXPECT_EQ(bar->arrowDown->accessibilityIdentifier(), "BottomBar_arrowDown");
    }
    png("bottom-bar");
}

// The search field beside the buttons of the normal and the rich state (the rich state fades
// the home button out, which keeps its place): the placeholder clears the barcode mark and
// every shown slot stays wide enough to tap.
// With the stored settings the right-to-left switch reads from.
class BottomBarSearchTest : public test::BaseScreenTest {};

TEST_F(BottomBarSearchTest, SearchPlaceholderClearsTheBarcodeMarkAndSlotsStayTappable) {
    struct Case {
        ui::DeviceProfile device;
        bool rich;
        bool rightToLeft;
    };
    std::vector<Case> cases;
    for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard()}) {
        for (const bool rich : {false, true}) {
            for (const bool rtl : {false, true}) cases.push_back({device, rich, rtl});
        }
    }
    const auto font = ui::Font::system(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device.name) + (c.rich ? " rich" : " normal") + (c.rightToLeft ? " he" : " en"));
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(c.rightToLeft), "kartovaRTLNB", DataStorageIdentificators::data);
        useDevice(c.device);
        auto screen = show(std::make_shared<ui::ViewController>());
        auto bar = BottomBar::initXib();
        ASSERT_TRUE(bar);
        const auto size = device().screenSize;
        bar->setFrame({0, size.height - bar->frame().size.height, size.width, bar->frame().size.height});
        screen->view().addSubview(bar);
        for (const auto& button : {bar->magnifierGlassButton, bar->basketButton, bar->flashButton, bar->filterButton,
                                   bar->sortButton, bar->arrowDown, bar->microPhoneButton}) {
            button->setHidden(true);
        }
        bar->searchBarView->setHidden(false);
        if (c.rich) bar->microPhoneButton->setHidden(false);
        auto field = ui::View::make<ShelfViewControllerSearchTextField>();
        field->setFont(font);
        const std::string placeholder = c.rightToLeft ? "\u05d7\u05d9\u05e4\u05d5\u05e9" : "Search";
        field->setPlaceholder(placeholder);
        auto mark = ui::View::make<ui::Button>(ui::Rect{});
        field->setRightView(mark);
        field->setRightViewMode(ui::TextFieldViewMode::always);
        bar->searchBarView->addSubview(field);
        field->setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto& box = bar->searchBarView;
        ui::LayoutConstraint::activate({
            field->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 8),
            field->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -8),
            field->topAnchor().constraintEqualTo(box->topAnchor(), 8),
            field->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -8),
        });
        settle();

        for (const auto& button : {bar->backButton, bar->catButton, bar->microPhoneButton, bar->starButton, bar->homeButton}) {
            if (button->isHidden()) continue;
            SCOPED_TRACE(button->accessibilityLabel());
            EXPECT_GE(button->frame().size.width, 40);
        }
        ui::Label measure;
        measure.setFont(font);
        measure.setText(placeholder);
        const auto textWidth = measure.intrinsicContentSize().width;
        const auto bounds = field->bounds();
        const auto text = field->placeholderRectForBounds(bounds);
        const auto markRect = field->rightViewRectForBounds(bounds);
        EXPECT_GE(text.size.width, textWidth) << "the placeholder fits its rectangle";
        // The mark sits at the field's leading end in both languages.
        EXPECT_GE(text.minX(), markRect.maxX()) << "the placeholder and the barcode mark do not overlap";
        EXPECT_EQ(bar->semanticContentAttribute(), c.rightToLeft ? ui::SemanticContentAttribute::forceRightToLeft
                                                                 : ui::SemanticContentAttribute::forceLeftToRight);
    }
    Manager::defaultsSave(Json(false), "kartovaSimulateRTL", DataStorageIdentificators::data);
}

TEST_F(BottomBarTest, HideShowFadesOnlyTheButtonWhichKeepsItsPlace) {
    auto bar = placeBar();
    ASSERT_TRUE(bar);
    using Op = void (BottomBar::*)(bool);
    const std::pair<Op, std::shared_ptr<ui::Button> BottomBar::*> ops[] = {
        {&BottomBar::hideShowSortButton, &BottomBar::sortButton},
        {&BottomBar::hideShowCategoriesButton, &BottomBar::catButton},
        {&BottomBar::hideShowStarButton, &BottomBar::starButton},
        {&BottomBar::hideShowFilterButton, &BottomBar::filterButton},
        {&BottomBar::hideShowBasketButton, &BottomBar::basketButton},
        {&BottomBar::hideShowFlashButton, &BottomBar::flashButton},
        {&BottomBar::hideShowMicroPhoneButton, &BottomBar::microPhoneButton},
        {&BottomBar::hideShowMignifierGlassButton, &BottomBar::magnifierGlassButton},
        {&BottomBar::hideShowHomeButton, &BottomBar::homeButton},
        {&BottomBar::hideShowArrowDownButton, &BottomBar::arrowDown},
    };
    for (const auto& [op, member] : ops) {
        auto& button = *((*bar).*member);
        SCOPED_TRACE(button.accessibilityIdentifier());
        const auto frame = button.frame();
        ((*bar).*op)(true);
        settle();
        EXPECT_EQ(button.alpha(), 0);
        EXPECT_FALSE(button.isHidden());
        EXPECT_EQ(button.frame(), frame) << "keeps its place in the bar";

        // Shown again within the fade: ends visible.
        ((*bar).*op)(false);
        advance(0.1);
        ((*bar).*op)(true);
        advance(0.1);
        ((*bar).*op)(false);
        settle();
        EXPECT_EQ(button.alpha(), 1);
    }
}

TEST_F(BottomBarTest, NibWhoseFirstViewIsNoBottomBarGivesNoBar) {
    ui::ScreenRegistry registry;
    EXPECT_FALSE(BottomBar::initXib(registry)) << "no nib";
    registry.registerNib(BottomBar::kNibName, [](std::any&) { return ui::View::make<ui::View>(); });
    EXPECT_FALSE(BottomBar::initXib(registry));
}

}  // namespace
}  // namespace kartova
