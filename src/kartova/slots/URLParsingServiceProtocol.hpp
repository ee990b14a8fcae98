#pragma once

#include <string>

namespace kartova {

/// Turns a web address found by the shelf's code scanner into a shelf action; the active
/// customization layer supplies the one the scanner uses. Main thread.
class URLParsingServiceProtocol {
public:
    virtual ~URLParsingServiceProtocol() = default;

    /// True when the address was understood and handed to the navigation service.
    virtual bool performActionFor(const std::string& url, bool isAddToCartFromBarCode) = 0;
};

}  // namespace kartova
