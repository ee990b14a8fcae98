#include "ui/components/InAppBanner.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <cstdint>

namespace kartova::ui {
namespace {

struct Shown {
    std::unique_ptr<InAppBanner> banner;
    std::uint64_t generation = 0;
};

Shown& shown() {
    static Shown* instance = [] {
        foundation::registerSharedInstanceReset("ui.InAppBanner", [] { InAppBanner::hide(); });
        return new Shown();
    }();
    return *instance;
}

}  // namespace

Color InAppBanner::backgroundColor(Style style) {
    switch (style) {
        case Style::success: return {0.16, 0.65, 0.27, 1};
        case Style::warning: return {0.96, 0.65, 0.14, 1};
        case Style::danger: return {0.85, 0.2, 0.2, 1};
        case Style::info: break;
    }
    return {0.2, 0.45, 0.85, 1};
}

InAppBanner::InAppBanner(std::string text, Options options, std::shared_ptr<View> customView)
    : text_(std::move(text)), options_(options) {
    const Rect frame(0, 0, Screen::main().bounds().size.width, kHeight);
    window_ = std::make_shared<Window>(frame);
    window_->setWindowLevel(options_.windowLevel);
    window_->setBackgroundColor(backgroundColor(options_.style));
    std::shared_ptr<View> content = customView;
    if (!content) {
        auto label = std::make_shared<Label>();
        label->setText(text_);
        label->setTextColor(Color{1, 1, 1, 1});
        label->setNumberOfLines(2);
        content = std::move(label);
    }
    content->setFrame(Rect(16, 20, frame.size.width - 32, kHeight - 24));
    window_->addSubview(content);
    window_->setHidden(false);
}

void InAppBanner::show(std::string text, Options options, std::shared_ptr<View> customView) {
    auto& state = shown();
    if (state.banner) state.banner->window_->setHidden(true);
    state.banner.reset(new InAppBanner(std::move(text), options, std::move(customView)));
    const auto generation = ++state.generation;
    dispatch::MainQueue::shared().asyncAfter(options.duration, [generation] {
        if (shown().generation == generation) hide();
    });
}

const InAppBanner* InAppBanner::current() { return shown().banner.get(); }

void InAppBanner::hide() {
    auto& state = shown();
    ++state.generation;
    if (state.banner) state.banner->window_->setHidden(true);
    state.banner.reset();
}

}  // namespace kartova::ui
