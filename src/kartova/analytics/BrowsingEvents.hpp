#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/NotificationButtonActionType.hpp"
#include "kartova/analytics/SectionTypes.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kartova {

/// The analytics kind of a home-page strip.
enum class HomePageItem {
    header,
    subHeader,
    welcome,
    banner,
    shareTheApp,
    shelf,
    videoBanner,
    storeLocator,
    promotionCarousel,
    folder,
    content,
    updateTheApp,
    rateTheApp,
    dailyDeals,
    deliveryTimeSlots,
    orders,
    footer,
};

std::string_view toString(HomePageItem item);
std::optional<HomePageItem> homePageItemFromString(std::string_view text);
/// The strip kind of a home-page section; carousels, loyalty, maintenance, external links and
/// unsupported sections have none.
std::optional<HomePageItem> homePageItemFromSectionType(SectionTypes type);

/// A change of what the shelf shows.
class ShelfChangeEvent final : public StoredAnalyticsEvent {
public:
    enum class Action {
        voiceSearch,
        textSearch,
        multiShelf,
        homePage,
        cameraSearch,
        contentTool,
        deepLink,
        productClick,
        cartSelect,
        categorySelect,
        launch,
    };
    enum class Context { category, content, search, cart };

    struct EventParams final : AnalyticsEventParams {
        std::string contextId;
        Action shelfActionType;
        Context shelfContextType;
        EventParams(std::string contextId, Action action, Context context)
            : contextId(std::move(contextId)), shelfActionType(action), shelfContextType(context) {}
        Json toParameters() const override;
    };

    ShelfChangeEvent(EventParams params, KovaEventInfo info);
    std::string name() const override { return "shelf_change"; }
};

std::string_view toString(ShelfChangeEvent::Action action);
std::optional<ShelfChangeEvent::Action> shelfChangeActionFromString(std::string_view text);
std::string_view toString(ShelfChangeEvent::Context context);
std::optional<ShelfChangeEvent::Context> shelfChangeContextFromString(std::string_view text);

/// A home-page strip shown or tapped.
class StripItemEvent final : public StoredAnalyticsEvent {
public:
    enum class EventAction { show, click };

    struct EventParams final : AnalyticsEventParams {
        HomePageItem stripType;
        std::int64_t positionInPage;
        std::int64_t positionInStrip;
        EventParams(HomePageItem type, std::int64_t inPage, std::int64_t inStrip)
            : stripType(type), positionInPage(inPage), positionInStrip(inStrip) {}
        Json toParameters() const override;
    };

    StripItemEvent(EventAction action, EventParams params, KovaEventInfo info);
    std::string name() const override;

private:
    EventAction eventAction_;
};

/// Rich content opened, closed, played or swiped.
class ContentActionEvent final : public StoredAnalyticsEvent {
public:
    struct TapActionEventParams final : AnalyticsEventParams {
        std::string contentID;
        explicit TapActionEventParams(std::string id) : contentID(std::move(id)) {}
        Json toParameters() const override;
    };
    struct SwipeActionEventParams final : AnalyticsEventParams {
        std::string focusContentId;
        std::string newContentId;
        SwipeActionEventParams(std::string focus, std::string next)
            : focusContentId(std::move(focus)), newContentId(std::move(next)) {}
        Json toParameters() const override;
    };

    struct Open { TapActionEventParams params; };
    struct Close { TapActionEventParams params; };
    struct Play { TapActionEventParams params; };
    struct Swipe { SwipeActionEventParams params; };
    using Action = std::variant<Open, Close, Play, Swipe>;

    /// Keeps the action and takes its payload as the event's parameters.
    ContentActionEvent(Action action, KovaEventInfo info);
    std::string name() const override;
    const Action& action() const { return action_; }

private:
    Action action_;
};

/// A promotion message on the shelf shown, tapped or hidden.
class PromoMessageEvent final : public StoredAnalyticsEvent {
public:
    enum class EventAction { click, show, hide };

    struct PromoMessageEventParams final : AnalyticsEventParams {
        PromotionCatalogType promoType;
        std::string internalPromoId;
        std::string promoMessageContent;
        NotificationButtonActionType promoButtonActionType;
        std::string baseInternalProductId;
        std::string promoInternalProductId;
        PromoMessageEventParams(PromotionCatalogType type, std::string promoId, std::string content,
                                NotificationButtonActionType buttonAction, std::string baseProductId,
                                std::string promoProductId)
            : promoType(type), internalPromoId(std::move(promoId)), promoMessageContent(std::move(content)),
              promoButtonActionType(buttonAction), baseInternalProductId(std::move(baseProductId)),
              promoInternalProductId(std::move(promoProductId)) {}
        Json toParameters() const override;
    };

    PromoMessageEvent(EventAction action, PromoMessageEventParams params, KovaEventInfo info);
    std::string name() const override;

private:
    EventAction eventAction_;
};

/// How long the shelf rested on a product.
class StayOnProductsEvent final : public StoredAnalyticsEvent {
public:
    struct EventParams final : AnalyticsEventParams {
        std::string centerProductId;
        std::string leftProductId;
        std::string rightProductId;
        double duration;  // milliseconds
        EventParams(std::string center, std::string left, std::string right, double durationMs)
            : centerProductId(std::move(center)), leftProductId(std::move(left)), rightProductId(std::move(right)),
              duration(durationMs) {}
        Json toParameters() const override;
    };

    StayOnProductsEvent(EventParams params, KovaEventInfo info);
    std::string name() const override { return "stay_on_products"; }
};

}  // namespace kartova
