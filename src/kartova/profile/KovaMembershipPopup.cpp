#include "kartova/profile/KovaMembershipPopup.hpp"

#include "kartova/carts/ManagerUserData.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

void KovaMembershipPopup::saveLogin(const std::optional<std::string>& text) { membershipJson_["login"] = text.value_or(""); }

void KovaMembershipPopup::savePassword(const std::optional<std::string>& text) { membershipJson_["pass"] = text.value_or(""); }

void KovaMembershipPopup::requestData(const RequestCompletion& completion) {
    auto* form = dynamic_cast<MembershipPopupProtocol*>(this);
    // A stored card whose account was not touched has nothing to send: closing is all.
    if (!isNew && !(form && form->wasChanged().value_or(false))) {
        if (completion) completion(std::nullopt, true);
        return;
    }
    bool valid = false;
    if (form) form->validate([&](bool answer) { valid = answer; });
    if (!valid) {
        Utilities::print("Validation failed");
        if (completion) completion(std::nullopt, false);
        return;
    }
    Manager::loadUserData([](bool, std::optional<PlatformError>) {});
    if (isNew) {
        if (completion) completion(membershipJson_, true);
        return;
    }
    // The card as it is, the edits on top, under its own ids.
    Json changed = Json::object();
    if (selectedCard && selectedCard->isManaged() && !selectedCard->isInvalidated()) {
        changed = selectedCard->memberCardToDictionary();
        changed["uniq_local_id"] = selectedCard->uniqLocalID();
        changed["points"] = selectedCard->points();
    }
    for (const auto& [key, value] : membershipJson_.items()) changed[key] = value;
    if (completion) completion(changed, true);
}

}  // namespace kartova
