#pragma once

#include "foundation/Json.hpp"
#include "kartova/carts/ProductKindsProtocol.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class Attribute;
class ExtraAttributeGroup;
class ExtraProperty;
class OrderedProductMetadata;
class Product;
class ProductAttribute;
class ProductMetaData;

namespace db {
template <class T>
class List;
}

/// Turns the platform's attribute metadata document into the stored metadata list
/// (`Manager::metaData()`) and its extras, and answers questions about one product against it.
///
/// The document arrives on a background queue; the new list and extras are built there and
/// published by one swap on the main queue, where every reader runs. Nothing published is
/// written afterwards: a product's rows are copies that carry that product's values.
class MetadataManager {
public:
    MetadataManager() = delete;

    /// The group key the drawer shows as nutrition values.
    static constexpr std::string_view K_JSON_NUTRITIONALS_GROUP = "nutrition_information";

    /// Receives the document (an array of one-member objects) at each configuration save; any
    /// thread. Compares it with the copy stored at the previous save and either restores the
    /// list from its archive or walks the document, stores the copy and archives the list. The
    /// results reach `Manager::metaData()` and the extras on the main queue.
    static void handeMetaData(const Json& metaData);

    /// The group settings and property units of the last document (main queue).
    static const std::vector<ExtraAttributeGroup>& attributeGroups();
    static const std::vector<ExtraProperty>& properties();
    /// The first settings entry with that key, if any (main queue).
    static const ExtraAttributeGroup* attributeGroup(std::string_view key);
    static const ExtraProperty* property(std::string_view key);

    /// The product's attributes that `accordingTo` names, in `accordingTo`'s order: for each
    /// attribute the first entry whose `keySearching` is its alias, copied with the attribute's
    /// value. `accordingTo` itself is never changed.
    static std::vector<std::shared_ptr<ProductMetaData>> parseProductAttributesIntoSortedArray(
        const db::List<ProductAttribute>& attributes, const std::vector<std::shared_ptr<ProductMetaData>>& accordingTo);
    static std::vector<std::shared_ptr<ProductMetaData>> parseProductAttributesIntoSortedArray(
        const Product& product, const std::vector<std::shared_ptr<ProductMetaData>>& accordingTo);
    /// The same rows; kept for the callers that match without caring for the order's name.
    static std::vector<std::shared_ptr<ProductMetaData>> matchedEntries(
        const Product& product, const std::vector<std::shared_ptr<ProductMetaData>>& metaData) {
        return parseProductAttributesIntoSortedArray(product, metaData);
    }
    /// The rows grouped under their head and subhead titles, in order of first appearance;
    /// rows whose value is exactly "true" or "false" are left out of the groups.
    static std::vector<OrderedProductMetadata> rebuildAttributesToTitlesDict(
        const std::vector<std::shared_ptr<ProductMetaData>>& rows);
    /// The display label of an attribute: the "MetaData.AttributesValues." text of the alias,
    /// else the catalogue attribute's name through the product-info layer, else the alias.
    static std::string localizedValue(std::string_view attributeAliasName, const std::optional<Attribute>& attribute);

    /// Whether the product's rows include one under the top-level group of that key.
    static bool isHomeDeliveryOnly(const Product& product);
    static bool isDigitalTicket(const Product& product);
    /// The kinds above as the baskets ask for them.
    static std::shared_ptr<const ProductKindsProtocol> productKinds();
    static bool isMedicalProduct(const Product& product);
    static bool isMedical(const Product& product) { return isMedicalProduct(product); }
    /// The same for a catalogue product id; false when no product has it.
    static bool isHomeDeliveryOnly(std::string_view productId);
    static bool isDigitalTicket(std::string_view productId);
    static bool isMedicalProduct(std::string_view productId);

    // ---- The steps, pure functions of their inputs ---------------------------------------
    /// The document walked depth first into title and item entries, with the "_extras_ios"
    /// supplementaries applied.
    static std::vector<std::shared_ptr<ProductMetaData>> walkMetaData(const Json& metaData);
    /// The "_extras" element's group settings and property units.
    static std::pair<std::vector<ExtraAttributeGroup>, std::vector<ExtraProperty>> parseExtraObjects(const Json& metaData);
    /// Same length and each element equal by value (object members in any order).
    static bool metaDataAreEqual(const Json& savedMetaData, const Json& newMetaData);
    /// Writes the list's archive under "metaData" of the standard defaults (nothing without a
    /// target name).
    static void encodeAndArchiveMetaData(const std::vector<std::shared_ptr<ProductMetaData>>& metaData);
    /// The list read back from "metaData"; empty when absent or unreadable.
    static std::vector<std::shared_ptr<ProductMetaData>> unarchiveAndDecodeMetaData();
};

}  // namespace kartova
