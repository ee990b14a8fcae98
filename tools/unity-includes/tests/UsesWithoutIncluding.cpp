// Each use below compiles only after BringsWidget.cpp in one batch.
#include "WidgetForward.hpp"

namespace sample {
int memberThroughForwardDeclaration() { return currentWidget()->side(); }
int functionFromAnotherHeader() { return widgetCount(); }
int macroFromAnotherHeader() { return WIDGET_SIDE; }
int helperOfAnotherFile() { return broughtHelper(); }
}  // namespace sample
