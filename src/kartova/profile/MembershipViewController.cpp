#include "kartova/profile/MembershipViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/profile/ProfileCarousel.hpp"
#include "kartova/profile/ProfilePopupPresenter.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/profile/MembershipCardCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace kartova {

namespace {

using MembershipAlert = keys::text::Profile::BottomCardViews::Membership;

}  // namespace

MembershipViewController::MembershipViewController() = default;

MembershipViewController::~MembershipViewController() {
    *alive_ = false;
    if (scalledCollection) scalledCollection->delegate = nullptr;
    if (popup) popup->delegate = nullptr;
}

std::shared_ptr<ProfileCustomizationLayerProtocol> MembershipViewController::layer() const {
    const auto root = CustomizationLayer::current();
    return root ? root->profileCustomizationLayer() : nullptr;
}

// --- Life cycle --------------------------------------------------------------------------------

void MembershipViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initScalledCollection();
    loadMembershipCards(true, false);
    configureHeroTransition();
}

void MembershipViewController::viewWillAppear(bool animated) {
    KovaProfileViewController::viewWillAppear(animated);
    initScalledCollection();
}

void MembershipViewController::viewDidAppear(bool animated) {
    KovaProfileViewController::viewDidAppear(animated);
    initScalledCollection();
    loadMembershipCards(true, false);
}

void MembershipViewController::viewDidLayoutSubviews() {
    KovaProfileViewController::viewDidLayoutSubviews();
    initScalledCollection();
}

void MembershipViewController::initScalledCollection() {
    const ui::Float w = view().frame().width();
    const ui::Float h = view().frame().height();
    const auto profileLayer = layer();
    if (!scalledCollection) {
        const auto settings = profileLayer ? profileLayer->getCustomMembershipScrollViewSettings() : ProfileLayerParams{};
        basicSettings = ProfileCards::param<bool>(settings, Constants::K_BASIC).value_or(true);
        if (!basicSettings) nonBasicNumberOfItems = ProfileCards::param<int>(settings, Constants::K_NUMBER_OF_ITEMS).value_or(0);
        const bool buttons = profileLayer ? profileLayer->getCustomMembershipIsButtonsNeeded() : true;
        scalledCollection = std::make_shared<ScalledView>(ui::Rect{0, 0, w, h}, buttons, isSelectMode, std::nullopt, false);
        scalledCollection->setAccessibilityIdentifier("MembershipViewController_scalledCollection");
        view().addSubview(scalledCollection);
        scalledCollection->setAlpha(0);
        scalledCollection->setBackgroundColor(ui::Color::white());
        scalledCollection->delegate = this;
        if (profileLayer) {
            profileLayer->getCustomMembershipCardView().registerIn(*scalledCollection->collectionView, kMembershipCellIdent);
        } else {
            scalledCollection->collectionView->registerCell<MembershipCardFrameCell>(kMembershipCellIdent);
        }
        scalledCollection->collectionView->scrollToIndex(0, true, false, false);
    }
    scalledCollection->setAlpha(1);
    // Cards laid out at an earlier size are laid out again.
    const ui::Size card{w, std::round(h)};
    if (fitProfileCarousel(*scalledCollection, {w, h}, card, card) && w > 0 && h > 0) {
        scalledCollection->reloadData(false, false, true);
    }
}

void MembershipViewController::configureHeroTransition() {
    if (!scalledCollection) return;
    ui::setTransitionModifiers(*scalledCollection,
                               {ui::TransitionModifier::whenDisappearing(
                                   {ui::TransitionModifier::zPosition(0), ui::TransitionModifier::forceNonFade(),
                                    ui::TransitionModifier::duration(0.5), ui::TransitionModifier::easeIn(),
                                    ui::TransitionModifier::translate(0, scalledCollection->frame().height() + 49, 0)})});
}

void MembershipViewController::loadMembershipCards(bool withReload, bool animated) {
    membershipList.clear();
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    for (const auto& card : user->getUserMemberships()) membershipList.push_back(card);
    if (withReload && scalledCollection) {
        scalledCollection->reloadData(false, false, true);
        scalledCollection->collectionView->scrollToIndex(0, animated, false, false);
        scalledCollection->setAlpha(1);
    }
    if (membershipList.empty() && scalledCollection) scalledCollection->updateButtons(1.0);
}

int MembershipViewController::getNumberOfItems() const {
    return basicSettings ? static_cast<int>(membershipList.size()) : nonBasicNumberOfItems;
}

// --- Carousel ----------------------------------------------------------------------------------

int MembershipViewController::numberOfItems() { return getNumberOfItems(); }

std::shared_ptr<ReusebleCell> MembershipViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    std::shared_ptr<ReusebleCell> cell = scaleView.dequeueReusableCell(kMembershipCellIdent, index);
    if (auto* card = dynamic_cast<KovaMembershipCardCell*>(cell.get())) {
        updateCellAttributes(*card, index);
    } else {
        cell = std::make_shared<ReusebleCell>();
    }
    if (!StoreLinks::isFromAppStore()) {
        cell->setAccessibilityElement(true);
        cell->setAccessibilityIdentifier("membershipView_" + std::to_string(index));
    }
    return cell;
}

void MembershipViewController::updateCellAttributes(KovaMembershipCardCell& cell, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < membershipList.size()) {
        cell.setupCell({{std::string(Constants::K_DATA), membershipList[static_cast<std::size_t>(index)]}});
    } else if (!basicSettings) {
        cell.setupCell({});
    }
}

void MembershipViewController::scaledScrollDidSelectViewAtIndex(int index) { didSelectView(index); }

void MembershipViewController::didSelectView(int index) {
    if (const auto profileLayer = layer()) profileLayer->shouldShowMembershipPopup();
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= membershipList.size()) {
        if (index == 0) addNewPopUp(std::nullopt, MembershipState::choose);
        return;
    }
    const auto record = membershipList[static_cast<std::size_t>(index)];
    if (isSelectMode) {
        if (delegate) delegate->didSelectMembership(index, record);
        return;
    }
    addNewPopUp(record, MembershipState::alreadyVerified);
}

void MembershipViewController::scaledScrollDidAddViewAtIndex(int index) {
    if (!scalledCollection) return;
    if (index != 0) {
        scalledCollection->collectionView->scrollToIndex(index, true, false, false);
        return;
    }
    scalledCollection->scalledLayout->manageLayouts();
    scalledCollection->scalledLayout->prepare();
    loadMembershipCards(true, false);
    Utilities::delay(0.1, [this, alive = alive_] {
        if (!*alive || !scalledCollection) return;
        scalledCollection->collectionView->setContentOffset({12, 0}, false);
        scalledCollection->collectionView->scrollToIndex(0, true, false, false);
        loadMembershipCards(true, false);
    });
}

void MembershipViewController::didPressAddBtn(ui::Button& /*button*/) { addNewPopUp(std::nullopt, MembershipState::choose); }

void MembershipViewController::didPressDeleteBtn(ui::View& /*view*/) { removeMemberCard(true, nullptr); }

// --- Popup -------------------------------------------------------------------------------------

void MembershipViewController::addNewPopUp(const std::optional<UserMemberShip>& membership, MembershipState state) {
    auto* presenter = ProfilePopups::sdkRootViewController();
    if (!presenter) {
        Utilities::print("Popup with error rootVC = nil");
        return;
    }
    KovaMembershipPopup::Params params{{std::string(Constants::K_MEMBERSHIP_STATE), state}};
    if (membership) params[std::string(Constants::K_DATA)] = *membership;
    const auto profileLayer = layer();
    std::shared_ptr<KovaMembershipPopup> popupView = profileLayer ? profileLayer->getCustomMembershipPopup(params) : nullptr;
    if (!popupView) popupView = KovaMembershipPopup::initBasicMembershipView(params);
    if (!popupView) return;
    membershipPopupView = popupView;
    if (popup) popup->delegate = nullptr;
    popup = ui::View::make<PopUpContainerView>(nullptr, presenter, popupView);
    popup->delegate = this;
    if (auto* navigation = navigationController()) navigation->view().addSubview(popup);
    popup->animateIn();
}

void MembershipViewController::closePopup() {
    if (popup) popup->animateOut();
    membershipPopupView.reset();
}

void MembershipViewController::didPressOk(LoadingButton& /*sender*/) {
    const auto popupView = membershipPopupView.lock();
    if (!popupView) return;
    std::optional<Json> result;
    bool valid = false;
    popupView->requestData([&](std::optional<Json> json, bool ok) {
        result = std::move(json);
        valid = ok;
    });
    if (result) saveMembership(*result);
    if (valid) closePopup();
}

void MembershipViewController::saveMembership(const Json& json) {
    const auto localId = json.contains("uniq_local_id") && json["uniq_local_id"].is_number_integer()
                             ? json["uniq_local_id"].get<std::int64_t>()
                             : std::int64_t{-1};
    const auto pass = json.contains("pass") && json["pass"].is_string() ? std::optional(json["pass"].get<std::string>())
                                                                         : std::nullopt;
    const auto record = UserMemberShip::Sync(json, localId);
    if (!record) return;
    if (localId != -1 && record->memberCardID() != -1) {
        Manager::serverUpdateUserMemberCard(*record, pass, nullptr);
    } else {
        // A new card, or one the server never got: it is created.
        Manager::serverCreateUserMemberCard(*record, pass, nullptr);
    }
    loadMembershipCards(true, false);
}

void MembershipViewController::checkForChanges() {
    const auto popupView = membershipPopupView.lock();
    if (!popupView) return;
    const auto* form = dynamic_cast<const MembershipPopupProtocol*>(popupView.get());
    if (form && form->wasChanged().value_or(false)) {
        createAlertWithSaveQuestion();
        return;
    }
    closePopup();
}

void MembershipViewController::didPressCancel(ui::Button& /*sender*/) { checkForChanges(); }

void MembershipViewController::createAlertWithSaveQuestion() {
    auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(MembershipAlert::unsavedDataAlertTitle),
                                           resources.LocalizedStringBy(MembershipAlert::unsavedDataAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(MembershipAlert::unsavedDataAlertCloseAction),
                                           ui::AlertAction::Style::destructive,
                                           [this, alive = alive_](ui::AlertAction&) {
                                               if (*alive) closePopup();
                                           }));
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(MembershipAlert::unsavedDataAlertDontCloseAction),
                                           ui::AlertAction::Style::defaultStyle,
                                           [this, alive = alive_](ui::AlertAction&) {
                                               if (*alive && popup) popup->backToInitialState();
                                           }));
    present(alert, true);
}

// --- Delete ------------------------------------------------------------------------------------

void MembershipViewController::removeMemberCard(bool /*animated*/, std::function<void(bool)> completion) {
    if (!scalledCollection || !scalledCollection->collectionView) {
        if (completion) completion(true);
        return;
    }
    const int index = scalledCollection->collectionView->centerIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= membershipList.size()) return;
    scalledCollection->scaledScrollProgressForButtons(membershipList.size() - 1 > 0 ? 0 : 1, true, false);
    Manager::remove(membershipList[static_cast<std::size_t>(index)], true, nullptr);
    loadMembershipCards(false, false);
    scalledCollection->collectionView->removeCell(index, true);
    if (completion) completion(true);
}

}  // namespace kartova
