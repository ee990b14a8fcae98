#include "kartova/elements/widgets/FadingTableView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/elements/widgets/TouchedTableView.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

class SearchFieldTest : public test::ScreenTest {};

TEST_F(SearchFieldTest, TheEndsAreAlwaysRoundAndClipped) {
    auto field = std::make_shared<RoundedTextField>(ui::Rect{20, 100, 300, 40});
    window().addSubview(field);
    settle();
    EXPECT_EQ(field->layer().cornerRadius(), 20);
    EXPECT_TRUE(field->layer().masksToBounds());
    field->setFrame({20, 100, 300, 30});
    settle();
    EXPECT_EQ(field->layer().cornerRadius(), 15);
}

// The bottom bar: 13.3 % of the screen's width, plus the bottom inset on a notched phone. Its
// height is worked out once per process run of a test, so each test uses one device.
constexpr double kPlainBar = 375 * 0.133;
constexpr double kNotchedBar = kPlainBar + 34;

struct AccessoryCase {
    SearchFieldRightViewType type;
    ui::Rect expected;  // for a 200 x 36 field
};

// The rectangle is the same in both directions: a right-to-left field keeps its button at the
// left edge too, where the shelf's field puts it, rather than swapping it to the other side.
void expectAccessoryRects(ui::Window& window, const std::vector<AccessoryCase>& cases) {
    for (const auto direction : {ui::SemanticContentAttribute::forceLeftToRight, ui::SemanticContentAttribute::forceRightToLeft}) {
        SCOPED_TRACE(direction == ui::SemanticContentAttribute::forceRightToLeft ? "right to left" : "left to right");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type == SearchFieldRightViewType::clearButton ? "clear" : "barcode");
            auto field = std::make_shared<ShelfViewControllerSearchTextField>(ui::Rect{20, 100, 200, 36});
            EXPECT_EQ(field->rightViewType, SearchFieldRightViewType::barcodeButton);
            field->rightViewType = c.type;
            field->setSemanticContentAttribute(direction);
            field->setRightView(ui::View::make<ui::View>(ui::Rect{0, 0, 45, 20}));
            field->setRightViewMode(ui::TextFieldViewMode::always);
            window.addSubview(field);
            field->layoutIfNeeded();
            const ui::Rect other{5, 5, 1, 1};
            for (const ui::Rect got : {field->leftViewRectForBounds(other), field->rightViewRectForBounds(field->bounds()),
                                       field->rightView()->frame()}) {
                EXPECT_EQ(got.origin, c.expected.origin);
                EXPECT_DOUBLE_EQ(got.width(), c.expected.width());
                EXPECT_NEAR(got.height(), c.expected.height(), 1e-9);
            }
            field->removeFromSuperview();
        }
    }
}

TEST_F(SearchFieldTest, AccessoryRectanglesOnAPhoneWithoutNotch) {
    useDevice(ui::DeviceProfile::standard());
    expectAccessoryRects(window(), {{SearchFieldRightViewType::barcodeButton, {0, -2, 60, kPlainBar * 0.8}},
                                    {SearchFieldRightViewType::clearButton, {0, 0, 30, kPlainBar * 0.8}}});
}

TEST_F(SearchFieldTest, AccessoryRectanglesOnANotchedPhone) {
    useDevice(ui::DeviceProfile::tall());
    expectAccessoryRects(window(), {{SearchFieldRightViewType::barcodeButton, {0, -2, 60, (kNotchedBar - 17) * 0.8}},
                                    {SearchFieldRightViewType::clearButton, {0, 0, 30, 36}}});
}

// --- Fading table ----------------------------------------------------------------------------

class FadingRows : public ui::TableViewDataSource {
public:
    long numberOfRowsInSection(ui::TableView&, long) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& path) override {
        return table.dequeueReusableCell("row", path);
    }
    long rows = 30;
};

using Colors = std::vector<ui::Color>;
const ui::Color kIn = FadingTableView::innerColor;
const ui::Color kOut = FadingTableView::outerColor;

class FadingTableViewTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        table = std::make_shared<FadingTableView>(ui::Rect{0, 20, 375, 500});
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        window().addSubview(table);
        settle();
    }
    ui::GradientLayer* mask() const { return dynamic_cast<ui::GradientLayer*>(table->layer().mask().get()); }
    FadingRows rows;
    std::shared_ptr<FadingTableView> table;
};

TEST_F(FadingTableViewTest, TheMaskComesFromANibOrANewSizeAndNotFromScrolling) {
    EXPECT_EQ(mask(), nullptr) << "a table made in code has no mask yet";
    table->awakeFromNib();
    ASSERT_NE(mask(), nullptr);
    EXPECT_EQ(mask()->locations(), (std::vector<double>{0, 0.1f, 1 - 0.1f, 1}));
    EXPECT_EQ(mask()->bounds(), (ui::Rect{0, 0, 375, 500}));

    const ui::Layer* built = mask();
    table->setContentOffset({0, 200});
    settle();
    EXPECT_EQ(mask(), built) << "scrolling keeps the mask";
    EXPECT_EQ(mask()->position(), (ui::Point{0, 200})) << "over the visible part";

    table->percent = 0.5f;
    table->setFrame({0, 20, 375, 400});
    settle();
    ASSERT_NE(mask(), built) << "a new size builds a new one";
    EXPECT_EQ(mask()->locations(), (std::vector<double>{0, 0.5, 0.5, 1}));
    EXPECT_EQ(mask()->bounds(), (ui::Rect{0, 0, 375, 400}));
}

TEST_F(FadingTableViewTest, TheFadedEdgesFollowTheScrollPosition) {
    table->awakeFromNib();
    const double bottom = table->contentSize().height - 500;
    ASSERT_GT(bottom, 100);
    struct Case {
        const char* name;
        double offset;
        Colors colors;
    };
    const Case cases[] = {
        {"at the top", 0, {kIn, kIn, kIn, kOut}},
        {"pulled down past the top", -40, {kIn, kIn, kIn, kOut}},
        {"in the middle", 100, {kOut, kIn, kIn, kOut}},
        {"at the bottom", bottom, {kOut, kIn, kIn, kIn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset({0, c.offset});
        settle();
        EXPECT_EQ(mask()->colors(), c.colors);
        EXPECT_EQ(mask()->position().y, c.offset);
    }

    rows.rows = 3;
    table->reloadData();
    table->setContentOffset({0, 10});
    settle();
    EXPECT_EQ(mask()->colors(), (Colors{kOut, kIn, kIn, kIn})) << "short content: only the top fades";
}

// --- Touch-forwarding table ------------------------------------------------------------------

class ForceRecorder : public TouchedTableViewDelegate {
public:
    void forceTouchMovedWithTouch(const ui::Touch&, double power) override { powers.push_back(power); }
    void forceTouchEndedWithTouch(const ui::Touch&) override { ++ended; }
    std::vector<double> powers;
    int ended = 0;
};

class TouchedTableViewTest : public test::ScreenTest {};

TEST_F(TouchedTableViewTest, ForceReachesTheDelegateOnlyWhereTheScreenMeasuresIt) {
    for (const bool capable : {true, false}) {
        SCOPED_TRACE(capable ? "force touch" : "no force touch");
        auto profile = ui::DeviceProfile::standard();
        profile.forceTouchCapability = capable ? ui::ForceTouchCapability::available : ui::ForceTouchCapability::unavailable;
        useDevice(profile);
        auto table = std::make_shared<TouchedTableView>(ui::Rect{0, 0, 375, 600});
        auto recorder = std::make_shared<ForceRecorder>();
        table->setDelegateTable(recorder);
        window().addSubview(table);
        settle();
        auto finger = touch().down({100, 100});
        const double maximum = finger->maximumPossibleForce();
        touch().press(finger, maximum / 2);
        touch().press(finger, maximum);
        touch().up(finger);
        if (capable) {
            EXPECT_EQ(recorder->powers, (std::vector<double>{0.5, 1.0}));
            EXPECT_EQ(recorder->ended, 1);
        } else {
            EXPECT_TRUE(recorder->powers.empty());
            EXPECT_EQ(recorder->ended, 0);
        }

        auto cancelled = touch().down({100, 100});
        touch().cancel(cancelled);
        EXPECT_EQ(recorder->ended, capable ? 1 : 0) << "a cancelled touch ends no press";
    }
}

}  // namespace
}  // namespace kartova
