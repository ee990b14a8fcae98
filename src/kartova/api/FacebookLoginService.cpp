#include "kartova/api/FacebookLoginService.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/util/TextOperations.hpp"
#include "net/ParameterEncoding.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/ViewController.hpp"

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace kartova {

struct FacebookLoginService::Observer {
    rx::Observer<bool, KovaError> out;
};

namespace {

struct Settings {
    std::mutex mutex;
    std::string dialogHost = "https://m.facebook.com";
    std::string graphHost = "https://graph.facebook.com";
    FacebookLoginService::BackendSignIn signIn;
};

Settings& settings() {
    static Settings* made = [] {
        auto* value = new Settings;
        foundation::registerSharedInstanceReset("kartova.FacebookLoginService.settings", [value] {
            std::lock_guard lock(value->mutex);
            value->dialogHost = "https://m.facebook.com";
            value->graphHost = "https://graph.facebook.com";
            value->signIn = nullptr;
        });
        return value;
    }();
    return *made;
}

KovaError error(const char* title, const char* message, std::int64_t code) {
    return KovaError{std::string(title), message, code};
}

/// Percent-encoding with the URL query character set: unreserved characters and the
/// sub-delimiters, ":", "@", "/" and "?" stay; "%" itself is encoded.
std::string encodeQueryText(const std::string& text) {
    static constexpr std::string_view keep = "-._~!$&'()*+,;=:@/?";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::shared_ptr<net::Session> providerSession() {
    // A session of its own: the backend's adapter (credentials, session id) never sees these
    // requests.
    static auto* session = new std::shared_ptr<net::Session>(std::make_shared<net::Session>(net::SessionConfiguration{}));
    return *session;
}

}  // namespace

FacebookLoginService::FacebookLoginService() = default;
FacebookLoginService::~FacebookLoginService() = default;

std::shared_ptr<FacebookLoginService> FacebookLoginService::sharedInstance() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<FacebookLoginService> service;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.FacebookLoginService", [made] {
            std::lock_guard lock(made->mutex);
            made->service.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->service) holder->service = std::make_shared<FacebookLoginService>();
    return holder->service;
}

void FacebookLoginService::setProviderHosts(std::string dialogHost, std::string graphHost) {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.dialogHost = std::move(dialogHost);
    s.graphHost = std::move(graphHost);
}

void FacebookLoginService::setBackendSignIn(BackendSignIn signIn) {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.signIn = std::move(signIn);
}

void FacebookLoginService::resetPropertiesToDefault() {
    safariVC_.reset();
    observer_.reset();
    lastState_.reset();
}

std::optional<std::string> FacebookLoginService::facebookId() {
    std::ifstream in(foundation::FileLocations::bundleResources() / "Info.plist", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto text = std::move(bytes).str();
    plist_t root = nullptr;
    plist_from_memory(text.data(), static_cast<uint32_t>(text.size()), &root);
    if (!root) return std::nullopt;
    std::optional<std::string> id;
    if (plist_get_node_type(root) == PLIST_DICT) {
        plist_t node = plist_dict_get_item(root, "FacebookAppID");
        if (node && plist_get_node_type(node) == PLIST_STRING) {
            char* value = nullptr;
            plist_get_string_val(node, &value);
            if (value) {
                id = std::string(value);
                std::free(value);
            }
        }
    }
    plist_free(root);
    return id;
}

int FacebookLoginService::facebookAppInstalled() {
    return ui::Application::shared().canOpenURL("fb://") ? 1 : 0;
}

std::optional<std::string> FacebookLoginService::loginURL() {
    const auto id = facebookId();
    if (!id || id->empty()) return std::nullopt;
    const int installed = facebookAppInstalled();
    const std::string redirect = "fb" + *id + "://authorize/&response_type=token,signed_request";
    lastState_ = randomString(30);
    std::string host;
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        host = s.dialogHost;
    }
    const std::string text = host + "/v3.3/dialog/oauth" + "?auth_type=" + "rerequest" + "&client_id=" + *id +
                             "&default_audience=" + "friends" + "&display=" + "touch" +
                             "&fbapp_pres=" + std::to_string(installed) + "&redirect_uri=" + redirect +
                             "&return_scopes=" + "true" + "&scope=" + "email" + "&sdk=" + "ios" +
                             "&sdk_version=" + "5.0.2" + "&state=" + *lastState_;
    return encodeQueryText(text);
}

rx::SignalProducer<bool, KovaError> FacebookLoginService::login(std::shared_ptr<ui::ViewController> context) {
    return rx::SignalProducer<bool, KovaError>([weak = weak_from_this(), context = std::move(context)](
                                                   const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self) return out.sendInterrupted();
        self->resetPropertiesToDefault();  // an earlier login's caller is dropped without an event
        const auto address = self->loginURL();
        if (!address) {
            self->lastState_.reset();
            out.sendFailed(error("Cant open Facebook Login", "Error while trying to enter", 3));
            return;
        }
        self->observer_ = std::make_shared<Observer>(Observer{out});
        auto browser = std::make_shared<web::SafariViewController>(
            *address, web::SafariViewController::Configuration{.entersReaderIfAvailable = false});
        browser->setDelegate(self);
        browser->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
        self->safariVC_ = browser;
        if (context) context->present(browser, true);
    });
}

void FacebookLoginService::safariViewControllerDidFinish(web::SafariViewController&) {
    if (!observer_) return;
    const auto observer = observer_;
    resetPropertiesToDefault();
    observer->out.sendFailed(error("Login closed", "User closed Facebook Login", 1));
}

bool FacebookLoginService::didReceiveScheme(const std::string& url, const Json&) {
    if (!observer_) return false;
    const auto observer = observer_;
    if (!lastState_ || !safariVC_) {
        resetPropertiesToDefault();
        observer->out.sendFailed(error("Facebook Login Failed", "Something went wrong", 4));
        return false;
    }
    if (safariVC_->presentingViewController()) safariVC_->dismiss(true);
    const auto token = queryStringParameter(url, "access_token");
    const auto state = queryStringParameter(url, "state");
    const bool matches = token && state && !token->empty() && *state == *lastState_;
    // The state answers one redirect only; whatever comes later finds no login running.
    resetPropertiesToDefault();
    if (!matches) {
        observer->out.sendFailed(error("Security failed", "Response doesent match with the security test", 2));
        return false;
    }
    requestUserData(*token).start(rx::Observer<Json, KovaError>({
        .value =
            [observer](const Json& profile) {
                BackendSignIn signIn;
                {
                    auto& s = settings();
                    std::lock_guard lock(s.mutex);
                    signIn = s.signIn;
                }
                rx::SignalProducer<bool, KovaError> backend = rx::SignalProducer<bool, KovaError>::empty();
                if (signIn) {
                    backend = signIn(profile);
                } else if (const auto auth = ActiveSlots::authManager()) {
                    backend = auth->loginWithFacebook(profile);
                } else if (const auto api = ActiveSlots::apiCustomizationLayer();
                           api && api->authAPILayer()) {
                    backend = api->authAPILayer()->signInWithFacebook(profile);
                } else {
                    observer->out.sendFailed(KovaError{std::nullopt, "No authentication layer", -1});
                    return;
                }
                // Events of the backend sign-in come back to the main thread.
                backend.start(rx::Observer<bool, KovaError>({
                    .failed =
                        [observer](const KovaError& failure) {
                            dispatch::DispatchQueue::main().async([observer, failure] { observer->out.sendFailed(failure); });
                        },
                    .completed =
                        [observer] {
                            dispatch::DispatchQueue::main().async([observer] { observer->out.sendValue(true); });
                        },
                    .interrupted =
                        [observer] {
                            dispatch::DispatchQueue::main().async([observer] { observer->out.sendInterrupted(); });
                        },
                }));
            },
        .failed = [observer](const KovaError& failure) { observer->out.sendFailed(failure); },
        .interrupted = [observer] { observer->out.sendInterrupted(); },
    }));
    return true;
}

std::optional<std::string> FacebookLoginService::queryStringParameter(const std::string& url,
                                                                      const std::string& param) {
    std::string text = url;
    if (const auto hash = text.find('#'); hash != std::string::npos) text[hash] = '?';
    const auto question = text.find('?');
    if (question == std::string::npos) return std::nullopt;
    auto query = std::string_view(text).substr(question + 1);
    if (const auto fragment = query.find('#'); fragment != std::string_view::npos) query = query.substr(0, fragment);
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const auto item = query.substr(start, end - start);
        const auto equals = item.find('=');
        const auto name = net::percentDecode(item.substr(0, equals));
        if (name == param) {
            return equals == std::string_view::npos ? std::string() : net::percentDecode(item.substr(equals + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> FacebookLoginService::facebookEndpointURL(const std::string& token) {
    std::string host;
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        host = s.graphHost;
    }
    if (!host.starts_with("https://") && !host.starts_with("http://")) return std::nullopt;
    // The token is escaped as a query value: nothing in it can add items or a fragment.
    return host + "/me?fields=id,first_name,last_name,picture,email&access_token=" +
           net::percentEncode(token);
}

Json FacebookLoginService::parseParameters(const Json& answer, const std::string& token) {
    const auto text = [&](std::initializer_list<const char*> path) {
        const Json* node = &answer;
        for (const char* key : path) {
            if (!node->is_object()) return std::string();
            const auto it = node->find(key);
            if (it == node->end()) return std::string();
            node = &*it;
        }
        return node->is_string() ? node->get<std::string>() : std::string();
    };
    return Json{{"facebookId", text({"id"})},           {"email", text({"email"})},
                {"firstName", text({"first_name"})},    {"lastName", text({"last_name"})},
                {"avatar", text({"picture", "data", "url"})}, {"facebookToken", token}};
}

rx::SignalProducer<Json, KovaError> FacebookLoginService::requestUserData(const std::string& accessToken) {
    return rx::SignalProducer<Json, KovaError>([weak = weak_from_this(), accessToken](
                                                   const rx::Observer<Json, KovaError>& out, const rx::Lifetime&) {
        const auto address = facebookEndpointURL(accessToken);
        if (!address) {
            out.sendFailed(error("Connection Error", "Failed to connect to Facebook Graph API", 0));
            return;
        }
        net::Request request(net::HttpMethod::get, *address);
        request.setHeader("Accept", "application/json");
        net::Validation validation;
        validation.acceptableContentTypes = std::vector<std::string>{"application/json"};
        request.validate(std::move(validation));  // 200-299 and a JSON answer
        providerSession()->dataTask(
            std::move(request),
            [weak, out, accessToken](const net::Response& response) {
                if (!weak.lock()) return;  // the service is gone
                if (response.error || !response.hasHTTPResponse()) {
                    const auto failure = PlatformError::fromResponse(response);
                    out.sendFailed(KovaError{std::nullopt, failure.localizedDescription, failure.code});
                    return;
                }
                const auto parsed = foundation::parseJson(response.body);
                if (!parsed) {
                    out.sendFailed(KovaError{std::nullopt, "The profile answer is not JSON", 3840});
                    return;
                }
                auto profile = parseParameters(*parsed, accessToken);
                if (profile.at("email").get<std::string>().empty()) {
                    out.sendFailed(error("Email Missing", "Email not found in Facebook Information", 400));
                    return;
                }
                out.sendValue(std::move(profile));
                out.sendCompleted();
            },
            dispatch::DispatchQueue::main());
    });
}

}  // namespace kartova
