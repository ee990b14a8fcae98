#include "kartova/analytics/SectionTypes.hpp"

#include <array>

namespace kartova {
namespace {

struct SectionTypeNames {
    SectionTypes type;
    std::string_view raw;       // as the home page document names it
    std::string_view caseName;  // as the code spells the case
};

constexpr std::array<SectionTypeNames, 17> kNames{{
    {SectionTypes::header, "header", "header"},
    {SectionTypes::banners, "banners", "banners"},
    {SectionTypes::carousel, "carousel", "carousel"},
    {SectionTypes::share, "share", "share"},
    {SectionTypes::shelf, "shelf", "shelf"},
    {SectionTypes::store, "store", "store"},
    {SectionTypes::loyalty, "loyalty", "loyalty"},
    {SectionTypes::folder, "folder", "folder"},
    {SectionTypes::rate, "rate", "rate"},
    {SectionTypes::orders, "orders", "orders"},
    {SectionTypes::dailyDeals, "daily_deals", "dailyDeals"},
    {SectionTypes::timeSlots, "time_slots", "timeSlots"},
    {SectionTypes::videoBanners, "video_banners", "videoBanners"},
    {SectionTypes::greetings, "welcome_message", "greetings"},
    {SectionTypes::maintenance, "maintenance", "maintenance"},
    {SectionTypes::externalUrl, "external_url", "externalUrl"},
    {SectionTypes::unsupported, "unsupported", "unsupported"},
}};;

}  // namespace

std::string_view toString(SectionTypes type) {
    for (const auto& names : kNames)
        if (names.type == type) return names.raw;
    return {};
}

std::optional<SectionTypes> sectionTypesFromString(std::string_view text) {
    for (const auto& names : kNames)
        if (names.raw == text) return names.type;
    return std::nullopt;
}

std::string_view caseName(SectionTypes type) {
    for (const auto& names : kNames)
        if (names.type == type) return names.caseName;
    return {};
}

const std::vector<SectionTypes>& allSectionTypes() {
    static const std::vector<SectionTypes> all = [] {
        std::vector<SectionTypes> types;
        for (const auto& names : kNames) types.push_back(names.type);
        return types;
    }();
    return all;
}

}  // namespace kartova
