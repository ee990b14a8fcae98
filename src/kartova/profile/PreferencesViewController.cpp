#include "kartova/profile/PreferencesViewController.hpp"

#include "kartova/profile/ProfileCarousel.hpp"
#include "kartova/profile/ProfilePopupPresenter.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

using PreferencesAlert = keys::text::Profile::BottomCardViews::Preferences;

void stylePreferencesCard(ui::View& view, ui::Float radius) {
    ViewExtensions::setCardView(view, radius, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
}

}  // namespace

// --- Cards -------------------------------------------------------------------------------------

PreferencesCardFrameCell::PreferencesCardFrameCell() { setupUI(); }

PreferencesCardFrameCell::PreferencesCardFrameCell(const ui::Rect& frame) : ReusebleCell(frame) { setupUI(); }

void PreferencesCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupUI();
}

void PreferencesCardFrameCell::setupUI() {
    padding = ProfileCards::devicePadding();
    if (containerView) {
        stylePreferencesCard(*containerView, cornerRadius);
        containerView->setBackgroundColor(ui::Color::white());
    }
    setupBackgroundImageView();
}

void PreferencesCardFrameCell::setupBackgroundImageView() {
    const auto size = containerViewFrame.size;
    const ui::Rect frame{padding, padding, std::max<ui::Float>(0, size.width - 2 * padding),
                         std::max<ui::Float>(0, size.height - 2 * padding)};
    if (!backgroundImageView) {
        backgroundImageView = ui::View::make<ui::ImageView>(frame);
        backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        backgroundImageView->setAccessibilityIdentifier("PreferencesCardFrameCell_backgroundImageView");
        addSubview(backgroundImageView);
        return;
    }
    backgroundImageView->setFrame(frame);
}

void PreferencesCardCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = ui::View::make<PreferencesCardCell>(ReusebleCell::FromNib{});
        cell->backgroundImageView = ui::View::make<ui::ImageView>();
        cell->backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        cell->addSubview(cell->backgroundImageView);
        return cell;
    });
}

void PreferencesCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    stylePreferencesCard(*this, cornerRadius);
    if (containerView) containerView->layer().setCornerRadius(cornerRadius);
}

// --- Page --------------------------------------------------------------------------------------

PreferencesViewController::PreferencesViewController() = default;

PreferencesViewController::~PreferencesViewController() {
    *alive_ = false;
    if (scalledCollection) scalledCollection->delegate = nullptr;
    if (popup) popup->delegate = nullptr;
}

void PreferencesViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initScalledCollection();
    loadData();
}

void PreferencesViewController::viewWillAppear(bool animated) {
    KovaProfileViewController::viewWillAppear(animated);
    loadData();
}

void PreferencesViewController::viewWillLayoutSubviews() {
    KovaProfileViewController::viewWillLayoutSubviews();
    initScalledCollection();
}

void PreferencesViewController::initScalledCollection() {
    const ui::Float w = view().frame().width();
    const ui::Float h = view().frame().height();
    if (!scalledCollection) {
        scalledCollection = std::make_shared<ScalledView>(ui::Rect{0, 0, w, h}, false, false, std::nullopt, false);
        scalledCollection->setAccessibilityIdentifier("PreferencesViewController_scalledCollection");
        view().addSubview(scalledCollection);
        scalledCollection->setAlpha(1);
        scalledCollection->setBackgroundColor(ui::Color::white());
        scalledCollection->delegate = this;
        scalledCollection->collectionView->registerCell<PreferencesCardFrameCell>(kPreferencesCellIdent);
    }
    scalledCollection->setAlpha(1);
    const ui::Size card{w, std::round(h)};
    if (fitProfileCarousel(*scalledCollection, {w, h}, card, card) && w > 0 && h > 0) {
        scalledCollection->reloadData(false, false, true);
    }
}

void PreferencesViewController::loadData() {
    if (!scalledCollection) return;
    scalledCollection->reloadData(false, false, true);
    scalledCollection->setAlpha(1);
    scalledCollection->collectionView->scrollToIndex(0, false, false, false);
}

std::shared_ptr<ReusebleCell> PreferencesViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kPreferencesCellIdent, index);
    auto card = std::dynamic_pointer_cast<PreferencesCardFrameCell>(cell);
    if (!card) return std::make_shared<ReusebleCell>();
    if (index == 0) {
        card->backgroundImageView->setImage(Utilities::getImage(kIconName));
        card->setupUI();
    }
    card->setAccessibilityIdentifier("preferencesView_" + std::to_string(index));
    return card;
}

void PreferencesViewController::scaledScrollDidSelectViewAtIndex(int /*index*/) { changePreferencesPopup(); }

void PreferencesViewController::scaledScrollDidAddViewAtIndex(int index) {
    if (scalledCollection) scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void PreferencesViewController::scaledScrollDidRemoveViewAtIndex(int index) {
    if (scalledCollection) scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void PreferencesViewController::didPressAddBtn(ui::Button& /*button*/) { changePreferencesPopup(); }

void PreferencesViewController::changePreferencesPopup() {
    auto* presenter = ProfilePopups::sdkRootViewController();
    if (!presenter) {
        Utilities::print("Popup with error rootVC = nil");
        return;
    }
    auto popupView = PreferencesPopupView::initView();
    if (!popupView) return;
    preferencesPopupView = popupView;
    if (popup) popup->delegate = nullptr;
    popup = ui::View::make<PopUpContainerView>(nullptr, presenter, popupView);
    popup->delegate = this;
    popup->setPanEnabled(false);
    if (auto* navigation = navigationController()) navigation->view().addSubview(popup);
    popup->animateIn();
}

void PreferencesViewController::closePopup() {
    if (popup) popup->animateOut();
    preferencesPopupView.reset();
}

void PreferencesViewController::didPressOk(LoadingButton& /*sender*/) {
    if (const auto popupView = preferencesPopupView.lock()) popupView->savePreferences();
    closePopup();
}

void PreferencesViewController::checkForChanges() {
    const auto popupView = preferencesPopupView.lock();
    if (popupView && popupView->wasChanged) {
        createAlertWithSaveQuestion();
        return;
    }
    closePopup();
}

void PreferencesViewController::createAlertWithSaveQuestion() {
    auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(PreferencesAlert::unsavedDataAlertTitle),
                                           resources.LocalizedStringBy(PreferencesAlert::unsavedDataAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(PreferencesAlert::unsavedDataAlertCloseAction),
                                           ui::AlertAction::Style::destructive,
                                           [this, alive = alive_](ui::AlertAction&) {
                                               if (*alive) closePopup();
                                           }));
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(PreferencesAlert::unsavedDataAlertDontCloseAction),
                                           ui::AlertAction::Style::defaultStyle,
                                           [this, alive = alive_](ui::AlertAction&) {
                                               if (*alive && popup) popup->backToInitialState();
                                           }));
    present(alert, true);
}

}  // namespace kartova
