#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/KovaAddressCardCell.hpp"
#include "kartova/address/KovaAddressPopup.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/user/UserAddress.hpp"
#include "objectdb/Results.hpp"
#include "reactive/Disposable.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultAddressPopup;
class KovaAddressPopupViewModel;

/// The host of the delivery addresses page (the profile screen, the checkout's address popup).
class AddressViewControllerDelegate {
public:
    virtual ~AddressViewControllerDelegate() = default;
    /// The shopper chose this address, and it is the active one: in selection mode only once
    /// the server and the catalogue took it.
    virtual void selectAddress(long index, const UserAddress& address) = 0;
    /// An activation starts.
    virtual void willStartLoadingAddress() = 0;
    /// The activation of `address` ended: `failure` is none when it became the active one. After
    /// a failure the previous address is the active one again. `address` is null when its record
    /// went away meanwhile; the end is told all the same, so that the host's loading ends.
    virtual void didEndLoadingAddress(const UserAddress* address, const std::optional<KovaError>& failure) = 0;
};

/// The shopper's delivery addresses as a carousel of address cards, the centred one enlarged,
/// one of them the active delivery address (whose store the catalogue shows).
///
/// In the profile it manages them: a tap opens the address for editing, a long press makes it
/// active, the left button deletes the centred one, the add button opens an empty popup. In
/// selection mode (the checkout) it picks one: only deliverable addresses when
/// `showWithStoreOnly`, no delete button, and a chosen address is reported once it is active.
///
/// Activations run one at a time: a request made while one runs waits for it, a later request
/// replaces an earlier waiting one, and an address already being made active is not asked
/// again. Main thread only.
class AddressViewController : public KovaProfileViewController,
                              public GDPRMessageDelegate,
                              public PopUpDelegate,
                              public ScalledCollectionViewDelegate,
                              public AddressCardDelegate {
public:
    AddressViewController();
    ~AddressViewController() override;
    const char* typeName() const override { return "AddressViewController"; }

    /// Built by the gallery and the screen check with sample addresses.
    static void registerScreens(ui::ScreenRegistry& registry);

    bool isSelectMode = false;
    /// What the carousel shows: item i is element i.
    std::optional<db::Results<UserAddress>> addressesList;
    /// List only addresses that a store delivers to.
    bool showWithStoreOnly = false;
    const std::string kAddressCellIdent = "addressCell";
    std::shared_ptr<ScalledView> scalledCollection;
    /// The address entry view while the popup is open.
    std::weak_ptr<DefaultAddressPopup> addressPopupView;
    /// The container of the address entry view; kept after it closed until the next popup.
    std::shared_ptr<PopUpContainerView> popup;
    std::string lastCustomPricesWillChangeText;
    int lastIndexText = -1;
    int currentCenter = -1;
    std::weak_ptr<AddressViewControllerDelegate> delegate;

    // --- Lifecycle ----------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // --- List and changes -----------------------------------------------------------------------
    /// Queries the list again, reloads the carousel and puts it on the active address (or on
    /// its current target).
    void loadAddressCards(bool scrollToActive, bool animated);
    /// Queries the list again; the carousel is not touched.
    void updateAddressesList();
    using SaveCompletion = std::function<void(std::int64_t addressId, bool active)>;
    /// Creates the popup's new address on the server and shows its card.
    void addAddressCard(std::shared_ptr<KovaAddressPopupViewModel> addressViewModel, SaveCompletion completion);
    /// Saves the popup's changes of a stored address.
    void editAddressCard(std::shared_ptr<KovaAddressPopupViewModel> addressViewModel, SaveCompletion completion);
    /// Deletes the centred address on the server and removes its card; the completion gets
    /// whether the carousel is in step with the server again.
    void removeAddress(bool animated, std::function<void(bool)> completion);
    /// Makes the address at `index` the active delivery address (nothing for an undeliverable
    /// or already active one).
    void setActive(int index, bool animated);
    /// After the active address was deleted: the first remaining deliverable one becomes active.
    void setActiveCardAfterRemove();
    /// True while an activation runs.
    bool isActivating() const { return activation_.has_value(); }

    // --- Page -----------------------------------------------------------------------------------
    std::shared_ptr<ReusebleCell> getCellWithData(ReusebleScrollView& scaleView, int index);
    void didSelectView(int index);
    /// Opens the address popup for `address`; an empty one for none.
    void addNewPopup(const std::optional<UserAddress>& address);
    /// Hands the popup's checked data to the add or edit operation.
    void addOrEditAddressCard(SaveCompletion completion);
    void checkLeftButtonStatus(std::optional<int> center);
    void checkLeftButtonWithQuantity();
    void updateScalledCollectionBottomSubLabelText();
    std::string getCustomActiveAdressHintStringFromTwoOptions(int forIndex);
    void updateStateOnCells(bool animated);
    void startLoading();
    void stopLoading();
    void forceStopLoading();
    /// Ends the checkout's loading for a page shown inside the checkout without a host; the
    /// checkout installs it when its customization layer is made. Without one nothing ends.
    static void setCheckoutLoadingEnd(std::function<void()> end);
    void initScalledCollection();
    void configureHeroTransition();

    // --- Popup container --------------------------------------------------------------------------
    void didPressOk(LoadingButton& sender) override;
    void didPressCancel(ui::Button& sender) override;
    void checkForChanges() override;

    // --- Address popup messages -----------------------------------------------------------------
    void showMessageWithText(const std::string& text) override;

    // --- Carousel ----------------------------------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidLongPressAtIndex(int index) override;
    void scaledScrollDidScrollToViewAtIndex(int index) override;
    void didChange(int center) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;
    void didPressAddBtn(ui::Button& button) override;
    void didPressDeleteBtn(ui::View& view) override;
    std::optional<std::string> scaledScrollTopLabelText(int atIndex) override;

    // --- Cards -----------------------------------------------------------------------------------
    void addressCardDidChangeState() override;

private:
    struct ActivationRequest {
        std::int64_t addressId = 0;
        bool animated = true;
        /// Tell the host of the choice once the address is active.
        bool report = false;
    };
    std::shared_ptr<AddressViewController> self() {
        return std::static_pointer_cast<AddressViewController>(shared_from_this());
    }
    std::optional<UserAddress> addressAt(int index) const;
    std::optional<int> indexOf(std::int64_t addressId) const;
    bool isActive(const UserAddress& address) const;
    /// A fresh live query: not deleted, deliverable only when `showWithStoreOnly`, by creation.
    std::optional<db::Results<UserAddress>> queryAddresses() const;
    /// Makes the address active (queued behind a running activation) and, with `report`, tells
    /// the host once it is; an active address is reported at once.
    void activate(int index, bool animated, bool report);
    void runNext();
    void finishActivation(const std::optional<KovaError>& failure);
    void showErrorOnCard(std::int64_t addressId);
    void reportSelection(std::int64_t addressId);
    void createAlertWithSaveQuestion();
    void closePopup();

    std::optional<ActivationRequest> activation_;
    std::optional<ActivationRequest> waiting_;
    rx::DisposablePtr activationDisposable_;
    rx::DisposablePtr saving_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
