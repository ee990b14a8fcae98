#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The link setting a metadata entry may carry.
class ProductMetaDataURL {
public:
    ProductMetaDataURL() = default;
    ProductMetaDataURL(std::string titleText, bool isSelfURL, std::string forceURL)
        : titleText(std::move(titleText)), isSelfURL(isSelfURL), forceURL(std::move(forceURL)) {}

    std::string titleText;
    bool isSelfURL = false;
    std::string forceURL;

    /// The archived form: the class name under "$class" and each field under its coding key.
    Json encode() const;
    /// Reads the coding keys back (missing or mistyped members read as empty or false); none
    /// when the object was archived as another class.
    static std::optional<ProductMetaDataURL> decode(const Json& archived);
};

/// One entry of the platform's product attribute metadata: a group title or a listed attribute,
/// with its place in the metadata document. The stored list is never written after it is
/// published; the lists built for one product hold copies that carry that product's values.
class ProductMetaData {
public:
    /// The attribute alias name (or group key) a product attribute's alias is matched against.
    std::string keySearching;
    std::int64_t depth = 0;
    /// The product's value of the attribute (empty in the stored list).
    std::string value;
    bool isTitle = false;
    /// The key of the group that lists the entry (a title entry's own key).
    std::string subtitleValue;
    /// The top-level group key above the entry.
    std::string headTitle;
    std::string subheadTitle;
    std::string bubbleType;
    std::string bubbleImageURL;
    bool isWarning = false;
    std::shared_ptr<const ProductMetaDataURL> urlData;

    /// The archived form under `className`; the bubble kind goes under "bubbleText".
    Json encode(std::string_view className) const;
    /// Reads every coding key back whatever class name was stored: missing strings read as "",
    /// the depth as 0, the flags as false, a link archived as another class as none.
    static ProductMetaData decode(const Json& archived);
};

/// One titled group of a product's attribute rows, as the product info drawer shows it.
class OrderedProductMetadata {
public:
    std::optional<std::string> title;
    std::optional<std::vector<std::shared_ptr<ProductMetaData>>> metadata;
    bool isOnlyTitle = false;
};

/// The display settings of a group, from the document's "_extras" element.
class ExtraAttributeGroup {
public:
    /// Reads "groupedChildren", "inlineTitleKey", "titleIcon" and "hiddenTitle" from the
    /// object's "data" member, each only when present with its type.
    ExtraAttributeGroup(std::string key, const Json& dict);

    std::string key;
    bool groupedChildren = false;
    bool hiddenTitle = false;
    std::string inlineTitleKey;
    std::string titleIcon;
};

/// The display settings of one attribute, from the document's "_extras" element.
class ExtraProperty {
public:
    /// `unit` is the "unit" text of the object's "data" member, else empty.
    ExtraProperty(std::string key, const Json& dict);

    std::string key;
    std::string unit;
};

}  // namespace kartova
