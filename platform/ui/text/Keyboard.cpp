#include "ui/text/Keyboard.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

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

/// The system keyboard as a shopper sees it: a bar for suggestions over four rows of key caps
/// (ten, nine, shift with seven and delete, then numbers, space and return), without legends,
/// since the keyboard's language is the shopper's own and not the app's.
class SystemKeyboardView : public View {
public:
    static constexpr Float kSuggestionBar = 44;
    static constexpr Float kRowsHeight = 216;

    SystemKeyboardView() {
        setBackgroundColor(Color{0.82, 0.83, 0.85, 1});
        // Its keys are not simulated (text comes through the keyboard driver), so a finger
        // there reaches the screen below.
        setUserInteractionEnabled(false);
        for (const int count : {10, 9, 9, 3}) {
            for (int i = 0; i < count; ++i) {
                auto key = View::make<View>();
                const bool letter = (count == 10 || count == 9) && !(count == 9 && rows_.size() == 2 && (i == 0 || i == 8));
                const bool space = count == 3 && i == 1;
                key->setBackgroundColor(letter || space ? Color{1, 1, 1, 1} : Color{0.67, 0.70, 0.74, 1});
                key->layer().setCornerRadius(5);
                addSubview(key);
                keys_.push_back(key);
            }
            rows_.push_back(count);
        }
    }
    const char* typeName() const override { return "SystemKeyboardView"; }

    void layoutSubviews() override {
        View::layoutSubviews();
        const Float width = bounds().width();
        constexpr Float side = 3, gap = 6, rowGap = 12, top = kSuggestionBar + 8;
        const Float keyHeight = (kRowsHeight - 8 - 3 * rowGap - 4) / 4;
        const Float unit = (width - 2 * side - 9 * gap) / 10;
        std::size_t at = 0;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            const Float y = top + Float(row) * (keyHeight + rowGap);
            std::vector<Float> widths;
            if (row == 0) widths.assign(10, unit);
            if (row == 1) widths.assign(9, unit);
            if (row == 2) {
                widths.assign(9, unit);
                widths.front() = widths.back() = unit * 1.3;
            }
            if (row == 3) widths = {unit * 2.5, width - 2 * side - 2 * gap - unit * 5, unit * 2.5};
            Float used = 0;
            for (const Float w : widths) used += w;
            used += gap * Float(widths.size() - 1);
            Float x = row == 2 ? side : (width - used) / 2;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                // Shift and delete keep to the edges, the letters between them centred.
                if (row == 2 && i == widths.size() - 1) x = width - side - widths[i];
                if (row == 2 && i == 1) x = (width - (unit * 7 + gap * 6)) / 2;
                keys_[at++]->setFrame({x, y, widths[i], keyHeight});
                x += widths[i] + gap;
            }
        }
    }

private:
    std::vector<std::shared_ptr<View>> keys_;
    std::vector<int> rows_;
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
        input = View::make<SystemKeyboardView>();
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
