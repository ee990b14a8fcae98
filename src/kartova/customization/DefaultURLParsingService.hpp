#pragma once

#include <string>

namespace kartova {

/// Turns a web address found by the shelf's code scanner into a shelf action. Addresses read
/// ".../link/shelf/<verb>/<kind>/<value>": "open" a "product", "category" or "promotion", or
/// "add" a "product". Products are acted on only when the catalogue holds them. A retailer's
/// customization layer may supply its own. Main thread.
class DefaultURLParsingService {
public:
    virtual ~DefaultURLParsingService() = default;

    /// True when the address was understood and handed to the navigation service.
    virtual bool performActionFor(const std::string& url, bool isAddToCartFromBarCode);
};

}  // namespace kartova
