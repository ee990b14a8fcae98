#include "kartova/address/MaterialDesignTextField.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/resources/BindingStore.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include <memory>
#include <string_view>

namespace kartova {
namespace {

constexpr std::string_view kMaterialDesignPlaceholderFontKey = "materialDesignPlaceholderFontKey";
constexpr std::string_view kMaterialDesignErrorFontKey = "materialDesignErrorFontKey";
constexpr std::string_view kMaterialDesignActiveColorKey = "materialDesignActiveColorKey";
constexpr std::string_view kMaterialDesignNormalColorKey = "materialDesignNormalColorKey";
constexpr std::string_view kMaterialDesignPlaceholderColorKey = "materialDesignPlaceholderColorKey";
constexpr std::string_view kMaterialDesignErrorColorKey = "materialDesignErrorColorKey";

ui::Color fieldColor(const std::string& keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }
ui::Font fieldFont(const std::string& keyPath) { return ResourceManager::shared().UIFontBy(keyPath); }

// Bindings are kept beside the view (the ui::View part), where bindElementSlot stores them.
std::optional<std::string> fieldBinding(const MaterialDesignTextField& field, std::string_view key) {
    return BindingStore::text(static_cast<const ui::View*>(&field), key);
}

void applyFieldPlaceholderColors(MaterialDesignTextField& field, const ui::Color& color) {
    auto& controller = *field.controller;
    controller.floatingPlaceholderNormalColor = color;
    controller.floatingPlaceholderActiveColor = color;
    controller.inlinePlaceholderColor = color;
    field.setNeedsDisplay();
}

}  // namespace

void MaterialDesignTextField::reapplyThemes() {
    auto held = std::static_pointer_cast<MaterialDesignTextField>(shared_from_this());
    dispatch::DispatchQueue::main().async([held] {
        if (!held->controller) return;
        if (const auto keyPath = fieldBinding(*held, kMaterialDesignPlaceholderColorKey)) applyFieldPlaceholderColors(*held, fieldColor(*keyPath));
        if (const auto keyPath = fieldBinding(*held, kMaterialDesignActiveColorKey)) held->controller->activeColor = fieldColor(*keyPath);
        if (const auto keyPath = fieldBinding(*held, kMaterialDesignNormalColorKey)) held->controller->normalColor = fieldColor(*keyPath);
        held->setNeedsDisplay();
    });
}

void MaterialDesignTextField::applyElementCustomization(std::string_view key) {
    using ElementCustomization::present;
    if (auto path = present(key, "activeBorderColor")) ThemeBindings::set_borderActiveColor(*this, std::move(path));
    if (auto path = present(key, "inactiveBorderColor")) ThemeBindings::set_borderInactiveColor(*this, std::move(path));
    if (auto path = present(key, "placeholderFont")) ThemeBindings::set_placeholderFont(*this, std::move(path));
    if (auto path = present(key, "placeholderColor")) ThemeBindings::set_placeholderColor(*this, std::move(path));
    if (auto path = present(key, "errorFont")) ThemeBindings::set_errorFont(*this, std::move(path));
    if (auto path = present(key, "errorColor")) ThemeBindings::set_errorTextColor(*this, std::move(path));
}

namespace ThemeBindings {

void set_placeholderFont(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignPlaceholderFontKey, keyPath)) {
        field.controller->inlinePlaceholderFont = fieldFont(*keyPath);
    }
}

void set_errorFont(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignErrorFontKey, keyPath)) {
        field.controller->leadingUnderlineLabelFont = fieldFont(*keyPath);
    }
}

void set_borderActiveColor(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignActiveColorKey, keyPath)) {
        field.controller->activeColor = fieldColor(*keyPath);
    }
}

void set_borderInactiveColor(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignNormalColorKey, keyPath)) {
        field.controller->normalColor = fieldColor(*keyPath);
    }
}

void set_placeholderColor(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignPlaceholderColorKey, keyPath)) {
        applyFieldPlaceholderColors(field, fieldColor(*keyPath));
    }
}

void set_errorTextColor(MaterialDesignTextField& field, std::optional<std::string> keyPath) {
    if (field.controller && bindElementSlot(field, kMaterialDesignErrorColorKey, keyPath)) {
        field.controller->errorColor = fieldColor(*keyPath);
    }
}

}  // namespace ThemeBindings

}  // namespace kartova
