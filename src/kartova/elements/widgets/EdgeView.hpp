#pragma once

#include "ui/views/View.hpp"

namespace kartova {

/// A view that only draws an edge (a line, or the ground that casts a bar's shadow): a type of
/// its own, so it is told from the views of the page it edges.
class EdgeView : public ui::View {
public:
    using ui::View::View;
    const char* typeName() const override { return "EdgeView"; }
};

}  // namespace kartova
