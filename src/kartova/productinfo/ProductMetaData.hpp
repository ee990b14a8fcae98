#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kartova {

/// The link setting a metadata entry may carry.
class ProductMetaDataURL {
public:
    std::string titleText;
    bool isSelfURL = false;
    std::string forceURL;
};

/// One entry of the platform's product attribute metadata: a group title or a listed attribute,
/// with its place in the metadata document. Entries are shared objects: the stored list and the
/// lists built from it hold the same entries.
class ProductMetaData {
public:
    /// The attribute alias name (or group key) a product attribute's alias is matched against.
    std::string keySearching;
    std::int64_t depth = 0;
    /// The value of the product attribute most recently matched to this entry.
    std::string value;
    bool isTitle = false;
    std::string subtitleValue;
    /// The top-level group key above the entry.
    std::string headTitle;
    std::string subheadTitle;
    std::string bubbleType;
    std::string bubbleImageURL;
    bool isWarning = false;
    std::shared_ptr<ProductMetaDataURL> urlData;
};

}  // namespace kartova
