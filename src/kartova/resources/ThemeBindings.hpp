#pragma once

#include "kartova/resources/BindingStore.hpp"
#include "ui/core/UiForward.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::maps {
class AnnotationView;
class PinAnnotationView;
}  // namespace kartova::maps

namespace kartova {

/// Binds views, layers, view controllers and bar items to key paths of the theme and language
/// documents. The setter rule: the key path is stored on the object (none removes it); when it
/// has text the object is registered for "ThemesUpdateNotification" (once; label texts for
/// "LanguageUpdateNotification") and the value is applied at once. A blank key path is only
/// stored. On each notification the most specific class's re-application runs, for most classes
/// one main-queue turn later; it resolves every stored key path again. Objects are held weakly.
/// Main thread only.
namespace ThemeBindings {

// --- Views, layers, view controllers ---------------------------------------------------------
void setT_backgroundColor(ui::View& view, std::optional<std::string> keyPath);
std::optional<std::string> t_backgroundColor(const ui::View& view);
/// Dispatched on the view's class: buttons and image views have their own tint binding.
void set_tintColor(ui::View& view, std::optional<std::string> keyPath);
std::optional<std::string> _tintColor(const ui::View& view);
/// An element key whose "cornerRadius" entry rounds the view.
void set_cornerRadius(ui::View& view, std::optional<std::string> elementKey);
std::optional<std::string> _cornerRadius(const ui::View& view);

void set_borderColor(ui::Layer& layer, std::optional<std::string> keyPath);
std::optional<std::string> _borderColor(const ui::Layer& layer);
/// Applied when set, not re-applied.
void setT_backgroundColor(ui::Layer& layer, std::optional<std::string> keyPath);
std::optional<std::string> t_backgroundColor(const ui::Layer& layer);

/// Controller title from the language documents, re-applied at theme switches. Reading it when
/// nothing is stored ends the controller's theme registration.
void set_title(ui::ViewController& controller, std::optional<std::string> keyPath);
std::optional<std::string> _title(const ui::ViewController& controller);

// --- Labels and switches ----------------------------------------------------------------------
void set_textColor(ui::Label& label, std::optional<std::string> keyPath);
std::optional<std::string> _textColor(const ui::Label& label);
/// A remote font that arrives later is applied when it does.
void set_font(ui::Label& label, std::optional<std::string> keyPath);
std::optional<std::string> _font(const ui::Label& label);
/// Follows language switches; a text containing "<html>" is shown as formatted text.
void set_text(ui::Label& label, std::optional<std::string> keyPath);
std::optional<std::string> _text(const ui::Label& label);
/// A background that follows theme switches.
void setS_backgroundColor(ui::Label& label, std::optional<std::string> keyPath);
std::optional<std::string> s_backgroundColor(const ui::Label& label);
/// The pattern with each "%@" filled by the next key path's text, assigned one main-queue turn
/// later; re-assembled at language switches. A blank pattern changes nothing.
void _setText(ui::Label& label, const std::string& pattern, std::vector<std::string> keyPaths);

/// Applied when set, not re-applied.
void set_onTintColor(ui::Switch& control, std::optional<std::string> keyPath);

// --- Buttons, image views, annotation views, bar button items -----------------------------
/// One binding per kind; a new call of a kind replaces its pair whatever the state.
void _setTitle(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state);
void _setTitleColor(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state);
void _setImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state);
void _setBackgroundImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state);
void setS_backgroundColor(ui::Button& button, std::optional<std::string> keyPath);
/// Drops the per-state bindings and the button's registrations; nothing visible changes.
void resetLT(ui::Button& button);

void set_image(ui::ImageView& view, std::optional<std::string> keyPath);
/// A tint that follows theme switches (`set_tintColor` applies once).
void setS_tintColor(ui::ImageView& view, std::optional<std::string> keyPath);

void set_image(maps::AnnotationView& view, std::optional<std::string> keyPath);
void set_pinTintColor(maps::PinAnnotationView& view, std::optional<std::string> keyPath);
/// Reading when nothing is stored ends the view's theme registration.
std::optional<std::string> _pinTintColor(const maps::PinAnnotationView& view);
void set_tintColor(ui::BarButtonItem& item, std::optional<std::string> keyPath);

// --- Text inputs ----------------------------------------------------------------------------
void set_textColor(ui::TextField& field, std::optional<std::string> keyPath);
void set_placeholder(ui::TextField& field, std::optional<std::string> keyPath);
/// The placeholder is the key path's text followed by the fixed text; shares the placeholder slot.
void set_compositePlaceholder(ui::TextField& field, std::optional<CompositePlaceholder> placeholder);
void set_font(ui::TextField& field, std::optional<std::string> keyPath);
void set_text(ui::TextField& field, std::optional<std::string> keyPath);
void set_placeholderColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath);
void set_borderActiveColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath);
void set_borderInactiveColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath);
void set_text(ui::TextView& view, std::optional<std::string> keyPath);
void set_textColor(ui::TextView& view, std::optional<std::string> keyPath);
void set_font(ui::TextView& view, std::optional<std::string> keyPath);
void set_placeholder(ui::SearchBar& bar, std::optional<std::string> keyPath);

// --- Bars ------------------------------------------------------------------------------------
void set_barTintColor(ui::NavigationBar& bar, std::optional<std::string> keyPath);
void set_barTintColor(ui::TabBar& bar, std::optional<std::string> keyPath);
void set_unselectedItemTintColor(ui::TabBar& bar, std::optional<std::string> keyPath);
void set_image(ui::TabBarItem& item, std::optional<std::string> keyPath);
void set_selectedImage(ui::TabBarItem& item, std::optional<std::string> keyPath);

// --- Controls --------------------------------------------------------------------------------
void set_pageIndicatorTintColor(ui::PageControl& control, std::optional<std::string> keyPath);
void set_currentPageIndicatorTintColor(ui::PageControl& control, std::optional<std::string> keyPath);
/// Reading when nothing is stored ends the control's theme registration.
std::optional<std::string> _pageIndicatorTintColor(const ui::PageControl& control);
std::optional<std::string> _currentPageIndicatorTintColor(const ui::PageControl& control);
void set_progressTintColor(ui::ProgressView& view, std::optional<std::string> keyPath);
/// The title font of one control state; the key path and the state are stored together.
void set_titleFont(ui::SegmentedControl& control, std::optional<std::string> keyPath, unsigned state);

// --- Re-applications, by the object's most specific class ---------------------------------
/// A ThemeBoundElement re-applies its own bindings; every other view its class's.
void updateThemes(ui::View& view);
void updateLanguage(ui::View& view);
void updateThemes(ui::Layer& layer);
void updateThemes(ui::ViewController& controller);
void updateThemes(ui::BarButtonItem& item);
void updateThemes(ui::TabBarItem& item);

/// The setter rule for a slot of a screen element's own (ThemeBoundElement): stores the key path
/// under `key`; when it has text, registers the view for theme switches and answers true, and
/// the caller applies the value.
bool bindElementSlot(ui::View& view, std::string_view key, const std::optional<std::string>& keyPath);

/// How many objects hold bindings (tests).
std::size_t boundObjectCount();

}  // namespace ThemeBindings

}  // namespace kartova
