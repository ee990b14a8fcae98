#include "web/WebView.hpp"

#include "foundation/SharedInstances.hpp"
#include "foundation/Utf8.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"
#include "web/PlayerEngine.hpp"
#include "web/PlayerFace.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string_view>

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

constexpr double kWebDocumentMargin = 8;
constexpr double kWebDocumentBlockSpacing = 10;
constexpr double kWebDocumentCaptionSpacing = 4;

std::string webDocumentLowerCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The few entities article pages use, and numeric ones in UTF-8.
std::string webDocumentDecodedEntities(const std::string& text) {
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "},
        {"&mdash;", "\u2014"}, {"&ndash;", "\u2013"}, {"&hellip;", "\u2026"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto& [entity, value] : named) {
            if (text.compare(i, entity.size(), entity) == 0) {
                out += value;
                i += entity.size();
                done = true;
                break;
            }
        }
        if (done) continue;
        const auto semi = text.find(';', i);
        if (text.compare(i, 2, "&#") == 0 && semi != std::string::npos && semi - i <= 8) {
            const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
            const std::string digits = text.substr(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2));
            char* end = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (!digits.empty() && end && *end == '\0' && code > 0 && code < 0x110000) {
                foundation::appendUtf8(out, static_cast<char32_t>(code));
                i = semi + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string webDocumentCollapsedSpaces(const std::string& text) {
    std::string out;
    bool space = false;
    for (const unsigned char c : text) {
        if (std::isspace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c);
    }
    return out;
}

// The value of `name="..."` (or '...') in a tag's text, entities decoded.
std::optional<std::string> webTagAttribute(const std::string& tag, const std::string& lowerTag, std::string_view name) {
    for (std::size_t at = lowerTag.find(name); at != std::string::npos; at = lowerTag.find(name, at + 1)) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lowerTag[at - 1]));
        std::size_t equals = at + name.size();
        while (equals < lowerTag.size() && lowerTag[equals] == ' ') ++equals;
        if (!starts || equals >= lowerTag.size() || lowerTag[equals] != '=') continue;
        std::size_t open = equals + 1;
        while (open < tag.size() && tag[open] == ' ') ++open;
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) continue;
        const auto close = tag.find(tag[open], open + 1);
        if (close == std::string::npos) return std::nullopt;
        return webDocumentDecodedEntities(tag.substr(open + 1, close - open - 1));
    }
    return std::nullopt;
}

// "#rrggbb" of a "background" or "background-color" in an inline style.
std::optional<std::string> webStyleBackground(const std::string& style) {
    const std::string lower = webDocumentLowerCased(style);
    const auto at = lower.find("background");
    if (at == std::string::npos) return std::nullopt;
    const auto hash = lower.find('#', at);
    const auto end = lower.find(';', at);
    if (hash == std::string::npos || (end != std::string::npos && hash > end)) return std::nullopt;
    auto stop = lower.find_first_not_of("0123456789abcdef", hash + 1);
    if (stop == std::string::npos) stop = lower.size();
    return lower.substr(hash, stop - hash);
}

}  // namespace

std::vector<WebView::TextBlock> WebView::textBlocksOfHTML(const std::string& html) {
    std::vector<TextBlock> blocks;
    const std::string lower = webDocumentLowerCased(html);
    std::size_t at = lower.find("<body");
    if (at == std::string::npos) return blocks;
    at = lower.find('>', at);
    if (at == std::string::npos) return blocks;
    const std::size_t end = std::min(lower.find("</body", at), lower.size());
    std::string text;
    TextBlock::Kind kind = TextBlock::Kind::paragraph;
    std::optional<std::string> buttonFill;
    const auto flush = [&] {
        auto cleaned = webDocumentCollapsedSpaces(webDocumentDecodedEntities(text));
        if (!cleaned.empty()) {
            blocks.push_back({kind, std::move(cleaned), kind == TextBlock::Kind::button ? buttonFill : std::nullopt});
        }
        text.clear();
    };
    for (std::size_t i = at + 1; i < end;) {
        if (html[i] != '<') {
            text += html[i++];
            continue;
        }
        const std::size_t close = lower.find('>', i);
        if (close == std::string::npos) break;
        const std::string rawTag = html.substr(i + 1, close - i - 1);
        const std::string lowerTag = lower.substr(i + 1, close - i - 1);
        std::string tag = lowerTag;
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.erase(0, 1);
        tag = tag.substr(0, tag.find_first_of(" \t\n/"));
        // A text field shows what its placeholder (or its value) says.
        if (!closing && tag == "input") {
            flush();
            const auto type = webTagAttribute(rawTag, lowerTag, "type");
            if (!type || (*type != "hidden" && *type != "submit")) {
                auto shown = webTagAttribute(rawTag, lowerTag, "value");
                if (!shown || shown->empty()) shown = webTagAttribute(rawTag, lowerTag, "placeholder");
                blocks.push_back({TextBlock::Kind::field, webDocumentCollapsedSpaces(shown.value_or("")), std::nullopt});
            }
            i = close + 1;
            continue;
        }
        if (tag == "button") {
            flush();
            if (!closing) {
                kind = TextBlock::Kind::button;
                const auto style = webTagAttribute(rawTag, lowerTag, "style");
                buttonFill = style ? webStyleBackground(*style) : std::nullopt;
            } else {
                kind = TextBlock::Kind::paragraph;
            }
            i = close + 1;
            continue;
        }
        // Scripts and styles are no text of the page.
        if (!closing && (tag == "script" || tag == "style")) {
            const std::size_t skip = lower.find("</" + tag, close);
            i = skip == std::string::npos ? end : lower.find('>', skip) + 1;
            continue;
        }
        static const std::string_view blockTags[] = {"p",      "div",     "h1",     "h2",     "h3",     "h4",
                                                     "li",     "ul",      "ol",     "br",     "section", "article",
                                                     "header", "footer",  "figure", "blockquote", "form", "label"};
        if (std::find(std::begin(blockTags), std::end(blockTags), tag) != std::end(blockTags)) {
            flush();
            if (!closing) {
                kind = tag == "h1" ? TextBlock::Kind::heading
                       : (tag == "h2" || tag == "h3" || tag == "h4") ? TextBlock::Kind::subheading
                       : tag == "li"    ? TextBlock::Kind::listItem
                       : tag == "label" ? TextBlock::Kind::fieldCaption
                                        : TextBlock::Kind::paragraph;
            } else {
                kind = TextBlock::Kind::paragraph;
            }
        }
        i = close + 1;
    }
    flush();
    return blocks;
}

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
    if (player_ && player_->face()) {
        player_->face()->setFrame(bounds());
        bringSubviewToFront(player_->face().get());
    }
    layoutDocument();
}

void WebView::showDocument() {
    for (const auto& label : blockLabels_) label->removeFromSuperview();
    blockLabels_.clear();
    blocks_ = html_ ? textBlocksOfHTML(*html_) : std::vector<TextBlock>{};
    // A page written right to left lines its text up on the right.
    const bool rightToLeft = html_ && webDocumentLowerCased(html_->substr(0, html_->find('>', html_->find("<html")) + 1)).find("dir=\"rtl\"") != std::string::npos;
    for (const auto& block : blocks_) {
        auto label = ui::View::make<ui::Label>();
        if (rightToLeft) label->setTextAlignment(ui::TextAlignment::right);
        label->setNumberOfLines(0);
        label->setTextColor(ui::Color{0.13, 0.13, 0.13, 1});
        switch (block.kind) {
            case TextBlock::Kind::heading: label->setFont(ui::Font::boldSystem(20)); break;
            case TextBlock::Kind::subheading: label->setFont(ui::Font::boldSystem(17)); break;
            case TextBlock::Kind::paragraph: label->setFont(ui::Font::system(15)); break;
            case TextBlock::Kind::listItem: label->setFont(ui::Font::system(15)); break;
            case TextBlock::Kind::fieldCaption:
                label->setFont(ui::Font::system(13));
                label->setTextColor(ui::Color{0.36, 0.36, 0.36, 1});
                break;
            case TextBlock::Kind::field:
                label->setFont(ui::Font::system(16));
                label->setNumberOfLines(1);
                label->setTextColor(ui::Color{0.6, 0.6, 0.6, 1});
                break;
            case TextBlock::Kind::button:
                label->setFont(ui::Font::boldSystem(17));
                label->setNumberOfLines(1);
                label->setTextAlignment(ui::TextAlignment::center);
                label->setTextColor(ui::Color::white());
                break;
        }
        label->setText(block.kind == TextBlock::Kind::listItem ? "\u2022 " + block.text : block.text);
        if (block.kind != TextBlock::Kind::field && block.kind != TextBlock::Kind::button) {
            scrollView()->addSubview(label);
            blockLabels_.push_back(label);
            continue;
        }
        // A form control: its text sits in a box the way a browser draws the control.
        auto box = ui::View::make<ui::View>();
        box->layer().setCornerRadius(8);
        if (block.kind == TextBlock::Kind::field) {
            box->setBackgroundColor(ui::Color::white());
            box->layer().setBorderWidth(1);
            box->layer().setBorderColor(ui::Color{0.74, 0.74, 0.74, 1});
        } else {
            const auto fill = block.fill ? ui::Color::fromHex(*block.fill) : std::nullopt;
            box->setBackgroundColor(fill.value_or(ui::Color{0.2, 0.2, 0.2, 1}));
        }
        box->addSubview(label);
        scrollView()->addSubview(box);
        blockLabels_.push_back(box);
    }
    layoutDocument();
}

void WebView::layoutDocument() {
    if (blockLabels_.empty()) return;
    const double width = std::max(0.0, bounds().size.width - 2 * kWebDocumentMargin);
    double y = kWebDocumentMargin;
    for (std::size_t index = 0; index < blockLabels_.size(); ++index) {
        const auto& view = blockLabels_[index];
        const auto kind = index < blocks_.size() ? blocks_[index].kind : TextBlock::Kind::paragraph;
        if (kind == TextBlock::Kind::field || kind == TextBlock::Kind::button) {
            const double height = kind == TextBlock::Kind::field ? 44 : 48;
            view->setFrame({kWebDocumentMargin, y, width, height});
            if (!view->subviews().empty()) view->subviews().front()->setFrame({12, 0, std::max(0.0, width - 24), height});
            y += height + kWebDocumentBlockSpacing;
            continue;
        }
        const double height = std::ceil(view->sizeThatFits({width, 100000}).height);
        view->setFrame({kWebDocumentMargin, y, width, height});
        // A caption sits close over the field it names.
        y += height + (kind == TextBlock::Kind::fieldCaption ? kWebDocumentCaptionSpacing : kWebDocumentBlockSpacing);
    }
    scrollView()->setContentSize({bounds().size.width, y - kWebDocumentBlockSpacing + kWebDocumentMargin});
}

double WebView::documentHeight() {
    layoutDocument();
    if (blockLabels_.empty()) return 0;
    const auto& last = blockLabels_.back()->frame();
    return last.origin.y + last.size.height + kWebDocumentMargin;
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

void WebView::commitNavigation(std::string html) {
    if (!running_ || running_->committed) return;
    running_->html = std::move(html);
    commitNavigation();
}

void WebView::commitNavigation() {
    if (!running_ || running_->committed) return;
    running_->committed = true;
    url_ = running_->request.url;
    request_ = running_->request;
    html_ = running_->html;
    showDocument();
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
    if (script == "document.URL") return url_;
    if (html_ && (script.find("document.height") != std::string::npos ||
                  script.find("document.body.offsetHeight") != std::string::npos)) {
        const double height = documentHeight();
        return std::to_string(static_cast<long long>(std::lround(height)));
    }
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
