#pragma once

#include <optional>
#include <string>

namespace kartova::ui {
class Layer;
class View;
class ViewController;
}  // namespace kartova::ui

namespace kartova {

/// Binds views, layers and view controllers to key paths of the theme and language documents.
/// A binding with text is stored on the object, registers it for "ThemesUpdateNotification"
/// (once) and is applied at once; a blank text is only stored; none removes it (the last applied value
/// stays). After each theme switch the object's bindings are applied again, one main-queue turn
/// after the notification. Objects are held weakly. Main thread only.
namespace ThemeBindings {

/// View background colour; re-applied first.
void setT_backgroundColor(ui::View& view, std::optional<std::string> keyPath);
std::optional<std::string> t_backgroundColor(const ui::View& view);
/// View tint colour; re-applied second.
void set_tintColor(ui::View& view, std::optional<std::string> keyPath);
std::optional<std::string> _tintColor(const ui::View& view);

/// Layer border colour; re-applied.
void set_borderColor(ui::Layer& layer, std::optional<std::string> keyPath);
std::optional<std::string> _borderColor(const ui::Layer& layer);
/// Layer background colour: applied when set, not re-applied.
void setT_backgroundColor(ui::Layer& layer, std::optional<std::string> keyPath);
std::optional<std::string> t_backgroundColor(const ui::Layer& layer);

/// Controller title from the language documents, re-applied at theme switches. A controller
/// without a title binding stops hearing theme switches at the first one.
void set_title(ui::ViewController& controller, std::optional<std::string> keyPath);
std::optional<std::string> _title(const ui::ViewController& controller);

/// How many objects hold bindings (tests).
std::size_t boundObjectCount();

}  // namespace ThemeBindings

}  // namespace kartova
