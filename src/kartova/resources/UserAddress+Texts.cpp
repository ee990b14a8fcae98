#include "kartova/user/UserAddress.hpp"

#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

// The address as one line in the shopper's language; defined with the texts, above the user records.
std::string UserAddress::textForFullAddress() const {
    const auto s = street();
    const auto h = house();
    const auto c = city();
    if (!s || !h || !c) return " ";
    const auto& resources = ResourceManager::shared();
    std::vector<std::pair<std::optional<std::string>, std::string>> parts{{s, " "}, {h, " "}, {c, ", "}};
    if (const auto a = apartment()) {
        parts.emplace_back(resources.LocalizedStringBy(keys::text::AddressPopup::apartmentPlaceholder), " ");
        parts.emplace_back(a, " ");
    }
    if (const auto f = floor()) {
        parts.emplace_back(resources.LocalizedStringBy(keys::text::AddressPopup::floorPlaceholder), " ");
        parts.emplace_back(f, "");
    }
    std::string text;
    for (const auto& [part, separator] : parts) {
        if (part) text += *part + separator;
    }
    return text;
}

}  // namespace kartova
