#include "ui/controllers/ActivityViewController.hpp"

#include "ui/core/DeviceProfile.hpp"

#include <algorithm>
#include <iterator>

namespace kartova::ui {
namespace {

constexpr Float kMargin = 8;
constexpr Float kButtonHeight = 57;

class SheetBackdrop : public View {
public:
    SheetBackdrop(ActivityViewController* sheet, const Rect& frame) : View(frame), sheet_(sheet) {}
    const char* typeName() const override { return "ActivitySheetBackdrop"; }
    void layoutSubviews() override { sheet_->layoutCard(); }

private:
    ActivityViewController* sheet_;
};

std::vector<std::shared_ptr<Activity>>& deviceActivityList() {
    static std::vector<std::shared_ptr<Activity>> list;
    return list;
}

}  // namespace

ActivityViewController::ActivityViewController(std::vector<ActivityItem> activityItems,
                                               std::vector<std::shared_ptr<Activity>> applicationActivities)
    : items_(std::move(activityItems)), activities_(std::move(applicationActivities)) {
    std::erase(activities_, nullptr);
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void ActivityViewController::setDeviceActivities(std::vector<std::shared_ptr<Activity>> activities) {
    std::erase(activities, nullptr);
    deviceActivityList() = std::move(activities);
}

const std::vector<std::shared_ptr<Activity>>& ActivityViewController::deviceActivities() { return deviceActivityList(); }

std::vector<std::shared_ptr<Activity>> ActivityViewController::offeredActivities() const {
    std::vector<std::shared_ptr<Activity>> offered;
    const auto takes = [this](const auto& activity) {
        return activity->canPerform(items_) &&
               std::find(excluded_.begin(), excluded_.end(), activity->activityType()) == excluded_.end();
    };
    std::copy_if(activities_.begin(), activities_.end(), std::back_inserter(offered), takes);
    std::copy_if(deviceActivityList().begin(), deviceActivityList().end(), std::back_inserter(offered), takes);
    return offered;
}

void ActivityViewController::loadView() {
    auto backdrop = View::make<SheetBackdrop>(this, Screen::main().bounds());
    backdrop->setBackgroundColor(Color::white(0, 0.4));
    card_ = View::make<View>();
    card_->setBackgroundColor(Color::white(0.97));
    card_->layer().setCornerRadius(13);
    card_->setClipsToBounds(true);
    card_->setAccessibilityIdentifier("activity.card");
    for (const auto& activity : offeredActivities()) {
        auto button = View::make<Button>(Button::ButtonType::system);
        button->setTitle(activity->activityTitle());
        button->setAccessibilityIdentifier("activity." + activity->activityType());
        std::weak_ptr<Activity> weak = activity;
        button->addTarget(this, [this, weak](Control&) {
            if (auto chosen = weak.lock()) finish(std::move(chosen));
        }, touchUpInside);
        card_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    cancelButton_ = View::make<Button>(Button::ButtonType::system);
    cancelButton_->setTitle(std::string("Cancel"));
    cancelButton_->titleLabel().setFont(Font::system(20, FontWeight::semibold));
    cancelButton_->setBackgroundColor(Color::white(0.97));
    cancelButton_->layer().setCornerRadius(13);
    cancelButton_->setAccessibilityIdentifier("activity.cancel");
    cancelButton_->addTarget(this, [this](Control&) { cancel(); }, touchUpInside);
    backdrop->addSubview(card_);
    backdrop->addSubview(cancelButton_);
    setView(backdrop);
}

void ActivityViewController::layoutCard() {
    const Rect b = view().bounds();
    const Float width = b.width() - 2 * kMargin;
    Float y = 0;
    for (auto& button : buttons_) {
        button->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    const Float bottom = b.height() - kMargin - view().safeAreaInsets().bottom;
    cancelButton_->setFrame({kMargin, bottom - kButtonHeight, width, kButtonHeight});
    card_->setHidden(buttons_.empty());
    card_->setFrame({kMargin, bottom - kButtonHeight - kMargin - y, width, y});
}

bool ActivityViewController::chooseActivity(const std::string& activityType) {
    for (const auto& activity : offeredActivities()) {
        if (activity->activityType() == activityType) {
            finish(activity);
            return true;
        }
    }
    return false;
}

void ActivityViewController::cancel() { finish(nullptr); }

void ActivityViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (!pendingChoice_) return;
    auto chosen = std::move(*pendingChoice_);
    pendingChoice_.reset();
    finish(std::move(chosen));
}

void ActivityViewController::finish(std::shared_ptr<Activity> activity) {
    if (finishing_ || pendingChoice_) return;
    if (isBeingPresented()) {
        // The presenter refuses a dismissal while the sheet still slides in; the first choice
        // is kept and carried out as soon as the sheet is up.
        pendingChoice_ = std::move(activity);
        return;
    }
    finishing_ = true;
    auto self = std::static_pointer_cast<ActivityViewController>(shared_from_this());
    auto done = [self, activity] {
        self->finishing_ = false;
        if (activity) activity->perform(self->items_);
        if (self->completion_) {
            self->completion_(activity ? std::optional(activity->activityType()) : std::nullopt, activity != nullptr);
        }
    };
    if (ViewController* presenter = presentingViewController()) {
        presenter->dismiss(true, std::move(done));
    } else {
        done();
    }
}

}  // namespace kartova::ui
