#include "kartova/resources/ElementCustomization.hpp"

#include "kartova/util/ViewExtensions.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeBoundElement.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/components/MaterialLikeTextField.hpp"

#include <charconv>
#include <optional>
#include <string>

namespace kartova::ElementCustomization {

namespace {

std::string entry(std::string_view elementKey, std::string_view name) {
    std::string key(elementKey);
    key += '.';
    key += name;
    return key;
}

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void viewSteps(ui::View& view, std::string_view key) {
    if (auto path = present(key, "backgroundColor")) ThemeBindings::setT_backgroundColor(view, std::move(path));
}

void buttonSteps(ui::Button& button, std::string_view key) {
    constexpr unsigned normal = ui::controlStateNormal;
    if (auto path = present(key, "imageName")) ThemeBindings::_setImage(button, path, normal);
    if (auto path = present(key, "backgroundImage")) ThemeBindings::_setBackgroundImage(button, path, normal);
    if (auto path = present(key, "titleColor")) ThemeBindings::_setTitleColor(button, path, normal);
    if (auto path = present(key, "backgroundColor")) ThemeBindings::setS_backgroundColor(button, std::move(path));
    if (auto path = present(key, "tintColor")) ThemeBindings::set_tintColor(button, std::move(path));
    if (auto path = present(key, "font")) ThemeBindings::set_font(button.titleLabel(), std::move(path));
    if (present(key, "cornerRadius")) ThemeBindings::set_cornerRadius(button, std::string(key));
    setShadow(button, key);
}

}  // namespace

// Present: a text that is not blank after trimming spaces and tabs (line breaks count).
std::optional<std::string> present(std::string_view elementKey, std::string_view name) {
    auto key = entry(elementKey, name);
    const auto value = ResourceManager::shared().stringBy(key);
    if (value.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return key;
}

void setCustomization(ui::View& view, std::string_view key) {
    if (auto* button = dynamic_cast<ui::Button*>(&view)) return buttonSteps(*button, key);
    if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) {
        viewSteps(*imageView, key);
        if (auto path = present(key, "imageName")) ThemeBindings::set_image(*imageView, std::move(path));
        if (auto path = present(key, "tintColor")) ThemeBindings::set_tintColor(*imageView, std::move(path));
        return;
    }
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        viewSteps(*field, key);
        if (auto path = present(key, "font")) ThemeBindings::set_font(*field, std::move(path));
        if (auto path = present(key, "textColor")) ThemeBindings::set_textColor(*field, std::move(path));
        setShadow(*field, key);
        setCornerRadius(*field, key);
        if (auto* element = dynamic_cast<ThemeBoundElement*>(field)) element->applyElementCustomization(key);
        if (auto* material = dynamic_cast<ui::MaterialLikeTextField*>(field)) {
            if (auto path = present(key, "activeBorderColor")) ThemeBindings::set_borderActiveColor(*material, std::move(path));
            if (auto path = present(key, "inactiveBorderColor")) {
                ThemeBindings::set_borderInactiveColor(*material, std::move(path));
            }
            if (auto path = present(key, "placeholderColor")) ThemeBindings::set_placeholderColor(*material, std::move(path));
        }
        return;
    }
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        viewSteps(*label, key);
        if (auto path = present(key, "font")) ThemeBindings::set_font(*label, std::move(path));
        if (auto path = present(key, "textColor")) ThemeBindings::set_textColor(*label, std::move(path));
        setShadow(*label, key);
        setCornerRadius(*label, key);
        return;
    }
    viewSteps(view, key);
}

void setCustomization(ui::Button& button, std::string_view key, unsigned state) {
    if (auto path = present(key, "imageName")) ThemeBindings::_setImage(button, path, state);
    if (auto path = present(key, "backgroundImage")) ThemeBindings::_setBackgroundImage(button, path, state);
    if (auto path = present(key, "titleColor")) ThemeBindings::_setTitleColor(button, path, state);
    if (auto path = present(key, "backgroundColor")) {
        const auto color = ResourceManager::shared().UIColorBy(*path);
        button.setBackgroundImage(ui::Image::filled({1, 1}, color, ui::Screen::main().scale()), state);
    }
    if (auto path = present(key, "tintColor")) ThemeBindings::set_tintColor(button, std::move(path));
    if (auto path = present(key, "font")) ThemeBindings::set_font(button.titleLabel(), std::move(path));
    setShadow(button, key);
    setCornerRadius(button, key);
}

void setCornerRadius(ui::View& view, std::string_view key) {
    const auto path = present(key, "cornerRadius");
    if (!path) return;
    const auto radius = number(ResourceManager::shared().stringBy(*path));
    if (!radius) return;
    if (*radius == -1) {
        ViewExtensions::roundCorners(view);
        return;
    }
    view.layer().setCornerRadius(*radius);
    view.setClipsToBounds(true);
}

void setShadow(ui::View& view, std::string_view key) {
    const auto shadow = ResourceManager::shared().dictionaryBy(entry(key, "Shadow"));
    if (!shadow) return;
    const auto field = [&](const char* name) -> const std::string* {
        const auto found = shadow->find(name);
        return found == shadow->end() ? nullptr : &found->second;
    };
    const auto* colorText = field("Color");
    const auto* opacityText = field("Opacity");
    const auto* offsetXText = field("OffsetX");
    const auto* offsetYText = field("OffsetY");
    const auto* radiusText = field("Radius");
    if (!colorText || !opacityText || !offsetXText || !offsetYText || !radiusText) return;
    const auto opacity = number(*opacityText);
    const auto offsetX = number(*offsetXText);
    const auto offsetY = number(*offsetYText);
    const auto radius = number(*radiusText);
    if (!opacity || !offsetX || !offsetY || !radius) return;
    const bool blank = colorText->find_first_not_of(" \t") == std::string::npos;
    const auto color = blank ? ui::Color::black() : colorFromHexString(*colorText);
    ViewExtensions::dropShadow(view, color, static_cast<float>(*opacity), {*offsetX, *offsetY}, *radius, true, true);
}

}  // namespace kartova::ElementCustomization
