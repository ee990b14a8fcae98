#pragma once

#include "ui/layout/LayoutConstraint.hpp"

#include <memory>

namespace kartova::ui {

/// One attribute of a view or layout guide, to build constraints from. The three kinds only
/// combine with their own kind, so a top cannot be tied to a leading by mistake. Constraints come
/// back inactive, as from the toolkit.
class LayoutAnchorBase {
public:
    const LayoutItem& item() const { return item_; }
    LayoutAttribute attribute() const { return attribute_; }

protected:
    LayoutAnchorBase(LayoutItem item, LayoutAttribute attribute) : item_(item), attribute_(attribute) {}
    std::shared_ptr<LayoutConstraint> relate(LayoutRelation relation, const LayoutAnchorBase& other,
                                             double multiplier, double constant) const;

    LayoutItem item_;
    LayoutAttribute attribute_;
};

template <typename Self>
class LayoutPositionAnchor : public LayoutAnchorBase {
public:
    LayoutPositionAnchor(LayoutItem item, LayoutAttribute attribute) : LayoutAnchorBase(item, attribute) {}

    std::shared_ptr<LayoutConstraint> constraintEqualTo(const Self& anchor, double constant = 0) const {
        return relate(LayoutRelation::equal, anchor, 1, constant);
    }
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const Self& anchor, double constant = 0) const {
        return relate(LayoutRelation::greaterThanOrEqual, anchor, 1, constant);
    }
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const Self& anchor, double constant = 0) const {
        return relate(LayoutRelation::lessThanOrEqual, anchor, 1, constant);
    }
};

class LayoutXAxisAnchor : public LayoutPositionAnchor<LayoutXAxisAnchor> {
public:
    using LayoutPositionAnchor::LayoutPositionAnchor;
};

class LayoutYAxisAnchor : public LayoutPositionAnchor<LayoutYAxisAnchor> {
public:
    using LayoutPositionAnchor::LayoutPositionAnchor;
};

class LayoutDimension : public LayoutAnchorBase {
public:
    LayoutDimension(LayoutItem item, LayoutAttribute attribute) : LayoutAnchorBase(item, attribute) {}

    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutDimension& anchor, double multiplier = 1,
                                                        double constant = 0) const {
        return relate(LayoutRelation::equal, anchor, multiplier, constant);
    }
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutDimension& anchor,
                                                                     double multiplier = 1, double constant = 0) const {
        return relate(LayoutRelation::greaterThanOrEqual, anchor, multiplier, constant);
    }
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutDimension& anchor,
                                                                  double multiplier = 1, double constant = 0) const {
        return relate(LayoutRelation::lessThanOrEqual, anchor, multiplier, constant);
    }
};

/// The anchors every view and layout guide offers.
struct LayoutAnchors {
    explicit LayoutAnchors(LayoutItem item) : item_(item) {}
    LayoutXAxisAnchor leftAnchor() const { return {item_, LayoutAttribute::left}; }
    LayoutXAxisAnchor rightAnchor() const { return {item_, LayoutAttribute::right}; }
    LayoutXAxisAnchor leadingAnchor() const { return {item_, LayoutAttribute::leading}; }
    LayoutXAxisAnchor trailingAnchor() const { return {item_, LayoutAttribute::trailing}; }
    LayoutXAxisAnchor centerXAnchor() const { return {item_, LayoutAttribute::centerX}; }
    LayoutYAxisAnchor topAnchor() const { return {item_, LayoutAttribute::top}; }
    LayoutYAxisAnchor bottomAnchor() const { return {item_, LayoutAttribute::bottom}; }
    LayoutYAxisAnchor centerYAnchor() const { return {item_, LayoutAttribute::centerY}; }
    LayoutDimension widthAnchor() const { return {item_, LayoutAttribute::width}; }
    LayoutDimension heightAnchor() const { return {item_, LayoutAttribute::height}; }

private:
    LayoutItem item_;
};

}  // namespace kartova::ui
