#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/ShelfBarParts.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/shelf/strip/ShelfIndicatorView.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

// Tags one view as the accessibility identifier operations do, outside public store builds.
void shelfNavigationTag(ui::View& view, const std::string& identifier) {
    if (StoreLinks::isFromAppStore()) return;
    view.setAccessibilityIdentifier(identifier);
    view.setAccessibilityElement(!identifier.empty());
}

}  // namespace

bool ShelfViewController::userAreaOnTheRight() const {
    // The layer may swap the two sides; a right-to-left layout mirrors the bar as well.
    return ShelfConstants::checkReversedNavigationBarItems() != Utilities::isRTL();
}

void ShelfViewController::initNavigationBar() {
    initFakeNavigationBar(44, std::nullopt, true);
    initTitleView();
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<ShelfViewController>(weakSelf.lock()); };
    initTitleContainer(
        [self] {
            if (const auto shelf = self()) shelf->showLastMessage();
        },
        true, titleLabel, false);
    initRightViewForNavigationBar();
    if (const auto logo = logoPlatformButton()) {
        // The logo keeps to the bar's outer edge on whichever side it sits.
        logo->setContentMode(userAreaOnTheRight() ? ui::ContentMode::left : ui::ContentMode::right);
    }
    initLeftViewForNavigationBar();
    const auto logoTap = [self] {
        if (const auto shelf = self()) shelf->rightButtonSegue();
    };
    // Through the overridable operation, so a retailer's shelf can replace the user tap.
    const auto userTap = [self] {
        if (const auto shelf = self()) shelf->leftButtonSegue();
    };
    ShelfBar::placeLogoAndUser(*this, userAreaOnTheRight(), logoPlatformButton(), userDataView, logoTap, userTap);
    updateUserDataViewMaintenanceState();
}

void ShelfViewController::initTitleView() {
    if (titleLabel) return;
    const double barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    const double width = barWidth - (ShelfConstants::layoutClass() == DeviceTypes::iphone5 ? 220 : 230);
    titleLabel = ShelfBar::makeTitleLabel(width);
    setNeedsStatusBarAppearanceUpdate();
}

void ShelfViewController::initLeftViewForNavigationBar() {
    const bool reversed = userAreaOnTheRight();
    if (!userDataView) {
        userDataView = ui::View::make<ui::View>(reversed ? ShelfViewControllerProtocol::rightSideFrame(true)
                                                         : ShelfViewControllerProtocol::leftSideFrame(false));
    }
    initUserProfileImageView();
    initUserStatusCircle();
    initUserCityLabel();
}

void ShelfViewController::initUserProfileImageView() {
    if (userProfileImageView) {
        updateUserAvatarAtNavBar(nullptr, false);
        return;
    }
    auto avatar = ShelfBar::makeUserAvatar(userAreaOnTheRight());
    userProfileImageView = avatar;
    updateUserAvatarAtNavBar(nullptr, false);
    userDataView->addSubview(avatar);
}

void ShelfViewController::initUserStatusCircle() {
    if (userStatusCircle) return;
    auto dot = ShelfBar::makeUserStatusDot(userDataView->bounds());
    userStatusCircle = dot;
    userDataView->addSubview(dot);
}

void ShelfViewController::initUserCityLabel() {
    if (userCityLabel) {
        updateCityNameAtTitle();
        return;
    }
    auto label = ShelfBar::makeUserText(userAreaOnTheRight(), 1);
    label->setClipsToBounds(true);
    const auto b = userDataView->bounds();
    if (userStatusCircle) userStatusCircle->setFrame({b.minX(), b.minY(), 8, 8});
    userCityLabel = label;
    updateCityNameAtTitle();
    userDataView->addSubview(label);
}

void ShelfViewController::setTitleText(const std::string& text) {
    if (!titleLabel) return;
    titleLabel->setText(text);
    shelfNavigationTag(*titleLabel, "titleLabel");
    titleLabel->setAccessibilityValue(text);
}

void ShelfViewController::updateCityNameAtTitle() {
    if (!userCityLabel) return;
    shelfNavigationTag(*userCityLabel, "login");
    ShelfBar::showUserText(*userCityLabel);
}

void ShelfViewController::updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool flag) {
    if (!userProfileImageView) return;
    shelfNavigationTag(*userProfileImageView, "profileAvatarImage");
    if (auto known = AvatarImageService().fetchUserAvatarImage()) {
        userProfileImageView->setImage(std::move(known));
        updateBubbleView();
        return;
    }
    if (flag) {
        userProfileImageView->setImage(std::move(withImage));
        updateBubbleView();
        return;
    }
    const auto avatar = ShelfBar::userAvatar();
    if (avatar.url) {
        std::weak_ptr<ViewController> weakSelf = shared_from_this();
        avatarDownload_ = KVImageDownloader::downloadImage(*avatar.url, std::nullopt, true)
                              .observeOn(rx::QueueScheduler::main())
                              .startWithResult([weakSelf](const auto& result) {
                                  const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
                                  // A failed download keeps what the avatar shows.
                                  if (!self || !result.isSuccess() || !self->userProfileImageView) return;
                                  self->userProfileImageView->setImage(result.value().image);
                              });
        return;
    }
    userProfileImageView->setImage(avatar.placeholder);
}

void ShelfViewController::updateUserDataViewMaintenanceState() {
    showMessageForMaintenanceMode(false);
    const bool maintenance =
        Manager::defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false);
    if (shelfIndicatorView) shelfIndicatorView->setHidden(maintenance);
    if (userDataView) {
        userDataView->setAlpha(maintenance ? 0.3 : 1);
        userDataView->setUserInteractionEnabled(!maintenance);
    }
}

}  // namespace kartova
