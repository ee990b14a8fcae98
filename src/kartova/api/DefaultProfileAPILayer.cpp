#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/user/RequestHeaders.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Base64.hpp"
#include "kartova/backend/DefaultResponseHandlers.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/api/LoadAndStore.hpp"
#include "kartova/api/RecordSerialization.hpp"
#include "kartova/api/SignInHooks.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/KartovaUserRules.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"
#include "net/SessionTask.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace kartova {
namespace {

PlatformError noSession() {
    PlatformError error;
    error.domain = "kartova.session";
    error.code = -999;
    error.localizedDescription = "The SDK's HTTP session is not set up";
    return error;
}

PlatformError unusableUser() {
    const auto corrupted = KovaError::badServerResponse();
    PlatformError error;
    error.domain = "kartova.profile";
    error.code = corrupted.code;
    error.localizedDescription = corrupted.message;
    return error;
}

PlatformError noUser() {
    PlatformError error;
    error.domain = "kartova.profile";
    error.code = -1;
    error.localizedDescription = "There is no user to update";
    return error;
}

void saveUserGuid(const std::optional<KartovaUser>& user) {
    std::string guid = "-1";
    if (user) {
        if (const auto profile = user->profile(); profile && profile->externalId()) guid = *profile->externalId();
    }
    Manager::defaultsSave(Json(guid), "userGuid", DataStorageIdentificators::data);
}

/// Whether the answer holds what decides the shopper's store: the active address, the addresses
/// or the store itself. The card processor's page reloads the cards alone, which cannot move the
/// catalogue; switching then would find the same store and still announce the catalogue as
/// updated, which has an open checkout priced again just as the shopper continues.
bool carriesTheStore(const Json& payload) {
    for (const char* member : {"activeAddress", "active", "addresses", "storeID"}) {
        if (payload.contains(member)) return true;
    }
    return false;
}

/// Stores the answered user; none (nothing stored) when the answer does not fit the record.
std::optional<KartovaUser> storeFullProfile(const Json& payload) {
    const auto current = Manager::DBGetCurrentUser(false);
    const auto& userType = ActiveSlots::dataCustomizationLayer()->getUserType();
    std::optional<KartovaUser> stored;
    bool unusable = !payload.is_object();
    if (!unusable) {
        Json user = payload;
        // One user at a time: the answer updates the stored user whatever id it carries.
        if (current) user["userID"] = current->userID();
        localRealmWriterWithRealm([&](db::Database& database) {
            try {
                auto object = database.create(userType.className(), user, db::UpdatePolicy::all);
                KartovaUser record(std::move(object));
                if (current) record.set("anonymous", false);
                stored = record;
            } catch (const std::exception& error) {
                Utilities::printError(error, "getFullProfile");
                unusable = true;
            }
        });
    }
    if (unusable) return std::nullopt;
    // The favourite stores come as store ids, which the record's own list cannot take: the
    // user's type reconciles them with the ones kept on the device.
    if (const auto favourites = payload.find("favoriteStores"); stored && favourites != payload.end()) {
        const auto active = payload.find("storeID");
        const auto activeStore = active != payload.end() && active->is_string() ? active->get<std::string>() : std::string();
        KartovaUserRules::current()->syncStores(*stored, *favourites, activeStore);
    }
    // A returning user's catalogue follows the store of the active address.
    if (current && carriesTheStore(payload)) SignInHooks::downloadInventories();
    saveUserGuid(stored);
    return stored;
}

}  // namespace

// --- Writes ------------------------------------------------------------------------------------

/// The layer's writes in the order they were started, one running at a time.
class DefaultProfileAPILayer::Writes : public std::enable_shared_from_this<Writes> {
public:
    /// Sends a write; it calls `ended` once its answer has been handled (later calls are ignored).
    using Send = std::function<void(const std::function<void()>& ended)>;
    struct Turn {
        Send send;
        bool dropped = false;
    };

    /// Sends at once when no write runs, else after those added before it.
    std::shared_ptr<Turn> add(Send send) {
        auto turn = std::make_shared<Turn>(Turn{std::move(send)});
        {
            std::lock_guard lock(mutex_);
            if (running_) {
                waiting_.push_back(turn);
                return turn;
            }
            running_ = true;
        }
        run(turn);
        return turn;
    }
    /// A waiting write no longer wanted is skipped when its turn comes.
    void drop(const std::shared_ptr<Turn>& turn) {
        std::lock_guard lock(mutex_);
        turn->dropped = true;
    }
    bool anyWaiting() const {
        std::lock_guard lock(mutex_);
        return std::any_of(waiting_.begin(), waiting_.end(), [](const auto& turn) { return !turn->dropped; });
    }

private:
    void run(const std::shared_ptr<Turn>& turn) {
        auto once = std::make_shared<std::atomic<bool>>(false);
        turn->send([self = shared_from_this(), once] {
            if (!once->exchange(true)) self->next();
        });
    }
    void next() {
        std::shared_ptr<Turn> turn;
        {
            std::lock_guard lock(mutex_);
            while (!waiting_.empty() && waiting_.front()->dropped) waiting_.pop_front();
            if (waiting_.empty()) {
                running_ = false;
                return;
            }
            turn = std::move(waiting_.front());
            waiting_.pop_front();
        }
        run(turn);
    }

    mutable std::mutex mutex_;
    bool running_ = false;
    std::deque<std::shared_ptr<Turn>> waiting_;
};

DefaultProfileAPILayer::DefaultProfileAPILayer() : writes_(std::make_shared<Writes>()) {}

DefaultProfileAPILayer::~DefaultProfileAPILayer() = default;

rx::SignalProducer<rx::Unit, KovaError> DefaultProfileAPILayer::inTurn(rx::SignalProducer<rx::Unit, KovaError> write) const {
    using Producer = rx::SignalProducer<rx::Unit, KovaError>;
    return Producer([writes = writes_, write = std::move(write)](const rx::Observer<rx::Unit, KovaError>& out,
                                                                 const rx::Lifetime& lifetime) {
        const auto turn = writes->add([write, out, lifetime](const std::function<void()>& ended) {
            // However the run ends (answered, failed or disposed), the next write goes.
            lifetime.observeEnded(ended);
            if (!lifetime.hasEnded()) lifetime += write.start(out);
        });
        lifetime.observeEnded([writes, turn] { writes->drop(turn); });
    });
}

// --- Requests ----------------------------------------------------------------------------------

DefaultProfileRequests DefaultProfileRequests::getFullProfile(std::vector<std::string> dataRequired) {
    return {Case::getFullProfile, Json{{"dataRequired", std::move(dataRequired)}}};
}

DefaultProfileRequests DefaultProfileRequests::update(const KartovaUser& user) {
    const auto dictionary = toDictionary(user);
    const auto profile = dictionary.find("profile");
    const auto active = dictionary.find("active");
    if (profile == dictionary.end() || !profile->is_object() || active == dictionary.end() || !active->is_object()) {
        return {Case::update, Json::object()};
    }
    Json profileBody = *profile;
    profileBody.erase("email");
    return {Case::update, Json{{"profile", std::move(profileBody)}, {"active", *active}}};
}

DefaultProfileRequests DefaultProfileRequests::updateActiveFields(Json params) {
    return {Case::updateActiveFields, Json{{"active", std::move(params)}}};
}

DefaultProfileRequests DefaultProfileRequests::updatePartially(Json params) {
    return {Case::updatePartially, std::move(params)};
}

DefaultProfileRequests DefaultProfileRequests::setAvatar(const std::shared_ptr<const ui::Image>& image) {
    std::string text;
    if (image && image->size().width > 0) {
        // 512 points at scale 1: 512 pixels, proportions kept (smaller pictures are enlarged).
        constexpr double kWidth = 512;
        const auto scaled = image->scaled({kWidth, image->size().height * kWidth / image->size().width}, 1);
        if (scaled) {
            const auto png = scaled->pngData();
            if (!png.empty()) text = foundation::base64Encode(png);
        }
    }
    return {Case::setAvatar, Json{{"avatar", std::move(text)}}};
}

DefaultProfileRequests DefaultProfileRequests::deleteAvatar() { return {Case::deleteAvatar, nullptr}; }

std::optional<std::map<std::string, std::string>> DefaultProfileRequests::headers() const {
    if (case_ != Case::deleteAvatar) return std::nullopt;
    auto headers = createHeaders();
    const auto authorization = headers.find("Authorization");
    if (authorization == headers.end()) return std::nullopt;
    return std::map<std::string, std::string>{*authorization};
}

std::string DefaultProfileRequests::path() const {
    switch (case_) {
        case Case::getFullProfile: return "profile/full";
        case Case::update:
        case Case::updateActiveFields:
        case Case::updatePartially:
        case Case::getProfile: return "profile";
        case Case::getShortProfile: return "profile/short";
        case Case::getPoliciesState: return "profile/policies";
        case Case::deleteAvatar:
        case Case::setAvatar: return "profile/avatar";
    }
    return "profile";
}

net::HttpMethod DefaultProfileRequests::requestMethod() const {
    switch (case_) {
        case Case::getFullProfile:
        case Case::setAvatar: return net::HttpMethod::post;
        case Case::update:
        case Case::updateActiveFields:
        case Case::updatePartially: return net::HttpMethod::patch;
        case Case::deleteAvatar: return net::HttpMethod::del;
        case Case::getProfile:
        case Case::getShortProfile:
        case Case::getPoliciesState: return net::HttpMethod::get;
    }
    return net::HttpMethod::get;
}

// --- Layer ---------------------------------------------------------------------------------------

void DefaultProfileAPILayer::getUser(Handler handler) {
    getFullProfile({"profile", "active", "creditCards", "addresses"}, std::move(handler));
}

void DefaultProfileAPILayer::getFullProfile(std::vector<std::string> dataRequired, Handler handler) {
    auto report = [handler](bool success, std::optional<KartovaUser> user, std::optional<PlatformError> error) {
        if (handler) handler(success, std::move(user), std::move(error));
    };
    const auto session = sessionManager();
    net::Request request;
    try {
        request = DefaultProfileRequests::getFullProfile(std::move(dataRequired)).asURLRequest();
    } catch (const std::exception& error) {
        Utilities::printError(error, "getFullProfile");
        dispatch::DispatchQueue::main().async([report] { report(false, std::nullopt, noSession()); });
        return;
    }
    if (!session) {
        dispatch::DispatchQueue::main().async([report] { report(false, std::nullopt, noSession()); });
        return;
    }
    request.validate();
    defaultResponseJSON(*session, std::move(request), [report](const JSONResponse& answer) {
        if (const auto* error = answer.error()) {
            report(false, std::nullopt, *error);
            return;
        }
        auto stored = storeFullProfile(*answer.value());
        if (!stored) {
            report(false, std::nullopt, unusableUser());
            return;
        }
        report(true, std::move(stored), std::nullopt);
    });
}

void DefaultProfileAPILayer::update(std::optional<KartovaUser> user, Handler handler) {
    auto report = [handler](bool success, std::optional<PlatformError> error) {
        if (handler) handler(success, std::nullopt, std::move(error));
    };
    if (!user) user = Manager::DBGetCurrentUser(true);
    if (!user) {
        // Without a user database there is nothing to send, but the caller still waits for an answer.
        Utilities::print("serverUpdateUser with error: User = nil");
        dispatch::DispatchQueue::main().async([report] { report(false, noUser()); });
        return;
    }
    auto session = sessionManager();
    net::Request request;
    try {
        request = DefaultProfileRequests::update(*user).asURLRequest();
    } catch (const std::exception& error) {
        Utilities::printError(error, "serverUpdateUser");
        session.reset();
    }
    if (!session) {
        dispatch::DispatchQueue::main().async([report] { report(false, noSession()); });
        return;
    }
    request.validate();
    const RawResponseHandler delivered = [report](const net::Response& response) {
        if (response.error) {
            report(false, PlatformError::fromResponse(response));
        } else {
            report(true, std::nullopt);
        }
    };
    writes_->add([session, request = std::move(request), delivered](const std::function<void()>& ended) {
        // The turn ends once the server has answered (nothing of the answer is stored), or when
        // the answer is dropped unrun with its queue.
        const auto unrun = std::shared_ptr<void>(nullptr, [ended](void*) { ended(); });
        session->dataTask(
            request,
            [delivered, ended, unrun](const net::Response& response) {
                ended();
                dispatch::DispatchQueue::main().async(
                    [delivered, response] { deliverDefaultResponse(response, delivered); });
            },
            dispatch::DispatchQueue::global(dispatch::QoS::userInitiated));
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultProfileAPILayer::updateActiveFields(Json params) {
    return inTurn(loadAndStore<rx::Unit>(
        DefaultProfileRequests::updateActiveFields(std::move(params)),
        [layer = weak_from_this()](const Json& payload, const rx::Observer<rx::Unit, KovaError>&) {
            if (const auto self = layer.lock()) self->save(payload);
            return std::optional<KovaError>();
        }));
}

rx::SignalProducer<rx::Unit, KovaError> DefaultProfileAPILayer::updatePartially(Json params) {
    return inTurn(loadAndStore<rx::Unit>(
        DefaultProfileRequests::updatePartially(std::move(params)),
        [layer = weak_from_this()](const Json& payload, const rx::Observer<rx::Unit, KovaError>&) {
            if (const auto self = layer.lock()) self->save(payload);
            return std::optional<KovaError>();
        }));
}

namespace {

/// Writes the avatar address (none clears it) into the current user's profile, on a connection
/// of this thread; nothing without a database or a profile.
void saveAvatar(const std::optional<std::string>& avatar) {
    const auto configuration = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false);
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return;
    database->refresh();
    const auto user = Manager::DBGetCurrentUser(true, database.get());
    if (!user) return;
    const auto error = database->write([&] {
        if (auto profile = user->profile()) profile->set("avatar", db::Value(avatar));
    });
    if (error) Utilities::printError(*error, Json::object(), "save(avatarUrl:)");
}

}  // namespace

rx::SignalProducer<std::string, KovaError> DefaultProfileAPILayer::updateUserAvatar(
    std::shared_ptr<const ui::Image> image) {
    // The picture is scaled and encoded on the shared pool (a photo's resampling and PNG
    // encoding held the main queue past a frame); the upload starts from there, as the layer's
    // requests start from any queue.
    using Body = rx::SignalProducer<DefaultProfileRequests, KovaError>;
    return Body([image = std::move(image)](const rx::Observer<DefaultProfileRequests, KovaError>& out, const rx::Lifetime&) {
               out.sendValue(DefaultProfileRequests::setAvatar(image));
               out.sendCompleted();
           })
        .startOn(std::make_shared<rx::QueueScheduler>(dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)))
        .flatMap(rx::FlattenStrategy::latest, [](const DefaultProfileRequests& request) {
            return loadAndStore<std::string>(
                request,
                [](const Json& payload, const rx::Observer<std::string, KovaError>& out) -> std::optional<KovaError> {
                    const auto avatar = payload.is_object() ? payload.find("avatar") : payload.end();
                    if (avatar == payload.end() || !avatar->is_string()) return KovaError::badServerResponse();
                    saveAvatar(avatar->get<std::string>());
                    out.sendValue(avatar->get<std::string>());
                    return std::nullopt;
                });
        });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultProfileAPILayer::deleteUserAvatar() {
    return loadAndStore<rx::Unit>(DefaultProfileRequests::deleteAvatar(),
                                  [](const Json&, const rx::Observer<rx::Unit, KovaError>&) {
                                      saveAvatar(std::nullopt);
                                      return std::optional<KovaError>();
                                  });
}

void DefaultProfileAPILayer::save(const Json& user) {
    if (!user.is_object()) return;
    const auto data = ActiveSlots::dataCustomizationLayer();
    const auto configuration = data->getRealmConfig(false);
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return;
    Json record = user;
    // One user at a time: the answer updates the stored user whatever id it carries (the server
    // names her by its own id, which need not be the one she is stored under), not a second one
    // beside her whose choices the screens never read.
    if (const auto current = Manager::DBGetCurrentUser(false, database.get())) record["userID"] = current->userID();
    const auto error = database->write([&] {
        // Inside the write: a choice stored here after its write was started waits for this
        // transaction, and a write started before it is seen waiting.
        if (writes_->anyWaiting()) return;
        database->create(data->getUserType().className(), record, db::UpdatePolicy::all);
    });
    if (error) Utilities::printError(*error, Json::object(), "save(user:)");
}

}  // namespace kartova
