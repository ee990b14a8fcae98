#pragma once

#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/KovaMembershipPopup.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/user/UserMemberShip.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class KovaMembershipCardCell;
class ProfileCustomizationLayerProtocol;

/// Told which card was tapped when the membership page picks a card for another screen.
class MembershipViewControllerDelegate {
public:
    virtual ~MembershipViewControllerDelegate() = default;
    virtual void didSelectMembership(int atIndex, const UserMemberShip& membership) = 0;
};

/// The shopper's membership (loyalty club) cards as a carousel with side add and delete buttons.
/// Adding, or tapping a card, opens the membership popup in the popup container: OK on a new
/// card stores it and sends it to the server; OK on a changed card of the shopper's updates that
/// card by its id (no second record); cancel asks first when something was changed. Delete
/// removes the centre card here and on the server. In select mode a tap is reported to the
/// delegate instead. Main thread only.
class MembershipViewController : public KovaProfileViewController,
                                 public ScalledCollectionViewDelegate,
                                 public PopUpDelegate {
public:
    static constexpr const char* kMembershipCellIdent = "membershipCardCell";

    MembershipViewController();
    ~MembershipViewController() override;
    const char* typeName() const override { return "MembershipViewController"; }

    bool isSelectMode = false;
    bool basicSettings = false;
    int nonBasicNumberOfItems = 0;
    std::shared_ptr<ScalledView> scalledCollection;
    std::weak_ptr<KovaMembershipPopup> membershipPopupView;
    std::shared_ptr<PopUpContainerView> popup;
    /// Not owned.
    MembershipViewControllerDelegate* delegate = nullptr;
    /// Every card of the shopper, in the stored order (cards whose removal the server has not
    /// confirmed yet included).
    std::vector<UserMemberShip> membershipList;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void initScalledCollection();
    void configureHeroTransition();
    void loadMembershipCards(bool withReload, bool animated);
    int getNumberOfItems() const;
    void didSelectView(int index);
    void addNewPopUp(const std::optional<UserMemberShip>& membership, MembershipState state);
    void removeMemberCard(bool animated, std::function<void(bool)> completion);
    void createAlertWithSaveQuestion();

    // --- Carousel -------------------------------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void didPressAddBtn(ui::Button& button) override;
    void didPressDeleteBtn(ui::View& view) override;

    // --- Popup container ------------------------------------------------------------------------
    void didPressOk(LoadingButton& sender) override;
    void checkForChanges() override;
    void didPressCancel(ui::Button& sender) override;

private:
    std::shared_ptr<ProfileCustomizationLayerProtocol> layer() const;
    void updateCellAttributes(KovaMembershipCardCell& cell, int index);
    /// Stores the popup's JSON and sends it: an update of the card it names, else a new card.
    void saveMembership(const Json& json);
    void closePopup();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
