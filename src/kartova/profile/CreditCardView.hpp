#pragma once

#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The small bottom card of a payment means. A card draws its number large and centred with the
/// holder's name under it, in white, over a rounded background picture; another payment means
/// draws a white rounded card with a thick black border around its type picture. Built in code;
/// every layout pass lays its sub-views out again from the view's frame. Main thread only.
class CreditCardView : public ui::View {
public:
    CreditCardView();
    explicit CreditCardView(const ui::Rect& frame);
    const char* typeName() const override { return "CreditCardView"; }

    /// "KreditFront-Regular" at 35 points, looked up once; none when the font is not there.
    static const std::optional<ui::Font>& creditCardNumberFont();

    /// The base layout, then the card's or the payment means' sub-views.
    void layoutSubviews() override;
    /// The strings of a card. The labels take the number and the holder when they are created.
    void updateData(const std::string& cardNumber, const std::string& cardHoldersName, const std::string& cardType);

    std::int64_t cardID = -1;
    /// The card look (true) or another payment means' look (false).
    bool isCreditCard = true;
    /// Inner margin of the labels.
    ui::Float padding = 0;

    const std::shared_ptr<ui::Label>& creditCardNumberLabel() const { return creditCardNumberLabel_; }
    const std::shared_ptr<ui::Label>& creditCardNameLabel() const { return creditCardNameLabel_; }
    const std::shared_ptr<ui::ImageView>& paymeanTypeImage() const { return paymeanTypeImage_; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::string& cardType() const { return cardType_; }

protected:
    virtual void setupPaymeanCardUI();
    virtual void setCreditCardNumberLabel();
    virtual void setCreditCardNameLabel();
    virtual void setBackgroundImageView();

private:
    std::shared_ptr<ui::Label> creditCardNumberLabel_;
    std::shared_ptr<ui::Label> creditCardNameLabel_;
    std::shared_ptr<ui::ImageView> paymeanTypeImage_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::string cardType_;
    std::string cardNumber_;
    std::string cardHoldersName_;
};

}  // namespace kartova
