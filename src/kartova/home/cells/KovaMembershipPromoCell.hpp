#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The base of the loyalty promotion cell: the navigation controller, the user and a membership
/// card a variant's cell works with.
class KovaMembershipPromoCell : public ui::CollectionViewCell {
public:
    const char* typeName() const override { return "KovaMembershipPromoCell"; }

    ui::NavigationController* navCon = nullptr;
    std::optional<KartovaUser> user;
    bool dataIsFetched = false;
    std::optional<UserMemberShip> membership;

    virtual void setupUI() {}
    virtual void setupCell(ui::NavigationController* /*navigation*/, std::optional<KartovaUser> /*user*/) {}
    virtual void showMembershipPopup() {}
};

/// The loyalty card drawn as a raised card with a rounded picture.
class MembershipCell : public KovaMembershipPromoCell {
public:
    MembershipCell();
    const char* typeName() const override { return "MembershipCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> membershipImageView;
    /// Where the retailer's card picture is kept (a setting of the variant).
    std::string membershipImageLink;

    virtual void setupView();
    virtual void setupImageView();
};

}  // namespace kartova
