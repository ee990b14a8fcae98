#pragma once

#include "kartova/profile/KovaAddressCardCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kartova {

class CheckMarkView;

/// The Brenmoor card of one saved address: a map of the address over a coloured name strip
/// that holds the address text, and a mark in the upper right corner: a check for the active
/// delivery address, a warning where home delivery is not available, nothing otherwise. The
/// map is a given picture, a picture address, or the shared map snapshot of the address's
/// location (drawn once per place). Main thread.
class BrenmoorAddressCardFrameCell : public KovaAddressCardCell {
public:
    BrenmoorAddressCardFrameCell();
    explicit BrenmoorAddressCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "BrenmoorAddressCardFrameCell"; }

    /// The map spans this many metres each way.
    static constexpr double kSnapshotDistance = 5000;
    /// Seconds over which the strip takes its new colour.
    static constexpr double kStripFadeSeconds = 0.3;

    /// The latitude and longitude texts of a "POINT(lat lon)" location: "POINT(" and ")" taken
    /// out, the rest split at blanks (runs of blanks count as one), the first and the last part.
    /// None without a location or without any part.
    static std::optional<std::pair<std::string, std::string>> locationTexts(const std::optional<std::string>& location);

    std::shared_ptr<ui::ImageView> snapShotImageView;
    std::shared_ptr<ui::Label> addressLabel;
    std::shared_ptr<ui::View> nameContainer;
    std::shared_ptr<CheckMarkView> checkMarkView;

    AddressCardState state() const { return state_; }
    /// Redraws the mark and the strip and tells the delegate when the state changes.
    void setState(AddressCardState state);

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void setupUI() override;
    /// "data" (a UserAddress, required), "isSelectedMode", "image", "imageURL". The same address
    /// again without `forceUpdate` keeps the picture and text and only recomputes the state.
    void setupCell(const CardCellParams& params, bool forceUpdate) override;
    /// active for the shopper's active address, inactive for another address that is delivered
    /// to, noDelivery where delivery is unavailable or unknown.
    void updateStateAccordingAddressData(bool animated) override;

    virtual void initCheckMarkView();
    virtual void initCardStyle();
    virtual void initSnapShotImageView();
    virtual void initNameContainer();
    virtual void setupAddressLabel();
    virtual void fillWithData(std::shared_ptr<const ui::Image> image, const std::optional<std::string>& imageURL);
    virtual void setImageWithURL(const std::string& url);
    virtual void changeVisualState(bool animated);
    virtual void updateBackgroundColor();
    virtual void setSnapShotImage();

private:
    void build();
    AddressCardState state_ = AddressCardState::inactive;
};

}  // namespace kartova
