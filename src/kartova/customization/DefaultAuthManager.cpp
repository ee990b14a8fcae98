#include "kartova/customization/DefaultAuthManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/ReportingUtility.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/api/SDKConsumerSession.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerInitialSettings.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Property.hpp"
#include "reactive/Scheduler.hpp"
#include "security/Keychain.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

/// Posted with no object once a signed-in user's data is loaded.
constexpr const char* kUserDataLoaded = "UserDataLoaded";

std::shared_ptr<APICustomizationLayerProtocol> api() { return CustomizationLayer::current()->apiCustomizationLayer(); }

std::shared_ptr<AuthAPILayerProtocol> authLayer() {
    const auto layer = api();
    return layer ? layer->authAPILayer() : nullptr;
}

std::shared_ptr<ProfileAPILayerProtocol> profileLayer() {
    const auto layer = api();
    return layer ? layer->profileAPILayer() : nullptr;
}

KovaError noLayer(const char* what) { return KovaError(std::nullopt, std::string("No ") + what + " is installed", -1); }

/// A failed answer as the callers of this manager see it: its description and code.
std::optional<KovaError> kovaError(const std::optional<PlatformError>& error) {
    if (!error) return std::nullopt;
    return KovaError(std::nullopt, error->localizedDescription, error->code);
}

std::optional<std::string> storedToken() { return Manager::getKeychain().get("userToken"); }

}  // namespace

// --- Informing the host ---------------------------------------------------------------------

void DefaultAuthManager::invokeSDKDelegateWithUserLoggedIn() {
    const auto token = storedToken();
    if (!token) return;
    if (const auto delegate = SDKConsumerSession::shared().delegate()) delegate->userLoggedIn(KVUser(*token));
}

void DefaultAuthManager::invokeSDKDelegateWithUserRegistered() {
    const auto token = storedToken();
    if (!token) return;
    if (const auto delegate = SDKConsumerSession::shared().delegate()) delegate->userRegistered(KVUser(*token));
}

// --- Sign-in, registration, sign-out ----------------------------------------------------------

void DefaultAuthManager::login(const std::string& email, const std::string& password, LoginHandler successHandler) {
    const auto auth = authLayer();
    if (!auth) {
        if (successHandler) successHandler(false, noLayer("auth API layer"), std::nullopt);
        return;
    }
    std::weak_ptr<DefaultAuthManager> weak = weak_from_this();
    auth->signin(email, password,
                 [weak, successHandler](bool success, std::optional<PlatformError> error, std::optional<int> code) {
                     if (!success) {
                         if (successHandler) successHandler(false, kovaError(error), code);
                         return;
                     }
                     const auto self = weak.lock();
                     if (!self) {
                         if (successHandler) successHandler(false, std::nullopt, std::nullopt);
                         return;
                     }
                     // The token held so far names whoever used the application before (a guest,
                     // or the account of a verified phone number): the sign-in is complete, and
                     // the host hears of it, only once the account's own token is stored.
                     self->fetchKartovaToken(false, [weak, successHandler](bool fetched, std::optional<KovaError> failure) {
                         dispatch::runOnMain([weak, successHandler, fetched, failure = std::move(failure)] {
                             if (!fetched) {
                                 if (successHandler) successHandler(false, failure, std::nullopt);
                                 return;
                             }
                             if (const auto manager = weak.lock()) {
                                 manager->forgetPasswords();
                                 manager->tokenArrivedForRegisteredAccount();
                             }
                             invokeSDKDelegateWithUserLoggedIn();
                             if (successHandler) successHandler(true, std::nullopt, std::nullopt);
                         });
                     });
                 });
}

rx::SignalProducer<bool, KovaError> DefaultAuthManager::loginWithFacebook(const Json& parameters) {
    const auto auth = authLayer();
    if (!auth) return rx::SignalProducer<bool, KovaError>::error(noLayer("auth API layer"));
    std::weak_ptr<DefaultAuthManager> weak = weak_from_this();
    return auth->signInWithFacebook(parameters).on({.completed = [weak] {
        // A registration left half-way is not sent any more.
        if (const auto self = weak.lock()) self->forgetPasswords();
        invokeSDKDelegateWithUserLoggedIn();
    }});
}

void DefaultAuthManager::registerUser(const Json& data, Handler handler) {
    const auto auth = authLayer();
    if (!auth) {
        forgetPasswords();
        if (handler) handler(false, noLayer("auth API layer"));
        return;
    }
    std::string username;
    if (const auto account = data.find("account"); data.is_object() && account != data.end() && account->is_object()) {
        username = account->value("username", std::string());
    }
    if (username.empty() && data.is_object()) username = data.value("email", std::string());
    std::weak_ptr<DefaultAuthManager> weak = weak_from_this();
    auth->signup(data, [weak, handler, username](bool success, std::optional<PlatformError> error) {
        const auto self = weak.lock();
        if (!success) {
            // The shopper types the password again for another try; the rest of the form stays.
            if (self) self->forgetPasswords();
            if (handler) handler(false, kovaError(error));
            return;
        }
        // From here on the account exists: whatever fails later is a load to retry, never a
        // failed registration (a second sign-up would find the name taken).
        if (self) self->resetRegistrationData();
        const auto loaded = [handler](std::optional<KovaError> failure) {
            if (failure) Utilities::printError(failure->message, Json::object(), "Did fail loading the new account");
            if (handler) handler(true, std::move(failure));
        };
        // The token held so far is the one of whoever used the application before (a guest, or
        // the account of a verified phone number): the new account's data loads with its own,
        // and the host hears of the new account with it.
        const auto loadProfile = [loaded] {
            invokeSDKDelegateWithUserRegistered();
            const auto profile = profileLayer();
            if (!profile) return loaded(noLayer("profile API layer"));
            profile->getFullProfile({"profile", "active", "creditCards", "addresses"},
                                    [loaded](bool done, std::optional<KartovaUser>, std::optional<PlatformError> failure) {
                                        if (failure) return loaded(kovaError(failure));
                                        loaded(done ? std::nullopt
                                                    : std::optional(KovaError(std::nullopt, "The new account did not load", -1)));
                                    });
        };
        if (!self) return loadProfile();
        self->fetchKartovaToken(false, [weak, loaded, loadProfile, username](bool fetched, std::optional<KovaError> failure) {
            dispatch::runOnMain([weak, loaded, loadProfile, username, fetched, failure = std::move(failure)] {
                if (fetched) return loadProfile();
                if (const auto manager = weak.lock()) manager->accountWithoutToken_ = username;
                loaded(failure ? failure : KovaError(std::nullopt, "The new account's token did not arrive", -1));
            });
        });
    });
}

std::optional<std::string> DefaultAuthManager::registeredAccountWithoutToken() const {
    if (!accountWithoutToken_) return std::nullopt;
    return accountWithoutToken_;
}

bool DefaultAuthManager::tokenArrivedForRegisteredAccount() {
    if (!accountWithoutToken_) return false;
    accountWithoutToken_.reset();
    invokeSDKDelegateWithUserRegistered();
    return true;
}

void DefaultAuthManager::fetchKartovaToken(bool withPhoneNumber, Handler handler) {
    const auto auth = authLayer();
    if (!auth) {
        if (handler) handler(false, noLayer("auth API layer"));
        return;
    }
    auth->retrieveToken(withPhoneNumber)
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed = [handler](const KovaError& error) {
                if (handler) handler(false, error);
            },
            .completed = [handler] {
                Manager::defaultsSave(true, "LaunchedBefore", DataStorageIdentificators::staticData);
                if (handler) handler(true, std::nullopt);
            },
        }));
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthManager::logout() {
    return signOutAtServer().on({.completed = [] {
        if (const auto delegate = SDKConsumerSession::shared().delegate()) delegate->userLoggedOut();
    }});
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthManager::signOutAtServer() {
    const auto auth = authLayer();
    if (!auth) return rx::SignalProducer<rx::Unit, KovaError>::error(noLayer("auth API layer"));
    std::weak_ptr<DefaultAuthManager> weak = weak_from_this();
    return auth->signout().on({.completed = [weak] {
        // The signed-out user's answers (passwords among them) must not wait for the next one.
        dispatch::runOnMain([weak] {
            if (const auto self = weak.lock()) self->resetRegistrationData();
        });
    }});
}

// --- The signed-in user's data ----------------------------------------------------------------

void DefaultAuthManager::loadUserData() {
    // The process-wide monitor of the backend's host: a monitor made here would know nothing
    // until its first probe. Without a base address none can be made: offline.
    const bool reachable = !Reachability::host().empty() && Reachability::isReachable().value();
    Manager::setLastOfflineStatus(!reachable);
    if (!reachable) return;
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user || user->anonymous()) return;
    loadRegisteredUserData(nullptr);
}

void DefaultAuthManager::loadRegisteredUserData(Handler completion) {
    if (accountWithoutToken_) {
        // A new account whose token did not come with its sign-up: fetched first, or the data
        // loaded would be the previous user's.
        std::weak_ptr<DefaultAuthManager> weak = weak_from_this();
        fetchKartovaToken(false, [weak, completion](bool fetched, std::optional<KovaError> failure) {
            dispatch::runOnMain([weak, completion, fetched, failure = std::move(failure)] {
                const auto self = weak.lock();
                if (!fetched || !self) {
                    if (completion) completion(false, failure);
                    return;
                }
                self->tokenArrivedForRegisteredAccount();
                self->loadRegisteredUserData(completion);
            });
        });
        return;
    }
    const auto profile = profileLayer();
    if (!profile) {
        if (completion) completion(false, noLayer("profile API layer"));
        return;
    }
    profile->getUser([completion](bool success, std::optional<KartovaUser>, std::optional<PlatformError> error) {
        if (!success) {
            if (completion) completion(false, kovaError(error));
            return;
        }
        if (const auto layer = api(); layer && layer->ratingAPILayer()) layer->ratingAPILayer()->getAllRatings().start();
        syncUserBaskets();
        loadUserAddress();
        loadUserOrders();
        ReportingUtility::configure();
        // Recorded in the keychain, since the topic's name holds the token.
        TopicManager::subscribeToUserTokenTopic();
        foundation::NotificationCenter::defaultCenter().post(kUserDataLoaded);
        if (completion) completion(true, std::nullopt);
    });
}

void DefaultAuthManager::loadUserBaskets() { syncUserBaskets(); }

void DefaultAuthManager::syncUserBaskets() {
    const auto carts = CartsManager::current();
    if (!carts) return;
    carts->setUser(Manager::DBGetCurrentUser(true));
    carts->syncCarts();
}

void DefaultAuthManager::loadUserAddress() {
    const auto layer = api();
    if (!layer || !layer->addressAPILayer()) return;
    layer->addressAPILayer()->fetchAllAddresses().observeOn(rx::QueueScheduler::main()).start();
}

void DefaultAuthManager::loadUserOrders() {
    const auto layer = api();
    if (!layer || !layer->orderAPILayer()) return;
    layer->orderAPILayer()->history().observeOn(rx::QueueScheduler::main()).start();
}

// --- The anonymous user -----------------------------------------------------------------------

void DefaultAuthManager::loginAsAnonymous() {
    AvatarImageService().clearAvatarImageCache();
    Manager::clearLocalRealm();
    ReportingUtility::clear();
    Manager::saveInitialSettingsToUserDefaults();
    if (const auto events = KovaEventManager::current()) events->resetAnalyticsData();
    updateCatalogueStore(
        Manager::defaultsGetString(Platform::Realm::K_default_store_id, DataStorageIdentificators::platform, false));
}

void DefaultAuthManager::updateCatalogueStore(const std::string& storeId) {
    UpdateManager::shared().updateTo(storeId, true).start();
}

}  // namespace kartova
