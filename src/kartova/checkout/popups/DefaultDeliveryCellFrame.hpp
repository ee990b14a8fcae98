#pragma once

#include "kartova/carts/TimeSlot.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class CheckMarkView;

/// `active`: the card's slot is the checkout's reserved slot.
enum class DeliveryCellState { active, inactive };

/// The round price badge of a time-slot card: the currency, the whole part and the raised
/// fraction over a filled circle, with a small description under the price.
class PriceTagView : public ui::View {
public:
    explicit PriceTagView(const ui::Rect& frame = {});
    const char* typeName() const override { return "PriceTagView"; }
    void layoutSubviews() override;

    /// "12.90" reads: currency, "12." in the digits font, "90" raised by 5 in the smaller font.
    void setupPriceWith(const std::string& text);

    /// Never shown: its bound text is borrowed by the price.
    std::shared_ptr<ui::Label> currencyLabel;
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Label> priceLabel;
    /// Zero-sized, unclipped: its labels are placed relative to the tag's origin.
    std::shared_ptr<ui::View> hostingView;

private:
    std::shared_ptr<ui::ShapeLayer> circle_;
};

/// One card of the time-slot carousel: truck picture above, weekday, date and hours below, the
/// price badge at the top left, a check mark at the top right while the slot is the reserved
/// one, and a white veil while the slot is marked unavailable.
class DefaultDeliveryCellFrame : public ReusebleCell {
public:
    static constexpr const char* reuseIdentifier = "DefaultDeliveryCellFrame";

    DefaultDeliveryCellFrame();
    explicit DefaultDeliveryCellFrame(const ui::Rect& frame);
    const char* typeName() const override { return "DefaultDeliveryCellFrame"; }

    std::shared_ptr<ui::ImageView> trackFrameImageView;
    std::shared_ptr<ui::ImageView> deliveryTrackImageView;
    std::shared_ptr<ui::View> delivetyDetailsView;
    std::shared_ptr<ui::View> delivetyDetailsContent;
    std::shared_ptr<PriceTagView> priceTagView;
    std::shared_ptr<ui::Label> dateInfoLabel;
    std::shared_ptr<ui::Label> timeInfoLabel;
    std::shared_ptr<CheckMarkView> checkMarkView;
    bool isAttributesApplied = false;
    std::optional<TimeSlot> timeslot;
    std::shared_ptr<ui::View> inactiveView;
    std::shared_ptr<ui::Label> inactiveLabel;
    DeliveryCellState state = DeliveryCellState::inactive;

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void layoutSubviews() override;

    /// The logo address is accepted for the card's owners and not shown.
    void setData(const TimeSlot& slot, const std::optional<std::string>& retailerImageURL);
    /// Active when the slot is the same record as the open checkout's reserved slot (or both
    /// are absent); the check mark follows a change, animated.
    void updateState();
    /// Fades the veil in or out over 0.3 s (at once without animation); no change, no fade.
    void setInactiveStateUI(bool inactive, bool animated);
    void changeVisualState(bool animated);

    /// Weekday and date line, in the UI language, the weekday taken in UTC like the date so the
    /// two always agree.
    static std::string dateLineText(const TimeSlot& slot);
    /// "start - end", in that order whatever the writing direction.
    static std::string hoursLineText(const TimeSlot& slot);

private:
    void setupPass();
    void setupCarImageView(ui::Float w, ui::Float h);
    void setupRetailerImageView(ui::Float w, ui::Float h);
    void setupDelivetyDetailsView(ui::Float w, ui::Float h);
    void setupDelivetyDetails(ui::Float w);
    void setupPriceView();
    void setupDateLabel(ui::Float w);
    void setupTimeLabel(ui::Float w);
    void setupCheckMarkView(ui::Float w, ui::Float h);
    void setupInactiveView(ui::Float w, ui::Float h);
    void setupInactiveLabel(ui::Float w, ui::Float h);
};

}  // namespace kartova
