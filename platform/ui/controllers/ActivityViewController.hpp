#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class Image;

/// One thing handed to the share sheet: a text, a link or an image.
struct ActivityItem {
    enum class Kind { text, url, image };
    Kind kind = Kind::text;
    /// The text, or the link's absolute text.
    std::string text;
    std::shared_ptr<Image> image;

    static ActivityItem makeText(std::string text) { return {Kind::text, std::move(text), nullptr}; }
    static ActivityItem makeURL(std::string absoluteText) { return {Kind::url, std::move(absoluteText), nullptr}; }
    static ActivityItem makeImage(std::shared_ptr<Image> image) { return {Kind::image, {}, std::move(image)}; }

    friend bool operator==(const ActivityItem&, const ActivityItem&) = default;
};

/// The types of the system's own services on the share sheet, as a caller names them to leave
/// them out.
namespace ActivityType {
inline constexpr const char* print = "activity.print";
inline constexpr const char* assignToContact = "activity.assignToContact";
inline constexpr const char* copyToPasteboard = "activity.copyToPasteboard";
}  // namespace ActivityType

/// A service of the application offered on the share sheet beside the system's.
class Activity {
public:
    virtual ~Activity() = default;
    virtual std::string activityType() const = 0;
    virtual std::string activityTitle() const = 0;
    /// Whether the service takes these items; only those that do are offered.
    virtual bool canPerform(const std::vector<ActivityItem>& items) const {
        (void)items;
        return true;
    }
    /// Runs the service with the items once the sheet is gone.
    virtual void perform(const std::vector<ActivityItem>& items) = 0;
};

/// The system share sheet, presented like any controller (over the full screen, sliding up; the
/// presenter stays on screen). It keeps its items and the application's activities; the card
/// offers one button per activity that takes the items, then "Cancel". Choosing dismisses the
/// sheet through its presenter; then the activity runs and the completion hears the outcome.
class ActivityViewController : public ViewController {
public:
    /// (chosen activity type or none, completed)
    using CompletionWithItemsHandler = std::function<void(std::optional<std::string> activityType, bool completed)>;

    ActivityViewController(std::vector<ActivityItem> activityItems,
                           std::vector<std::shared_ptr<Activity>> applicationActivities);

    const char* typeName() const override { return "ActivityViewController"; }

    /// The device's own sharing services (messages, mail, ...), which every sheet offers after
    /// the application's activities; none until set (tests install the ones they choose). The
    /// view layer's reset clears them.
    static void setDeviceActivities(std::vector<std::shared_ptr<Activity>> activities);
    static const std::vector<std::shared_ptr<Activity>>& deviceActivities();

    const std::vector<ActivityItem>& activityItems() const { return items_; }
    const std::vector<std::shared_ptr<Activity>>& applicationActivities() const { return activities_; }
    /// The activities offered for the items: the application's in the given order, then the
    /// device's, less the excluded types.
    std::vector<std::shared_ptr<Activity>> offeredActivities() const;
    /// Activity types never offered; set before the sheet is shown.
    void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
    const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }

    void setCompletionWithItemsHandler(CompletionWithItemsHandler handler) { completion_ = std::move(handler); }

    /// What a tap on an activity's button does; false when no offered activity has the type.
    bool chooseActivity(const std::string& activityType);
    /// What a tap on "Cancel" does.
    void cancel();

    Button* cancelButton() const { return cancelButton_.get(); }
    View& card() { return *card_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void layoutCard();

private:
    void finish(std::shared_ptr<Activity> activity);

    std::vector<ActivityItem> items_;
    std::vector<std::shared_ptr<Activity>> activities_;
    std::vector<std::string> excluded_;
    CompletionWithItemsHandler completion_;
    std::shared_ptr<View> card_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> cancelButton_;
    bool finishing_ = false;
    /// A choice made while the sheet was still sliding in, carried out once it is up.
    std::optional<std::shared_ptr<Activity>> pendingChoice_;
};

}  // namespace kartova::ui
