#include "ui/text/Keyboard.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

namespace kartova::ui {

namespace {

Json rectJson(const Rect& r) { return Json::array({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

}  // namespace

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::post(const char* name, const KeyboardInfo& info) {
    Json userInfo{{frameBeginKey, rectJson(info.frameBegin)},
                  {frameEndKey, rectJson(info.frameEnd)},
                  {durationKey, info.animationDuration},
                  {curveKey, info.animationCurve}};
    foundation::NotificationCenter::defaultCenter().post(foundation::Notification(name, nullptr, std::move(userInfo), info));
}

void Keyboard::show(const View* inputView, const View* accessoryView) {
    const auto& profile = Screen::main().profile();
    const Float width = profile.screenSize.width;
    const Float screenHeight = profile.screenSize.height;
    Float height = inputView ? inputView->bounds().height() : profile.keyboardHeight;
    if (accessoryView) height += accessoryView->bounds().height();
    const Rect onScreen{0, screenHeight - height, width, height};
    const Rect below{0, screenHeight, width, height};
    const KeyboardInfo info{visible_ ? frame_ : below, onScreen, kDuration, kCurve};
    visible_ = true;
    frame_ = onScreen;
    const auto generation = ++generation_;
    post(willShowNotification, info);
    dispatch::MainQueue::shared().asyncAfter(kDuration, [this, generation, info] {
        if (generation == generation_) post(didShowNotification, info);
    });
}

void Keyboard::hide() {
    if (!visible_) return;
    const Rect below{0, Screen::main().profile().screenSize.height, frame_.size.width, frame_.size.height};
    const KeyboardInfo info{frame_, below, kDuration, kCurve};
    visible_ = false;
    const auto generation = ++generation_;
    post(willHideNotification, info);
    dispatch::MainQueue::shared().asyncAfter(kDuration, [this, generation, info] {
        if (generation == generation_) post(didHideNotification, info);
    });
}

void Keyboard::reset() {
    visible_ = false;
    frame_ = {};
    ++generation_;
}

}  // namespace kartova::ui
