#include "kartova/elements/widgets/AttributedLabel.hpp"

#include "kartova/resources/BindingStore.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include <memory>
#include <string_view>

namespace kartova {
namespace {

constexpr std::string_view kAttributedLabelTextColorKey = "attributedLabelTextColorKey";
constexpr std::string_view kAttributedLabelTextFontKey = "attributedLabelTextFontKey";

ui::Color labelColor(const std::string& keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }

void applyLabelFont(AttributedLabel& label, const std::string& keyPath) {
    auto held = std::static_pointer_cast<AttributedLabel>(label.shared_from_this());
    label.setFont(ResourceManager::shared().UIFontBy(keyPath, [held](bool success, std::optional<ui::Font> font) {
        if (success && font) held->setFont(*font);
    }));
}

// Bindings are kept beside the view (the ui::View part), where bindElementSlot stores them.
std::optional<std::string> labelBinding(const AttributedLabel& label, std::string_view key) {
    return BindingStore::text(static_cast<const ui::View*>(&label), key);
}

}  // namespace

void AttributedLabel::reapplyThemes() {
    if (const auto keyPath = labelBinding(*this, kAttributedLabelTextColorKey)) setTextColor(labelColor(*keyPath));
    if (const auto keyPath = labelBinding(*this, kAttributedLabelTextFontKey)) applyLabelFont(*this, *keyPath);
}

namespace ThemeBindings {

void set_textColor(AttributedLabel& label, std::optional<std::string> keyPath) {
    if (!bindElementSlot(label, kAttributedLabelTextColorKey, keyPath)) return;
    label.setTextColor(labelColor(*keyPath));
}

void set_font(AttributedLabel& label, std::optional<std::string> keyPath) {
    if (bindElementSlot(label, kAttributedLabelTextFontKey, keyPath)) applyLabelFont(label, *keyPath);
}

}  // namespace ThemeBindings

}  // namespace kartova
