#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/TableViewCell.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

/// The checkout row that attaches a loyalty card to the order: card picture, number field, scan
/// and send buttons and a privacy notice with its link. The typed text goes to the checkout as it
/// is: the digits the placeholder names are a hint, not a rule.
class DefaultPurchaseLoyaltyCardCell : public ui::TableViewCell,
                                       public ui::TextFieldDelegate,
                                       public ui::TextViewDelegate {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseLoyaltyCardCell";
    static constexpr const char* placeholderText = "Vul het 13-cijferig kaartnummer in";

    /// What the row reaches of the checkout; every member may be left empty.
    struct Host {
        /// The typed number, to be stored in the checkout and sent with the order; the section
        /// closes after it.
        std::function<void(const std::string&)> setMembershipCard;
        std::function<void()> openCardReader;
        std::function<void()> hidePopup;
        std::function<void()> showInfo;
    };

    DefaultPurchaseLoyaltyCardCell();
    const char* typeName() const override { return "DefaultPurchaseLoyaltyCardCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> membershipImageView;
    std::shared_ptr<ui::Button> scanButton;
    std::shared_ptr<ui::Button> sendButton;
    std::shared_ptr<ui::TextView> privacyTextView;
    std::shared_ptr<ui::TextField> numberField;
    Host host;

    void sendMembershipCard();
    void openMembershipScanPopup();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldInteractWithURL(ui::TextView& view, const std::string& url, ui::TextRange range) override;

private:
    void setupMemberShipView();
    void setMembershipTextView();
};

}  // namespace kartova
