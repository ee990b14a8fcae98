#pragma once

namespace kartova {

class Product;

/// What a basket asks about the kind of a product. The product metadata answers; whoever builds
/// the carts manager hands it the answer. Main thread.
class ProductKindsProtocol {
public:
    virtual ~ProductKindsProtocol() = default;
    virtual bool isDigitalTicket(const Product& product) const = 0;
};

}  // namespace kartova
