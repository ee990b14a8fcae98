#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The service filters over the Merivane store map; the raw value is the filter's title.
enum class SegmentItem { drive, drive24, livraison };

std::string_view toString(SegmentItem item);
/// Exact titles only.
std::optional<SegmentItem> segmentItemFromString(std::string_view title);
/// "Drive", "Drive 24/24", "Livraison".
std::vector<std::string> segmentItemAllValues();
/// The text key of the filter's name as the shopper reads it.
const char* titleKey(SegmentItem item);
/// The store property strings a filter keeps.
std::vector<std::string> propertiesStrings(SegmentItem item);

/// The service property strings a store can carry.
enum class StoreProperties { drive, drive24, drive_pieton, livraison };

std::string_view toString(StoreProperties property);
std::optional<StoreProperties> storePropertiesFromString(std::string_view code);

}  // namespace kartova
