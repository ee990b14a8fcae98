#include "retailers/brenmoor/shelf/BrenmoorMessagesManager.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kartova {

namespace {

using PromotionTexts = keys::text::Notifications::Promotions;

// The shelf on top of the application's navigation, if that is what shows.
ShelfViewController* shelfOnTopOfTheApplication() {
    const auto delegate = appDelegate();
    const auto window = delegate ? delegate->window() : nullptr;
    auto* navigation = window ? dynamic_cast<ui::NavigationController*>(ui::rootViewController(*window)) : nullptr;
    return navigation ? dynamic_cast<ShelfViewController*>(navigation->topViewController()) : nullptr;
}

}  // namespace

BrenmoorMessagesManager::BrenmoorMessagesManager(ShelfScreen* shelf) : KovaMessagesManager(shelf) {
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        promoCellWasTappedNotification, [this](const foundation::Notification& n) { wasTappedOnPromoCell(n.payload()); });
}

BrenmoorMessagesManager::~BrenmoorMessagesManager() = default;

ui::BannerPresenter::Config BrenmoorMessagesManager::setupBasketSharingConfing() {
    ui::BannerPresenter::Config config;
    if (auto* onTop = shelfOnTopOfTheApplication()) {
        config.context = ui::BannerPresenter::Context::viewController(onTop->shared_from_this());
        config.becomeKeyWindow = true;
    } else if (shelfViewController) {
        config.context =
            ui::BannerPresenter::Context::viewController(shelfViewController->shelfScreenController().shared_from_this());
    } else {
        // A controller context with no controller: the presenter has nowhere to put the banner.
        config.context.kind = ui::BannerPresenter::Context::Kind::viewController;
    }
    config.duration = ui::BannerPresenter::Duration::seconds(durationOfPromo);
    config.preferredStatusBarStyle = ui::StatusBarStyle::lightContent;
    config.ignoreDuplicates = true;
    return config;
}

std::string BrenmoorMessagesManager::calculateAdditionalText(const std::optional<CartProduct>& /*cartProduct*/,
                                                             const Promotion& /*promo*/, bool /*isNew*/) {
    return {};
}

std::string BrenmoorMessagesManager::message(const Promotion& promo, std::int64_t needBuy) {
    return generateTextForFixedPrice(promo, needBuy);
}

std::string BrenmoorMessagesManager::priceText(const std::string& newPrice) {
    double value = 0;
    const auto* begin = newPrice.data();
    const auto* end = begin + newPrice.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (newPrice.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return newPrice;
    char buffer[64];
    if (value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    }
    return buffer;
}

std::string BrenmoorMessagesManager::generateTextForFixedPrice(const Promotion& promoIn, std::int64_t needBuy) {
    Promotion promo = promoIn;
    promo.parseAttributes();
    const auto kind = promo.getPromotionType();
    const std::string key = std::string(PromotionTexts::TypeMessages::finalPath) + std::to_string(promo.promotionType());
    std::string text;
    if (kind == PromotionCatalogType::buyXForY) {
        text = LocalizeManager::localized(key, {std::to_string(needBuy), std::to_string(promo.units()),
                                                priceText(promo.newPrice())});
    } else if (kind == PromotionCatalogType::buyXGetY) {
        text = LocalizeManager::localized(key, {std::to_string(needBuy), std::to_string(promo.buyUnits()),
                                                std::to_string(promo.getUnits())});
    } else if (kind == PromotionCatalogType::buyXGetYWithZPercentOff) {
        text = ResourceManager::shared().LocalizedStringBy(key);
    }
    if (!text.empty() && text.find("%@") == std::string::npos) return text;
    return KovaMessagesManager::generateTextForFixedPrice(promo, needBuy);
}

}  // namespace kartova
