#pragma once

#include <optional>
#include <string_view>
#include <vector>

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
/// The case name of a section type as the code spells it ("greetings" for "welcome_message").
std::string_view caseName(SectionTypes type);
/// All seventeen cases in declaration order.
const std::vector<SectionTypes>& allSectionTypes();

}  // namespace kartova
