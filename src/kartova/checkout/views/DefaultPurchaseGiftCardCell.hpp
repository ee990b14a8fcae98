#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/TableViewCell.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The checkout row in which the shopper enters a gift card: card picture, number field, a send
/// button and a button that opens the camera reader. A sent number goes to the checkout; one the
/// checkout refuses keeps the row open with the reason under the field.
class DefaultPurchaseGiftCardCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseGiftCardCell";
    static constexpr const char* placeholderText = "Vul cadeaukaart nummer";

    /// What the row reaches of the checkout; every member may be left empty.
    struct Host {
        /// The typed number; answers the reason when the checkout refuses it.
        std::function<std::optional<std::string>(const std::string&)> setGiftCard;
        std::function<void()> openCardReader;
        std::function<void()> hidePopup;
    };

    DefaultPurchaseGiftCardCell();
    const char* typeName() const override { return "DefaultPurchaseGiftCardCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> cardImageView;
    std::shared_ptr<ui::Button> scanButton;
    std::shared_ptr<ui::Button> sendButton;
    std::shared_ptr<ui::TextField> numberField;
    /// Shown while the checkout refuses the sent number.
    std::shared_ptr<ui::Label> errorLabel;
    Host host;

    void sendGiftCard();
    void openGiftCardScanPopup();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;

private:
    void setupCouponView();
};

}  // namespace kartova
