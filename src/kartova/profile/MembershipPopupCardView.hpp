#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A membership card tile: a white rounded card with a soft shadow showing a retailer's picture;
/// the active card is ringed in the brand's colour. Main thread only.
class MembershipPopupCardView : public ui::View {
public:
    MembershipPopupCardView();
    explicit MembershipPopupCardView(const ui::Rect& frame);
    const char* typeName() const override { return "MembershipPopupCardView"; }

    std::shared_ptr<ui::ImageView> cardRetailerView;
    std::optional<long> cardID = -1;
    std::optional<long> retailerID = -1;
    std::optional<bool> isActive;
    /// Marks the card as the active one (ringed) or not, as `isActive` then reads.
    void setIsActive(std::optional<bool> active);

    void initCardStyle();
    /// A new picture view framed inside the card's size as it is now, replacing the earlier one;
    /// a valid address loads its picture (cached, with the preloader, the SDK's logo meanwhile),
    /// anything else loads nothing.
    void initRetailerImageView(const std::string& url);
};

}  // namespace kartova
