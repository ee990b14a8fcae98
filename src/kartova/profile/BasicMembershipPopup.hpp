#pragma once

#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/KovaMembershipPopup.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class PopUpContainerView;

/// The membership popup: a carousel of the clubs (retailers) the shopper has no card of yet;
/// choosing one moves its name up as the title and shows the user-name and password fields of
/// the club account. Opened for one of the shopper's cards it shows the card's club behind a
/// "verified" box; tapping the box shows the account for editing: the user name as stored, the
/// password empty (it is never kept on the device, so changing the account asks for it again).
/// When every club of the catalogue has a card, it says so instead. Main thread only.
class BasicMembershipPopup : public KovaMembershipPopup,
                             public MembershipPopupProtocol,
                             public ui::TextFieldDelegate,
                             public ScalledCollectionViewDelegate {
public:
    static constexpr const char* kNibName = "BasicMembershipPopup";
    static constexpr double membershipAnimationDuration = 0.4;
    static constexpr double multiplyerForTextFieldsStackViewPaddings = 5.0;
    static constexpr long kFirstTag = 1000;
    static constexpr const char* kMembershipCellIdent = "membershipCardCell";

    BasicMembershipPopup();
    ~BasicMembershipPopup() override;
    const char* typeName() const override { return "BasicMembershipPopup"; }

    /// The nib the factory loads; registered once per registry.
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::Label> retailerTitle;
    std::shared_ptr<ui::MaterialLikeTextField> userNameField;
    std::shared_ptr<ui::MaterialLikeTextField> passwordField;
    std::shared_ptr<ui::Button> forgetPasswordButton;
    std::shared_ptr<ui::View> alreadyVerifiedContainer;
    std::shared_ptr<ui::View> scalledScrollContainer;
    std::shared_ptr<ui::Label> alreadyVerifiedLabel;
    std::shared_ptr<ScalledView> scalledCollectionView;
    /// The title's distance from the top; animated between the states.
    ui::Float retailerTitleTop = 0;
    /// The margins of the fields.
    ui::Float stackViewLeadingMargin = 0;
    ui::Float stackViewTrailingMargin = 0;
    std::vector<std::shared_ptr<ui::MaterialLikeTextField>> textFields;
    /// The title's distance at load: the `choose` position.
    ui::Float initialConstant = 0;
    ui::Float padding = 0;
    std::optional<std::string> textToCompare;

    void awakeFromNib() override;
    void layoutSubviews() override;

    // --- States ---------------------------------------------------------------------------------
    virtual void changeState(MembershipState state);
    virtual void setInitialViewState(MembershipState state);
    virtual void alreadyHaveAllCards();
    /// The catalogue's clubs less those the shopper has a card of, in the catalogue's order.
    void loadNeededMembershipCards();
    /// The stored user name into its field; the password field stays empty.
    void setFieldsFromSelectedData();
    virtual void hideAlreadyVerified();
    /// Whether every club of the catalogue has one of the shopper's cards (compared by club).
    static bool hasCardOfEveryRetailer(const std::vector<Retailer>& retailers, const std::vector<UserMemberShip>& cards);

    // --- MembershipPopupProtocol ----------------------------------------------------------------
    void validate(std::function<void(bool valid)> completion) override;
    std::optional<bool> wasChanged() const override { return wasChanged_; }
    void setWasChanged(bool changed) override { wasChanged_ = changed; }

    // --- Text fields ----------------------------------------------------------------------------
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // --- Carousel -------------------------------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void didSelectItem(int index);

private:
    void setTextFields();
    void setForgetPasswordButton();
    void setRetailerTitleLabel();
    void setScalledScroll();
    void setAlreadyVerifiedModules();
    void applyTheme();
    void applyPlaceholders();
    void hideShowFields(bool hidden, double duration);
    void animateMainAnchorLabel(ui::Float to, double duration);
    /// The container around the popup (its stack's superview); null elsewhere.
    PopUpContainerView* container() const;

    bool wasChanged_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> verifiedTap_;
};

}  // namespace kartova
