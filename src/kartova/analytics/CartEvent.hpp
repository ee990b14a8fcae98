#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kartova {

/// A product put into the active basket or taken out of it.
class CartEvent final : public AnalyticsEventProtocol {
public:
    enum class Location {
        shelf,
        camera,
        homepage,
        promo,
        list,
        folder,
        checkout,
        checkoutReplace,
        checkoutReplaceUndo,
        productInfo,
        externalDeepLink,
    };
    enum class OpenedTool { content, scan, textSearch, categories };
    enum class Gesture { tapButton, tapPlus, tapMinus, drag };

    struct AddEventParams final : AnalyticsEventParams {
        std::string productID;
        std::optional<double> duration;  // milliseconds
        std::optional<OpenedTool> openedTool;
        std::optional<PromotionCatalogType> promoType;
        std::optional<std::string> internalPromoID;
        std::optional<std::string> categotyID;
        std::optional<std::string> searchTermShelf;
        std::optional<Gesture> gesture;
        std::optional<std::int64_t> amountOfUnits;
        std::optional<std::string> stripID;
        std::optional<std::int64_t> positionInPage;
        std::optional<std::int64_t> positionInStrip;
        std::optional<std::string> itemID;
        Location location = Location::shelf;

        /// Parameters whose product id or location is absent give no record.
        struct Fields {
            std::optional<std::string> productID;
            std::optional<double> duration;
            std::optional<OpenedTool> openedTool;
            std::optional<PromotionCatalogType> promoType;
            std::optional<std::string> internalPromoID;
            std::optional<std::string> categotyID;
            std::optional<std::string> searchTermShelf;
            std::optional<Gesture> gesture;
            std::optional<std::int64_t> amountOfUnits;
            std::optional<std::string> stripID;
            std::optional<std::int64_t> positionInPage;
            std::optional<std::int64_t> positionInStrip;
            std::optional<std::string> itemID;
            std::optional<Location> location;
        };
        static std::optional<AddEventParams> make(Fields fields);
        Json toParameters() const override;
    };

    struct RemoveEventParams final : AnalyticsEventParams {
        std::string productID;
        std::optional<double> duration;  // milliseconds
        Location location = Location::shelf;
        std::optional<Gesture> gesture;
        std::int64_t amountOfUnits = 0;
        Json toParameters() const override;
    };

    struct AddToCart {
        std::optional<AddEventParams> params;
    };
    struct RemoveFromCart {
        std::optional<RemoveEventParams> params;
    };
    using EventAction = std::variant<AddToCart, RemoveFromCart>;

    /// None without information or without the action's parameters.
    static std::optional<CartEvent> make(EventAction action, std::optional<KovaEventInfo> info);

    std::string name() const override;
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }
    bool isAdd() const { return isAdd_; }

private:
    CartEvent(std::shared_ptr<const AnalyticsEventParams> params, KovaEventInfo info, bool isAdd)
        : params_(std::move(params)), info_(std::move(info)), isAdd_(isAdd) {}

    std::shared_ptr<const AnalyticsEventParams> params_;
    KovaEventInfo info_;
    bool isAdd_;
};

std::string_view toString(CartEvent::Location location);
std::string_view toString(CartEvent::OpenedTool tool);
std::string_view toString(CartEvent::Gesture gesture);
std::optional<CartEvent::Location> cartLocationFromString(std::string_view text);
std::optional<CartEvent::OpenedTool> openedToolFromString(std::string_view text);
std::optional<CartEvent::Gesture> gestureFromString(std::string_view text);

}  // namespace kartova
