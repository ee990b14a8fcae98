#include "TouchWindowTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/DatePicker.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/controls/PickerView.hpp"
#include "ui/controls/ProgressView.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

// Logs its tracking hooks next to the events.
class TrackingControl : public Control {
public:
    TrackingControl(const Rect& frame, CallLog* log) : Control(frame), log_(log) {}
    bool beginTracking(const Touch&, const Event*) override {
        log_->record("begin");
        return true;
    }
    bool continueTracking(const Touch&, const Event*) override {
        log_->record("continue");
        return true;
    }
    void endTracking(const Touch*, const Event*) override { log_->record("end"); }
    void cancelTracking(const Event*) override { log_->record("cancel"); }

private:
    CallLog* log_;
};

class ControlTest : public test::TouchWindowTest {
public:
    void SetUp() override {
        TouchWindowTest::SetUp();
    }

    void logEvents(Control& control) {
        const std::vector<std::pair<unsigned, const char*>> names = {
            {touchDown, "down"},           {touchDragInside, "dragInside"}, {touchDragOutside, "dragOutside"},
            {touchDragEnter, "enter"},     {touchDragExit, "exit"},         {touchUpInside, "upInside"},
            {touchUpOutside, "upOutside"}, {touchCancel, "cancelled"},      {valueChanged, "valueChanged"},
        };
        for (const auto& [event, name] : names) {
            control.addTarget(this, [this, name = std::string(name)](Control&) { log.record(name); }, event);
        }
    }

    CallLog log;
};

struct TouchCase {
    const char* name;
    std::function<void(TouchDriver&)> gesture;
    std::vector<std::string> expected;
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class ControlTouches : public ControlTest, public ::testing::WithParamInterface<TouchCase> {};

// The control covers (100, 100)-(200, 150).
TEST_P(ControlTouches, SendEventsAndTrackInOrder) {
    auto control = View::make<TrackingControl>(Rect{100, 100, 100, 50}, &log);
    window->addSubview(control);
    logEvents(*control);
    GetParam().gesture(*driver);
    EXPECT_EQ(log.collapsed(), GetParam().expected);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlTouches,
    ::testing::Values(
        TouchCase{"tap", [](TouchDriver& d) { d.tap({150, 125}); }, {"down", "begin", "end", "upInside"}},
        TouchCase{"dragWithinSlopStaysInside",
                  [](TouchDriver& d) {
                      auto t = d.down({150, 125});
                      d.move(t, {150, 200});  // 50 below, inside the 70 pt slop
                      d.up(t);
                  },
                  {"down", "begin", "dragInside", "continue", "end", "upInside"}},
        TouchCase{"dragOutAndRelease",
                  [](TouchDriver& d) {
                      auto t = d.down({150, 125});
                      d.move(t, {150, 300});
                      d.up(t);
                  },
                  {"down", "begin", "exit", "dragOutside", "continue", "end", "upOutside"}},
        TouchCase{"dragOutAndBack",
                  [](TouchDriver& d) {
                      auto t = d.down({150, 125});
                      d.move(t, {150, 300});
                      d.move(t, {150, 130});
                      d.up(t);
                  },
                  {"down", "begin", "exit", "dragOutside", "continue", "enter", "dragInside", "continue", "end",
                   "upInside"}},
        TouchCase{"cancelled",
                  [](TouchDriver& d) {
                      auto t = d.down({150, 125});
                      d.cancel(t);
                  },
                  {"down", "begin", "cancel", "cancelled"}},
        TouchCase{"tapOutside", [](TouchDriver& d) { d.tap({10, 10}); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlTest, HighlightFollowsTheFingerAndDisabledControlsIgnoreTouches) {
    auto control = View::make<Control>(Rect{100, 100, 100, 50});
    window->addSubview(control);
    logEvents(*control);
    auto t = driver->down({150, 125});
    EXPECT_TRUE(control->isHighlighted());
    driver->move(t, {150, 400});
    EXPECT_FALSE(control->isHighlighted());
    driver->up(t);

    log.clear();
    control->setEnabled(false);
    driver->tap({150, 125});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(control->state(), unsigned{controlStateDisabled});
}

TEST_F(ControlTest, TargetsAreRemovedByAddressEvenWhileSending) {
    auto control = View::make<Control>(Rect{0, 0, 10, 10});
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    control->addTarget(&ownerA, [&](Control& c) {
        ++a;
        c.removeTarget(&ownerB);  // b's action, still to come in this send, must not run
    }, touchUpInside);
    control->addTarget(&ownerB, [&](Control&) { ++b; }, touchUpInside | valueChanged);
    control->sendActionsForControlEvents(touchUpInside);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(control->allControlEvents(), unsigned{touchUpInside});
    control->removeTarget(nullptr, touchUpInside);
    EXPECT_FALSE(control->hasActions(allEvents));
}

TEST_F(ControlTest, ButtonValuesFallBackToTheNormalState) {
    auto button = View::make<Button>(Button::ButtonType::system);
    button->setTitle("Add");
    button->setTitle("Adding", controlStateHighlighted);
    auto red = Image::filled({4, 4}, Color::redColor());
    button->setBackgroundImage(red, controlStateSelected);

    EXPECT_EQ(button->titleForState(controlStateHighlighted), "Adding");
    EXPECT_EQ(button->titleForState(controlStateSelected), "Add");
    EXPECT_EQ(button->backgroundImageForState(controlStateNormal), nullptr);
    EXPECT_EQ(button->titleColorForState(controlStateNormal), Color::systemBlue());
    EXPECT_DOUBLE_EQ(button->titleColorForState(controlStateHighlighted).alpha, 0.2);

    button->setSelected(true);
    EXPECT_EQ(button->currentBackgroundImage(), red);
    EXPECT_FALSE(button->backgroundImageView().isHidden());

    // Selected and highlighted together is its own state: unset, it falls back to normal.
    EXPECT_EQ(button->titleForState(controlStateHighlighted | controlStateSelected), "Add");
    button->setSelected(false);

    // The title label shows the highlighted title while a finger is down.
    button->setFrame({100, 100, 100, 44});
    window->addSubview(button);
    auto t = driver->down({150, 120});
    EXPECT_EQ(button->titleLabel().text(), "Adding");
    driver->up(t);
    EXPECT_EQ(button->visibleText(), "Add");

    AttributedString styled("Styled");
    button->setAttributedTitle(styled);
    EXPECT_EQ(button->titleLabel().attributedText(), styled);

    auto custom = View::make<Button>(Rect{0, 0, 10, 10});
    EXPECT_EQ(custom->buttonType(), Button::ButtonType::custom);
    EXPECT_EQ(custom->currentTitleColor(), Color::white());
}

struct ButtonRectCase {
    const char* name;
    ContentHorizontalAlignment alignment;
    EdgeInsets content, image, title;
    Rect imageRect, titleRect;
    bool rightToLeft = false;
};
void PrintTo(const ButtonRectCase& c, std::ostream* os) { *os << c.name; }

class ButtonRects : public ControlTest, public ::testing::WithParamInterface<ButtonRectCase> {};

// A 20 x 20 image and "Hi" at 10 pt (10 x 12) in a 100 x 44 button.
TEST_P(ButtonRects, PlaceImageAndTitle) {
    const auto& c = GetParam();
    auto button = View::make<Button>(Rect{0, 0, 100, 44});
    button->titleLabel().setFont(Font::system(10));
    button->setTitle("Hi");
    button->setImage(Image::filled({20, 20}, Color::black()));
    button->setContentHorizontalAlignment(c.alignment);
    button->setContentEdgeInsets(c.content);
    button->setImageEdgeInsets(c.image);
    button->setTitleEdgeInsets(c.title);
    if (c.rightToLeft) button->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView().frame(), c.imageRect);
    EXPECT_EQ(button->titleLabel().frame(), c.titleRect);
    EXPECT_EQ(button->intrinsicContentSize(),
              (Size{30 + c.content.left + c.content.right, 20 + c.content.top + c.content.bottom}));
}

using HA = ContentHorizontalAlignment;
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonRects,
    ::testing::Values(
        ButtonRectCase{"centred", HA::center, {}, {}, {}, {35, 12, 20, 20}, {55, 16, 10, 12}},
        ButtonRectCase{"contentInset", HA::center, {0, 10, 0, 0}, {}, {}, {40, 12, 20, 20}, {60, 16, 10, 12}},
        ButtonRectCase{"imageInsetShiftsHalf", HA::center, {}, {0, 0, 0, 10}, {}, {30, 12, 20, 20}, {55, 16, 10, 12}},
        ButtonRectCase{"titleInsetVertical", HA::center, {}, {}, {4, 0, 0, 0}, {35, 12, 20, 20}, {55, 18, 10, 12}},
        ButtonRectCase{"left", HA::left, {0, 8, 0, 0}, {}, {0, 6, 0, 0}, {8, 12, 20, 20}, {34, 16, 10, 12}},
        ButtonRectCase{"right", HA::right, {}, {}, {0, 0, 0, 5}, {70, 12, 20, 20}, {85, 16, 10, 12}},
        // Right to left the picture follows the title; insets keep their physical sides, so a
        // left inset moves the picture away from the title instead of over it.
        ButtonRectCase{"rtlCentred", HA::center, {}, {}, {}, {45, 12, 20, 20}, {35, 16, 10, 12}, true},
        ButtonRectCase{"rtlImageInsetAwayFromTitle", HA::center, {}, {0, 10, 0, 0}, {}, {50, 12, 20, 20},
                       {35, 16, 10, 12}, true},
        ButtonRectCase{"rtlLeft", HA::left, {0, 8, 0, 0}, {}, {}, {18, 12, 20, 20}, {8, 16, 10, 12}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A title given any number of lines wraps inside a button too narrow for it on one line, each
// line within the button's sides; one held to a single line keeps its one line.
TEST_F(ControlTest, AButtonsTitleOfManyLinesWrapsWithinTheButton) {
    for (const auto& [lines, wrapped] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(lines);
        auto button = View::make<Button>(Rect{0, 0, 120, 100});
        button->titleLabel().setFont(Font::system(10));
        button->titleLabel().setNumberOfLines(lines);
        button->setTitle("Tap here to allow the camera and scan a barcode");
        const Float oneLine = button->titleLabel().sizeThatFits({0, 0}).height;
        button->layoutIfNeeded();
        const Rect title = button->titleLabel().frame();
        EXPECT_GE(title.minX(), 0);
        EXPECT_LE(title.maxX(), 120);
        if (wrapped) {
            EXPECT_GT(title.height(), oneLine);
            EXPECT_EQ(button->titleLabel().sizeThatFits({title.width(), 0}).height, title.height());
        } else {
            EXPECT_EQ(title.height(), oneLine);
        }
        EXPECT_EQ(title.midY(), 50);
    }
}

TEST(ContentModeRects, PlaceContentInBounds) {
    const Rect b{0, 0, 100, 50};
    const Size s{20, 10};
    const std::vector<std::pair<ContentMode, Rect>> cases = {
        {ContentMode::scaleToFill, b},
        {ContentMode::scaleAspectFit, {0, 0, 100, 50}},
        {ContentMode::center, {40, 20, 20, 10}},
        {ContentMode::topLeft, {0, 0, 20, 10}},
        {ContentMode::bottomRight, {80, 40, 20, 10}},
        {ContentMode::right, {80, 20, 20, 10}},
    };
    for (const auto& [mode, rect] : cases) EXPECT_EQ(rectForContentMode(mode, s, b), rect);
    EXPECT_EQ(rectForContentMode(ContentMode::scaleAspectFit, {10, 10}, b), (Rect{25, 0, 50, 50}));
    EXPECT_EQ(rectForContentMode(ContentMode::scaleAspectFill, {10, 10}, b), (Rect{0, -25, 100, 100}));
}

TEST_F(ControlTest, ImageViewDrawsTemplatesInTheTint) {
    auto plain = Image::filled({2, 2}, Color::redColor());
    auto view = View::make<ImageView>(plain);
    EXPECT_EQ(view->frame(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(view->layer().contents(), plain);
    view->setContentMode(ContentMode::scaleAspectFit);
    EXPECT_EQ(view->layer().contentsGravity(), ContentsGravity::resizeAspect);

    view->setImage(plain->withRenderingMode(Image::RenderingMode::alwaysTemplate));
    view->setTintColor(Color::greenColor());
    ASSERT_NE(view->layer().contents(), nullptr);
    EXPECT_EQ(view->layer().contents()->pixel(0, 0), Color::greenColor());

    auto highlighted = Image::filled({3, 3}, Color::blueColor());
    view->setHighlightedImage(highlighted);
    view->setHighlighted(true);
    EXPECT_EQ(view->layer().contents(), highlighted);
    EXPECT_EQ(view->intrinsicContentSize(), (Size{3, 3}));
}

TEST_F(ControlTest, SwitchFlipsOnTapOnly) {
    auto toggle = View::make<Switch>(Rect{100, 100, 0, 0});
    window->addSubview(toggle);
    logEvents(*toggle);
    toggle->setOn(true);
    EXPECT_TRUE(log.empty());
    driver->tap(*toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"down", "valueChanged", "upInside"}));
    EXPECT_EQ(toggle->frame().size, Switch::kSize);
}

// The knob sits at the trailing end when on, mirrored in a right-to-left layout, and takes the
// thumb tint; the knob never takes the tap from the switch.
TEST_F(ControlTest, SwitchKnobFollowsStateAndDirection) {
    struct Case {
        SemanticContentAttribute direction;
        bool on;
        Float knobX;
    };
    for (const auto& c : {Case{SemanticContentAttribute::forceLeftToRight, false, 2},
                          Case{SemanticContentAttribute::forceLeftToRight, true, 22},
                          Case{SemanticContentAttribute::forceRightToLeft, false, 22},
                          Case{SemanticContentAttribute::forceRightToLeft, true, 2}}) {
        auto toggle = View::make<Switch>(Rect{100, 100, 0, 0});
        toggle->setSemanticContentAttribute(c.direction);
        window->addSubview(toggle);
        toggle->setThumbTintColor(Color::redColor());
        toggle->setOn(!c.on);
        toggle->setOn(c.on);
        ASSERT_EQ(toggle->subviews().size(), 1u);
        const auto& knob = toggle->subviews().front();
        EXPECT_EQ(knob->frame(), (Rect{c.knobX, 2, 27, 27})) << "on " << c.on;
        EXPECT_EQ(knob->backgroundColor(), Color::redColor());
        EXPECT_FALSE(knob->isUserInteractionEnabled());
        driver->tap(*toggle);
        EXPECT_EQ(toggle->isOn(), !c.on);
        EXPECT_NE(knob->frame().origin.x, c.knobX) << "the knob moves with a tap";
        toggle->removeFromSuperview();
    }
}

TEST_F(ControlTest, PageControlDotsFollowThePageAndTaps) {
    auto pages = View::make<PageControl>(Rect{0, 100, 375, 37});
    window->addSubview(pages);
    logEvents(*pages);
    pages->setNumberOfPages(3);
    pages->setCurrentPageIndicatorTintColor(Color::redColor());
    pages->layoutIfNeeded();
    ASSERT_EQ(pages->dots().size(), 3u);
    EXPECT_EQ(pages->dots()[0]->backgroundColor(), Color::redColor());
    EXPECT_EQ(pages->dots()[1]->frame(), (Rect{184, 15, 7, 7}));
    EXPECT_EQ(pages->intrinsicContentSize(), (Size{39, 37}));

    driver->tap({300, 118});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(pages->dots()[1]->backgroundColor(), Color::redColor());
    EXPECT_NE(pages->dots()[0]->backgroundColor(), Color::redColor());
    driver->tap({300, 118});
    driver->tap({300, 118});  // already on the last page
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(log.count("valueChanged"), 2u);

    // Restyled dots keep their size.
    pages->dots()[0]->setBounds({0, 0, 12, 4});
    pages->setNeedsLayout();
    pages->layoutIfNeeded();
    EXPECT_EQ(pages->dots()[0]->frame().size, (Size{12, 4}));

    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setHidesForSinglePage(true);
    EXPECT_TRUE(pages->dots()[0]->isHidden());
}

// The dots run the reading way: right to left the first page's dot is the rightmost, and a tap
// on the left half moves forward.
TEST_F(ControlTest, PageControlDotsRunTheReadingWay) {
    struct Case {
        SemanticContentAttribute direction;
        std::vector<Float> dotXs;  // pages 0, 1, 2
        Float forwardTapX;
    };
    for (const auto& c : {Case{SemanticContentAttribute::forceLeftToRight, {168, 184, 200}, 300},
                          Case{SemanticContentAttribute::forceRightToLeft, {200, 184, 168}, 75}}) {
        auto pages = View::make<PageControl>(Rect{0, 100, 375, 37});
        pages->setSemanticContentAttribute(c.direction);
        window->addSubview(pages);
        pages->setNumberOfPages(3);
        pages->layoutIfNeeded();
        ASSERT_EQ(pages->dots().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(pages->dots()[i]->frame().origin.x, c.dotXs[i]) << "page " << i;
        driver->tap({c.forwardTapX, 118});
        EXPECT_EQ(pages->currentPage(), 1);
        driver->tap({375 - c.forwardTapX, 118});
        EXPECT_EQ(pages->currentPage(), 0);
        pages->removeFromSuperview();
    }
}

// The bar fills from the leading edge: from the right in a right-to-left layout.
TEST_F(ControlTest, ProgressViewFillsFromTheLeadingEdge) {
    struct Case {
        SemanticContentAttribute direction;
        float progress;
        Rect filled;
    };
    for (const auto& c : {Case{SemanticContentAttribute::forceLeftToRight, 0.25F, {0, 0, 50, 2}},
                          Case{SemanticContentAttribute::forceRightToLeft, 0.25F, {150, 0, 50, 2}},
                          Case{SemanticContentAttribute::forceRightToLeft, 1.0F, {0, 0, 200, 2}},
                          Case{SemanticContentAttribute::forceRightToLeft, 0.0F, {200, 0, 0, 2}}}) {
        auto bar = View::make<ProgressView>();
        bar->setFrame({20, 100, 200, ProgressView::kHeight});
        bar->setSemanticContentAttribute(c.direction);
        window->addSubview(bar);
        bar->setProgress(c.progress);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->progressBar().frame(), c.filled) << c.progress;
        bar->removeFromSuperview();
    }
}

class Fruit : public PickerViewDataSource, public PickerViewDelegate {
public:
    long numberOfComponents(PickerView&) override { return 2; }
    long numberOfRows(PickerView&, long component) override { return component == 0 ? 3 : 0; }
    std::optional<std::string> titleForRow(PickerView&, long row, long) override {
        return std::vector<std::string>{"apple", "pear", "plum"}[static_cast<std::size_t>(row)];
    }
    void didSelectRow(PickerView&, long row, long component) override { picks.emplace_back(row, component); }
    std::vector<std::pair<long, long>> picks;
};

TEST_F(ControlTest, PickerSelectsFromCodeSilentlyAndTellsTheDelegateOfPicks) {
    Fruit fruit;
    PickerView picker;
    picker.setDelegate(&fruit);
    picker.setDataSource(&fruit);
    EXPECT_EQ(picker.numberOfComponents(), 2);
    EXPECT_EQ(picker.selectedRow(1), -1);
    picker.selectRow(9, 0);
    EXPECT_EQ(picker.selectedRow(0), 2);
    EXPECT_TRUE(fruit.picks.empty());
    picker.pickRow(1, 0);
    EXPECT_EQ(fruit.picks, (std::vector<std::pair<long, long>>{{1, 0}}));
    EXPECT_EQ(picker.title(1, 0), "pear");
    EXPECT_EQ(picker.title(5, 0), std::nullopt);
}

TEST_F(ControlTest, DatePickerClampsAndReportsOnlyPicks) {
    DatePicker picker;
    logEvents(picker);
    picker.setMinimumDate(foundation::Date{100});
    picker.setMaximumDate(foundation::Date{200});
    picker.setDate(foundation::Date{50});
    EXPECT_EQ(picker.date().secondsSince1970, 100);
    EXPECT_TRUE(log.empty());
    picker.selectDate(foundation::Date{500});
    EXPECT_EQ(picker.date().secondsSince1970, 200);
    EXPECT_EQ(log.entries(), std::vector<std::string>{"valueChanged"});
}

TEST_F(ControlTest, ActivityIndicatorHidesWhenStopped) {
    ActivityIndicatorView spinner(ActivityIndicatorView::Style::large);
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_EQ(spinner.frame().size, (Size{37, 37}));
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    spinner.setHidesWhenStopped(false);
    spinner.stopAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_FALSE(spinner.isAnimating());
}

TEST_F(ControlTest, ToolbarSpacesItemsAndTapsRunActions) {
    auto bar = View::make<Toolbar>(Rect{0, 600, 375, 44});
    window->addSubview(bar);
    int taps = 0;
    auto done = BarButtonItem::withTitle("OK", BarButtonItem::Style::plain, [&](BarButtonItem&) { ++taps; });
    auto custom = BarButtonItem::withCustomView(View::make<View>(Rect{0, 0, 30, 20}));
    bar->setItems({done, BarButtonItem::flexibleSpace(), BarButtonItem::fixedSpace(10), custom});
    bar->layoutIfNeeded();
    // "OK" at 17 pt is 17 x 20.4 (button 17 x 21 after rounding up).
    const Rect okFrame = done->view()->frame();
    EXPECT_EQ(okFrame.origin.x, 16);
    EXPECT_EQ(custom->view()->frame(), (Rect{329, 12, 30, 20}));
    driver->tap(*done->view());
    EXPECT_EQ(taps, 1);
    done->setEnabled(false);
    driver->tap(*done->view());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(BarButtonItem::system(BarButtonItem::SystemItem::cancel)->title(), "Cancel");
}

TEST_F(ControlTest, VisualEffectViewTintsByStyleUnderItsContent) {
    auto blur = View::make<VisualEffectView>();
    blur->setFrame({0, 0, 100, 40});
    blur->layoutIfNeeded();
    EXPECT_EQ(blur->contentView().frame(), (Rect{0, 0, 100, 40}));
    ASSERT_EQ(blur->subviews().size(), 2u);
    EXPECT_EQ(blur->subviews().back().get(), &blur->contentView());
    EXPECT_FALSE(blur->subviews().front()->backgroundColor().has_value());
    blur->setEffect(VisualEffectView::BlurStyle::dark);
    ASSERT_TRUE(blur->subviews().front()->backgroundColor().has_value());
    EXPECT_LT(blur->subviews().front()->backgroundColor()->red, 0.5);
}

}  // namespace
}  // namespace kartova::ui
