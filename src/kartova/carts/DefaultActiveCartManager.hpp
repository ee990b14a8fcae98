#pragma once

#include "kartova/carts/ActivationServiceProtocol.hpp"

namespace kartova {

/// The carts manager's active-cart manager of the generic variant: no behaviour of its own.
class DefaultActiveCartManager : public ActiveCartManagerProtocol {};

}  // namespace kartova
