#include "kartova/launch/SplashBannerViewController.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

void SplashBannerViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::clear());
    setupImageView();
    setupCloseImageview();
    KARTOVA_OUTLET(promotionImageView);
    KARTOVA_OUTLET(closeImageView);
    ui::setAccessibilityIdentifiers(*this);
}

void SplashBannerViewController::setupImageView() {
    if (promotionImageView) return;
    auto picture = ui::View::make<ui::ImageView>(view().frame());
    ThemeBindings::set_image(*picture, std::string(keys::theme::SplashBanner::bannerImage));
    picture->setUserInteractionEnabled(true);
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setBackgroundColor(ui::Color::white());
    picture->setAlpha(0);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    picture->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (const auto banner = std::dynamic_pointer_cast<SplashBannerViewController>(weak.lock())) {
            banner->tapPromotionHandler();
        }
    }));
    view().addSubview(picture);
    promotionImageView = picture;
}

void SplashBannerViewController::setupCloseImageview() {
    if (closeImageView) return;
    const ui::Float top = DeviceClass::screen() == DeviceTypes::iphoneX ? 56 : 36;
    auto mark = ui::View::make<ui::ImageView>(ui::Rect{view().frame().width() - 46, top, 30, 30});
    ThemeBindings::set_image(*mark, std::string(keys::theme::SplashBanner::closeImage));
    // A tap on the mark falls through to the picture, which closes the banner like any tap.
    mark->setUserInteractionEnabled(false);
    mark->setContentMode(ui::ContentMode::scaleAspectFit);
    view().addSubview(mark);
    closeImageView = mark;
}

void SplashBannerViewController::showBanner(std::function<void()> completion) {
    completionBlock = std::move(completion);
    if (!view().superview() || !promotionImageView) {
        autoClose();
        return;
    }
    const auto self = std::static_pointer_cast<SplashBannerViewController>(shared_from_this());
    view().setTransform(ui::AffineTransform::translation(0, view().frame().height()));
    ui::View::animate(
        kSlideSeconds,
        [self] {
            self->view().setTransform(ui::AffineTransform::identity());
            self->promotionImageView->setAlpha(1);
        },
        [self](bool) {
            // Saved only once the shopper has seen it come in: an interrupted launch shows it again.
            Manager::defaultsSave(Json(true), kShowedBeforeKey, DataStorageIdentificators::staticData);
            self->autoClose();
        });
}

SplashBannerViewController::~SplashBannerViewController() {
    if (const auto cancel = std::exchange(pendingClose_, nullptr)) cancel(true);
}

void SplashBannerViewController::autoClose() {
    // The banner keeps the pending close, so the close holds it only weakly: whoever shows the
    // banner keeps it up, and one dropped before the delay is freed.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pendingClose_ = Utilities::delay(kShowSeconds, [weak] {
        if (const auto banner = std::static_pointer_cast<SplashBannerViewController>(weak.lock())) {
            banner->tapPromotionHandler();
        }
    });
}

void SplashBannerViewController::tapPromotionHandler() {
    if (!view().superview() || closing_) return;
    closing_ = true;
    if (const auto cancel = std::exchange(pendingClose_, nullptr)) cancel(true);
    const auto self = std::static_pointer_cast<SplashBannerViewController>(shared_from_this());
    ui::View::animate(
        kSlideSeconds,
        [self] {
            self->view().setTransform(ui::AffineTransform::translation(0, self->view().frame().height()));
            if (self->promotionImageView) self->promotionImageView->setAlpha(0);
        },
        [self](bool) {
            self->view().removeFromSuperview();
            auto completion = std::exchange(self->completionBlock, nullptr);
            if (completion) dispatch::MainQueue::shared().async(std::move(completion));
        });
}

}  // namespace kartova
