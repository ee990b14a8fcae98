#include "kartova/signin/LoginLicenceScreen.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Control.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartova {
namespace {

constexpr const char* kLicenceAprove = "licenceAprove";
constexpr const char* kLicenceUpdated = "licenceUpdated";
constexpr double kLoginLicenceMargin = 24;
constexpr double kLoginLicenceImageSide = 96;

}  // namespace

LoginLicenceScreen::LoginLicenceScreen()
    : updateState(Manager::defaultsGetBool(kLicenceUpdated, DataStorageIdentificators::data, false)) {}

void LoginLicenceScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    // The page as the walk-through's storyboard lays it out: picture, headline and terms text in
    // one column, the continue bar at the bottom.
    stackView = ui::View::make<ui::StackView>();
    stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    stackView->setAlignment(ui::StackViewAlignment::fill);
    stackView->setSpacing(24);
    welcomeImage = ui::View::make<ui::ImageView>();
    welcomeImage->setContentMode(ui::ContentMode::scaleAspectFit);
    welcomeImage->setHidden(true);
    topLabel = ui::View::make<ui::Label>();
    topLabel->setNumberOfLines(0);
    topLabel->setTextAlignment(ui::TextAlignment::center);
    label = ui::View::make<ui::TextView>();
    for (const auto& arranged : std::vector<std::shared_ptr<ui::View>>{welcomeImage, topLabel, label}) {
        stackView->addArrangedSubview(arranged);
    }
    welcomeImageHeight_ = welcomeImage->heightAnchor().constraintEqualToConstant(kLoginLicenceImageSide);
    topLabelHeight_ = topLabel->heightAnchor().constraintEqualToConstant(0);
    labelHeight_ = label->heightAnchor().constraintEqualToConstant(0);
    // Just below required: before the first layout gives the column its frame they yield quietly.
    for (const auto& height : {welcomeImageHeight_, topLabelHeight_, labelHeight_}) height->setPriority(999);
    ui::LayoutConstraint::activate({welcomeImageHeight_, topLabelHeight_, labelHeight_});
    view().addSubview(stackView);
    view().addSubview(continueView().shared_from_this());
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(label);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(welcomeImage);

    for (const auto& delegate : KovaEventManager::current()->delegates()) {
        delegate->sendScreenName(Json{{"screenName", "Privacy policy screen"}});
    }
}

void LoginLicenceScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    auto& bar = continueView();
    const double barHeight = bar.someHeight() + safe.bottom;
    bar.setFrame({0, bounds.height() - barHeight, bounds.width(), barHeight});

    const double width = std::max(0.0, bounds.width() - 2 * kLoginLicenceMargin);
    const double top = safe.top + 2 * kLoginLicenceMargin;
    const double available = std::max(0.0, bounds.height() - barHeight - top - kLoginLicenceMargin);
    constexpr double unbounded = std::numeric_limits<double>::max();
    const double spacing = stackView->spacing();
    const double image = welcomeImage->isHidden() ? 0 : kLoginLicenceImageSide;
    const double headline = std::ceil(topLabel->sizeThatFits({width, unbounded}).height);
    // The terms text takes what is left and scrolls beyond it.
    const double gaps = (image > 0 ? spacing : 0) + spacing;
    const double text =
        std::min(std::ceil(label->sizeThatFits({width, unbounded}).height), std::max(0.0, available - image - headline - gaps));
    topLabelHeight_->setConstant(headline);
    labelHeight_->setConstant(text);
    // The column stands in the middle of the room above the bar, never nearer its top than the
    // margin: a short text does not leave the page's lower half bare.
    const double column = image + headline + text + gaps;
    const double room = std::max(0.0, bounds.height() - barHeight - safe.top);
    const double y = safe.top + std::max(2 * kLoginLicenceMargin, (room - column) / 2);
    stackView->setFrame({kLoginLicenceMargin, y, width, column});
}

void LoginLicenceScreen::setupUI() {
    using Theme = WalkThroughScreenThemes;
    ThemeBindings::setT_backgroundColor(view(), std::string(Theme::LoginLicenceScreen::backgroundColor));
    setupLabel();
    welcomeImage->setHidden(false);
    ThemeBindings::set_image(*welcomeImage, std::string(Theme::LoginLicense::welcomeImage));
    setupPrivacyTextView();
    if (DeviceClass::screen() == DeviceTypes::iphone5) stackView->setSpacing(16);
    becomeFirstResponder();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginLicenceScreen::setupLabel() {
    using Theme = WalkThroughScreenThemes::LoginLicense;
    using Texts = WalkThroughScreenLocalization::FourthPage;
    ThemeBindings::set_textColor(*topLabel, std::string(Theme::topLabelTextColor));
    ThemeBindings::set_font(*topLabel, std::string(Theme::topLabelTextFont));
    ThemeBindings::set_text(*topLabel, std::string(updateState ? Texts::updatedTopLabel : Texts::topLabel));
}

void LoginLicenceScreen::setupPrivacyTextView() {
    using Theme = WalkThroughScreenThemes::LoginLicense;
    using Texts = WalkThroughScreenLocalization::FourthPage;
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*label, std::string(Theme::privacyPolicyTextColor));
    ThemeBindings::set_font(*label, std::string(Theme::privacyPolicyTextFont));
    label->setEditable(false);
    ui::TextAttributes links;
    links.underlineStyle = ui::UnderlineStyle::single;
    label->setLinkTextAttributes(links);
    ThemeBindings::set_text(*label, std::string(updateState ? Texts::updatedLabelText : Texts::labelText));
}

void LoginLicenceScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(WalkThroughScreenLocalization::FourthPage::continueButtonText),
                           ui::controlStateNormal);
    continueView.setEnabled(true);
}

void LoginLicenceScreen::continueViewDidTouch() {
    Manager::defaultsSave(true, kLicenceAprove, DataStorageIdentificators::data);
    // Accepting is accepting the terms as they are now, in the sign-in as on its own: the
    // updated-terms texts are not shown again.
    Manager::defaultsSave(false, kLicenceUpdated, DataStorageIdentificators::data);
    const bool onboarding =
        Manager::defaultsGetBool(Platform::Modules::K_Onboarding_Support, DataStorageIdentificators::platform, false);
    const auto launch = onboarding ? CustomizationLayer::current()->launchManager() : nullptr;
    if (!launch) {
        moveOn();
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    launch->openOnboardingView([weak] {
        const auto screen = std::dynamic_pointer_cast<LoginLicenceScreen>(weak.lock());
        if (screen) screen->moveOn();
    });
}

void LoginLicenceScreen::moveOn() {
    if (const auto container = delegate.lock()) container->nextScreen(*this, {});
}

}  // namespace kartova
