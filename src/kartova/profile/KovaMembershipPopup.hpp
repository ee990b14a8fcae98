#pragma once

#include "foundation/Json.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "ui/views/View.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class ChangeButtonNameDelegate;

/// What a membership popup shows: the retailers to choose from, the form of the chosen one, or
/// one of the shopper's cards behind its verified box.
enum class MembershipState { choose = 0, edit = 1, alreadyVerified = 2 };

/// What the membership page asks of a popup without knowing its type: validate the form, and
/// (optionally) whether the shopper changed anything.
class MembershipPopupProtocol {
public:
    virtual ~MembershipPopupProtocol() = default;
    /// Calls the completion once, before returning, with whether the form can be sent.
    virtual void validate(std::function<void(bool valid)> completion) = 0;
    /// None: the popup does not tell.
    virtual std::optional<bool> wasChanged() const { return std::nullopt; }
    virtual void setWasChanged(bool /*changed*/) {}
};

/// The base of the membership popups shown in the popup container: the retailer of the card
/// shown, the retailers offered, and the membership JSON that collects the choice and the typed
/// account ("login", "pass", "source_id"). Main thread only.
///
/// Opened for one of the shopper's cards (`isNew` false), the popup hands over nothing while
/// the account was not changed, and a changed account as the card's own JSON ("uniq_local_id",
/// "uc_membership_id" and the rest of the card, with the edits on top), so the page updates
/// that card instead of adding a second one.
class KovaMembershipPopup : public ui::View {
public:
    using Params = CardCellParams;
    using RequestCompletion = std::function<void(std::optional<Json> json, bool valid)>;

    const char* typeName() const override { return "KovaMembershipPopup"; }

    /// The container's title delegate; the membership popups do not retitle its buttons.
    std::weak_ptr<ChangeButtonNameDelegate> changeButtonNameDelegate;
    /// The popup collects a new card.
    bool isNew = true;

    /// The basic popup opened with params "membershipState" (a MembershipState, `choose` when
    /// absent) and "data" (one of the shopper's UserMemberShip cards); none when it cannot be
    /// made (no catalogue).
    static std::shared_ptr<KovaMembershipPopup> initBasicMembershipView(const Params& params);

    /// Validates, then hands over the membership JSON (see the class comment); an invalid form
    /// answers (none, false). Answers before returning.
    virtual void requestData(const RequestCompletion& completion);
    virtual bool getChangingStatus() { return false; }
    virtual void cleanUpAction() {}

    void saveLogin(const std::optional<std::string>& text);
    void savePassword(const std::optional<std::string>& text);
    const Json& membershipJson() const { return membershipJson_; }
    void setMembershipJson(Json json) { membershipJson_ = std::move(json); }

    std::optional<Retailer> selectedSource;
    std::vector<Retailer> membershipList;
    /// The shopper's card the popup was opened for.
    std::optional<UserMemberShip> selectedCard;

private:
    Json membershipJson_ = Json::object();
};

}  // namespace kartova
