#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/ManagerCurrentUserAge.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/FileChanges.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kartova::Manager {
namespace {

constexpr std::string_view kUserChangesKey = "KartovaUser";

std::shared_ptr<DataCustomizationLayerProtocol> dataLayer() { return ActiveSlots::dataCustomizationLayer(); }

std::optional<KartovaUser> asUser(db::Object object) {
    if (object.isNull() || !object.objectSchema().isOrExtends(KartovaUser::schema().className())) return std::nullopt;
    return KartovaUser(std::move(object));
}

double decimal(const std::string& text) {
    double value = 0;
    const auto* begin = text.data();
    const auto* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr != begin ? value : 0;
}

// Bundles of `unitsTotal` units at `getPrice`, at most `promotionLimit` of them; the rest at
// the regular price.
double buyXForYAmount(const Promotion& promotion, std::string_view productId, std::int64_t count, db::Database* catalog) {
    const auto units = promotion.unitsTotal();
    if (units == 0) return 0;
    const auto bundles = std::min<std::int64_t>(promotion.promotionLimit(), count / units);
    const double bundlePrice = decimal(promotion.getPrice());
    const double regular = DBGetPrice(productId, catalog);
    return bundlePrice * static_cast<double>(bundles) + regular * static_cast<double>(count - units * bundles);
}

// Every unit at the promotion's new price.
double newPriceAmount(const Promotion& promotion, std::int64_t count) {
    return decimal(promotion.newPrice()) * static_cast<double>(count);
}

// Of each `buyUnits + getUnits` units, `getUnits` are free, for at most `promotionLimit`
// bundles; the rest at the regular price. Nothing without units to buy and units to get.
double buyXGetYAmount(const Promotion& promotion, std::string_view productId, std::int64_t count, db::Database* catalog) {
    const auto buy = promotion.buyUnits();
    const auto get = promotion.getUnits();
    if (buy <= 0 || get <= 0) return 0;
    const auto bundles = std::min<std::int64_t>(promotion.promotionLimit(), count / (buy + get));
    const double regular = DBGetPrice(productId, catalog);
    return regular * static_cast<double>(count - get * std::max<std::int64_t>(bundles, 0));
}

double promotionAmount(Promotion promotion, std::string_view productId, std::int64_t count, db::Database* catalog) {
    promotion.parseAttributes();
    switch (promotion.promotionType()) {
        case 1: return newPriceAmount(promotion, count);
        case 2: return buyXForYAmount(promotion, productId, count, catalog);
        case 3: return buyXGetYAmount(promotion, productId, count, catalog);
        default: return 0;
    }
}

// The current user the main thread found in this turn of its queue: opening a screen asks for
// it a few hundred times (every tile, every price), and it can only change with a commit to the
// user's file. Kept for one turn, on one connection, outside a write, while the file has seen no
// commit since (what the user's file holds is then what it held when the user was read).
struct CurrentUserThisTurn {
    std::weak_ptr<db::Database> database;
    std::string className;
    std::uint64_t fileChanges = 0;
    std::optional<KartovaUser> user;
    // The user's age verdicts asked this turn, by product age limit (each reads the profile).
    std::map<std::int64_t, bool> ageLimited;
    std::weak_ptr<char> turnObserver;
};

void forgetCurrentUser(CurrentUserThisTurn& kept) {
    kept.user.reset();
    kept.database.reset();
    kept.ageLimited.clear();
}

CurrentUserThisTurn& currentUserThisTurn() {
    // Never destroyed: a connection let go at exit would outlive the database registry.
    static CurrentUserThisTurn* instance = [] {
        auto* made = new CurrentUserThisTurn;
        foundation::registerSharedInstanceReset("kartova.CurrentUserThisTurn", [made] { forgetCurrentUser(*made); });
        return made;
    }();
    return *instance;
}

void forgetCurrentUserThisTurn() { forgetCurrentUser(currentUserThisTurn()); }

std::optional<KartovaUser> keptCurrentUser(const std::shared_ptr<db::Database>& database, const std::string& className) {
    const auto& kept = currentUserThisTurn();
    if (!kept.user || kept.database.lock() != database || kept.className != className ||
        kept.fileChanges != db::fileChangeCount(*database)) {
        return std::nullopt;
    }
    return kept.user;
}

void keepCurrentUser(const std::shared_ptr<db::Database>& database, const std::string& className,
                     const KartovaUser& user) {
    auto& kept = currentUserThisTurn();
    kept.database = database;
    kept.className = className;
    kept.fileChanges = db::fileChangeCount(*database);
    kept.user = user;
    kept.ageLimited.clear();
    if (kept.turnObserver.expired()) {
        // Forgets it as each turn ends. The observer holds the token: a queue reset (tests)
        // drops both, and the next keep observes the queue again.
        auto token = std::make_shared<char>();
        kept.turnObserver = token;
        dispatch::DispatchQueue::main().addTurnObserver([token] { forgetCurrentUserThisTurn(); });
    }
}

}  // namespace

std::optional<KartovaUser> DBGetCurrentUser(bool createIfNeeded, db::Database* database) {
    const auto& userType = dataLayer()->getUserType();
    std::shared_ptr<db::Database> opened;
    const bool keepable = !database && dispatch::isMainThread();
    if (!database) {
        opened = getLocalDB(false);
        database = opened.get();
    }
    if (keepable && opened && !opened->isInWriteTransaction()) {
        if (auto user = keptCurrentUser(opened, userType.className())) return user;
    }
    if (database) {
        if (auto user = asUser(database->objects(userType.className()).first())) {
            if (keepable && opened && !opened->isInWriteTransaction()) keepCurrentUser(opened, userType.className(), *user);
            return user;
        }
    }
    if (createIfNeeded && database) return anonymousUser();
    return std::nullopt;
}

std::optional<bool> currentUserAgeLimited(std::int64_t productAge) {
    const auto user = DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    std::shared_ptr<db::Database> opened;
    if (dispatch::isMainThread()) opened = getLocalDB(false);
    // Only for the user kept this turn, whose file has seen no commit since it was read.
    if (!opened || opened->isInWriteTransaction() || !keptCurrentUser(opened, dataLayer()->getUserType().className())) {
        return user->ageLimitations(productAge);
    }
    auto& verdicts = currentUserThisTurn().ageLimited;
    if (const auto found = verdicts.find(productAge); found != verdicts.end()) return found->second;
    const bool limited = user->ageLimitations(productAge);
    verdicts.emplace(productAge, limited);
    return limited;
}

std::optional<KartovaUser> anonymousUser() {
    const auto database = getLocalDB(false);
    if (!database) return std::nullopt;
    const auto layer = dataLayer();
    const auto& userType = layer->getUserType();
    if (auto stored = asUser(database->objects(userType.className()).filter("anonymous == true").first())) {
        return stored;
    }
    if (!userType.isOrExtends(KartovaUser::schema().className())) return std::nullopt;
    KartovaUser user(db::Object{userType});
    user.set("userID", std::int64_t{1});
    user.set("anonymous", layer->defaultValueForAnonimus());
    localRealmWriterWithRealm([&](db::Database& connection) {
        auto record = user;
        connection.add(record, db::UpdatePolicy::all);
    });
    return user;
}

void updateAverageRatingData(std::string_view productId, double averageRating, std::int64_t ratingCounter) {
    if (!DBGetProductByID(productId)) return;
    const auto catalog = db::Database::open();
    if (!catalog) return;
    auto product = DBGetProductByID(productId, catalog.get());
    if (!product) return;
    catalog->write([&] {
        product->set("productRate", averageRating);
        product->set("productRateCount", ratingCounter);
    });
}

double getProductPriceIncludePromotions(std::string_view productId, std::int64_t count, db::Database* catalog) {
    const auto product = DBGetProductByID(productId, catalog);
    if (!product) return 0;
    const auto variants = product->productVariants();
    if (variants.isEmpty()) return 0;
    const auto price = variants[0].productVariantInventoryPrice();
    if (!price) return 0;
    const double base = *price * static_cast<double>(count) * product->productSaleStep();

    const auto promotions = product->getProductPromotions();
    if (!promotions || promotions->isEmpty()) return base;
    double total = 0;
    if (const auto single = promotions->filter("multiPromotion == false").first()) {
        total += promotionAmount(*single, productId, count, catalog);
    } else {
        for (const auto& promotion : *promotions) {
            if (!hasText(promotion.promotionAttributes())) continue;
            total += promotionAmount(promotion, productId, count, catalog);
        }
    }
    return total > 0 ? total : base;
}

void serverUpdateUser(std::optional<KartovaUser> user, UserUploadHandler handler) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto profile = api ? api->profileAPILayer() : nullptr;
    if (!profile) {
        Utilities::print("serverUpdateUser with error: no profile API layer");
        return;
    }
    profile->update(std::move(user), [handler = std::move(handler)](bool success, std::optional<KartovaUser>,
                                                                     std::optional<PlatformError> error) {
        if (!handler) return;
        handler(success, success ? std::nullopt : std::move(error));
    });
}

void noteUserChanged() { LocalChanges::note(kUserChangesKey); }

std::uint64_t userChangeCount() { return LocalChanges::count(kUserChangesKey); }

}  // namespace kartova::Manager
