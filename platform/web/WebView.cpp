#include "web/WebView.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/views/ScrollView.hpp"
#include "web/PlayerEngine.hpp"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace kartova::web {
namespace {

constexpr const char* kDefaultEngineUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.0 Safari/605.1.15";

struct Engine {
    std::mutex mutex;
    std::optional<std::string> userAgent = kDefaultEngineUserAgent;
};

Engine& engine() {
    static Engine* made = [] {
        auto* value = new Engine;
        foundation::registerSharedInstanceReset("kartova.web.WebView.engine", [value] {
            std::lock_guard lock(value->mutex);
            value->userAgent = kDefaultEngineUserAgent;
        });
        return value;
    }();
    return *made;
}

// Schemes a page can be shown from; anything else (an application's own links) fails to load.
bool isShowable(const std::optional<std::string>& url) {
    if (!url) return false;
    const auto colon = url->find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url->substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data" || scheme == "file";
}

}  // namespace

WebView::WebView() : WebView(ui::Rect{}) {}

WebView::WebView(const ui::Rect& frame, WebViewConfiguration configuration)
    : ui::View(frame), configuration_(std::move(configuration)), alive_(std::make_shared<WebView*>(this)) {}

WebView::~WebView() = default;

std::optional<std::string> WebView::engineUserAgent() {
    auto& e = engine();
    std::lock_guard lock(e.mutex);
    return e.userAgent;
}

void WebView::setEngineUserAgent(std::optional<std::string> agent) {
    auto& e = engine();
    std::lock_guard lock(e.mutex);
    e.userAgent = std::move(agent);
}

const std::shared_ptr<ui::ScrollView>& WebView::scrollView() {
    if (!scrollView_) {
        scrollView_ = std::make_shared<ui::ScrollView>(bounds());
        addSubview(scrollView_);
    }
    return scrollView_;
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    if (scrollView_) scrollView_->setFrame(bounds());
}

PlayerEngine& WebView::playerEngine() {
    if (!player_) player_ = std::make_unique<PlayerEngine>(*this, alive_);
    return *player_;
}

// Loading

std::optional<Navigation> WebView::load(const URLRequest& request) {
    loads_.push_back({request, std::nullopt});
    if (!request.url) return std::nullopt;
    return startNavigation(request, std::nullopt, NavigationType::other);
}

std::optional<Navigation> WebView::loadHTMLString(std::string html, std::optional<std::string> baseURL) {
    URLRequest request;
    request.url = baseURL.value_or("about:blank");
    loads_.push_back({request, html});
    return startNavigation(std::move(request), std::move(html), NavigationType::other);
}

void WebView::reload() {
    if (request_) startNavigation(*request_, html_, NavigationType::reload);
}

void WebView::stopLoading() { failNavigation({WebError::kCancelled, "cancelled"}); }

std::optional<URLRequest> WebView::request() const {
    if (running_ && !request_) return running_->request;
    return request_;
}

std::optional<Navigation> WebView::runningNavigation() const {
    if (!running_) return std::nullopt;
    return running_->navigation;
}

std::optional<Navigation> WebView::navigate(std::string url, NavigationType type) {
    URLRequest request;
    request.url = std::move(url);
    return startNavigation(std::move(request), std::nullopt, type);
}

std::optional<Navigation> WebView::startNavigation(URLRequest request, std::optional<std::string> html,
                                                   NavigationType type) {
    if (const auto old = delegate(); old && !old->webViewShouldStartLoadWith(*this, request, type)) return std::nullopt;

    const Navigation navigation{nextNavigation_++};
    auto started = std::make_shared<bool>(false);
    auto decide = [weak = std::weak_ptr(alive_), navigation, request, html, started,
                   answered = std::make_shared<bool>(false)](NavigationActionPolicy policy) {
        // A decision handler answers once; later calls and calls after the view died do nothing.
        if (*answered) return;
        *answered = true;
        const auto alive = weak.lock();
        if (!alive || policy != NavigationActionPolicy::allow) return;
        *started = (*alive)->beginAllowed(navigation, request, html);
    };
    if (const auto d = navigationDelegate()) {
        d->webViewDecidePolicyFor(*this, NavigationAction{request, type}, decide);
    } else {
        decide(NavigationActionPolicy::allow);
    }
    if (*started) return navigation;
    return std::nullopt;
}

bool WebView::beginAllowed(Navigation navigation, URLRequest request, std::optional<std::string> html) {
    if (!isShowable(request.url)) {
        reportFailure(navigation, false, {WebError::kUnsupportedURL, "unsupported URL"});
        return false;
    }
    if (running_) failNavigation({WebError::kCancelled, "cancelled"});
    running_ = Running{navigation, std::move(request), std::move(html)};
    if (const auto d = navigationDelegate()) d->webViewDidStartProvisionalNavigation(*this, navigation);
    if (const auto d = delegate()) d->webViewDidStartLoad(*this);
    return true;
}

void WebView::redirectNavigation(std::string url) {
    if (!running_ || running_->committed) return;
    running_->request.url = std::move(url);
    if (const auto d = navigationDelegate()) d->webViewDidReceiveServerRedirectForProvisionalNavigation(*this, running_->navigation);
}

void WebView::commitNavigation() {
    if (!running_ || running_->committed) return;
    running_->committed = true;
    url_ = running_->request.url;
    request_ = running_->request;
    html_ = running_->html;
    runUserScripts(UserScriptInjectionTime::atDocumentStart);
    if (const auto d = navigationDelegate()) d->webViewDidCommit(*this, running_->navigation);
}

void WebView::finishNavigation() {
    if (!running_) return;
    if (!running_->committed) commitNavigation();
    if (!running_) return;  // a delegate stopped it
    const Navigation navigation = running_->navigation;
    running_.reset();
    runUserScripts(UserScriptInjectionTime::atDocumentEnd);
    if (const auto d = navigationDelegate()) d->webViewDidFinish(*this, navigation);
    if (const auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::failNavigation(WebError error) {
    if (!running_) return;
    const Running failed = std::move(*running_);
    running_.reset();
    reportFailure(failed.navigation, failed.committed, error);
}

void WebView::reportFailure(const Navigation& navigation, bool committed, const WebError& error) {
    if (const auto d = navigationDelegate()) {
        if (committed) {
            d->webViewDidFail(*this, navigation, error);
        } else {
            d->webViewDidFailProvisionalNavigation(*this, navigation, error);
        }
    }
    if (const auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::terminateWebContentProcess() {
    if (const auto d = navigationDelegate()) d->webViewWebContentProcessDidTerminate(*this);
}

void WebView::runUserScripts(UserScriptInjectionTime time) {
    for (const auto& script : configuration_.userContentController.userScripts) {
        if (script.injectionTime == time) scripts_.push_back(script.source);
    }
}

// Scripts

void WebView::setScriptResult(const std::string& script, std::optional<std::string> result) {
    scriptTable_[script] = std::move(result);
}

std::optional<std::string> WebView::answer(const std::string& script) {
    if (const auto it = scriptTable_.find(script); it != scriptTable_.end()) return it->second;
    if (html_) {
        if (auto result = playerEngine().answer(script)) return result;
    }
    if (script == "navigator.userAgent") return customUserAgent_ ? customUserAgent_ : engineUserAgent();
    return std::nullopt;
}

void WebView::evaluateJavaScript(const std::string& script, const Completion& completion) {
    scripts_.push_back(script);
    auto result = answer(script);
    if (completion) completion(std::move(result));
}

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    scripts_.push_back(script);
    return answer(script).value_or(std::string());
}

}  // namespace kartova::web
