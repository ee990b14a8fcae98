#pragma once

#include "dispatch/DispatchQueue.hpp"

namespace kartova {

/// The concurrent queue on which product and category image addresses are worked out.
dispatch::DispatchQueue& imagesQueue();

}  // namespace kartova
