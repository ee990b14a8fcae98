#pragma once

#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova {

/// What the finish card asks of its owner: the reminder switch's position.
class FinishViewProtocol {
public:
    virtual ~FinishViewProtocol() = default;
    virtual bool needsAddEventToCalendar() const = 0;
    virtual void saveToCalendar(bool state) = 0;
};

/// The card that confirms the placed order: thanks, the order's number, the calendar reminder
/// switch, a five-emoji rating and a closing line, with the confirm button under it.
class DefaultFinishView : public ui::View, public EmojiRatingViewDelegate {
public:
    DefaultFinishView();
    const char* typeName() const override { return "DefaultFinishView"; }

    /// The card for the placed order `orderNumber` (the retailer's number from the order's own
    /// answer), its switch set from and writing to `delegate`.
    static std::shared_ptr<DefaultFinishView> initFinishView(FinishViewState state, std::shared_ptr<FinishViewProtocol> delegate,
                                                             const std::string& orderNumber);
    void layoutSubviews() override;
    void setupMainStackView();
    void switchChanged();
    /// The rating is only written to the log.
    void saveRating(EmojiRatingView& ratingView, int rating) override;
    /// While a finger drags over the emojis, a surrounding popup container stops following it.
    void setScrollingBlock(bool block) override;

    FinishViewState state = FinishViewState::success;
    std::shared_ptr<FinishViewProtocol> delegate;
    ui::Float topPadding = 56;
    ui::Float bottomPadding = 42;

    std::shared_ptr<ui::ImageView> retailerImage;
    std::shared_ptr<ui::Label> topTextLabel;
    std::shared_ptr<ui::Label> middleTextlabel;
    std::shared_ptr<ui::Label> reminderLabel;
    std::shared_ptr<ui::Switch> switcher;
    std::shared_ptr<ui::Label> bottomTextLabel;
    std::shared_ptr<EmojiRatingView> ratingView;
    std::shared_ptr<ui::Button> confirmButton;

private:
    void setupSuccessImage();
    void setupRatingView();
};

}  // namespace kartova
