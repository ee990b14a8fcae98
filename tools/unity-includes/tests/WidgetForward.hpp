#pragma once

namespace sample {
struct Widget;
Widget* currentWidget();
}  // namespace sample
