#include "kartova/storepicker/SegmentItem.hpp"

#include "kartova/keys/TextKeysHome.hpp"

#include <array>
#include <utility>

namespace kartova {

namespace {
constexpr std::array<std::pair<SegmentItem, std::string_view>, 3> kSegments{
    {{SegmentItem::drive, "Drive"}, {SegmentItem::drive24, "Drive 24/24"}, {SegmentItem::livraison, "Livraison"}}};
constexpr std::array<std::pair<StoreProperties, std::string_view>, 4> kProperties{{{StoreProperties::drive, "drive"},
                                                                                   {StoreProperties::drive24, "consigne"},
                                                                                   {StoreProperties::drive_pieton, "retrait"},
                                                                                   {StoreProperties::livraison, "livraison"}}};
}  // namespace

std::string_view toString(SegmentItem item) {
    for (const auto& [value, text] : kSegments) {
        if (value == item) return text;
    }
    return "";
}

std::optional<SegmentItem> segmentItemFromString(std::string_view title) {
    for (const auto& [value, text] : kSegments) {
        if (text == title) return value;
    }
    return std::nullopt;
}

std::vector<std::string> segmentItemAllValues() {
    std::vector<std::string> values;
    for (const auto& entry : kSegments) values.emplace_back(entry.second);
    return values;
}

const char* titleKey(SegmentItem item) {
    using Texts = keys::text::HomePage::NewShopDescrView;
    switch (item) {
        case SegmentItem::drive: return Texts::driveSegment;
        case SegmentItem::drive24: return Texts::drive24Segment;
        case SegmentItem::livraison: return Texts::deliverySegment;
    }
    return "";
}

std::vector<std::string> propertiesStrings(SegmentItem item) {
    switch (item) {
        case SegmentItem::drive: return {"drive", "retrait"};
        case SegmentItem::drive24: return {"consigne"};
        case SegmentItem::livraison: return {"livraison"};
    }
    return {};
}

std::string_view toString(StoreProperties property) {
    for (const auto& [value, text] : kProperties) {
        if (value == property) return text;
    }
    return "";
}

std::optional<StoreProperties> storePropertiesFromString(std::string_view code) {
    for (const auto& [value, text] : kProperties) {
        if (text == code) return value;
    }
    return std::nullopt;
}

}  // namespace kartova
