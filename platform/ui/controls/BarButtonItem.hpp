#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/images/Image.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova::ui {

class Button;
class View;

/// An item of a toolbar or navigation bar: a title or image button, a custom view, or a space.
/// Its view is made on first use and updated when the item changes. A tap on a button item runs
/// its action.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { plain, done };
    enum class SystemItem { done, cancel, edit, save, add, close, flexibleSpace, fixedSpace };
    using Action = std::function<void(BarButtonItem& item)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style = Style::plain,
                                                    Action action = nullptr);
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<const Image> image, Style style = Style::plain,
                                                    Action action = nullptr);
    static std::shared_ptr<BarButtonItem> system(SystemItem item, Action action = nullptr);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> flexibleSpace() { return system(SystemItem::flexibleSpace); }
    static std::shared_ptr<BarButtonItem> fixedSpace(Float width);

    BarButtonItem() = default;
    virtual ~BarButtonItem() = default;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    Style style() const { return style_; }
    void setStyle(Style style);
    std::optional<SystemItem> systemItem() const { return systemItem_; }
    bool isFlexibleSpace() const { return systemItem_ == SystemItem::flexibleSpace; }
    bool isFixedSpace() const { return systemItem_ == SystemItem::fixedSpace; }
    bool isSpace() const { return isFlexibleSpace() || isFixedSpace(); }
    /// The width of a fixed space or custom view (0: its own).
    Float width() const { return width_; }
    void setWidth(Float width) { width_ = width; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id);

    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }
    /// Runs the action (what a tap on the item's button does).
    void perform();

    /// The view a bar shows: the custom view, else a button made on first call; nullptr for spaces.
    std::shared_ptr<View> view();

private:
    void update();

    std::optional<std::string> title_;
    std::shared_ptr<const Image> image_;
    Style style_ = Style::plain;
    std::optional<SystemItem> systemItem_;
    Float width_ = 0;
    std::shared_ptr<View> customView_;
    std::optional<Color> tint_;
    bool enabled_ = true;
    long tag_ = 0;
    std::string accessibilityIdentifier_;
    Action action_;
    std::shared_ptr<Button> button_;
};

}  // namespace kartova::ui
