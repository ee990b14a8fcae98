#include "retailers/brenmoor/splash/BrenmoorSplashViewController.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/widgets/ProgressBarView.hpp"
#include "kartova/keys/TextKeysSplash.hpp"
#include "kartova/keys/ThemeKeysSplash.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

using SplashThemeKeys = keys::theme::SplashScreen;

void BrenmoorSplashViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    setShouldRecieveMaintenanceModeNotifications(true);
    checkMaintenanceMode();
    view().setBackgroundColor(ui::Color::white());

    kartovaLogoImage = ui::View::make<ui::ImageView>(ui::Rect{});
    retailerLogoImage = ui::View::make<ui::ImageView>(ui::Rect{});
    poweredByLabel = ui::View::make<ui::Label>();
    progressBar = ui::View::make<ProgressBarView>();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{retailerLogoImage, progressBar,
                                                                            kartovaLogoImage, poweredByLabel}) {
        this->view().addSubview(view);
    }
    KARTOVA_OUTLET(retailerLogoImage);
    KARTOVA_OUTLET(progressBar);
    KARTOVA_OUTLET(kartovaLogoImage);
    KARTOVA_OUTLET(poweredByLabel);
    ui::setAccessibilityIdentifiers(*this);

    ThemeBindings::set_image(*kartovaLogoImage, std::string(SplashThemeKeys::kartovaLogoImage));
    kartovaLogoImage->setContentMode(ui::ContentMode::scaleAspectFit);
    configureRetailerLogoImage();
    configurePoweredByLabel();
    configureProgressBar();
}

void BrenmoorSplashViewController::configureRetailerLogoImage() {
    retailerLogoImage->setHidden(true);
    retailerLogoImage->setAlpha(0);
    ThemeBindings::set_image(*retailerLogoImage, std::string(SplashThemeKeys::retailerLogoPlaceHolderImage));
    retailerLogoImage->setContentMode(ui::ContentMode::scaleAspectFit);
}

void BrenmoorSplashViewController::configurePoweredByLabel() {
    poweredByLabel->setHidden(true);
    poweredByLabel->setAlpha(0);
    poweredByLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*poweredByLabel, std::string(SplashThemeKeys::powerByLabelTextFont));
    ThemeBindings::set_textColor(*poweredByLabel, std::string(SplashThemeKeys::powerByLabelTextColor));
    ThemeBindings::set_text(*poweredByLabel, std::string(keys::text::SplashScreen::poweredByLabelText));
}

void BrenmoorSplashViewController::configureProgressBar() {
    progressBar->setHidden(true);
    progressBar->setAlpha(0);
    ThemeBindings::setT_backgroundColor(*progressBar, std::string(SplashThemeKeys::progressBarColorPath));
    // Looked up once: the line keeps its colour for the splash's short life.
    progressBar->setLineColor(ResourceManager::shared().UIColorBy(SplashThemeKeys::progressBarLineColor));
    progressBar->setClipsToBounds(true);
}

void BrenmoorSplashViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    const double middleX = size.width / 2;
    progressBar->setFrame({0, size.height - kProgressBarHeight, size.width, kProgressBarHeight});
    retailerLogoImage->setFrame(
        {middleX - kRetailerLogoSize / 2, size.height / 2 - kRetailerLogoSize / 2, kRetailerLogoSize, kRetailerLogoSize});
    if (kartovaLogoAtBottom_) {
        const double logoY = size.height - kProgressBarHeight - 24 - kKartovaLogoBottomHeight;
        kartovaLogoImage->setFrame({middleX - kKartovaLogoBottomHeight, logoY, 2 * kKartovaLogoBottomHeight,
                                    kKartovaLogoBottomHeight});
    } else {
        kartovaLogoImage->setFrame(
            {middleX - kKartovaLogoSize / 2, size.height / 2 - kKartovaLogoSize / 2, kKartovaLogoSize, kKartovaLogoSize});
    }
    const auto logo = kartovaLogoAtBottom_ ? kartovaLogoImage->frame() : ui::Rect{0, size.height - 53, 0, 25};
    poweredByLabel->setFrame({16, logo.origin.y - 26, size.width - 32, 22});
}

void BrenmoorSplashViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    startAnimation();
}

void BrenmoorSplashViewController::moveKartovaViewToBottom() { kartovaLogoAtBottom_ = true; }

void BrenmoorSplashViewController::startAnimation() {
    if (currentState_ != BrenmoorSplashViewControllerState::initial) return;
    currentState_ = BrenmoorSplashViewControllerState::animation;
    // Everything at its starting place first, so that only the Kartova logo moves.
    view().layoutIfNeeded();
    retailerLogoImage->setHidden(false);
    poweredByLabel->setHidden(false);
    progressBar->setHidden(false);
    moveKartovaViewToBottom();

    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<BrenmoorSplashViewController>(weak.lock()); };
    ui::View::animate(
        1.0, 0.3, ui::animationAllowUserInteraction,
        [this] {
            retailerLogoImage->setAlpha(1);
            view().setNeedsLayout();
            view().layoutIfNeeded();
        },
        [self](bool) {
            const auto splash = self();
            if (!splash) return;
            ui::View::animate(
                0.3,
                [splash] {
                    splash->poweredByLabel->setAlpha(1);
                    splash->progressBar->setAlpha(1);
                    splash->progressBar->startAnimation();
                },
                [self](bool) {
                    const auto done = self();
                    if (!done) return;
                    done->currentState_ = BrenmoorSplashViewControllerState::final;
                    // Once per splash, whatever the catalogue's progress.
                    if (const auto launch = CustomizationLayer::current()->launchManager()) launch->launchIfLoggedIn();
                    done->progressBar->stopAnimation();
                });
        });
}

}  // namespace kartova
