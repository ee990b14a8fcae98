#pragma once

#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"

namespace kartova {

/// Brenmoor's alternatives screen keeps every generic decision. No slot holds it: the purchase
/// layer makes the generic one, so this class only marks where the variant's changes would go.
class BrenmoorAlternativeProductsCustomLayer : public DefaultAlternativeProductsCustomLayer {};

}  // namespace kartova
