#pragma once

#include "ui/controls/Button.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {

/// One option of a group of which at most one is chosen: a button that shows one icon while
/// unselected and another while selected, beside its title. A tap selects it and deselects the
/// other buttons of its group; a tap on the selected one keeps it unless deselection is allowed.
/// Main thread only.
class RadioButton : public Button {
public:
    RadioButton();
    const char* typeName() const override { return "RadioButton"; }

    /// The icons of the two states; none leaves that state without an icon.
    void setIcons(std::shared_ptr<const Image> unselected, std::shared_ptr<const Image> selected);
    std::shared_ptr<const Image> unselectedIcon() const { return imageForState(controlStateNormal); }
    std::shared_ptr<const Image> selectedIcon() const { return imageForState(controlStateSelected); }

    /// The icon after the title on the physical right, whatever the layout direction; off, it
    /// follows the direction (left of the title left to right).
    bool isIconOnRight() const { return iconOnRight_; }
    void setIconOnRight(bool onRight);

    /// The other options of the group; each should name this one among its own.
    void setOtherButtons(std::vector<std::weak_ptr<RadioButton>> others) { others_ = std::move(others); }
    const std::vector<std::weak_ptr<RadioButton>>& otherButtons() const { return others_; }
    /// Ties the buttons into one group.
    static void group(const std::vector<std::shared_ptr<RadioButton>>& buttons);

    /// A tap on the selected option deselects it (no option chosen).
    bool allowsDeselection = false;

    /// Selecting deselects the others of the group.
    void setSelected(bool selected) override;

private:
    void tapped();
    std::vector<std::weak_ptr<RadioButton>> others_;
    bool iconOnRight_ = false;
};

}  // namespace kartova::ui
