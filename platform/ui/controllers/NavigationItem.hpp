#pragma once

#include "ui/controls/BarButtonItem.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class View;

/// What a controller shows in a navigation bar while it is on top: a title or title view, bar
/// items on either side and whether the back button shows. The bar showing it listens for
/// changes.
class NavigationItem {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    const Items& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const Items& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    /// The item the next controller's back button uses (none: the title, else "Back").
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);

    /// Called after any change (the bar showing the item sets it).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed() {
        if (onChange_) onChange_();
    }

    std::optional<std::string> title_;
    std::shared_ptr<View> titleView_;
    Items left_;
    Items right_;
    bool hidesBackButton_ = false;
    std::shared_ptr<BarButtonItem> backItem_;
    std::function<void()> onChange_;
};

/// What a controller shows in a tab bar.
class TabBarItem {
public:
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<const Image> image);
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    /// Expires when the item is destroyed (items are owned by their controller, not shared), so
    /// observers that must not outlive it can hold it weakly.
    std::weak_ptr<const void> lifetime() const { return alive_; }

private:
    void changed() {
        if (onChange_) onChange_();
    }

    std::optional<std::string> title_;
    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> selectedImage_;
    std::optional<std::string> badge_;
    long tag_ = 0;
    bool enabled_ = true;
    std::string accessibilityIdentifier_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::function<void()> onChange_;
};

}  // namespace kartova::ui
