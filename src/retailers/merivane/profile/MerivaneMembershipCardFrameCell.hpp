#pragma once

#include "kartova/profile/MembershipCardCells.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

/// The Merivane card's face: the theme's card picture filling the view, its corners rounded by a
/// fifth of its height.
class MerivaneMembershipCardFrameView : public ui::View {
public:
    MerivaneMembershipCardFrameView() = default;
    explicit MerivaneMembershipCardFrameView(const ui::Rect& frame) : ui::View(frame) {}
    const char* typeName() const override { return "MerivaneMembershipCardFrameView"; }

    /// Made once (scale to fill), framed to the view and masked again at every call.
    void setupBackgroundImageView();
    /// Both states show only the theme picture, bound when the picture has none yet.
    void initNoMembershipCard(bool hidingPlus);
    void initExistMembershipCard(const std::string& cardNumber, const std::string& email);
    /// Binds the theme's card picture unless the picture has an image already.
    void bindThemePictureIfEmpty();

    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }

private:
    std::shared_ptr<ui::ImageView> backgroundImageView_;
};

/// The Merivane membership card: the card face over the whole cell, under a soft shadow. A card
/// takes its record only when the record has a card number; its picture is bound once and kept
/// when the cell is reused.
class MerivaneMembershipCardFrameCell : public KovaMembershipCardCell {
public:
    MerivaneMembershipCardFrameCell();
    explicit MerivaneMembershipCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "MerivaneMembershipCardFrameCell"; }

    void setupUI() override;
    void setupCell(const CardCellParams& params) override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    virtual void setupCardStyle();
    const std::shared_ptr<MerivaneMembershipCardFrameView>& cardView() const { return cardView_; }

private:
    void initCardView();
    std::shared_ptr<MerivaneMembershipCardFrameView> cardView_;
};

}  // namespace kartova
