#pragma once
#define WIDGET_SIDE 4

namespace sample {
struct Widget {
    int side() const { return WIDGET_SIDE; }
};
int widgetCount();
}  // namespace sample
