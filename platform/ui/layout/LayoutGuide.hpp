#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/layout/LayoutAnchor.hpp"

#include <memory>
#include <string>

namespace kartova::ui {

class View;

/// A rectangle that takes part in constraints without being a view: spacers, the safe area and
/// a controller's top layout guide.
class LayoutGuide : public std::enable_shared_from_this<LayoutGuide> {
public:
    enum class Kind {
        custom,
        /// The owning view's bounds less its safe-area insets.
        safeArea,
        /// From the owning view's top down to the end of its top safe-area inset (status and
        /// navigation bars), full width.
        topLayoutGuide,
    };

    explicit LayoutGuide(Kind kind = Kind::custom) : kind_(kind) {}
    ~LayoutGuide();
    LayoutGuide(const LayoutGuide&) = delete;
    LayoutGuide& operator=(const LayoutGuide&) = delete;

    Kind kind() const { return kind_; }
    View* owningView() const { return owningView_; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    /// The solved rectangle in the owning view's coordinates (zero before the first layout).
    const Rect& layoutFrame() const { return layoutFrame_; }
    /// The length of a top layout guide: its height.
    double length() const { return layoutFrame_.size.height; }

    LayoutItem item() { return {nullptr, this}; }
    LayoutXAxisAnchor leftAnchor() { return LayoutAnchors(item()).leftAnchor(); }
    LayoutXAxisAnchor rightAnchor() { return LayoutAnchors(item()).rightAnchor(); }
    LayoutXAxisAnchor leadingAnchor() { return LayoutAnchors(item()).leadingAnchor(); }
    LayoutXAxisAnchor trailingAnchor() { return LayoutAnchors(item()).trailingAnchor(); }
    LayoutXAxisAnchor centerXAnchor() { return LayoutAnchors(item()).centerXAnchor(); }
    LayoutYAxisAnchor topAnchor() { return LayoutAnchors(item()).topAnchor(); }
    LayoutYAxisAnchor bottomAnchor() { return LayoutAnchors(item()).bottomAnchor(); }
    LayoutYAxisAnchor centerYAnchor() { return LayoutAnchors(item()).centerYAnchor(); }
    LayoutDimension widthAnchor() { return LayoutAnchors(item()).widthAnchor(); }
    LayoutDimension heightAnchor() { return LayoutAnchors(item()).heightAnchor(); }

private:
    friend class View;
    friend class LayoutEngine;
    friend struct LayoutGuideAccess;
    Kind kind_;
    View* owningView_ = nullptr;
    std::string identifier_;
    Rect layoutFrame_;
};

}  // namespace kartova::ui
