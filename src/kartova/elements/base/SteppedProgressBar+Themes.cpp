#include "kartova/elements/base/SteppedProgressBar.hpp"

#include "kartova/resources/BindingStore.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include <string_view>

namespace kartova {
namespace {

constexpr std::string_view kStepBarShapeColorKey = "stepBarShapeColorKey";
constexpr std::string_view kStepBarSelectedBackgroundColorKey = "stepBarSelectedBackgroundColorKey";

ui::Color barColor(const std::string& keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }

// Bindings are kept beside the view (the ui::View part), where bindElementSlot stores them.
std::optional<std::string> barBinding(const SteppedProgressBar& bar, std::string_view key) {
    return BindingStore::text(static_cast<const ui::View*>(&bar), key);
}

}  // namespace

void SteppedProgressBar::reapplyThemes() {
    if (const auto keyPath = barBinding(*this, kStepBarShapeColorKey)) setBackgroundShapeColor(barColor(*keyPath));
    if (const auto keyPath = barBinding(*this, kStepBarSelectedBackgroundColorKey)) {
        setSelectedBackgoundColor(barColor(*keyPath));
    }
}

namespace ThemeBindings {

void set_backgroundShapeColor(SteppedProgressBar& bar, std::optional<std::string> keyPath) {
    if (bindElementSlot(bar, kStepBarShapeColorKey, keyPath)) bar.setBackgroundShapeColor(barColor(*keyPath));
}

void set_selectedBackgoundColor(SteppedProgressBar& bar, std::optional<std::string> keyPath) {
    if (bindElementSlot(bar, kStepBarSelectedBackgroundColorKey, keyPath)) bar.setSelectedBackgoundColor(barColor(*keyPath));
}

}  // namespace ThemeBindings

}  // namespace kartova
