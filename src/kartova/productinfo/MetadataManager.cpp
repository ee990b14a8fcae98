#include "kartova/productinfo/MetadataManager.hpp"

#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include <algorithm>

namespace kartova {

std::vector<std::shared_ptr<ProductMetaData>> MetadataManager::matchedEntries(
    const Product& product, const std::vector<std::shared_ptr<ProductMetaData>>& metaData) {
    std::vector<std::shared_ptr<ProductMetaData>> matched;
    for (const auto& attribute : product.productAttributes()) {
        const auto definition = attribute.productAttribute();
        if (!definition) continue;
        const auto alias = definition->attributeAliasName();
        const auto entry = std::find_if(metaData.begin(), metaData.end(), [&](const auto& candidate) {
            return candidate && candidate->keySearching == alias;
        });
        if (entry == metaData.end()) continue;
        (*entry)->value = attribute.productAttributeValue();
        matched.push_back(*entry);
    }
    return matched;
}

bool MetadataManager::isDigitalTicket(const Product& product) {
    const auto matched = matchedEntries(product, Manager::metaData());
    return std::any_of(matched.begin(), matched.end(),
                       [](const auto& entry) { return entry->headTitle == "DIGITAL_TICKET"; });
}

bool MetadataManager::isMedical(const Product& product) {
    const auto matched = matchedEntries(product, Manager::metaData());
    return std::any_of(matched.begin(), matched.end(),
                       [](const auto& entry) { return entry->headTitle == "MEDICAL_PRODUCT"; });
}

}  // namespace kartova
