// The same uses, with the header included: nothing to report. The file names types as the
// batch's first file does, with an alias of its own, one from a header and the class itself: the
// batch's lookup may find the first file's aliases, the file alone finds its own names.
#include "Names.hpp"
#include "Widget.hpp"
#include "WidgetForward.hpp"

namespace sample {
namespace {
using Side = int;
// In the batch the first file's file-local aliases hide the header's alias and the class here.
Count aliasOfAHeader() { return 2; }
int classByItsName(const Widget& widget) { return widget.side(); }
}  // namespace
Side memberThroughItsHeader() { return currentWidget()->side() + widgetCount() + WIDGET_SIDE + aliasOfAHeader(); }
}  // namespace sample
