#include "kartova/pricing/BasicCartCalculatorEngine.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <utility>

namespace kartova {

namespace {

// Main queue only.
std::int64_t transactionCounter = 0;
// The latest calculation of each basket, by its local id: baskets the server does not know yet
// all share the server id -1. Main queue only.
std::map<std::int64_t, std::int64_t>& latestByCart() {
    static std::map<std::int64_t, std::int64_t> latest;
    return latest;
}

double now() { return dispatch::DispatchQueue::main().clock().wallTime(); }

// The ends of the process's background work so far (its exit, a test's teardown). A request the
// end cancelled fails, and its retry waits out a delay no finish sees: started after the end, it
// would read the shopper's files through whatever is left of the SDK, so it starts nothing.
std::atomic<std::uint64_t>& backgroundStops() {
    static std::atomic<std::uint64_t> stops{0};
    static const bool registered = [] {
        foundation::registerBackgroundWorkStop("kartova.BasketCalculationRetries", [] { ++stops; });
        return true;
    }();
    (void)registered;
    return stops;
}

bool stoppedSince(std::uint64_t seen) { return backgroundStops().load() != seen; }

}  // namespace

BasicCartCalculatorEngine::BasicCartCalculatorEngine(Cart cart)
    : currentCart_(std::move(cart)),
      offlineCalculator_(std::make_shared<OfflineCartCalculator>()),
      onlineCalilator_(std::make_shared<OnlineCartCalculator>()) {
    for (const auto sourceId : Manager::DBGetSourcesIDs()) {
        onlineCalilator_->set({{sourceId, DeliveryMethods::homeDelivery}});
        offlineCalculator_->set({});
    }
}

BasicCartCalculatorEngine::~BasicCartCalculatorEngine() {
    if (calcThread_) calcThread_->cancel();
}

std::int64_t BasicCartCalculatorEngine::calcTransactionNumber() { return transactionCounter; }

void BasicCartCalculatorEngine::setDeliveryMethod(std::int64_t retailerId, DeliveryMethods deliveryMethod) {
    onlineCalilator_->set({{retailerId, deliveryMethod}});
    offlineCalculator_->set({{retailerId, deliveryMethod}});
}

void BasicCartCalculatorEngine::computePrice(bool checkDate, AnimatorHandler cartAnimatorHandler,
                                             CompletionBlock completionBlock) {
    if (checkDate && lastDatePriceCalculation_ && now() - *lastDatePriceCalculation_ < kRecalculationInterval) return;
    const std::int64_t transaction = ++transactionCounter;

    std::size_t liveLines = 0;
    const bool valid = !currentCart_.isNull() && !currentCart_.isInvalidated();
    if (valid) liveLines = currentCart_.products().filter("deleted == false").count();
    if (valid) latestByCart()[currentCart_.uniqLocalId()] = transaction;
    if (liveLines == 0) {
        if (cartAnimatorHandler) cartAnimatorHandler(false);
        if (calcThread_) calcThread_->cancel();
        return;
    }

    auto calculation = std::make_shared<Calculation>(
        Calculation{currentCart_.uniqLocalId(), transaction, std::move(cartAnimatorHandler), std::move(completionBlock),
                    backgroundStops().load()});
    if (calculation->animator) calculation->animator(true);
    if (calcThread_) calcThread_->cancel();

    // The thread keeps itself alive until its body ends, so dropping it never blocks this queue.
    auto keep = std::make_shared<std::shared_ptr<dispatch::Thread>>();
    // The engine keeps its thread, and the thread the engine until its body takes it: a basket
    // page dropped meanwhile must not leave the calculation it started without an end.
    auto owner = std::make_shared<std::shared_ptr<BasicCartCalculatorEngine>>(shared_from_this());
    auto thread = std::make_shared<dispatch::Thread>(
        "Basket Calculation", [owner, calculation, keep](dispatch::Thread&) {
            struct Release {
                std::shared_ptr<std::shared_ptr<dispatch::Thread>> keep;
                ~Release() { keep->reset(); }
            } release{keep};
            const auto self = std::exchange(*owner, nullptr);
            if (!self) return;
            try {
                self->calculate(calculation);
            } catch (const std::exception& error) {
                Utilities::print("basket calculation failed:", error.what());
                self->endWithoutPrice(calculation);
            }
        });
    *keep = thread;
    calcThread_ = thread;
    thread->start();
}

void BasicCartCalculatorEngine::calculate(const std::shared_ptr<Calculation>& calculation) {
    const auto layer = ActiveSlots::dataCustomizationLayer();
    const auto config = layer ? layer->getRealmConfig(false) : std::nullopt;
    const auto userDatabase = config ? db::Database::open(*config) : nullptr;
    if (!userDatabase) {
        Utilities::print("database connection failed in computePrice");
        endWithoutPrice(calculation);
        return;
    }
    const auto cart = userDatabase->objects<Cart>()
                          .filter("deleted == false AND uniqLocalId == %ld", calculation->cartLocalId)
                          .first();
    if (!cart) {
        Utilities::print("failed get basket in computePrice");
        endWithoutPrice(calculation);
        return;
    }

    const bool everyLine =
        Manager::defaultsGetBool("modules.unavailable_products_in_purchase", DataStorageIdentificators::platform, false);
    std::shared_ptr<db::Database> catalogue;
    std::optional<KartovaUser> user;
    if (!everyLine) {
        catalogue = db::Database::open();
        if (layer) user = Manager::DBGetCurrentUser(false, userDatabase.get());
    }

    std::vector<BasicCartProduct> lines;
    if (!cart->isInvalidated()) {
        for (const auto& line : cart->products().filter("deleted == false").sorted("order")) {
            const std::string productId = line.productId();
            if (!everyLine) {
                if (!catalogue) {
                    Utilities::print("[Core]", "Fail get product " + productId);
                    continue;
                }
                const auto product = catalogue->object<Product>(db::Value(productId));
                if (!product || !product->productInventoryAvailable() || !product->productIsActive()) continue;
                // A line is priced only for a known user it is not closed to by age.
                if (!user || layer->ageLimitations(*user, product->productAgeRestriction())) continue;
            }
            lines.emplace_back(productId, line.quantity());
        }
    }

    if (!isOnlineCalculationSupport_) {
        computeOffline(calculation, lines);
        return;
    }
    computeOnline(calculation, std::move(lines), 0);
}

void BasicCartCalculatorEngine::computeOnline(const std::shared_ptr<Calculation>& calculation,
                                              std::vector<BasicCartProduct> lines, int attempt) {
    auto self = shared_from_this();
    // Set by the first answer: a run that ends without one goes offline instead.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto unanswered = [self, calculation, lines, answered] {
        if (!answered->exchange(true)) self->computeOffline(calculation, lines);
    };
    onlineCalilator_->compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
        .value =
            [self, calculation, lines, answered](const KovaCartPrices& prices) {
                if (answered->exchange(true)) return;
                if (prices.empty()) {
                    self->computeOffline(calculation, lines);
                } else {
                    self->handOver(*calculation, prices, false);
                }
            },
        .failed =
            [self, calculation, lines, attempt, answered](const KovaError&) {
                if (answered->exchange(true) || stoppedSince(calculation->backgroundStops)) return;
                if (attempt >= kOnlineRetries) {
                    self->computeOffline(calculation, lines);
                    return;
                }
                const auto queue =
                    dispatch::DispatchQueue::create("Basket Calculation retry", dispatch::DispatchQueue::Kind::serial,
                                                    dispatch::QoS::userInitiated);
                queue->asyncAfter(kRetryDelay, [self, calculation, lines, attempt, queue] {
                    if (stoppedSince(calculation->backgroundStops)) return;
                    self->computeOnline(calculation, lines, attempt + 1);
                });
            },
        .completed = unanswered,
        .interrupted = unanswered,
    }));
}

void BasicCartCalculatorEngine::computeOffline(const std::shared_ptr<Calculation>& calculation,
                                               const std::vector<BasicCartProduct>& lines) {
    auto self = shared_from_this();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto unanswered = [self, calculation, answered] {
        if (!answered->exchange(true)) self->endWithoutPrice(calculation);
    };
    offlineCalculator_->compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
        .value =
            [self, calculation, answered](const KovaCartPrices& prices) {
                if (!answered->exchange(true)) self->handOver(*calculation, prices, true);
            },
        .failed = [unanswered](const KovaError&) { unanswered(); },
        .completed = unanswered,
        .interrupted = unanswered,
    }));
}

void BasicCartCalculatorEngine::endWithoutPrice(const std::shared_ptr<Calculation>& calculation) {
    dispatch::DispatchQueue::main().async(
        [self = shared_from_this(), calculation] { self->handOver(*calculation, KovaCartPrices{}, false); });
}

bool BasicCartCalculatorEngine::isLatest(const Calculation& calculation) const {
    const auto found = latestByCart().find(calculation.cartLocalId);
    return found != latestByCart().end() && found->second == calculation.transaction;
}

void BasicCartCalculatorEngine::handOver(const Calculation& calculation, const KovaCartPrices& prices, bool onDevice) {
    if (!isLatest(calculation)) return;
    lastDatePriceCalculation_ = now();
    if (calcThread_ && calcThread_->isCancelled()) return;
    // A calculation that priced nothing leaves the shown price, and whose it is, as they were.
    if (!prices.empty()) pricedOnDevice_ = onDevice;
    // Nothing could be priced: the caller still hears the end of the calculation.
    if (prices.empty() && calculation.animator) calculation.animator(false);
    if (calculation.completion) calculation.completion(prices);
}

}  // namespace kartova
