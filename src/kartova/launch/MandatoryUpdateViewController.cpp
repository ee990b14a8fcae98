#include "kartova/launch/MandatoryUpdateViewController.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

namespace {

using MandatoryUpdateThemeKeys = keys::theme::MandatoryUpdate;

constexpr ui::Float kMandatoryUpdateBarHeight = 44;
constexpr ui::Float kMandatoryUpdateMargin = 32;
constexpr ui::Float kMandatoryUpdatePictureSide = 96;

std::shared_ptr<DefaultMandatoryUpdateCustomizationLayer> mandatoryUpdateLayer() {
    const auto root = CustomizationLayer::current();
    auto layer = std::dynamic_pointer_cast<DefaultMandatoryUpdateCustomizationLayer>(
        root ? root->mandatoryUpdateCustomizationLayer() : nullptr);
    // A variant without its own layer gets the generic behaviour.
    return layer ? layer : std::make_shared<DefaultMandatoryUpdateCustomizationLayer>();
}

}  // namespace

// --- The layer -----------------------------------------------------------------------------

std::shared_ptr<MandatoryUpdateViewController> DefaultMandatoryUpdateCustomizationLayer::mandatoryUpdateController() {
    auto screen = std::make_shared<MandatoryUpdateViewController>();
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    return screen;
}

std::shared_ptr<ui::Button> DefaultMandatoryUpdateCustomizationLayer::initContinueButton() {
    auto button = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    ThemeBindings::setS_backgroundColor(*button, std::string(MandatoryUpdateThemeKeys::continueButtonBackgroundColor));
    ThemeBindings::set_tintColor(*button, std::string(MandatoryUpdateThemeKeys::continueButtonTextColor));
    ThemeBindings::set_font(button->titleLabel(), std::string(MandatoryUpdateThemeKeys::continueButtonTextFont));
    button->setContentMode(ui::ContentMode::center);
    return button;
}

void DefaultMandatoryUpdateCustomizationLayer::setUIFor(ui::Button& button) {
    const std::weak_ptr<ui::View> weak = button.weak_from_this();
    dispatch::MainQueue::shared().async([weak] {
        if (const auto shown = weak.lock()) ViewExtensions::roundCorners(*shown);
    });
}

void DefaultMandatoryUpdateCustomizationLayer::openAppstore() { StoreLinks::openNewApplicationVersionLocation(); }

// --- The screen ----------------------------------------------------------------------------

void MandatoryUpdateViewController::loadView() {
    KovaViewController::loadView();
    buildLayout();
}

void MandatoryUpdateViewController::buildLayout() {
    auto& root = view();
    root.setBackgroundColor(ui::Color::white());
    safeAreaView = ui::View::make<ui::View>();
    fakeNavigationView = ui::View::make<ui::View>();
    platformLogo = ui::View::make<ui::ImageView>();
    platformLogo->setContentMode(ui::ContentMode::scaleAspectFit);
    fakeNavigationView->addSubview(platformLogo);
    imageView = ui::View::make<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    titleLabel = ui::View::make<ui::Label>();
    descriptionLabel = ui::View::make<ui::Label>();
    for (const auto& label : {titleLabel, descriptionLabel}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    stackView = ui::View::make<ui::StackView>();
    stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    stackView->setAlignment(ui::StackViewAlignment::center);
    stackView->setSpacing(20);
    for (const auto& part : {std::static_pointer_cast<ui::View>(imageView), std::static_pointer_cast<ui::View>(titleLabel),
                             std::static_pointer_cast<ui::View>(descriptionLabel)}) {
        stackView->addArrangedSubview(part);
    }
    root.addSubview(safeAreaView);
    root.addSubview(fakeNavigationView);
    root.addSubview(stackView);
    stackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        stackView->leadingAnchor().constraintEqualTo(root.leadingAnchor(), kMandatoryUpdateMargin),
        stackView->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -kMandatoryUpdateMargin),
        stackView->centerYAnchor().constraintEqualTo(root.centerYAnchor()),
        imageView->widthAnchor().constraintEqualToConstant(kMandatoryUpdatePictureSide),
        imageView->heightAnchor().constraintEqualToConstant(kMandatoryUpdatePictureSide),
    });
}

void MandatoryUpdateViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    setNeedsStatusBarAppearanceUpdate();
    initUI();
}

void MandatoryUpdateViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const ui::Float top = view().safeAreaInsets().top;
    if (safeAreaView) safeAreaView->setFrame({0, 0, bounds.width(), top});
    if (fakeNavigationView) fakeNavigationView->setFrame({0, top, bounds.width(), kMandatoryUpdateBarHeight});
    if (platformLogo) platformLogo->setFrame({bounds.width() / 4, 4, bounds.width() / 2, kMandatoryUpdateBarHeight - 8});
    const ui::Float textWidth = bounds.width() - 2 * kMandatoryUpdateMargin;
    for (const auto& label : {titleLabel, descriptionLabel}) {
        if (label && label->preferredMaxLayoutWidth() != textWidth) label->setPreferredMaxLayoutWidth(textWidth);
    }
}

void MandatoryUpdateViewController::initUI() {
    initDescriptionLabel();
    initTitleLabel();
    initImageView();
    initFakeNavigation();
    initSafeAreaView();
    initPlatformLogo();
    initContinueButton();
    KARTOVA_OUTLET(platformLogo);
    KARTOVA_OUTLET(continueButton);
    KARTOVA_OUTLET(descriptionLabel);
    KARTOVA_OUTLET(titleLabel);
    KARTOVA_OUTLET(imageView);
    ui::setAccessibilityIdentifiers(*this);
}

void MandatoryUpdateViewController::initDescriptionLabel() {
    if (!descriptionLabel) return;
    descriptionLabel->setText(PlatformMandatoryUpdateMessage());
    ThemeBindings::set_font(*descriptionLabel, std::string(MandatoryUpdateThemeKeys::descriptionFont));
    ThemeBindings::set_textColor(*descriptionLabel, std::string(MandatoryUpdateThemeKeys::descriptionColor));
}

void MandatoryUpdateViewController::initTitleLabel() {
    if (!titleLabel) return;
    titleLabel->setText(PlatformMandatoryUpdateTitle());
    ThemeBindings::set_font(*titleLabel, std::string(MandatoryUpdateThemeKeys::titleFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(MandatoryUpdateThemeKeys::titleColor));
}

void MandatoryUpdateViewController::initImageView() {
    if (imageView) ThemeBindings::set_image(*imageView, std::string(MandatoryUpdateThemeKeys::storeImage));
}

void MandatoryUpdateViewController::initFakeNavigation() {
    if (fakeNavigationView) {
        ThemeBindings::setT_backgroundColor(*fakeNavigationView, std::string(ThemeManager::NavigationBar::backgroundColor));
    }
}

void MandatoryUpdateViewController::initSafeAreaView() {
    if (safeAreaView) {
        ThemeBindings::setT_backgroundColor(*safeAreaView, std::string(ThemeManager::NavigationBar::backgroundColor));
    }
}

void MandatoryUpdateViewController::initPlatformLogo() {
    if (platformLogo) ThemeBindings::set_image(*platformLogo, std::string(ThemeManager::retailerLogoImage));
}

void MandatoryUpdateViewController::initContinueButton() {
    // A layout with its own button keeps it as it was made.
    if (continueButton) return;
    const auto layer = mandatoryUpdateLayer();
    auto button = layer->initContinueButton();
    if (!button) return;
    button->setTitle(PlatformMandatoryUpdateAction(), ui::controlStateNormal);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    button->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (const auto screen = std::dynamic_pointer_cast<MandatoryUpdateViewController>(weak.lock())) {
            screen->continueAction();
        }
    }));
    if (stackView) stackView->addArrangedSubview(button);
    continueButton = button;
    initContinueButtonContraints();
    layer->setUIFor(*button);
}

void MandatoryUpdateViewController::initContinueButtonContraints() {
    if (!continueButton || !descriptionLabel) return;
    continueButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        continueButton->heightAnchor().constraintEqualToConstant(kContinueButtonSize.height),
        continueButton->widthAnchor().constraintEqualToConstant(kContinueButtonSize.width),
    });
}

void MandatoryUpdateViewController::continueAction() { mandatoryUpdateLayer()->openAppstore(); }

}  // namespace kartova
