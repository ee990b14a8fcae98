#pragma once

#include "kartova/slots/URLParsingServiceProtocol.hpp"

#include <string>

namespace kartova {

/// The default scanner-address parser. Addresses read
/// ".../link/shelf/<verb>/<kind>/<value>": "open" a "product", "category" or "promotion", or
/// "add" a "product". Products are acted on only when the catalogue holds them. A retailer's
/// customization layer may supply its own. Main thread.
class DefaultURLParsingService : public URLParsingServiceProtocol {
public:
    bool performActionFor(const std::string& url, bool isAddToCartFromBarCode) override;
};

}  // namespace kartova
