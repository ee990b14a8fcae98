#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The shelf screens' share of the navigation bar: the retailer's logo.
class ShelfViewControllerProtocol {
public:
    virtual ~ShelfViewControllerProtocol() = default;

    /// The logo view of the navigation bar; none until built.
    virtual std::shared_ptr<ui::ImageView> logoPlatformButton() const = 0;
    virtual void setLogoPlatformButton(std::shared_ptr<ui::ImageView> logo) = 0;

    /// Builds the logo once: an image view bound to the theme's retailer logo, on the left item
    /// area when the layer reverses the bar's items, else on the right one, aligned to the bar's
    /// outer edge. The screen places it in its bar.
    void initRightViewForNavigationBar();

    /// The bar's left and right item areas, as reversed or normal items place them.
    static ui::Rect leftSideFrame(bool reversed);
    static ui::Rect rightSideFrame(bool reversed);
    /// Whether the logo goes on the left; by default the active customization layer's answer.
    virtual bool checkReversedNavigationBarItems() const;
};

}  // namespace kartova
