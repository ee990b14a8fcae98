#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelf/ShelfConstants.hpp"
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

bool shelfNavigationLooksLikeURL(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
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
    std::vector<std::shared_ptr<ui::View>> logo;
    if (logoPlatformButton()) logo.push_back(logoPlatformButton());
    std::vector<std::shared_ptr<ui::View>> user{userDataView};
    if (userAreaOnTheRight()) {
        if (!logo.empty()) initLeftContainer(logoTap, true, logo, 10);
        initRightContainer(userTap, false, user, 10);
    } else {
        if (!logo.empty()) initRightContainer(logoTap, true, logo, 10);
        initLeftContainer(userTap, false, user, 10);
    }
    updateUserDataViewMaintenanceState();
}

void ShelfViewController::initTitleView() {
    if (titleLabel) return;
    const double barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    const double width = barWidth - (ShelfConstants::layoutClass() == DeviceTypes::iphone5 ? 220 : 230);
    auto label = ui::View::make<MarqueeLabel>(ui::Rect{0, 0, width, 44}, 2.0, 8.0);
    label->setType(Utilities::isRTL() ? MarqueeType::rightLeft : MarqueeType::leftRight);
    label->setAnimationCurve(ui::AnimationCurve::easeInOut);
    label->setLeadingBuffer(4);
    label->setTrailingBuffer(4);
    label->setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    ThemeBindings::set_text(*label, std::string(LocalizeManager::NavigationBar::titleLabel));
    ThemeBindings::set_textColor(*label, std::string(ThemeManager::NavigationBar::centerTitleLabelTextColor));
    ThemeBindings::set_font(*label, std::string(ThemeManager::NavigationBar::centerTitleLabelTextFont));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setClipsToBounds(true);
    titleLabel = std::move(label);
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
    const bool reversed = userAreaOnTheRight();
    auto avatar = ui::View::make<ui::ImageView>(ui::Rect{reversed ? 65.0 : 0.0, 2, 38, 38});
    avatar->layer().setCornerRadius(19);
    avatar->setClipsToBounds(true);
    avatar->setContentMode(ui::ContentMode::scaleAspectFill);
    avatar->setImage(Utilities::getPlaceholderForUserPic(std::nullopt));
    userProfileImageView = avatar;
    updateUserAvatarAtNavBar(nullptr, false);
    userDataView->addSubview(avatar);
}

void ShelfViewController::initUserStatusCircle() {
    if (userStatusCircle) return;
    const auto b = userDataView->bounds();
    auto dot = ui::View::make<ui::View>(ui::Rect{b.maxX() - 8, b.minY() + 3.5, 8, 8});
    dot->setBackgroundColor(ui::Color::clear());
    dot->layer().setCornerRadius(4);
    userStatusCircle = dot;
    userDataView->addSubview(dot);
}

void ShelfViewController::initUserCityLabel() {
    if (userCityLabel) {
        updateCityNameAtTitle();
        return;
    }
    const bool reversed = userAreaOnTheRight();
    auto label = ui::View::make<ui::Label>(ui::Rect{reversed ? 6.0 : 46.0, 0, 55, 44});
    ThemeBindings::set_textColor(*label, std::string(ThemeManager::NavigationBar::addAddressTextColor));
    ThemeBindings::set_font(*label, std::string(ThemeManager::NavigationBar::addAddressTextFont));
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setClipsToBounds(true);
    label->setText(Constants::AddressPlaceHolder());
    label->setTextAlignment(reversed ? ui::TextAlignment::right : ui::TextAlignment::left);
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
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    if (user->anonymous()) {
        ThemeBindings::set_text(*userCityLabel, std::string(LocalizeManager::NavigationBar::loginText));
    } else {
        ThemeBindings::set_text(*userCityLabel, std::nullopt);
        userCityLabel->setText(user->getTextForNavBar());
    }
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
    const auto user = Manager::DBGetCurrentUser(true);
    const auto profile = user ? user->profile() : std::nullopt;
    const auto avatar = profile ? profile->avatar() : std::nullopt;
    if (avatar && shelfNavigationLooksLikeURL(*avatar)) {
        std::weak_ptr<ViewController> weakSelf = shared_from_this();
        avatarDownload_ = KVImageDownloader::downloadImage(*avatar, std::nullopt, true)
                              .observeOn(rx::QueueScheduler::main())
                              .startWithResult([weakSelf](const auto& result) {
                                  const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
                                  // A failed download keeps what the avatar shows.
                                  if (!self || !result.isSuccess() || !self->userProfileImageView) return;
                                  self->userProfileImageView->setImage(result.value().image);
                              });
        return;
    }
    userProfileImageView->setImage(Utilities::getPlaceholderForUserPic(profile ? profile->gender() : std::nullopt));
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
