#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The club forms' fields (the popup's and the page's), in tab order, set up alike: text and
/// placeholder clear of the rounded edge on the reading side, `delegate`, tags from `firstTag`,
/// return moving on with "next" and ending with "done".
void setUpMembershipFields(const std::vector<std::shared_ptr<ui::MaterialLikeTextField>>& fields,
                           ui::TextFieldDelegate* delegate, long firstTag);

/// A membership sign-in form: the retailer's picture and title, user name and password, a
/// forgot-password button, an already-verified box and a place for a card carousel. Both fields
/// take the address popup's name-field style; return moves on with "next" and ends with "done".
/// The form makes itself the fields' delegate and answers none of its calls. Main thread only.
class MembershipView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr long kFirstTag = 1000;

    MembershipView();
    const char* typeName() const override { return "MembershipView"; }

    /// The form, laid out and set up as loaded; the same form serves every card.
    static std::shared_ptr<MembershipView> initMembershipView(const std::optional<std::string>& cardId);

    std::shared_ptr<ui::Label> retailerTitle;
    std::shared_ptr<ui::MaterialLikeTextField> userNameField;
    std::shared_ptr<ui::MaterialLikeTextField> passwordField;
    std::shared_ptr<ui::Button> forgetPasswordButton;
    std::shared_ptr<ui::ImageView> retailerImage;
    std::shared_ptr<ui::View> alreadyVerifiedContainer;
    std::shared_ptr<ui::View> scalledScrollContainer;
    std::shared_ptr<ui::Label> alreadyVerifiedLabel;
    /// The title's vertical offset from the picture's centre.
    ui::Float ratailerTitleCenterY = 0;
    /// The fields in tab order.
    std::vector<std::shared_ptr<ui::MaterialLikeTextField>> textFields;

    void awakeFromNib() override;
    void setTextFields();
    void layoutSubviews() override;
};

}  // namespace kartova
