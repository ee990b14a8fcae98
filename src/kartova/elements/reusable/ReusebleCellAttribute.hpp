#pragma once

#include "ui/core/Geometry.hpp"

#include <memory>

namespace kartova {

/// Where and how one item of a reusable scroll view stands. Shared by reference between the
/// layout that writes it and the cells that apply it, so a change is seen by the next apply.
class ReusebleCellAttribute {
public:
    /// The scale that tells the cell to derive its scale from frame / originalFrame.
    static constexpr ui::Float kUnsetScale = -999.0;

    explicit ReusebleCellAttribute(int forIndex) : index(forIndex) {}
    static std::shared_ptr<ReusebleCellAttribute> make(int forIndex) {
        return std::make_shared<ReusebleCellAttribute>(forIndex);
    }

    /// In the scroll view's content, at the displayed size.
    ui::Rect frame;
    /// Only the size counts: the unscaled item size the cell lays its content out at.
    ui::Rect originalFrame;
    ui::Float alpha = 1.0;
    int index = 0;
    ui::Float scale = kUnsetScale;
    /// Written by the scaling layout; the cells do not apply it.
    bool isHidden = false;
};

using ReusebleCellAttributePtr = std::shared_ptr<ReusebleCellAttribute>;

}  // namespace kartova
