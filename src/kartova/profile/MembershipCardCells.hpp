#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Base of the membership cards of the carousels: the inner padding per device (4 points on the
/// smallest phones, else 4 pixels of the screen) and the set-up re-run at every layout. Concrete
/// cards run their `setupUI()` at the end of their own constructor (a base constructor cannot
/// reach a subclass's). Main thread only.
class KovaMembershipCardCell : public ReusebleCell {
public:
    KovaMembershipCardCell() = default;
    explicit KovaMembershipCardCell(const ui::Rect& frame) : ReusebleCell(frame) {}
    const char* typeName() const override { return "KovaMembershipCardCell"; }

    ui::Float padding = 0;
    std::optional<UserMemberShip> membership;
    std::shared_ptr<ui::ImageView> backgroundImageView;

    /// Safe to run any number of times: views are made once, then only framed.
    virtual void setupUI();
    /// "data": what the card shows; here only `setupUI()`.
    virtual void setupCell(const CardCellParams& params);

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

/// The default membership card: a white rounded card with a soft shadow showing the logo of the
/// card's club (its retailer), inset by twice the padding. Without a usable logo it shows the
/// SDK's logo with the club's name under it, so cards of different clubs can be told apart.
/// Set up with a card ("data": a UserMemberShip) or, in the membership popup's carousel, with a
/// club ("data": a Retailer).
class MembershipCardFrameCell : public KovaMembershipCardCell {
public:
    static constexpr double kPlaceholderFadeDuration = 0.2;

    MembershipCardFrameCell();
    explicit MembershipCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "MembershipCardFrameCell"; }

    /// The club's name under its logo.
    std::shared_ptr<ui::Label> retailerNameLabel;

    void setupUI() override;
    /// Anything but a card or a club under "data" logs "Membership is nil" and keeps the card as
    /// it was.
    void setupCell(const CardCellParams& params) override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    virtual void setupCardStyle();
    virtual void setupBackgroundImageView();

private:
    void setMembershipImage(std::int64_t retailerID);
    void layoutNameLabel();
    /// The club's name under the card's picture; none hides it.
    void showRetailerName(const std::string& name);
};

}  // namespace kartova
