// The batch's first file: it includes the widget's header, which the later files then see too.
#include "Widget.hpp"

namespace sample {
using Side = int;
namespace {
using Count = int;
using Widget = sample::Widget;
int broughtHelper() { return 1; }
}  // namespace
int first() { return broughtHelper() + widgetCount(); }
}  // namespace sample
