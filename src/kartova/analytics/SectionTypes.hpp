#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// The kind of a home-page section, as the "sectionType" of the home page document names it.
enum class SectionTypes {
    header,
    banners,
    carousel,
    share,
    shelf,
    store,
    loyalty,
    folder,
    rate,
    orders,
    dailyDeals,
    timeSlots,
    videoBanners,
    greetings,
    maintenance,
    externalUrl,
    unsupported,
};

std::string_view toString(SectionTypes type);
/// Exact match of the raw text; any other text gives no value.
std::optional<SectionTypes> sectionTypesFromString(std::string_view text);

}  // namespace kartova
