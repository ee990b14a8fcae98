#pragma once

#include <memory>
#include <vector>

namespace kartova {

class Product;
class ProductMetaData;

/// Matches a product's attributes against the platform's attribute metadata
/// (`Manager::metaData()`).
class MetadataManager {
public:
    MetadataManager() = delete;

    /// The metadata entries of the product's attributes, in attribute order: for each attribute
    /// the first entry whose `keySearching` is the attribute's alias name (an attribute without
    /// a definition matches nothing).
    static std::vector<std::shared_ptr<ProductMetaData>> matchedEntries(
        const Product& product, const std::vector<std::shared_ptr<ProductMetaData>>& metaData);
    /// Whether one of the product's matched entries has the head title "DIGITAL_TICKET".
    static bool isDigitalTicket(const Product& product);
    /// Whether one of the product's matched entries has the head title "MEDICAL_PRODUCT".
    static bool isMedical(const Product& product);
};

}  // namespace kartova
