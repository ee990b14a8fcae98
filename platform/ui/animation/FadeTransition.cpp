#include "ui/animation/FadeTransition.hpp"

#include "ui/layers/Layer.hpp"

#include <algorithm>

namespace kartova::ui {

double FadeTransition::progress(double parentTime) const {
    const auto time = simpleTime(parentTime);
    if (!time) return 1;
    const double fraction = duration > 0 ? std::clamp(*time / duration, 0.0, 1.0) : 1.0;
    return timingFunction ? timingFunction->solve(fraction) : fraction;
}

void FadeTransition::apply(Layer& target, double parentTime) const {
    target.assignValue("opacity", target.opacity() * progress(parentTime));
}

}  // namespace kartova::ui
