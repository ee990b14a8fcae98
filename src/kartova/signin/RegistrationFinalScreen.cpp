#include "kartova/signin/RegistrationFinalScreen.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {
namespace {

using FinalThemes = WalkThroughScreenThemes::RegistrationFinalScreen;
using FinalTexts = WalkThroughScreenLocalization::Final;
using NoAddressTexts = keys::text::RegistrationFinalScreen;
constexpr double kFinalMargin = 24;
constexpr double kFinalImageSize = 120;
constexpr double kFinalSpacing = 24;
constexpr double kFinalEntrance = 0.5;

}  // namespace

void RegistrationFinalScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    topLabel = ui::View::make<ui::Label>();
    checkMarkImage = ui::View::make<ui::ImageView>();
    bottomLabel = ui::View::make<ui::Label>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{checkMarkImage, topLabel, bottomLabel}) {
        view().addSubview(part);
    }
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(checkMarkImage);
    KARTOVA_OUTLET(bottomLabel);
    for (const auto& receiver : KovaEventManager::current()->delegates()) {
        receiver->sendScreenName(Json{{"screenName", "Registration complete screen"}});
    }
    const RegistrationStatusEvent event(RegistrationStatusEvent::StatusSuccessEventParams(!unsupportedAddress),
                                        KovaEventInfo::make(AnalyticsEvent::Screen::registrationComplete));
    for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendEvent(event);
}

void RegistrationFinalScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    ThemeBindings::set_text(*topLabel,
                            std::string(unsupportedAddress ? NoAddressTexts::topLabelNoAddressText : FinalTexts::topLabelText));
    ThemeBindings::set_textColor(*topLabel, std::string(FinalThemes::topLabelTextColor));
    ThemeBindings::set_font(*topLabel, std::string(FinalThemes::topLabelTextFont));
    ThemeBindings::set_text(*bottomLabel, std::string(unsupportedAddress ? NoAddressTexts::middleLabelNoAddressText
                                                                         : FinalTexts::middleLabelText));
    ThemeBindings::set_textColor(*bottomLabel, std::string(FinalThemes::middleLabelTextColor));
    ThemeBindings::set_font(*bottomLabel, std::string(FinalThemes::middleLabelTextFont));
    for (auto* label : {topLabel.get(), bottomLabel.get()}) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    ThemeBindings::set_image(*checkMarkImage,
                             std::string(unsupportedAddress ? FinalThemes::noDeliveryCheckmarkImage : FinalThemes::checkmarkImage));
    checkMarkImage->setContentMode(ui::ContentMode::scaleAspectFit);
    // The second line only speaks of an address outside the delivery area.
    bottomLabel->setAlpha(unsupportedAddress ? 1 : 0);
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void RegistrationFinalScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const double width = std::max(0.0, view().bounds().width() - 2 * kFinalMargin);
    // The three parts stand centred one under the other; the image keeps its square.
    const double top = RegistrationSteps::textHeight(*topLabel, width);
    const double bottom = unsupportedAddress ? RegistrationSteps::textHeight(*bottomLabel, width) : 0;
    const double height = kFinalImageSize + kFinalSpacing + top + (bottom > 0 ? kFinalSpacing + bottom : 0);
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const auto bar = continueViewIfMade();
    const double free = bounds.height() - safe.top - safe.bottom - (bar ? bar->frame().height() : 0);
    double y = safe.top + std::max(0.0, (free - height) / 2);
    checkMarkImage->setFrame({(bounds.width() - kFinalImageSize) / 2, y, kFinalImageSize, kFinalImageSize});
    y += kFinalImageSize + kFinalSpacing;
    topLabel->setFrame({kFinalMargin, y, width, top});
    y += top + kFinalSpacing;
    bottomLabel->setFrame({kFinalMargin, y, width, bottom});
}

void RegistrationFinalScreen::viewWillAppear(bool animated) {
    KovaLoginScreen::viewWillAppear(animated);
    checkMarkImage->setAlpha(0);
    topLabel->setAlpha(0);
}

void RegistrationFinalScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    // The reveal's mask is cut to the check mark's size: it needs its place first.
    view().layoutIfNeeded();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kFinalEntrance, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationFinalScreen>(weak.lock());
        if (!page) return;
        page->checkMarkImage->setTransform(ui::AffineTransform::identity());
        page->topLabel->setAlpha(1);
    });
    Manager::revealViewWithAnimation(*checkMarkImage, kFinalEntrance);
}

void RegistrationFinalScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(WalkThroughScreenLocalization::SecondPage::buttonText), ui::controlStateNormal);
    continueView.setEnabled(true);
}

void RegistrationFinalScreen::continueViewDidTouch() {
    view().setUserInteractionEnabled(false);
    continueView().showLoading();
    RegistrationSteps::launchAsRegistered(*this, [](KovaLoginScreen& page) {
        page.view().setUserInteractionEnabled(true);
        page.continueView().hideLoading();
    });
}

}  // namespace kartova
