#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using GreetingsText = keys::text::HomePage::GreetingsCell;
using GreetingsTheme = keys::theme::HomePage::GreetingsCell;

constexpr double kGreetingsSideMargin = 16;
constexpr double kGreetingsAvatarGap = 10;
// What the avatar leaves of the cell's height, and the gap the next section keeps above itself.
constexpr double kGreetingsRowAir = 8;
constexpr double kGreetingsGapBelow = 4;

}  // namespace

BrenmoorGreetingsCell::BrenmoorGreetingsCell() {
    // The nib's layout: the avatar on the leading side, the greeting beside it.
    avatarImageView = ui::View::make<ui::ImageView>();
    greetingsTextLabel = ui::View::make<ui::Label>();
    greetingsTextLabel->setNumberOfLines(1);
    contentView()->addSubview(avatarImageView);
    contentView()->addSubview(greetingsTextLabel);
    KARTOVA_OUTLET(avatarImageView);
    KARTOVA_OUTLET(greetingsTextLabel);
}

BrenmoorGreetingsCell::~BrenmoorGreetingsCell() { languageObserver_.remove(); }

void BrenmoorGreetingsCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<BrenmoorGreetingsCell>();
    });
}

void BrenmoorGreetingsCell::awakeFromNib() {
    KovaGreetingsCell::awakeFromNib();
    languageObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(LocalizeManager::languageUpdateNotification), [this](const foundation::Notification&) {
            updateLanguage();
        });
    contentView()->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnSection(); }));
}

void BrenmoorGreetingsCell::layoutSubviews() {
    KovaGreetingsCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // The row is the first of the page, right under its bar: it sits in the band of the cell
    // and the gap below it, clear of the bar's edge above.
    const double side = std::max(0.0, bounds.height() - kGreetingsRowAir);
    const double middle = (bounds.height() + kGreetingsGapBelow) / 2;
    const double available = std::max(0.0, bounds.width() - 2 * kGreetingsSideMargin - side - kGreetingsAvatarGap);
    const double width = std::min(textLabelWidth, available);
    // The avatar leads: on the right in a right-to-left language.
    const bool rtl = Utilities::isRTL();
    const double avatarX = rtl ? bounds.width() - kGreetingsSideMargin - side : kGreetingsSideMargin;
    const double labelX = rtl ? avatarX - kGreetingsAvatarGap - width : avatarX + side + kGreetingsAvatarGap;
    avatarImageView->setFrame(ui::Rect{avatarX, middle - side / 2, side, side});
    greetingsTextLabel->setFrame(ui::Rect{labelX, middle - bounds.height() / 2, width, bounds.height()});
    avatarImageView->layer().setCornerRadius(avatarImageView->frame().height() / 2);
}

void BrenmoorGreetingsCell::updateLanguage() {
    Utilities::print("Language updated!!!!!!");
    setupCell(nullptr);
}

void BrenmoorGreetingsCell::setupCell(const std::shared_ptr<SectionSettings>& settings) {
    greetingsSection_ = std::dynamic_pointer_cast<HPGreetingsSectionSettings>(settings);
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    const bool anonymous = user->anonymous();
    setupAvatarImageView();
    auto& resources = ResourceManager::shared();
    if (anonymous) {
        greetingsTextLabel->setAttributedText(
            setAttributedString(resources.LocalizedStringBy(GreetingsText::greetingAnonymousLabelText), true));
        ThemeBindings::set_image(*avatarImageView, std::string(GreetingsTheme::anonymousImage));
    } else {
        const auto profile = user->profile();
        const auto firstName = profile ? profile->firstName().value_or("") : std::string();
        greetingsTextLabel->setAttributedText(
            setAttributedString(LocalizeManager::localized(GreetingsText::greetingsLabelText, {firstName}), false));
        const auto avatar = profile ? profile->avatar() : std::nullopt;
        if (!avatar) {
            ThemeBindings::set_image(*avatarImageView, std::string("MaleUserPlaceholderImage"));
            setNeedsLayout();
            return;
        }
        // An address that is no URL leaves the placeholder.
        if (!parseURL(*avatar)) {
            setNeedsLayout();
            return;
        }
        ThemeBindings::set_image(*avatarImageView, std::nullopt);
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = false;
        ImageViewExtensions::loadImage(avatarImageView, *avatar, options);
    }
    if (!StoreLinks::isFromAppStore()) {
        avatarImageView->setAccessibilityElement(true);
        avatarImageView->setAccessibilityIdentifier(std::string(Constants::accessibility::profileAvatarImage));
    }
    setNeedsLayout();
}

void BrenmoorGreetingsCell::setupAvatarImageView() {
    if (!avatarImageView) return;
    avatarImageView->setImage(Utilities::getPlaceholderForUserPic(std::nullopt));
    avatarImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    avatarImageView->setClipsToBounds(true);
    ui::setSharedElementId(*avatarImageView, "userImage");
    avatarImageView->layer().setCornerRadius(avatarImageView->frame().height() / 2);
}

ui::AttributedString BrenmoorGreetingsCell::setAttributedString(const std::string& text, bool anonymous) {
    auto& resources = ResourceManager::shared();
    ui::TextAttributes regular;
    regular.font = resources.UIFontBy(GreetingsTheme::greetingsLabelTextFont);
    regular.foregroundColor = resources.UIColorBy(GreetingsTheme::greetingsLabelTextColor);
    ui::AttributedString attributed(text, regular);
    if (!anonymous) {
        const auto comma = text.find(',');
        if (comma != std::string::npos && comma >= 1) {
            ui::TextAttributes bold;
            bold.font = resources.UIFontBy(GreetingsTheme::greetingsLabelTextBoldFont);
            attributed.addAttributes(bold, ui::TextRange{0, ui::utf16Length(std::string_view(text).substr(0, comma))});
        }
    }
    textLabelWidth = ui::currentTextMeasurer()->measure(attributed, *regular.font).width + kTextWidthPadding;
    return attributed;
}

void BrenmoorGreetingsCell::didTapOnSection() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user || user->anonymous()) return;
    if (!greetingsSection_) return;
    if (delegate) delegate->homeCell(*this, 0);
    const auto layer = DefaultHomePageCustomizationLayer::current();
    if (!layer || !layer->homePageActionProvider()) return;
    layer->homePageActionProvider()->performSectionAction(greetingsSection_, nullptr);
}

}  // namespace kartova
