#include "UiTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextInputMode.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Names = std::vector<std::string>;

// A view that docks a bar at the bottom of the screen while it is first responder and its flag
// is set, as a screen with a sticky continue bar does.
class StickyBarView : public View {
public:
    explicit StickyBarView(std::shared_ptr<View> bar) : bar_(std::move(bar)) {}
    bool canBecomeFirstResponder() const override { return true; }
    std::shared_ptr<View> inputAccessoryView() const override { return showsBar ? bar_ : nullptr; }
    bool showsBar = true;

private:
    std::shared_ptr<View> bar_;
};

class KeyboardTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        auto& center = foundation::NotificationCenter::defaultCenter();
        for (const char* name : {Keyboard::willChangeFrameNotification, Keyboard::willShowNotification,
                                 Keyboard::willHideNotification, Keyboard::didChangeFrameNotification,
                                 Keyboard::didShowNotification, Keyboard::didHideNotification}) {
            observers.push_back(center.addObserver(name, [this](const foundation::Notification& n) {
                posts.push_back({n.name(), now(), n.userInfo()[Keyboard::frameEndKey]});
            }));
        }
        bar = View::make<View>(Rect{0, 0, 100, 44});
        bar->setAccessibilityIdentifier("continueBar");
        continueButton = View::make<Button>(Rect{10, 4, 120, 36});
        continueButton->setAccessibilityIdentifier("continueButton");
        continueButton->addTarget(this, [this](Control&) { ++continueTaps; }, touchUpInside);
        bar->addSubview(continueButton);
    }

    void TearDown() override {
        observers.clear();
        UiTest::TearDown();
    }

    Names takeNames() {
        Names names;
        for (auto& p : posts) names.push_back(p.name);
        posts.clear();
        return names;
    }

    struct Post {
        std::string name;
        double at;
        Json frameEnd;
    };

    std::shared_ptr<Window> window;
    std::shared_ptr<View> bar;
    std::shared_ptr<Button> continueButton;
    int continueTaps = 0;
    std::vector<foundation::NotificationObserver> observers;
    std::vector<Post> posts;
};

TEST_F(KeyboardTest, ChangeFrameNotificationsFrameTheShowAndHideSequences) {
    auto field = View::make<TextField>(Rect{20, 100, 200, 30});
    window->addSubview(field);
    field->becomeFirstResponder();
    EXPECT_EQ(takeNames(), (Names{Keyboard::willChangeFrameNotification, Keyboard::willShowNotification}));
    advance(0.25);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].frameEnd, Json::parse("[0, 407, 375, 260]"));
    EXPECT_EQ(takeNames(), (Names{Keyboard::didChangeFrameNotification, Keyboard::didShowNotification}));

    field->resignFirstResponder();
    advance(0.25);
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].frameEnd, Json::parse("[0, 667, 375, 260]"));
    EXPECT_DOUBLE_EQ(posts[3].at - posts[0].at, 0.25);
    EXPECT_EQ(takeNames(), (Names{Keyboard::willChangeFrameNotification, Keyboard::willHideNotification,
                                  Keyboard::didChangeFrameNotification, Keyboard::didHideNotification}));
    EXPECT_EQ(Keyboard::shared().window(), nullptr);
}

TEST_F(KeyboardTest, AccessoryOfAPlainResponderDocksAtTheBottomWhereFindersAndTapsReachIt) {
    auto screen = View::make<StickyBarView>(bar);
    screen->setFrame(window->bounds());
    window->addSubview(screen);
    ASSERT_TRUE(screen->becomeFirstResponder());

    // No keyboard: only the 44-point bar, across the screen's width at its bottom edge.
    EXPECT_EQ(posts.at(0).frameEnd, Json::parse("[0, 623, 375, 44]"));
    EXPECT_EQ(Keyboard::shared().systemKeyboardView(), nullptr);
    auto keyboardWindow = Keyboard::shared().window();
    ASSERT_NE(keyboardWindow, nullptr);
    EXPECT_EQ(finders::byIdentifier(*keyboardWindow, "continueBar"), bar.get());
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr), (Rect{0, 623, 375, 44}));
    EXPECT_TRUE(finders::isVisible(*continueButton));

    // A finger aimed through the application's window lands on the bar's button; elsewhere the
    // keyboard window lets touches through to the screen below.
    TouchDriver touches(window);
    touches.tap(*continueButton);
    EXPECT_EQ(continueTaps, 1);
    EXPECT_EQ(keyboardWindow->hitTest({200, 300}), nullptr);

    // Clearing the flag and reloading takes the bar away; setting it brings it back.
    posts.clear();
    screen->showsBar = false;
    screen->reloadInputViews();
    EXPECT_EQ(takeNames(), (Names{Keyboard::willChangeFrameNotification, Keyboard::willHideNotification}));
    advance(0.25);
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_EQ(Keyboard::shared().window(), nullptr);
    screen->showsBar = true;
    screen->reloadInputViews();
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(bar->window(), Keyboard::shared().window().get());

    // Resigning hides it; reloading when not first responder shows nothing.
    screen->resignFirstResponder();
    advance(0.25);
    screen->reloadInputViews();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(bar->superview(), nullptr);
}

TEST_F(KeyboardTest, InputViewReplacesTheKeyboardUnderTheAccessory) {
    struct Case {
        const char* name;
        bool inputView;
        bool accessory;
        Rect frame;
    };
    const Case cases[] = {
        {"keyboard", false, false, {0, 407, 375, 260}},
        {"keyboard and accessory", false, true, {0, 363, 375, 304}},
        {"input view", true, false, {0, 451, 375, 216}},
        {"input view and accessory", true, true, {0, 407, 375, 260}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = View::make<TextField>(Rect{20, 100, 200, 30});
        window->addSubview(field);
        auto picker = View::make<View>(Rect{0, 0, 320, 216});
        if (c.inputView) field->setInputView(picker);
        if (c.accessory) field->setInputAccessoryView(bar);
        field->becomeFirstResponder();
        EXPECT_EQ(Keyboard::shared().frame(), c.frame);
        View* input = c.inputView ? picker.get() : Keyboard::shared().systemKeyboardView();
        ASSERT_NE(input, nullptr);
        // The input view fills the keyboard below the accessory, at the screen's width.
        const Float accessoryHeight = c.accessory ? 44 : 0;
        EXPECT_EQ(input->convertRectTo(input->bounds(), nullptr),
                  (Rect{0, c.frame.minY() + accessoryHeight, 375, c.frame.height() - accessoryHeight}));
        if (c.accessory) {
            EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr), (Rect{0, c.frame.minY(), 375, 44}));
        }
        field->resignFirstResponder();
        advance(0.25);
        field->removeFromSuperview();
    }
}

TEST_F(KeyboardTest, FocusMovingFromADockedBarToAFieldKeepsTheKeyboardUp) {
    auto screen = View::make<StickyBarView>(bar);
    screen->setFrame(window->bounds());
    window->addSubview(screen);
    auto field = View::make<TextField>(Rect{20, 100, 200, 30});
    screen->addSubview(field);
    screen->becomeFirstResponder();
    advance(0.25);
    posts.clear();

    field->becomeFirstResponder();
    EXPECT_EQ(takeNames(), (Names{Keyboard::willChangeFrameNotification, Keyboard::willShowNotification}));
    // The field has no accessory of its own: the screen's bar rides on the keyboard.
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 363, 375, 304}));
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr), (Rect{0, 363, 375, 44}));
    EXPECT_TRUE(finders::isVisible(*continueButton));
    EXPECT_EQ(Keyboard::shared().owner(), field.get());
    TouchDriver touches(window);
    touches.tap(*continueButton);
    EXPECT_EQ(continueTaps, 1);

    // The screen withdrawing its bar while the field edits leaves the bare keyboard; a field's
    // own accessory wins over the screen's.
    screen->showsBar = false;
    screen->reloadInputViews();
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 407, 375, 260}));
    EXPECT_EQ(bar->superview(), nullptr);
    screen->showsBar = true;
    screen->reloadInputViews();
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 363, 375, 304}));
    auto own = View::make<View>(Rect{0, 0, 100, 30});
    field->setInputAccessoryView(own);
    field->reloadInputViews();
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 377, 375, 290}));
    EXPECT_EQ(bar->superview(), nullptr);
    field->setInputAccessoryView(nullptr);
    advance(0.25);
    posts.clear();

    // Back to the plain responder: the keyboard shrinks to its bar.
    screen->becomeFirstResponder();
    EXPECT_EQ(takeNames(), (Names{Keyboard::willChangeFrameNotification, Keyboard::willShowNotification}));
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 623, 375, 44}));
    EXPECT_FALSE(field->isEditing());
}

// A page that makes its own view first responder from a field's end-of-editing callback (to
// dock its Continue bar once the keyboard goes) keeps the bar on screen and tappable.
TEST_F(KeyboardTest, ABarDockedFromAFieldsEndOfEditingStaysInTheKeyboardWindow) {
    class DockingDelegate : public TextFieldDelegate {
    public:
        explicit DockingDelegate(StickyBarView& screen) : screen_(screen) {}
        void textFieldDidEndEditing(TextField&, TextFieldDidEndEditingReason) override { screen_.becomeFirstResponder(); }

    private:
        StickyBarView& screen_;
    };
    auto screen = View::make<StickyBarView>(bar);
    screen->setFrame(window->bounds());
    window->addSubview(screen);
    auto field = View::make<TextField>(Rect{20, 100, 200, 30});
    screen->addSubview(field);
    DockingDelegate docking(*screen);
    field->setDelegate(&docking);
    ASSERT_TRUE(field->becomeFirstResponder());
    advance(0.25);

    field->resignFirstResponder();
    advance(0.5);  // past the keyboard's slide
    EXPECT_TRUE(screen->isFirstResponder());
    EXPECT_EQ(Keyboard::shared().owner(), screen.get());
    ASSERT_NE(Keyboard::shared().window(), nullptr);
    EXPECT_EQ(bar->window(), Keyboard::shared().window().get()) << "the bar is in the keyboard's window";
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr), (Rect{0, 623, 375, 44}));
    TouchDriver touches(window);
    touches.tap(*continueButton);
    EXPECT_EQ(continueTaps, 1);
    field->setDelegate(nullptr);
}

// The caps of the system keyboard, row by row from the top, each row from the left.
std::vector<std::string> keyRows(View& keyboard) {
    keyboard.layoutIfNeeded();
    std::map<Float, std::vector<std::pair<Float, std::string>>> rows;
    for (const auto& key : keyboard.subviews()) {
        if (key->isHidden()) continue;
        for (const auto& sub : key->subviews()) {
            if (const auto* label = dynamic_cast<const Label*>(sub.get())) {
                rows[key->frame().minY()].push_back({key->frame().minX(), label->text()});
            }
        }
    }
    std::vector<std::string> lines;
    for (auto& [y, keys] : rows) {
        std::sort(keys.begin(), keys.end());
        std::string line;
        for (const auto& [x, text] : keys) line += (line.empty() ? "" : " ") + text;
        lines.push_back(line);
    }
    return lines;
}

// The keyboard that rises is lettered as the shopper's first installed keyboard is laid out:
// English capitals while an empty field starts a sentence, lower case after text, the Hebrew
// letters on a Hebrew phone (Latin ones for an address or a password), a number pad's digits;
// the return key names what it does.
TEST_F(KeyboardTest, SystemKeyboardIsLetteredAsTheInstalledKeyboard) {
    struct Case {
        const char* name;
        std::vector<TextInputMode> modes;
        KeyboardType type;
        ReturnKeyType returnKey;
        const char* text;
        std::vector<std::string> rows;
    };
    const std::string shift = "\u21E7", erase = "\u232B";
    const Case cases[] = {
        {"English, empty field",
         {{"en-US"}},
         KeyboardType::defaultType,
         ReturnKeyType::defaultKey,
         "",
         {"Q W E R T Y U I O P", "A S D F G H J K L", shift + " Z X C V B N M " + erase, "123 space return"}},
        {"English, after text",
         {{"en-US"}, {"he-IL"}},
         KeyboardType::defaultType,
         ReturnKeyType::done,
         "Milk",
         {"q w e r t y u i o p", "a s d f g h j k l", shift + " z x c v b n m " + erase, "123 space Done"}},
        {"Hebrew",
         {{"he-IL"}, {"en-US"}},
         KeyboardType::webSearch,
         ReturnKeyType::search,
         "",
         {"\u05E7 \u05E8 \u05D0 \u05D8 \u05D5 \u05DF \u05DD \u05E4 " + erase,
          "\u05E9 \u05D3 \u05D2 \u05DB \u05E2 \u05D9 \u05D7 \u05DC \u05DA \u05E3",
          "\u05D6 \u05E1 \u05D1 \u05D4 \u05E0 \u05DE \u05E6 \u05EA \u05E5",
          "123 \u05E8\u05D5\u05D5\u05D7 \u05D7\u05D9\u05E4\u05D5\u05E9"}},
        // An address or a password is written in Latin letters on a Hebrew phone too, under keys that
        // still name what they do in Hebrew.
        {"e-mail on a Hebrew phone",
         {{"he-IL"}, {"en-US"}},
         KeyboardType::emailAddress,
         ReturnKeyType::next,
         "noa",
         {"q w e r t y u i o p", "a s d f g h j k l", shift + " z x c v b n m " + erase,
          "123 \u05E8\u05D5\u05D5\u05D7 @ . \u05D4\u05D1\u05D0"}},
        {"password on a Hebrew phone",
         {{"he-IL"}},
         KeyboardType::asciiCapable,
         ReturnKeyType::defaultKey,
         "x",
         {"q w e r t y u i o p", "a s d f g h j k l", shift + " z x c v b n m " + erase,
          "123 \u05E8\u05D5\u05D5\u05D7 \u05D7\u05D6\u05E8\u05D4"}},
        {"number pad", {{"he-IL"}}, KeyboardType::numberPad, ReturnKeyType::defaultKey, "",
         {"1 2 3", "4 5 6", "7 8 9", "0 " + erase}},
        {"phone pad", {{"en-US"}}, KeyboardType::phonePad, ReturnKeyType::defaultKey, "",
         {"1 2 3", "4 5 6", "7 8 9", "+*# 0 " + erase}},
    };
    for (const auto& device : DeviceProfile::all()) {
        ::kartova::ui::Screen::main().setProfile(device);
        window->setFrame(::kartova::ui::Screen::main().bounds());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + device.name);
            TextInputMode::setActiveInputModes(c.modes);
            auto field = View::make<TextField>(Rect{20, 100, 200, 30});
            field->setKeyboardType(c.type);
            field->setReturnKeyType(c.returnKey);
            field->setText(c.text);
            window->addSubview(field);
            ASSERT_TRUE(field->becomeFirstResponder());
            View* keyboard = Keyboard::shared().systemKeyboardView();
            ASSERT_NE(keyboard, nullptr);
            EXPECT_EQ(keyRows(*keyboard), c.rows);
            // Every cap lies whole on the keyboard, on the screen, clear of the caps beside it.
            std::vector<Rect> caps;
            for (const auto& key : keyboard->subviews()) {
                if (key->isHidden()) continue;
                EXPECT_TRUE(keyboard->bounds().contains(key->frame())) << key->frame();
                const auto onScreen = key->convertRectTo(key->bounds(), nullptr);
                EXPECT_TRUE(::kartova::ui::Screen::main().bounds().contains(onScreen)) << onScreen;
                EXPECT_GT(key->frame().height(), 30) << key->frame();
                for (const auto& other : caps) {
                    EXPECT_FALSE(other.intersects(key->frame())) << other << " and " << key->frame();
                }
                caps.push_back(key->frame());
            }
            field->resignFirstResponder();
            advance(0.25);
            field->removeFromSuperview();
        }
    }
    TextInputMode::setActiveInputModes({{"en-US"}});
}

// A letter keyboard keeps a suggestion bar above its caps; a digit pad suggests nothing, so its
// first row starts at its top edge and its rows share the whole keyboard.
TEST_F(KeyboardTest, DigitPadsHaveNoSuggestionBarAboveTheirKeys) {
    struct Case {
        const char* name;
        KeyboardType type;
        bool bar;
    };
    const Case cases[] = {{"letters", KeyboardType::defaultType, true},
                          {"e-mail", KeyboardType::emailAddress, true},
                          {"number pad", KeyboardType::numberPad, false},
                          {"phone pad", KeyboardType::phonePad, false},
                          {"decimal pad", KeyboardType::decimalPad, false}};
    for (const auto& device : DeviceProfile::all()) {
        ::kartova::ui::Screen::main().setProfile(device);
        window->setFrame(::kartova::ui::Screen::main().bounds());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + device.name);
            auto field = View::make<TextField>(Rect{20, 100, 200, 30});
            field->setKeyboardType(c.type);
            window->addSubview(field);
            ASSERT_TRUE(field->becomeFirstResponder());
            View* keyboard = Keyboard::shared().systemKeyboardView();
            ASSERT_NE(keyboard, nullptr);
            keyboard->layoutIfNeeded();
            EXPECT_DOUBLE_EQ(keyboard->bounds().height(), device.keyboardHeight) << "the pad keeps the keyboard's height";
            double firstRow = keyboard->bounds().height(), lastRow = 0;
            for (const auto& key : keyboard->subviews()) {
                if (key->isHidden()) continue;
                firstRow = std::min(firstRow, key->frame().minY());
                lastRow = std::max(lastRow, key->frame().maxY());
            }
            if (c.bar) {
                EXPECT_GE(firstRow, 44) << "room for the suggestions";
            } else {
                EXPECT_LE(firstRow, 8) << "no empty band above the digits";
                EXPECT_GE(lastRow, std::min(keyboard->bounds().height(), 260.0) - 12) << "the rows fill the pad";
            }
            field->resignFirstResponder();
            advance(0.25);
            field->removeFromSuperview();
        }
    }
}

// A dark keyboard appearance draws dark caps lettered in white; the default one light caps
// lettered in black. A return key that names an action is the system's blue.
TEST_F(KeyboardTest, SystemKeyboardTakesTheInputsAppearance) {
    const auto luminance = [](const Color& c) { return 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue; };
    for (const auto appearance :
         {KeyboardAppearance::defaultAppearance, KeyboardAppearance::light, KeyboardAppearance::dark}) {
        const bool dark = appearance == KeyboardAppearance::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        auto field = View::make<TextField>(Rect{20, 100, 200, 30});
        field->setKeyboardAppearance(appearance);
        field->setReturnKeyType(ReturnKeyType::go);
        window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        View* keyboard = Keyboard::shared().systemKeyboardView();
        ASSERT_NE(keyboard, nullptr);
        keyboard->layoutIfNeeded();
        ASSERT_TRUE(keyboard->backgroundColor());
        EXPECT_EQ(luminance(*keyboard->backgroundColor()) < 0.3, dark);
        int letters = 0;
        for (const auto& key : keyboard->subviews()) {
            ASSERT_FALSE(key->subviews().empty());
            const auto* label = dynamic_cast<const Label*>(key->subviews().front().get());
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(key->backgroundColor());
            const double cap = luminance(*key->backgroundColor()), ink = luminance(label->textColor());
            if (label->text() == "Go") {
                EXPECT_GT(key->backgroundColor()->blue, 0.9) << "the action's return key is blue";
                EXPECT_GT(ink, 0.9);
                continue;
            }
            if (label->text().size() != 1) continue;
            ++letters;
            EXPECT_GT(std::abs(cap - ink), 0.5) << label->text() << " stands out from its cap";
            EXPECT_EQ(ink > 0.5, dark) << label->text();
        }
        EXPECT_EQ(letters, 26);
        field->resignFirstResponder();
        advance(0.25);
        field->removeFromSuperview();
    }
}

}  // namespace
TEST_F(KeyboardTest, AFirstResponderThatGoesAwayLeavesNoFocusBehind) {
    auto screen = View::make<StickyBarView>(bar);
    window->addSubview(screen);
    ASSERT_TRUE(screen->becomeFirstResponder());
    screen->removeFromSuperview();
    screen.reset();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);

    auto next = View::make<StickyBarView>(nullptr);
    window->addSubview(next);
    EXPECT_TRUE(next->becomeFirstResponder());
    EXPECT_TRUE(next->isFirstResponder());
}

}  // namespace kartova::ui
