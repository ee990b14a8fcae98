#pragma once

#include "kartova/carts/Cart.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/OnlineCartCalculator.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kartova::dispatch {
class Thread;
}

namespace kartova {

/// Asks for the price of a basket.
class CartCalculatorEngineProtocol {
public:
    using AnimatorHandler = std::function<void(bool)>;
    using CompletionBlock = std::function<void(const KovaCartPrices&)>;

    virtual ~CartCalculatorEngineProtocol() = default;
    virtual void computePrice(bool checkDate, AnimatorHandler cartAnimatorHandler, CompletionBlock completionBlock) = 0;
    /// Whether the price last handed back was worked out on the device, the server not answering:
    /// the basket panel asks the server again once it can be reached.
    virtual bool pricedOnDevice() const { return false; }
};

/// The price engine of one basket: the backend's price call first (retried 3 times, 0.1 s
/// apart), the offline engine when that fails or gives no price. Each calculation runs on its
/// own "Basket Calculation" thread; only the latest calculation of a basket hands its result
/// back. Made with std::make_shared; used on the main thread.
class BasicCartCalculatorEngine : public CartCalculatorEngineProtocol,
                                  public std::enable_shared_from_this<BasicCartCalculatorEngine> {
public:
    static constexpr int kOnlineRetries = 3;
    static constexpr double kRetryDelay = 0.1;
    static constexpr double kRecalculationInterval = 3600;

    explicit BasicCartCalculatorEngine(Cart cart);
    ~BasicCartCalculatorEngine() override;

    /// Starts a calculation of `currentCart`. `cartAnimatorHandler` hears at once whether one
    /// started; `completionBlock` gets the summaries per retailer id on the main queue, unless a
    /// newer calculation of the same basket started meanwhile. A calculation that ends without
    /// any price hands back an empty map and turns the animator off. With `checkDate`, a basket
    /// priced less than an hour ago is left alone (neither handler is called).
    void computePrice(bool checkDate, AnimatorHandler cartAnimatorHandler, CompletionBlock completionBlock) override;

    std::shared_ptr<OfflineCartCalculator> getOfflineCalculator() const { return offlineCalculator_; }
    std::shared_ptr<OnlineCartCalculator> getOnlineCalilator() const { return onlineCalilator_; }
    void setDeliveryMethod(std::int64_t retailerId, DeliveryMethods deliveryMethod);

    std::optional<double> lastDatePriceCalculation() const { return lastDatePriceCalculation_; }
    bool isOnlineCalculationSupport() const { return isOnlineCalculationSupport_; }
    void setOnlineCalculationSupport(bool value) { isOnlineCalculationSupport_ = value; }
    const Cart& currentCart() const { return currentCart_; }
    bool pricedOnDevice() const override { return pricedOnDevice_; }

    /// The id of the latest calculation started by any engine.
    static std::int64_t calcTransactionNumber();

private:
    struct Calculation {
        std::int64_t cartLocalId;  // the basket's own key; the server id is -1 for every new basket
        std::int64_t transaction;
        AnimatorHandler animator;
        CompletionBlock completion;
        // The ends of background work seen when it started: a retry after one starts nothing.
        std::uint64_t backgroundStops = 0;
    };

    void calculate(const std::shared_ptr<Calculation>& calculation);
    void computeOnline(const std::shared_ptr<Calculation>& calculation, std::vector<BasicCartProduct> lines,
                       int attempt);
    void computeOffline(const std::shared_ptr<Calculation>& calculation, const std::vector<BasicCartProduct>& lines);
    /// Ends a calculation that found no price: an empty result handed over on the main queue.
    void endWithoutPrice(const std::shared_ptr<Calculation>& calculation);
    /// On the main queue: hands the prices over while the calculation is the basket's latest.
    void handOver(const Calculation& calculation, const KovaCartPrices& prices, bool onDevice);
    bool isLatest(const Calculation& calculation) const;

    Cart currentCart_;
    std::optional<double> lastDatePriceCalculation_;
    std::shared_ptr<dispatch::Thread> calcThread_;
    std::shared_ptr<OfflineCartCalculator> offlineCalculator_;
    std::shared_ptr<OnlineCartCalculator> onlineCalilator_;
    bool isOnlineCalculationSupport_ = true;
    bool pricedOnDevice_ = false;
};

}  // namespace kartova
