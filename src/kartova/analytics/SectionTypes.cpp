#include "kartova/analytics/SectionTypes.hpp"

#include <array>
#include <utility>

namespace kartova {
namespace {

constexpr std::array<std::pair<SectionTypes, std::string_view>, 17> kRawValues{{
    {SectionTypes::header, "header"},
    {SectionTypes::banners, "banners"},
    {SectionTypes::carousel, "carousel"},
    {SectionTypes::share, "share"},
    {SectionTypes::shelf, "shelf"},
    {SectionTypes::store, "store"},
    {SectionTypes::loyalty, "loyalty"},
    {SectionTypes::folder, "folder"},
    {SectionTypes::rate, "rate"},
    {SectionTypes::orders, "orders"},
    {SectionTypes::dailyDeals, "daily_deals"},
    {SectionTypes::timeSlots, "time_slots"},
    {SectionTypes::videoBanners, "video_banners"},
    {SectionTypes::greetings, "welcome_message"},
    {SectionTypes::maintenance, "maintenance"},
    {SectionTypes::externalUrl, "external_url"},
    {SectionTypes::unsupported, "unsupported"},
}};

}  // namespace

std::string_view toString(SectionTypes type) {
    for (const auto& [value, text] : kRawValues)
        if (value == type) return text;
    return {};
}

std::optional<SectionTypes> sectionTypesFromString(std::string_view text) {
    for (const auto& [value, raw] : kRawValues)
        if (raw == text) return value;
    return std::nullopt;
}

}  // namespace kartova
