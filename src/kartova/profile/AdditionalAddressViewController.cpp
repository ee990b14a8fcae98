#include "kartova/profile/AdditionalAddressViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/KovaStoreCardCell.hpp"
#include "kartova/profile/ProfileCarousel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

std::shared_ptr<ProfileCustomizationLayerProtocol> profileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

}  // namespace

AdditionalAddressViewController::AdditionalAddressViewController()
    : locationManager(std::make_unique<location::LocationManager>()) {}

AdditionalAddressViewController::~AdditionalAddressViewController() {
    *alive_ = false;
    if (scalledCollection) scalledCollection->delegate = nullptr;
}

void AdditionalAddressViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    locationManager->setDelegate(std::dynamic_pointer_cast<AdditionalAddressViewController>(shared_from_this()));
    initScalledCollection();
    loadAdditionalAddressCards(true, false);
    configureHeroTransition();
}

void AdditionalAddressViewController::viewDidLayoutSubviews() {
    KovaProfileViewController::viewDidLayoutSubviews();
    initScalledCollection();
    configureHeroTransition();
}

void AdditionalAddressViewController::configureHeroTransition() {
    if (!scalledCollection) return;
    if (isSelectMode) {
        ui::setTransitionModifiers(*scalledCollection, {});
        return;
    }
    // The cards slide down out of the screen when the page is left.
    using TM = ui::TransitionModifier;
    ui::setTransitionModifiers(*scalledCollection,
                               {TM::whenDisappearing({TM::zPosition(0), TM::forceNonFade(), TM::duration(0.5), TM::easeIn(),
                                                      TM::translate(0, 2 * view().frame().height(), 0)})});
}

void AdditionalAddressViewController::initScalledCollection() {
    const auto size = view().frame().size;
    const ui::Rect frame{0, 0, size.width, size.height};
    if (!scalledCollection) {
        scalledCollection = ui::View::make<ScalledView>(frame, true, isSelectMode, std::nullopt, false);
        scalledCollection->setAlpha(0);
        scalledCollection->setBackgroundColor(ui::Color::white());
        scalledCollection->delegate = this;
        view().addSubview(scalledCollection);
        registerCell();
        scalledCollection->collectionView->scrollToIndex(getFavoriteIndex(), false, false, false);
        if (isSelectMode && scalledCollection->leftButton) scalledCollection->leftButton->setHidden(true);
    }
    const ui::Size item{size.width, std::round(size.height)};
    fitProfileCarousel(*scalledCollection, size, item, item);
    checkNumberOfStoreItems();
}

void AdditionalAddressViewController::registerCell() {
    const auto layer = profileLayer();
    const auto cellClass = layer ? layer->getCustomStoreCardView() : std::nullopt;
    cellClass.value_or(ReusebleCellClass<KovaStoreCardCell>::of<AdditionalAddressCardFrameCell>("AdditionalAddressCardFrameCell"))
        .registerIn(*scalledCollection->collectionView, kAddressCellIdent);
}

bool AdditionalAddressViewController::rebuildList() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return false;
    stores_.clear();
    for (const auto& store : user->getFavoriteStores()) stores_.push_back(store);
    if (Utilities::isRTL()) std::reverse(stores_.begin(), stores_.end());
    return true;
}

void AdditionalAddressViewController::loadAdditionalAddressCards(bool withReload, bool animated) {
    if (!scalledCollection || !rebuildList() || !withReload) return;
    scalledCollection->reloadData(animated, false, true);
    scalledCollection->setAlpha(1);
    if (stores_.empty()) scalledCollection->updateButtons(1.0);
    const auto user = Manager::DBGetCurrentUser(true);
    const auto active = user ? user->getActiveFavoriteStore() : std::nullopt;
    const auto found = active ? std::find_if(stores_.begin(), stores_.end(), [&](const auto& store) { return store.isSameObject(*active); })
                              : stores_.end();
    auto& carousel = *scalledCollection->collectionView;
    if (found != stores_.end()) {
        carousel.scrollToIndex(0, animated, false, false);
        carousel.scrollToIndex(static_cast<int>(found - stores_.begin()), animated, true, false);
        scalledCollection->scaledScrollProgressForButtons(0, animated, false);
    } else {
        carousel.scrollToIndex(carousel.layout ? carousel.layout->targetIndex : 0, animated, false, false);
        checkNumberOfStoreItems();
    }
}

void AdditionalAddressViewController::checkNumberOfStoreItems() {
    if (scalledCollection && scalledCollection->leftButton) scalledCollection->leftButton->setAlpha(stores_.size() >= 2 ? 1 : 0);
}

int AdditionalAddressViewController::getFavoriteIndex() const {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto favourite = user ? user->favoriteStore() : std::nullopt;
    if (!favourite) return 0;
    const auto found = std::find_if(stores_.begin(), stores_.end(), [&](const auto& store) { return store.isSameObject(*favourite); });
    return found == stores_.end() ? 0 : static_cast<int>(found - stores_.begin());
}

bool AdditionalAddressViewController::isActive(int index) const {
    if (!inList(index)) return false;
    const auto user = Manager::DBGetCurrentUser(true);
    const auto active = user ? user->getActiveFavoriteStore() : std::nullopt;
    return active && stores_[static_cast<std::size_t>(index)].isSameObject(*active);
}

std::shared_ptr<ReusebleCell> AdditionalAddressViewController::getCellWithData(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kAddressCellIdent, index);
    auto* card = dynamic_cast<KovaStoreCardCell*>(cell.get());
    if (!card) return std::make_shared<ReusebleCell>();
    if (!inList(index) || card->frame().isEmpty()) return cell;
    card->setupCell({{std::string(Constants::K_DATA), stores_[static_cast<std::size_t>(index)]},
                     {std::string(Constants::K_IS_ACTIVE), isActive(index)}});
    return cell;
}

void AdditionalAddressViewController::didSelectView(int index) {
    if (index < 0) return;
    if (index == 0 && stores_.empty()) {
        showStorePicker(std::nullopt, false);
        return;
    }
    if (!inList(index)) return;
    const auto store = stores_[static_cast<std::size_t>(index)];
    if (!isSelectMode) {
        std::optional<Store> shop;
        if (const auto catalogue = db::Database::open()) {
            shop = catalogue->objects<Store>().filter("storeId == %@", store.favoriteStoreID()).first();
        } else {
            Utilities::print("Failed to connect to DB");
        }
        showStorePicker(shop, false);
        return;
    }
    if (isActive(index)) {
        if (const auto host = delegate.lock()) host->selectShop(index, store);
        return;
    }
    setActive(index);
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.5, [this, alive, index, store] {
        if (!alive.lock()) return;
        if (const auto host = delegate.lock()) host->selectShop(index, store);
    });
}

void AdditionalAddressViewController::setActive(int index) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user || !inList(index)) return;
    user->setActive(stores_[static_cast<std::size_t>(index)]);
    if (!scalledCollection) return;
    for (const auto& cell : scalledCollection->collectionView->visibleCells) {
        auto* card = dynamic_cast<KovaStoreCardCell*>(cell.get());
        if (!card) continue;
        if (cell->index == index) {
            card->setActive();
        } else {
            card->setInactive();
        }
    }
}

std::optional<std::string> AdditionalAddressViewController::scaledScrollTopLabelText(int atIndex) {
    if (isSelectMode || !inList(atIndex)) return std::nullopt;
    if (stores_.size() == 1 && stores_.front().deleted()) return std::nullopt;
    if (isActive(atIndex)) return std::nullopt;
    return ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::Profile::BottomCardViews::Address::activationText);
}

void AdditionalAddressViewController::showStorePicker(const std::optional<Store>& store, bool isEditable) {
    const auto shown = store ? store : Manager::DBGetNearestStore(10000);
    storePicker = std::make_shared<StorePickerViewController>();
    storePicker->setIsEditable(isEditable);
    if (storePicker->viewWithShopDescr) storePicker->viewWithShopDescr->setUserInteractionEnabled(isEditable);
    storePicker->delegate = std::dynamic_pointer_cast<AdditionalAddressViewController>(shared_from_this());
    storePicker->setNearestShop(shown);
    if (location::LocationManager::authorizationStatus() != location::AuthorizationStatus::notDetermined) {
        segueToStorePicker();
    } else {
        // The answer, whatever it is, opens the picker.
        locationManager->requestWhenInUseAuthorization();
    }
}

void AdditionalAddressViewController::segueToStorePicker() {
    if (!storePicker) return;
    using TM = ui::TransitionModifier;
    if (!isSelectMode && scalledCollection) {
        // The cards slide down out of the screen while the picker comes in, and back up after.
        const double drop = 2 * view().frame().height();
        ui::setTransitionModifiers(
            *scalledCollection,
            {TM::whenAppearing({TM::zPosition(0), TM::delay(0.5), TM::duration(0.3), TM::easeOut(), TM::forceNonFade(),
                                TM::translate(0, drop, 0)}),
             TM::whenDisappearing({TM::zPosition(0), TM::forceNonFade(), TM::duration(0.3), TM::easeIn(), TM::translate(0, drop, 0)})});
    }
    auto* navigation = navigationController();
    if (!navigation) return;
    ui::sharedElementTransition(*navigation).navigationAnimationType = ui::TransitionAnimationType::fade();
    navigation->pushViewController(storePicker, true);
}

void AdditionalAddressViewController::locationManagerDidChangeAuthorization(location::LocationManager&,
                                                                            location::AuthorizationStatus) {
    segueToStorePicker();
}

void AdditionalAddressViewController::removeAdditionalAddress() {
    if (!scalledCollection) return;
    const int index = scalledCollection->collectionView->centerIndex;
    if (!inList(index)) return;
    const auto store = stores_[static_cast<std::size_t>(index)];
    if (store.isInvalidated()) return;
    if (const auto user = Manager::DBGetCurrentUser(true)) user->removeFavoriteStore(store);
    loadAdditionalAddressCards(false, false);
    scalledCollection->collectionView->removeCell(index, false);
}

void AdditionalAddressViewController::activateOnClose(const FavoriteStore& store) {
    const auto listed = [&] {
        return std::find_if(stores_.begin(), stores_.end(), [&](const auto& held) { return held.isSameObject(store); });
    };
    if (listed() == stores_.end() && rebuildList()) {
        const auto found = listed();
        if (found != stores_.end() && scalledCollection) {
            ui::setTransitionModifiers(*scalledCollection, {});
            scalledCollection->insertNewItem(static_cast<int>(found - stores_.begin()), true);
        } else {
            loadAdditionalAddressCards(true, false);
        }
    }
    std::weak_ptr<bool> alive = alive_;
    const auto chosen = store.favoriteStoreID();
    Utilities::delay(0.2, [this, alive, chosen] {
        if (!alive.lock() || !scalledCollection) return;
        for (std::size_t i = 0; i < stores_.size(); ++i) {
            auto cell = scalledCollection->collectionView->cell(static_cast<int>(i));
            auto* card = dynamic_cast<KovaStoreCardCell*>(cell.get());
            if (!card) continue;
            if (stores_[i].favoriteStoreID() == chosen) {
                card->setActive();
            } else {
                card->setInactive();
            }
        }
        storePicker.reset();
        scalledCollection->setTopLabelText(scalledCollection->collectionView->centerIndex);
        configureHeroTransition();
    });
}

// ---- Carousel -------------------------------------------------------------------------------

int AdditionalAddressViewController::numberOfItems() { return static_cast<int>(stores_.size()); }

std::shared_ptr<ReusebleCell> AdditionalAddressViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    auto cell = getCellWithData(scaleView, index);
    if (!StoreLinks::isFromAppStore()) {
        cell->setAccessibilityElement(true);
        cell->setAccessibilityIdentifier("additionalAdress_" + std::to_string(index));
    }
    return cell;
}

void AdditionalAddressViewController::scaledScrollDidSelectViewAtIndex(int index) { didSelectView(index); }

void AdditionalAddressViewController::scaledScrollDidLongPressAtIndex(int index) {
    if (isSelectMode) {
        didSelectView(index);
    } else {
        setActive(index);
    }
}

void AdditionalAddressViewController::scaledScrollDidAddViewAtIndex(int index) {
    if (!scalledCollection) return;
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
    if (isSelectMode) {
        didSelectView(index);
        auto carousel = scalledCollection;
        ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                          [carousel] { carousel->updateButtons(0); });
    } else {
        setActive(index);
    }
}

void AdditionalAddressViewController::scaledScrollDidRemoveViewAtIndex(int) {
    loadAdditionalAddressCards(true, false);
    checkNumberOfStoreItems();
}

void AdditionalAddressViewController::scaledScrollDidScrollToViewAtIndex(int) { checkNumberOfStoreItems(); }

void AdditionalAddressViewController::didPressAddBtn(ui::Button&) { showStorePicker(std::nullopt, true); }

void AdditionalAddressViewController::didPressDeleteBtn(ui::View&) {
    removeAdditionalAddress();
    checkNumberOfStoreItems();
}

}  // namespace kartova
