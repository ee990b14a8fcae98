#pragma once

namespace sample {
using Count = int;
}  // namespace sample
