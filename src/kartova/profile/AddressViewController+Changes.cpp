// The delivery addresses page's list and its changes: the query behind the carousel, creating,
// editing and deleting addresses through the address API layer, and making one the active
// delivery address (which also moves the catalogue to the address's store).
#include "kartova/profile/AddressViewController.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Scheduler.hpp"

#include <algorithm>
#include <iostream>

namespace kartova {

namespace {

std::shared_ptr<AddressAPILayerProtocol> addressAPI() {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    return api ? api->addressAPILayer() : nullptr;
}

bool deliverable(const UserAddress& address) { return address.isDeliveryAvailable().value_or(false); }

}  // namespace

// --- Lookups ------------------------------------------------------------------------------------------

std::optional<UserAddress> AddressViewController::addressAt(int index) const {
    if (!addressesList || index < 0 || static_cast<std::size_t>(index) >= addressesList->count()) return std::nullopt;
    return (*addressesList)[static_cast<std::size_t>(index)];
}

std::optional<int> AddressViewController::indexOf(std::int64_t addressId) const {
    if (!addressesList) return std::nullopt;
    for (std::size_t i = 0; i < addressesList->count(); ++i) {
        if ((*addressesList)[i].addressId() == addressId) return static_cast<int>(i);
    }
    return std::nullopt;
}

bool AddressViewController::isActive(const UserAddress& address) const {
    const auto service = ActivationService::current();
    return service && service->isActive(address);
}

// --- The list -----------------------------------------------------------------------------------------

std::optional<db::Results<UserAddress>> AddressViewController::queryAddresses() const {
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return std::nullopt;
    auto list = database->objects<UserAddress>().filter("deleted == false");
    if (showWithStoreOnly) list = list.filter("isDeliveryAvailable == true");
    // createdAt is a text: the order is the texts' order, newest first when reading right to left.
    return list.sorted("createdAt", !Utilities::isRTL());
}

void AddressViewController::loadAddressCards(bool scrollToActive, bool animated) {
    if (!scalledCollection || !Manager::DBGetCurrentUser(true)) return;
    addressesList = queryAddresses();
    scalledCollection->reloadData(animated, false, true);
    scalledCollection->setAlpha(1);
    const bool empty = numberOfItems() == 0;
    if (empty) scalledCollection->updateButtons(1);
    const auto active = scrollToActive ? ActivationUtility::findActive<UserAddress>() : std::nullopt;
    const auto index = active ? indexOf(active->addressId()) : std::nullopt;
    auto& cards = *scalledCollection->collectionView;
    if (index) {
        // Bringing the active card to the middle is not the shopper's move: the hint asked for
        // the card passed on the way does not count in the hints' alternation. Right to left the
        // list runs the other way and the active card is seldom the first, so without this the
        // same card would read another hint than left to right.
        const auto remembered = lastCustomPricesWillChangeText;
        cards.scrollToIndex(std::max(0, *index - 1), animated, false, false);
        cards.scrollToIndex(*index, animated, true, false);
        lastCustomPricesWillChangeText = remembered;
        scalledCollection->scaledScrollProgressForButtons(empty ? 1 : 0, animated, false);
        // The carousel stands on the active card now (no centre report comes for a card it
        // already stood on): its delete button hides.
        currentCenter = *index;
        checkLeftButtonStatus(std::nullopt);
        return;
    }
    cards.scrollToIndex(scalledCollection->scalledLayout->targetIndex, animated, false, false);
    checkLeftButtonStatus(std::nullopt);
    updateScalledCollectionBottomSubLabelText();
}

void AddressViewController::updateAddressesList() {
    // The same query as the carousel's: an index found here is an index of the carousel.
    addressesList = queryAddresses();
}

// --- Creating and editing ------------------------------------------------------------------------------

void AddressViewController::addAddressCard(std::shared_ptr<KovaAddressPopupViewModel> addressViewModel, SaveCompletion completion) {
    const auto stopSaving = [this] {
        if (popup && popup->acceptButton) popup->acceptButton->dotsStopAnimation();
    };
    const auto api = addressAPI();
    if (!api || !addressViewModel) {
        stopSaving();
        return;
    }
    UserAddress address;
    address.set("addressId", addressViewModel->addressId);
    addressViewModel->updateDataFor(address);
    std::weak_ptr<bool> alive = alive_;
    saving_ = api->create(address)
                  .observeOn(rx::QueueScheduler::main())
                  .start(rx::Observer<std::int64_t, AddressError>({
                      .value =
                          [this, alive, addressViewModel, completion, stopSaving](std::int64_t addressId) {
                              if (!alive.lock()) return;
                              const auto stored = UserAddress::getAddress(addressId);
                              if (!stored) {
                                  // Nothing to show: the popup stays open for another try.
                                  stopSaving();
                                  return;
                              }
                              updateAddressesList();
                              if (const auto index = indexOf(addressId)) {
                                  scalledCollection->insertNewItem(*index, false);
                                  loadAddressCards(false, false);
                                  scalledCollection->collectionView->scrollToIndex(*index, false, false, false);
                                  // In selection mode the host hears of the new address once it
                                  // is active; the save completion asks for the same activation,
                                  // which joins this one.
                                  if (addressViewModel->isActive) activate(*index, true, isSelectMode);
                                  updateScalledCollectionBottomSubLabelText();
                              } else {
                                  // Listed only with delivery (selection mode): not a card here.
                                  loadAddressCards(true, false);
                              }
                              if (completion) completion(addressId, addressViewModel->isActive);
                          },
                      .failed =
                          [this, alive, stopSaving](const AddressError& error) {
                              if (!alive.lock()) return;
                              if (error.status == AddressErrorType::addressExists) {
                                  if (const auto entry = addressPopupView.lock()) entry->showMessageForExistAddress();
                              } else {
                                  AlertUtil::showError(error.title.value_or("Error"), error.message);
                              }
                              stopSaving();
                          },
                  }));
}

void AddressViewController::editAddressCard(std::shared_ptr<KovaAddressPopupViewModel> addressViewModel, SaveCompletion completion) {
    const auto api = addressAPI();
    const auto edited = addressViewModel ? addressViewModel->getUpdatedUserAddress() : std::nullopt;
    if (!api || !edited) {
        if (popup && popup->acceptButton) popup->acceptButton->dotsStopAnimation();
        return;
    }
    std::weak_ptr<AddressViewController> weak = self();
    const bool active = addressViewModel->isActive;
    saving_ = api->update(*edited)
                  .observeOn(rx::QueueScheduler::main())
                  .start(rx::Observer<rx::Unit, KovaError>({
                      .failed =
                          [weak](const KovaError& error) {
                              const auto page = weak.lock();
                              if (!page) return;
                              AlertUtil::showError(error.title.value_or("Error"), error.message);
                              if (page->popup && page->popup->acceptButton) page->popup->acceptButton->dotsStopAnimation();
                          },
                      .completed =
                          [weak, edited = *edited, active, completion] {
                              if (const auto page = weak.lock(); page && page->scalledCollection) {
                                  const auto index = page->indexOf(edited.addressId());
                                  auto& cards = *page->scalledCollection->collectionView;
                                  if (auto* card = index ? dynamic_cast<KovaAddressCardCell*>(cards.cell(*index).get()) : nullptr) {
                                      card->setupCell({{std::string(Constants::K_DATA), edited},
                                                       {std::string(Constants::K_IS_SELECTED_MODE), page->isSelectMode}},
                                                      true);
                                      page->scalledCollection->setTopLabelText(cards.centerIndex);
                                  }
                              }
                              // The caller hears of the save also when the page has gone.
                              if (completion) completion(edited.addressId(), active);
                          },
                  }));
}

// --- Deleting -------------------------------------------------------------------------------------------

void AddressViewController::removeAddress(bool animated, std::function<void(bool)> completion) {
    const auto done = [completion](bool inStep) {
        if (completion) completion(inStep);
    };
    const auto api = addressAPI();
    const int index = scalledCollection ? scalledCollection->collectionView->centerIndex : -1;
    const auto address = addressAt(index);
    if (!api || !address) {
        done(true);
        return;
    }
    const bool wasActive = isActive(*address);
    std::weak_ptr<bool> alive = alive_;
    saving_ = api->removeAddress(address->addressId())
                  .observeOn(rx::QueueScheduler::main())
                  .start(rx::Observer<rx::Unit, KovaError>({
                      .failed =
                          [done](const KovaError& error) {
                              AlertUtil::showError(error.title.value_or("Error"), error.message);
                              std::cout << "Error during delete an address. The error message: " << error.message << std::endl;
                              done(false);
                          },
                      .completed =
                          [this, alive, index, animated, wasActive, done] {
                              if (!alive.lock()) return;
                              // The removal reports back through scaledScrollDidRemoveViewAtIndex,
                              // which reloads the list and the carousel.
                              scalledCollection->collectionView->removeCell(index, animated);
                              if (wasActive) setActiveCardAfterRemove();
                              done(true);
                          },
                  }));
}

void AddressViewController::setActiveCardAfterRemove() {
    if (!addressesList) return;
    for (std::size_t i = 0; i < addressesList->count(); ++i) {
        const auto address = (*addressesList)[i];
        if (deliverable(address) && !isActive(address) && !address.deleted()) {
            setActive(static_cast<int>(i), false);
            return;
        }
    }
}

// --- Activation -------------------------------------------------------------------------------------------

void AddressViewController::setActive(int index, bool animated) { activate(index, animated, false); }

void AddressViewController::activate(int index, bool animated, bool report) {
    const auto address = addressAt(index);
    if (!address) return;
    const auto id = address->addressId();
    if (isActive(*address)) {
        if (report) reportSelection(id);
        return;
    }
    if (!deliverable(*address)) return;
    // One activation at a time, each starting from the state the last one left: the rollback of
    // each then restores what was really active before it.
    const ActivationRequest request{id, animated, report};
    if (activation_) {
        if (activation_->addressId == id) {
            activation_->report = activation_->report || report;
        } else if (waiting_ && waiting_->addressId == id) {
            waiting_->report = waiting_->report || report;
        } else {
            waiting_ = request;
        }
        return;
    }
    activation_ = request;
    startLoading();
    std::weak_ptr<bool> alive = alive_;
    activationDisposable_ = ActivationUtility::setActive(*address)
                                .observeOn(rx::QueueScheduler::main())
                                .start(rx::Observer<rx::Unit, KovaError>({
                                    .failed =
                                        [this, alive](const KovaError& error) {
                                            if (alive.lock()) finishActivation(error);
                                        },
                                    .completed =
                                        [this, alive] {
                                            if (alive.lock()) finishActivation(std::nullopt);
                                        },
                                    .interrupted =
                                        [this, alive] {
                                            if (alive.lock()) finishActivation(KovaError(std::nullopt, "Interrupted", -999));
                                        },
                                }));
}

void AddressViewController::finishActivation(const std::optional<KovaError>& failure) {
    if (!activation_) return;
    const auto finished = *activation_;
    activation_.reset();
    stopLoading();
    if (failure) {
        // The previous address is active again; the card says this one did not take.
        showErrorOnCard(finished.addressId);
    } else if (finished.report) {
        reportSelection(finished.addressId);
    }
    if (const auto host = delegate.lock()) {
        const auto address = UserAddress::getAddress(finished.addressId);
        host->didEndLoadingAddress(address ? &*address : nullptr, failure);
    }
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.4, [this, alive, animated = finished.animated] {
        if (alive.lock()) updateStateOnCells(animated);
    });
    if (waiting_) {
        const auto next = *waiting_;
        waiting_.reset();
        if (const auto index = indexOf(next.addressId)) activate(*index, next.animated, next.report);
    }
}

void AddressViewController::showErrorOnCard(std::int64_t addressId) {
    const auto index = indexOf(addressId);
    if (!index || !scalledCollection) return;
    if (auto* card = dynamic_cast<KovaAddressCardCell*>(scalledCollection->collectionView->cell(*index).get())) {
        card->showErrorView();
    }
}

void AddressViewController::reportSelection(std::int64_t addressId) {
    const auto host = delegate.lock();
    const auto address = UserAddress::getAddress(addressId);
    if (host && address) host->selectAddress(indexOf(addressId).value_or(-1), *address);
}

}  // namespace kartova
