#pragma once

#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/KovaStorePickerViewController.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "location/Location.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The checkout's store popup: told of the store chosen in select mode.
class AdditionalAddressViewControllerDelegate {
public:
    virtual ~AdditionalAddressViewControllerDelegate() = default;
    virtual void selectShop(int index, const FavoriteStore& store) = 0;
};

/// The shopper's favourite stores as a carousel of store cards, the active store marked. A tap
/// opens the store picker on the card's store; a long press makes the store the active one; the
/// add button opens the store picker for a new store (once the location question is answered),
/// which reports the chosen store back through activateOnClose(); the two-step delete button
/// (shown from two stores on) removes the centred
/// store through the server. In select mode (the checkout's store popup) a tap or a long press
/// chooses the store: the active store at once, another one half a second after it was made
/// active; there is no delete button and no hint. Main thread only.
class StorePickerViewController;

class AdditionalAddressViewController : public KovaProfileViewController,
                                        public ScalledCollectionViewDelegate,
                                        public AdditionalAddressActivationDelegate,
                                        public location::LocationManagerDelegate {
public:
    static constexpr const char* kIdentifier = "AdditionalAddressViewController";

    AdditionalAddressViewController();
    ~AdditionalAddressViewController() override;
    const char* typeName() const override { return "AdditionalAddressViewController"; }

    bool isSelectMode = false;
    /// Only asks for the location permission and hears its answer.
    std::unique_ptr<location::LocationManager> locationManager;
    std::shared_ptr<ScalledView> scalledCollection;
    /// The picker prepared or shown by this page; cleared after it reported back.
    std::shared_ptr<StorePickerViewController> storePicker;
    const std::string kAddressCellIdent = "additionalAddressCell";
    std::weak_ptr<AdditionalAddressViewControllerDelegate> delegate;

    /// The favourite stores the carousel shows (the user's stored order, reversed right to left;
    /// stores waiting for the server to confirm their removal included).
    const std::vector<FavoriteStore>& stores() const { return stores_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void loadAdditionalAddressCards(bool withReload, bool animated);
    /// The delete button shows from two stores on.
    void checkNumberOfStoreItems();
    int getFavoriteIndex() const;
    std::shared_ptr<ReusebleCell> getCellWithData(ReusebleScrollView& scaleView, int index);
    bool isActive(int index) const;
    void didSelectView(int index);
    void setActive(int index);
    /// Prepares the picker on `store` (none: the nearest store within 10 km) and pushes it once
    /// the location permission is settled.
    void showStorePicker(const std::optional<Store>& store, bool isEditable);
    /// Pushes the prepared picker; nothing when none is prepared.
    void segueToStorePicker();
    void configureHeroTransition();
    void removeAdditionalAddress();
    void activateOnClose(const FavoriteStore& store) override;
    void initScalledCollection();
    void registerCell();

    // ScalledCollectionViewDelegate
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidLongPressAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;
    void scaledScrollDidScrollToViewAtIndex(int index) override;
    std::optional<std::string> scaledScrollTopLabelText(int atIndex) override;
    void didPressAddBtn(ui::Button& button) override;
    void didPressDeleteBtn(ui::View& view) override;
    // LocationManagerDelegate
    void locationManagerDidChangeAuthorization(location::LocationManager& manager, location::AuthorizationStatus status) override;

private:
    bool inList(int index) const { return index >= 0 && static_cast<std::size_t>(index) < stores_.size(); }
    /// The user's list as the page shows it; false without a user.
    bool rebuildList();
    std::vector<FavoriteStore> stores_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
