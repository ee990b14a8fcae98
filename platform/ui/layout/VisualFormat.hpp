#pragma once

#include "ui/layout/LayoutConstraint.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kartova::ui {

class View;

using VisualFormatMetrics = std::map<std::string, double>;
using VisualFormatViews = std::map<std::string, std::shared_ptr<View>>;

struct VisualFormatResult {
    LayoutConstraints constraints;
    /// Empty when the format was understood; otherwise why and where not (no constraints then).
    std::string error;
};

/// The visual format language: "H:|-(8)-[a(>=40@750)]-[b(==a)]-(>=0)-|", "V:[v(==height)]-0-|".
/// Orientation H (default, leading to trailing) or V; "|" the superview of the views; "-"
/// standard spacing (8 between views, 20 to the superview); "-N-", "-(predicates)-" and a view's
/// "(predicates)" with relations ==, <=, >=, numbers or metric names, other views' names for
/// view sizes, and "@priority". Constraints come back inactive.
VisualFormatResult parseVisualFormat(std::string_view format, const VisualFormatMetrics& metrics,
                                     const VisualFormatViews& views);

/// The toolkit's entry point: the constraints of the format, or none (with a log line) when it
/// cannot be parsed.
LayoutConstraints constraintsWithVisualFormat(std::string_view format, const VisualFormatMetrics& metrics,
                                              const VisualFormatViews& views);

}  // namespace kartova::ui
