#include "kartova/shelfparts/ShelfBarParts.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <utility>
#include <vector>

namespace kartova::ShelfBar {

std::shared_ptr<MarqueeLabel> makeTitleLabel(double width) {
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
    return label;
}

std::shared_ptr<ui::ImageView> makeUserAvatar(bool reversed) {
    auto avatar = ui::View::make<ui::ImageView>(ui::Rect{reversed ? 65.0 : 0.0, 2, 38, 38});
    avatar->layer().setCornerRadius(19);
    avatar->setClipsToBounds(true);
    avatar->setContentMode(ui::ContentMode::scaleAspectFill);
    avatar->setImage(Utilities::getPlaceholderForUserPic(std::nullopt));
    return avatar;
}

std::shared_ptr<ui::View> makeUserStatusDot(const ui::Rect& userArea) {
    auto dot = ui::View::make<ui::View>(ui::Rect{userArea.maxX() - 8, userArea.minY() + 3.5, 8, 8});
    dot->setBackgroundColor(ui::Color::clear());
    dot->layer().setCornerRadius(4);
    return dot;
}

std::shared_ptr<ui::Label> makeUserText(bool reversed, int lines) {
    auto label = ui::View::make<ui::Label>(ui::Rect{reversed ? 6.0 : 46.0, 0, 55, 44});
    ThemeBindings::set_textColor(*label, std::string(ThemeManager::NavigationBar::addAddressTextColor));
    ThemeBindings::set_font(*label, std::string(ThemeManager::NavigationBar::addAddressTextFont));
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    label->setNumberOfLines(lines);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setText(Constants::AddressPlaceHolder());
    label->setTextAlignment(reversed ? ui::TextAlignment::right : ui::TextAlignment::left);
    return label;
}

void showUserText(ui::Label& label) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    if (user->anonymous()) {
        ThemeBindings::set_text(label, std::string(LocalizeManager::NavigationBar::loginText));
    } else {
        ThemeBindings::set_text(label, std::nullopt);
        label.setText(user->getTextForNavBar());
    }
}

UserAvatar userAvatar() {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto profile = user ? user->profile() : std::nullopt;
    const auto avatar = profile ? profile->avatar() : std::nullopt;
    if (avatar && (avatar->rfind("http://", 0) == 0 || avatar->rfind("https://", 0) == 0)) return {*avatar, nullptr};
    return {std::nullopt, Utilities::getPlaceholderForUserPic(profile ? profile->gender() : std::nullopt)};
}

void placeLogoAndUser(KovaViewController& screen, bool userOnTheRight, const std::shared_ptr<ui::View>& logo,
                      const std::shared_ptr<ui::View>& userBlock, std::function<void()> logoTap,
                      std::function<void()> userTap) {
    std::vector<std::shared_ptr<ui::View>> logos;
    if (logo) logos.push_back(logo);
    const std::vector<std::shared_ptr<ui::View>> user{userBlock};
    if (userOnTheRight) {
        if (!logos.empty()) screen.initLeftContainer(std::move(logoTap), true, logos, 10);
        screen.initRightContainer(std::move(userTap), false, user, 10);
    } else {
        if (!logos.empty()) screen.initRightContainer(std::move(logoTap), true, logos, 10);
        screen.initLeftContainer(std::move(userTap), false, user, 10);
    }
}

}  // namespace kartova::ShelfBar
