#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class CheckMarkView;
class CreditCardLabel;

enum class CreditCardState { active, inactive };

/// Told after a cell's active-card state changed.
class CreditCardCellDelegate {
public:
    virtual ~CreditCardCellDelegate() = default;
    virtual void creditCardCellDidChangeState() = 0;
};

/// What a payment card cell shows of a stored card. Built per filling.
class CreditCardCellViewModel {
public:
    CreditCardCellViewModel(UserCreditCard userCreditCard, bool shouldShowCheckMarkForActiveCard);

    /// The number as four groups of four, unknown leading digits as "X"; none without digits.
    static std::optional<std::string> maskedNumber(const std::optional<std::string>& lastDigits);
    /// The theme image of the card's brand; Visa for any brand it does not know.
    static std::string_view backgroundImageKey(const std::optional<std::string>& type);

    std::shared_ptr<const ui::Image> backgroundCardImage() const;
    std::optional<std::string> expirationDate() const { return userCreditCard_.cardExpirationDate(); }
    std::optional<std::string> cardNumber() const { return maskedNumber(userCreditCard_.lastDigits()); }
    bool isCreditCardActive() const;

    bool shouldShowCheckMarkForActiveCard;
    bool shouldAnimateCheckMark = true;

private:
    UserCreditCard userCreditCard_;
};

/// One saved payment card in the payment cards carousel: the brand's picture, the masked number,
/// the expiry and a mark on the active card. Main thread only.
class CreditCardCell : public ReusebleCell {
public:
    CreditCardCell();
    explicit CreditCardCell(const ui::Rect& frame);
    const char* typeName() const override { return "CreditCardCell"; }

    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::ImageView> backgroundCardImageView;
    std::shared_ptr<CreditCardLabel> cardNumberLabel;
    std::shared_ptr<CreditCardLabel> expirationDateLabel;
    std::shared_ptr<CheckMarkView> checkMarkView;
    /// Not owned.
    CreditCardCellDelegate* delegate = nullptr;
    std::shared_ptr<ui::View> frontContainer;
    bool checkMarkWithAnimation = true;

    CreditCardState state() const { return state_; }
    /// A different state redraws the mark and tells the delegate; the same one does nothing.
    void setState(CreditCardState state);

    virtual void setupUI();
    virtual void initCheckMarkView();
    virtual void setupFrontContainer();
    virtual void setupMainView();
    virtual void setupBackgroundImageView();
    virtual void setupCardNumberLabel();
    virtual void setupCardNameLabel();
    virtual void setupCell(const CreditCardCellViewModel& viewModel);
    virtual void changeVisualState(bool animated);
    virtual void showCheckMarkIfNeeded(const CreditCardCellViewModel& viewModel);

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

private:
    void configure(const CreditCardCellViewModel& viewModel);
    CreditCardState state_ = CreditCardState::inactive;
};

}  // namespace kartova
