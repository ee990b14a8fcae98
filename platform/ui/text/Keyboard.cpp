#include "ui/text/Keyboard.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/text/TextInputMode.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::ui {

namespace {

Json rectJson(const Rect& r) { return Json::array({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

/// Covers the screen but takes only the touches that land on what it shows.
class KeyboardWindow : public Window {
public:
    const char* typeName() const override { return "KeyboardWindow"; }
    View* hitTest(const Point& point, const Event* event) override {
        View* hit = Window::hitTest(point, event);
        return hit == this ? nullptr : hit;
    }
};

class KeyboardHostView : public View {
public:
    const char* typeName() const override { return "KeyboardHostView"; }
};

enum class KeyKind { letter, function, space, returnKey };

struct KeySpec {
    std::string label;
    KeyKind kind = KeyKind::letter;
    /// In widths of a letter key; 0 takes what the row leaves.
    Float units = 1;
};

struct RowSpec {
    std::vector<KeySpec> keys;
    /// Its first and last keys keep to the edges, the keys between them centred (shift, delete).
    bool edgesPinned = false;
};

std::vector<KeySpec> lettersOf(const std::vector<std::string>& letters) {
    std::vector<KeySpec> keys;
    for (const auto& letter : letters) keys.push_back({letter});
    return keys;
}

std::string upper(const std::string& letter) {
    std::string up = letter;
    for (auto& c : up) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return up;
}

bool isNumberPad(KeyboardType type) {
    return type == KeyboardType::numberPad || type == KeyboardType::phonePad || type == KeyboardType::decimalPad ||
           type == KeyboardType::asciiCapableNumberPad;
}

/// The types whose text is ASCII (an address, a password): the keyboard rises in the Latin layout
/// whatever keyboard the shopper has installed first.
bool writesAscii(KeyboardType type) {
    return type == KeyboardType::asciiCapable || type == KeyboardType::emailAddress || type == KeyboardType::url ||
           type == KeyboardType::twitter;
}

std::string returnLabel(ReturnKeyType type, bool hebrew) {
    switch (type) {
        case ReturnKeyType::go: return hebrew ? "\u05DE\u05E2\u05D1\u05E8" : "Go";
        case ReturnKeyType::google:
        case ReturnKeyType::yahoo:
        case ReturnKeyType::search: return hebrew ? "\u05D7\u05D9\u05E4\u05D5\u05E9" : "Search";
        case ReturnKeyType::join: return hebrew ? "\u05D4\u05E6\u05D8\u05E8\u05E4\u05D5\u05EA" : "Join";
        case ReturnKeyType::next: return hebrew ? "\u05D4\u05D1\u05D0" : "Next";
        case ReturnKeyType::route: return hebrew ? "\u05DE\u05E1\u05DC\u05D5\u05DC" : "Route";
        case ReturnKeyType::send: return hebrew ? "\u05E9\u05DC\u05D9\u05D7\u05D4" : "Send";
        case ReturnKeyType::done: return hebrew ? "\u05E1\u05D9\u05D5\u05DD" : "Done";
        case ReturnKeyType::emergencyCall: return hebrew ? "\u05D7\u05D9\u05E8\u05D5\u05DD" : "Emergency";
        case ReturnKeyType::continueKey: return hebrew ? "\u05D4\u05DE\u05E9\u05DA" : "Continue";
        case ReturnKeyType::defaultKey: break;
    }
    return hebrew ? "\u05D7\u05D6\u05E8\u05D4" : "return";
}

constexpr const char* kShiftLabel = "\u21E7";
constexpr const char* kDeleteLabel = "\u232B";

/// The rows of the installed keyboard `language` ("he", else English) for `input`: its letters
/// in the language's layout, or the digits of a number pad.
std::vector<RowSpec> keyboardRows(const std::string& language, const TextInput& input) {
    const auto type = input.keyboardType();
    // The keys that name what they do speak the phone's language; the letters are Latin for
    // the types that write ASCII.
    const bool hebrewNames = language == "he";
    const bool hebrew = hebrewNames && !writesAscii(type);
    if (isNumberPad(type)) {
        std::string corner;
        if (type == KeyboardType::phonePad) corner = "+*#";
        if (type == KeyboardType::decimalPad) corner = ".";
        return {{lettersOf({"1", "2", "3"})},
                {lettersOf({"4", "5", "6"})},
                {lettersOf({"7", "8", "9"})},
                {{{corner, KeyKind::function}, {"0"}, {kDeleteLabel, KeyKind::function}}}};
    }
    RowSpec bottom{{{"123", KeyKind::function, 2.5},
                    {hebrewNames ? "\u05E8\u05D5\u05D5\u05D7" : "space", KeyKind::space, 0},
                    {returnLabel(input.returnKeyType(), hebrewNames), KeyKind::returnKey, 2.5}}};
    // An address keyboard offers its "@" and "." beside the space bar.
    if (type == KeyboardType::emailAddress) bottom.keys.insert(bottom.keys.begin() + 2, {{"@"}, {"."}});
    if (hebrew) {
        // The Israeli standard's letters, the delete key at the end of the top row.
        auto top = lettersOf({"\u05E7", "\u05E8", "\u05D0", "\u05D8", "\u05D5", "\u05DF", "\u05DD", "\u05E4"});
        top.push_back({kDeleteLabel, KeyKind::function, 0});
        return {{top},
                {lettersOf({"\u05E9", "\u05D3", "\u05D2", "\u05DB", "\u05E2", "\u05D9", "\u05D7", "\u05DC", "\u05DA",
                            "\u05E3"})},
                {lettersOf({"\u05D6", "\u05E1", "\u05D1", "\u05D4", "\u05E0", "\u05DE", "\u05E6", "\u05EA", "\u05E5"})},
                bottom};
    }
    // Capitals where the field would start a word with one: an empty field that capitalises, or
    // one that writes capitals only.
    const auto caps = input.autocapitalizationType();
    const bool capitals =
        caps == AutocapitalizationType::allCharacters || (caps != AutocapitalizationType::none && !input.hasText());
    const auto letters = [&](std::vector<std::string> row) {
        if (capitals) {
            for (auto& letter : row) letter = upper(letter);
        }
        return lettersOf(row);
    };
    auto third = letters({"z", "x", "c", "v", "b", "n", "m"});
    third.insert(third.begin(), {kShiftLabel, KeyKind::function, 1.3});
    third.push_back({kDeleteLabel, KeyKind::function, 1.3});
    return {{letters({"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"})},
            {letters({"a", "s", "d", "f", "g", "h", "j", "k", "l"})},
            {third, true},
            bottom};
}

/// The system keyboard as a shopper sees it: a bar for suggestions over four rows of key caps,
/// lettered in the layout of the shopper's first installed keyboard, light or dark as the input
/// asks. The number fields get a digit pad, which suggests nothing: its rows take the bar's place.
class SystemKeyboardView : public View {
public:
    static constexpr Float kSuggestionBar = 44;
    static constexpr Float kRowsHeight = 216;

    SystemKeyboardView(const std::string& language, const TextInput& input) : rows_(keyboardRows(language, input)) {
        const bool dark = input.keyboardAppearance() == KeyboardAppearance::dark;
        const Color background = dark ? Color{0.17, 0.17, 0.18, 1} : Color{0.82, 0.83, 0.85, 1};
        const Color letterCap = dark ? Color{0.42, 0.42, 0.44, 1} : Color{1, 1, 1, 1};
        const Color functionCap = dark ? Color{0.27, 0.27, 0.29, 1} : Color{0.67, 0.70, 0.74, 1};
        const Color ink = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        const bool numbers = isNumberPad(input.keyboardType());
        // Any return key but the plain one is the system's blue, lettered in white.
        const bool blueReturn = input.returnKeyType() != ReturnKeyType::defaultKey;
        setBackgroundColor(background);
        // Its keys are not simulated (text comes through the keyboard driver), so a finger
        // there reaches the screen below.
        setUserInteractionEnabled(false);
        for (const auto& row : rows_) {
            for (const auto& spec : row.keys) {
                auto key = View::make<View>();
                Color cap = spec.kind == KeyKind::letter || spec.kind == KeyKind::space ? letterCap : functionCap;
                Color text = ink;
                if (spec.kind == KeyKind::returnKey && blueReturn) {
                    cap = Color{0.0, 0.48, 1.0, 1};
                    text = Color{1, 1, 1, 1};
                }
                key->setBackgroundColor(cap);
                key->layer().setCornerRadius(5);
                key->layer().setShadowColor(Color{0, 0, 0, 1});
                key->layer().setShadowOpacity(dark ? 0.5 : 0.3);
                key->layer().setShadowOffset({0, 1});
                key->layer().setShadowRadius(0);
                auto label = View::make<Label>();
                label->setText(spec.label);
                label->setTextAlignment(TextAlignment::center);
                label->setTextColor(text);
                const bool symbol = spec.label == kShiftLabel || spec.label == kDeleteLabel;
                const Float size = spec.kind == KeyKind::letter ? (numbers ? 25 : 22) : symbol ? 20 : 15;
                key->addSubview(label);
                addSubview(key);
                keys_.push_back(key);
                labels_.push_back(label);
                fontSizes_.push_back(size);
            }
        }
        numberPad_ = numbers;
    }
    const char* typeName() const override { return "SystemKeyboardView"; }

    void layoutSubviews() override {
        View::layoutSubviews();
        const Float width = bounds().width();
        constexpr Float side = 3, gap = 6, rowGap = 12;
        const Float bar = numberPad_ ? 0 : kSuggestionBar;
        const Float top = bar + 8;
        // A smaller phone's keyboard is lower; a taller one keeps its rows and leaves the rest
        // free at the bottom, over the home indicator.
        const Float rowsHeight = std::min(kRowsHeight + kSuggestionBar - bar, bounds().height() - bar);
        const Float keyHeight = std::max<Float>(0, (rowsHeight - 8 - 3 * rowGap - 4) / 4);
        const Float unit = numberPad_ ? (width - 2 * side - 2 * gap) / 3 : (width - 2 * side - 9 * gap) / 10;
        std::size_t at = 0;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            const auto& keys = rows_[row].keys;
            const Float y = top + Float(row) * (keyHeight + rowGap);
            Float fixed = gap * Float(keys.size() - 1);
            std::size_t fills = 0;
            for (const auto& key : keys) {
                fixed += key.units * unit;
                if (key.units == 0) ++fills;
            }
            const Float fill = fills ? std::max<Float>(0, (width - 2 * side - fixed) / Float(fills)) : 0;
            std::vector<Float> widths;
            Float used = 0;
            for (const auto& key : keys) {
                widths.push_back(key.units == 0 ? fill : key.units * unit);
                used += widths.back();
            }
            used += gap * Float(keys.size() - 1);
            Float x = fills ? side : (width - used) / 2;
            if (rows_[row].edgesPinned) x = side;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (rows_[row].edgesPinned && keys.size() > 2) {
                    // The first and last keys keep to the edges, the ones between them centred.
                    Float middle = gap * Float(keys.size() - 3);
                    for (std::size_t j = 1; j + 1 < keys.size(); ++j) middle += widths[j];
                    if (i == 1) x = (width - middle) / 2;
                    if (i == keys.size() - 1) x = width - side - widths[i];
                }
                keys_[at]->setFrame({x, y, widths[i], keyHeight});
                labels_[at]->setFrame(keys_[at]->bounds().insetBy(2, 0));
                fitLabel(*labels_[at], fontSizes_[at]);
                keys_[at]->setHidden(keys[i].label.empty());
                ++at;
                x += widths[i] + gap;
            }
        }
    }

private:
    // The cap's own size, or the largest below it that writes the whole word on a narrow cap
    // (a long return key on a small phone).
    static void fitLabel(Label& label, Float size) {
        label.setFont(Font::system(size));
        while (size > 10 && label.intrinsicContentSize().width > label.bounds().width()) {
            size -= 1;
            label.setFont(Font::system(size));
        }
    }

    std::vector<RowSpec> rows_;
    std::vector<std::shared_ptr<View>> keys_;
    std::vector<std::shared_ptr<Label>> labels_;
    std::vector<Float> fontSizes_;
    bool numberPad_ = false;
};

}  // namespace

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

std::shared_ptr<Window> Keyboard::window() const { return window_ && !window_->isHidden() ? window_ : nullptr; }

void Keyboard::post(const char* name, const KeyboardInfo& info) {
    Json userInfo{{frameBeginKey, rectJson(info.frameBegin)},
                  {frameEndKey, rectJson(info.frameEnd)},
                  {durationKey, info.animationDuration},
                  {curveKey, info.animationCurve}};
    foundation::NotificationCenter::defaultCenter().post(foundation::Notification(name, nullptr, std::move(userInfo), info));
}

void Keyboard::clearHost() {
    if (!host_) return;
    for (auto sub : std::vector<std::shared_ptr<View>>(host_->subviews())) sub->removeFromSuperview();
    systemKeyboard_.reset();
}

void Keyboard::place(const std::shared_ptr<View>& input, const std::shared_ptr<View>& accessory, const Rect& onScreen) {
    if (!window_) {
        window_ = std::make_shared<KeyboardWindow>();
        window_->setWindowLevel(kWindowLevel);
        host_ = View::make<KeyboardHostView>();
        window_->addSubview(host_);
    }
    window_->setFrame(Screen::main().bounds());
    clearHost();
    host_->setFrame(onScreen);
    const Float width = onScreen.width();
    Float y = 0;
    if (accessory) {
        const Float h = accessory->bounds().height();
        host_->addSubview(accessory);
        accessory->setFrame({0, y, width, h});
        y += h;
    }
    if (input) {
        host_->addSubview(input);
        input->setFrame({0, y, width, onScreen.height() - y});
    }
    window_->setHidden(false);
}

void Keyboard::show(Responder& responder) {
    const auto& profile = Screen::main().profile();
    std::shared_ptr<View> input = responder.inputView();
    std::shared_ptr<View> accessory = responder.inputAccessoryView();
    const bool editsText = dynamic_cast<TextInput*>(&responder) != nullptr;
    // A keyboard rises with the accessory of the nearest responder up the chain that has one,
    // so a bar a screen docks at its bottom rides on the keyboard of any field inside it.
    if (!accessory && (input || editsText)) {
        for (const Responder* r = responder.nextResponder(); r && !accessory; r = r->nextResponder()) {
            accessory = r->inputAccessoryView();
        }
    }
    if (!input && !accessory && !editsText) {
        hide();
        return;
    }
    const Float width = profile.screenSize.width;
    const Float screenHeight = profile.screenSize.height;
    bool system = false;
    if (!input && editsText) {
        // The shopper's first installed keyboard is the one that rises.
        const auto modes = TextInputMode::activeInputModes();
        const std::string language = modes.empty() ? std::string("en") : modes.front().languageCode();
        input = View::make<SystemKeyboardView>(language, dynamic_cast<TextInput&>(responder));
        input->setFrame({0, 0, width, profile.keyboardHeight});
        system = true;
    }
    Float height = input ? input->bounds().height() : 0;
    if (accessory) height += accessory->bounds().height();
    const Rect onScreen{0, screenHeight - height, width, height};
    const Rect below{0, screenHeight, width, height};
    const KeyboardInfo info{visible_ ? frame_ : below, onScreen, kDuration, kCurve};
    visible_ = true;
    frame_ = onScreen;
    owner_ = &responder;
    place(input, accessory, onScreen);
    if (system) systemKeyboard_ = input;
    const auto generation = ++generation_;
    post(willChangeFrameNotification, info);
    post(willShowNotification, info);
    dispatch::MainQueue::shared().asyncAfter(kDuration, [this, generation, info] {
        if (generation != generation_) return;
        post(didChangeFrameNotification, info);
        post(didShowNotification, info);
    });
}

void Keyboard::hide() {
    if (!visible_) return;
    const Rect below{0, Screen::main().profile().screenSize.height, frame_.size.width, frame_.size.height};
    const KeyboardInfo info{frame_, below, kDuration, kCurve};
    visible_ = false;
    owner_ = nullptr;
    const auto generation = ++generation_;
    post(willChangeFrameNotification, info);
    post(willHideNotification, info);
    dispatch::MainQueue::shared().asyncAfter(kDuration, [this, generation, info] {
        if (generation != generation_) return;
        // The input views stay in place while the keyboard slides away.
        clearHost();
        if (window_) window_->setHidden(true);
        post(didChangeFrameNotification, info);
        post(didHideNotification, info);
    });
}

void Keyboard::reset() {
    visible_ = false;
    frame_ = {};
    owner_ = nullptr;
    focusMoves_ = 0;
    ++generation_;
    clearHost();
    host_.reset();
    window_.reset();
}

}  // namespace kartova::ui
