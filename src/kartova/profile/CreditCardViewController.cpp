#include "kartova/profile/CreditCardViewController.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/RecordSerialization.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/ProfileCarousel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/FirstResponder.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using CardTexts = LocalizeManagerKeys::Profile::BottomCardViews::CreditCard;
using FormTexts = LocalizeManagerKeys::CreditCardPopup;

std::shared_ptr<DefaultProfileCustomizationLayer> activeProfileLayer() {
    return DefaultProfileCustomizationLayer::active();
}

std::shared_ptr<CreditCardAPILayerProtocol> cardsAPI() {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    return api ? api->creditCardAPILayer() : nullptr;
}

std::string text(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

CreditCardViewController::CreditCardViewController() : customizationLayer(activeProfileLayer()) {}

CreditCardViewController::~CreditCardViewController() {
    *alive_ = false;
    if (scalledCollection) scalledCollection->delegate = nullptr;
    if (popup) popup->delegate = nullptr;
    if (deleting_) deleting_->dispose();
    if (saving_) saving_->dispose();
}

void CreditCardViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initScalledCollection();
    loadCreditCardCards(true, false);
}

void CreditCardViewController::viewWillLayoutSubviews() {
    KovaProfileViewController::viewWillLayoutSubviews();
    initScalledCollection();
}

void CreditCardViewController::viewWillAppear(bool animated) {
    KovaProfileViewController::viewWillAppear(animated);
    if (scalledCollection) scalledCollection->setLabelText(text(CardTexts::addNewCreditCard));
}

void CreditCardViewController::initScalledCollection() {
    const auto size = view().frame().size;
    const ui::Rect frame{0, 0, size.width, size.height};
    if (!scalledCollection) {
        scalledCollection = ui::View::make<ScalledView>(frame, true, isSelectMode, std::nullopt, false);
        scalledCollection->setBackgroundColor(ui::Color::white());
        scalledCollection->delegate = this;
        view().addSubview(scalledCollection);
        if (isSelectMode && scalledCollection->leftButton) scalledCollection->leftButton->setHidden(true);
        const auto layer = CustomizationLayer::current();
        const auto profile = layer ? layer->profileCustomizationLayer() : nullptr;
        const auto cellClass =
            profile ? profile->getCustomCreditCardView() : ReusebleCellClass<CreditCardCell>::of<CreditCardCell>("CreditCardCell");
        cellClass.registerIn(*scalledCollection->collectionView, kCreditCardCellIdent);
        scalledCollection->collectionView->scrollToIndex(0, false, false, false);
    }
    ui::Size item{size.width, std::round(size.height)};
    if (isSelectMode && size.width > 0) {
        // Picked from a popup no taller than a card: the centred card keeps clear of the add
        // button in the corner beside it instead of running under it, and its neighbours wait
        // past the button, out of sight until the shopper swipes.
        auto& carousel = *scalledCollection;
        auto& configurator = carousel.scalledLayout->configurator;
        const ui::Float room = size.width - 2 * (carousel.buttonsPaddingWidth + carousel.buttonsSize + 8);
        const ui::Float drawn = size.width * configurator.maxScale;
        if (room > 0 && drawn > room) item = {std::round(item.width * room / drawn), std::round(item.height * room / drawn)};
        const ui::Float cardEnd = (size.width + item.width * configurator.maxScale) / 2;
        configurator.cellHorizontalSpace = std::max<ui::Float>(16, size.width - carousel.buttonsPaddingWidth - cardEnd + 8);
    }
    // The buttons follow the card count, which changes without a new size.
    if (!fitProfileCarousel(*scalledCollection, size, item, item)) scalledCollection->updateCollectionViewFrame();
}

void CreditCardViewController::updateCreditCardsList() {
    cards_.clear();
    if (const auto user = Manager::DBGetCurrentUser(true)) {
        for (const auto& card : user->creditCards()) cards_.push_back(card);
    }
}

void CreditCardViewController::loadCreditCardCards(bool scrollToActiveCard, bool animated) {
    updateCreditCardsList();
    if (!scalledCollection) return;
    if (cards_.empty()) {
        scalledCollection->reloadData(animated, false, true);
        scalledCollection->updateButtons(1.0);
        scalledCollection->collectionView->scrollToIndex(0, animated, false, false);
        return;
    }
    scalledCollection->reloadData(animated, false, true);
    if (scrollToActiveCard) {
        const auto user = Manager::DBGetCurrentUser(true);
        const auto active = user ? user->getActiveCreditCard() : std::nullopt;
        if (!active) return;
        const auto found = std::find_if(cards_.begin(), cards_.end(), [&](const auto& card) { return card.id() == active->id(); });
        if (found == cards_.end()) return;
        scalledCollection->collectionView->scrollToIndex(static_cast<int>(found - cards_.begin()), animated, false, false);
    }
    scalledCollection->scaledScrollProgressForButtons(0, animated, false);
}

void CreditCardViewController::setup(CreditCardCell& cell, int index) {
    if (!inList(index)) return;
    CreditCardCellViewModel model(cards_[static_cast<std::size_t>(index)], shouldShowCheckMarkForActiveCard);
    model.shouldAnimateCheckMark = true;
    cell.setupCell(model);
}

std::optional<std::string> CreditCardViewController::scaledScrollTopLabelText(int atIndex) {
    if (isSelectMode || !inList(atIndex) || cards_.size() == 1) return std::nullopt;
    if (DefaultActivationService().isActive(cards_[static_cast<std::size_t>(atIndex)])) return std::nullopt;
    const auto layer = CustomizationLayer::current();
    const auto profile = layer ? layer->profileCustomizationLayer() : nullptr;
    return profile ? profile->getCustomActiveAdressHintString()
                   : text(LocalizeManagerKeys::Profile::BottomCardViews::Address::activationText);
}

void CreditCardViewController::didSelectView(int index) {
    if (index < 0) return;
    if (inList(index)) {
        if (const auto host = delegate.lock()) host->selected(cards_[static_cast<std::size_t>(index)]);
        return;
    }
    if (index == 0 && cards_.empty()) {
        if (const auto layer = activeProfileLayer()) layer->addCreditCardAction(*this, std::nullopt);
    }
}

void CreditCardViewController::setActive(int index, bool /*animated*/) {
    if (!inList(index)) return;
    const auto card = cards_[static_cast<std::size_t>(index)];
    ActivationUtility::setActive(card);
    if (const auto host = delegate.lock()) host->creditCardDidSet(card);
    if (!scalledCollection) return;
    for (const auto& cell : scalledCollection->collectionView->visibleCells) {
        if (auto* card = dynamic_cast<CreditCardCell*>(cell.get()); card && inList(cell->index)) setup(*card, cell->index);
    }
}

void CreditCardViewController::setActiveCardAfterRemove() {
    if (cards_.empty()) return;
    setActive(0, false);
}

void CreditCardViewController::removeCreditCard(bool animated, std::function<void()> completion) {
    const auto done = [completion] {
        if (completion) completion();
    };
    if (!scalledCollection || !scalledCollection->collectionView) return done();
    const int index = scalledCollection->collectionView->centerIndex;
    if (!inList(index)) return done();
    const auto card = cards_[static_cast<std::size_t>(index)];
    const bool wasActive = DefaultActivationService().isActive(card);
    const auto api = cardsAPI();
    if (!api) return done();
    std::weak_ptr<bool> alive = alive_;
    deleting_ = api->deleteCard(card.id())
                    .observeOn(rx::QueueScheduler::main())
                    .start(rx::Observer<rx::Unit, KovaError>({
                        .failed =
                            [alive](const KovaError& error) {
                                if (!alive.lock()) return;
                                AlertUtil::showError(error.title.value_or("Error"), error.message);
                                Utilities::print("Error occured while deleting credit card. The error message: " +
                                                 error.message);
                            },
                        .completed =
                            [this, alive, index, wasActive, animated] {
                                if (!alive.lock() || !scalledCollection) return;
                                scalledCollection->collectionView->removeCell(
                                    index, true, [this, alive, wasActive, animated](bool) {
                                        if (!alive.lock()) return;
                                        if (wasActive) {
                                            // The deleted record is gone from the database: the
                                            // list is read again rather than searched for it.
                                            updateCreditCardsList();
                                            setActiveCardAfterRemove();
                                        }
                                        loadCreditCardCards(true, animated);
                                    });
                            },
                    }));
}

void CreditCardViewController::loadNewCreditCard(std::int64_t cardId) {
    loadCreditCardCards(true, false);
    if (scalledCollection) scalledCollection->updateCollectionViewFrame();
    const auto found = std::find_if(cards_.begin(), cards_.end(), [&](const auto& card) { return card.id() == cardId; });
    if (found == cards_.end()) return;
    const int index = static_cast<int>(found - cards_.begin());
    if (scalledCollection) scalledCollection->collectionView->scrollToIndex(index, false, false, false);
    setActive(index, false);
}

void CreditCardViewController::updateCreditCard(std::int64_t cardId) {
    updateCreditCardsList();
    const auto found = std::find_if(cards_.begin(), cards_.end(), [&](const auto& card) { return card.id() == cardId; });
    if (found != cards_.end()) setActive(static_cast<int>(found - cards_.begin()), false);
}

void CreditCardViewController::creditCardCellDidChangeState() {
    if (scalledCollection) scalledCollection->setTopLabelText(scalledCollection->collectionView->centerIndex);
}

// ---- Carousel -------------------------------------------------------------------------------

int CreditCardViewController::numberOfItems() { return static_cast<int>(cards_.size()); }

std::shared_ptr<ReusebleCell> CreditCardViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kCreditCardCellIdent, index);
    auto* card = dynamic_cast<CreditCardCell*>(cell.get());
    if (!card) cell = std::make_shared<ReusebleCell>();
    if (!StoreLinks::isFromAppStore()) {
        cell->setAccessibilityElement(true);
        cell->setAccessibilityIdentifier("creditCard_" + std::to_string(index));
    }
    if (card) {
        card->delegate = this;
        setup(*card, index);
    }
    return cell;
}

void CreditCardViewController::scaledScrollDidSelectViewAtIndex(int index) { didSelectView(index); }

void CreditCardViewController::scaledScrollDidLongPressAtIndex(int index) {
    if (isSelectMode) {
        didSelectView(index);
    } else {
        setActive(index, true);
    }
}

void CreditCardViewController::scaledScrollDidAddViewAtIndex(int index) {
    if (!scalledCollection) return;
    if (index != 0) {
        scalledCollection->collectionView->scrollToIndex(index, true, false, false);
        return;
    }
    scalledCollection->scalledLayout->manageLayouts();
    scalledCollection->scalledLayout->prepareAttributes();
    loadCreditCardCards(true, false);
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.1, [this, alive] {
        if (!alive.lock() || !scalledCollection) return;
        scalledCollection->collectionView->setContentOffset({12, 0}, false);
        scalledCollection->collectionView->scrollToIndex(0, true, false, false);
        loadCreditCardCards(true, false);
    });
}

void CreditCardViewController::scaledScrollDidRemoveViewAtIndex(int index) {
    if (scalledCollection) scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void CreditCardViewController::didPressAddBtn(ui::Button&) {
    if (const auto layer = activeProfileLayer()) layer->addCreditCardAction(*this, std::nullopt);
}

void CreditCardViewController::didPressDeleteBtn(ui::View&) { removeCreditCard(true); }

void CreditCardViewController::scrollViewWillBeginDragging(ReusebleScrollView&) { ui::endEditing(view(), true); }

// ---- The default card form ------------------------------------------------------------------

void CreditCardViewController::didPressOk(LoadingButton& sender) {
    const auto form = creditCardPopupView.lock();
    if (!form || saving_) return;
    const auto card = form->validatedValues();
    if (!card) return;
    saveCard(*card, &sender);
}

void CreditCardViewController::saveCard(const NewCreditCard& card, LoadingButton* sender) {
    const auto api = cardsAPI();
    if (!api) return;
    if (sender) sender->dotsStartAnimation();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<LoadingButton> button =
        sender ? std::dynamic_pointer_cast<LoadingButton>(sender->shared_from_this()) : nullptr;
    const auto finish = [this, button] {
        saving_.reset();
        if (const auto shown = button.lock()) shown->dotsStopAnimation();
    };
    saving_ = api->create(card)
                  .observeOn(rx::QueueScheduler::main())
                  .start(rx::Observer<std::int64_t, KovaError>({
                      .value =
                          [this, alive, finish](std::int64_t cardId) {
                              if (!alive.lock()) return;
                              finish();
                              closeCardForm();
                              // The saved card is the one the shopper pays with from now on.
                              loadNewCreditCard(cardId);
                          },
                      .failed =
                          [this, alive, finish, card](const KovaError&) {
                              if (!alive.lock()) return;
                              finish();
                              auto alert = ui::AlertController::make(text(FormTexts::alertTitle), text(FormTexts::alertMessage),
                                                                     ui::AlertController::Style::alert);
                              std::weak_ptr<bool> still = alive_;
                              alert->addAction(ui::AlertAction::make(text(FormTexts::alertTryAgain),
                                                                     ui::AlertAction::Style::defaultStyle,
                                                                     [this, still, card](ui::AlertAction&) {
                                                                         if (!still.lock()) return;
                                                                         const auto form = creditCardPopupView.lock();
                                                                         saveCard(card, form && popup ? popup->acceptButton.get() : nullptr);
                                                                     }));
                              alert->addAction(ui::AlertAction::make(text(FormTexts::alertClose), ui::AlertAction::Style::cancel));
                              present(alert, true);
                          },
                  }));
}

void CreditCardViewController::didPressCancel(ui::Button&) { checkForChanges(); }

void CreditCardViewController::checkForChanges() {
    const auto form = creditCardPopupView.lock();
    if (!form || !form->wasChanged) {
        closeCardForm();
        return;
    }
    auto alert = ui::AlertController::make(text(CardTexts::unsavedDataAlertTitle), text(CardTexts::unsavedDataAlertMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<bool> alive = alive_;
    alert->addAction(ui::AlertAction::make(text(CardTexts::unsavedDataAlertCloseAction), ui::AlertAction::Style::destructive,
                                           [this, alive](ui::AlertAction&) {
                                               if (alive.lock()) closeCardForm();
                                           }));
    alert->addAction(ui::AlertAction::make(text(CardTexts::unsavedDataAlertDontCloseAction),
                                           ui::AlertAction::Style::defaultStyle, [this, alive](ui::AlertAction&) {
                                               if (!alive.lock() || !popup) return;
                                               if (popup->visualEffectView) popup->visualEffectView->setFrame(popup->frame());
                                               auto container = popup;
                                               ui::View::animate(0.25, [container] { container->backToInitialState(); });
                                           }));
    present(alert, true);
}

void CreditCardViewController::closeCardForm() {
    if (popup) popup->animateOut();
    creditCardPopupView.reset();
}

}  // namespace kartova
