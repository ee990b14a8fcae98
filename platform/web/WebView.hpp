#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::web {

class PlayerEngine;
class WebView;

enum class URLRequestCachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData, reloadIgnoringLocalAndRemoteCacheData, returnCacheDataElseLoad };

/// What a web view is asked to load.
struct URLRequest {
    std::optional<std::string> url;
    /// Header fields sent with the request (a signed-in page's session headers), in order.
    std::vector<std::pair<std::string, std::string>> headers;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60;
};

enum class NavigationType { linkClicked, formSubmitted, backForward, reload, formResubmitted, other };
enum class NavigationActionPolicy { cancel, allow };

/// A navigation the web view is asked to decide on.
struct NavigationAction {
    URLRequest request;
    NavigationType navigationType = NavigationType::other;
};

/// One navigation, from its start to its end; tells navigations apart in the callbacks.
struct Navigation {
    std::uint64_t id = 0;
    friend bool operator==(const Navigation&, const Navigation&) = default;
};

struct WebError {
    static constexpr int kCancelled = -999;
    static constexpr int kUnsupportedURL = -1002;
    static constexpr int kTimedOut = -1001;
    static constexpr int kCannotFindHost = -1003;
    int code = 0;
    std::string description;
};

/// The navigation callbacks of the current kind of web view. Every one has a default, so a
/// delegate implements only what it needs; the policy default allows.
class WebNavigationDelegate {
public:
    virtual ~WebNavigationDelegate() = default;
    virtual void webViewDecidePolicyFor(WebView& /*webView*/, const NavigationAction& /*action*/,
                                        std::function<void(NavigationActionPolicy)> decisionHandler) {
        decisionHandler(NavigationActionPolicy::allow);
    }
    virtual void webViewDidStartProvisionalNavigation(WebView&, const Navigation&) {}
    virtual void webViewDidReceiveServerRedirectForProvisionalNavigation(WebView&, const Navigation&) {}
    virtual void webViewDidFailProvisionalNavigation(WebView&, const Navigation&, const WebError&) {}
    virtual void webViewDidCommit(WebView&, const Navigation&) {}
    virtual void webViewDidFinish(WebView&, const Navigation&) {}
    virtual void webViewDidFail(WebView&, const Navigation&, const WebError&) {}
    virtual void webViewWebContentProcessDidTerminate(WebView&) {}
};

/// The callbacks of the older kind of web view: a should-start hook and load start, finish
/// and failure.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWith(WebView& /*webView*/, const URLRequest& /*request*/, NavigationType /*type*/) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const WebError&) {}
};

enum class UserScriptInjectionTime { atDocumentStart, atDocumentEnd };

struct UserScript {
    std::string source;
    UserScriptInjectionTime injectionTime = UserScriptInjectionTime::atDocumentEnd;
    bool forMainFrameOnly = true;
};

struct UserContentController {
    std::vector<UserScript> userScripts;
    void addUserScript(UserScript script) { userScripts.push_back(std::move(script)); }
};

struct WebViewConfiguration {
    UserContentController userContentController;
    bool allowsInlineMediaPlayback = false;
    bool mediaPlaybackRequiresUserAction = true;
};

/// A web page in the view tree. No page is fetched or run: the view records what it is asked
/// to load, and the page's side is played by the test (or the host) through the navigation
/// steps below, which the view reports to its delegates as a browser would: the policy
/// decision (both the should-start hook and the navigation delegate's), then start, optional
/// server redirects, commit, and finish or fail. Starting a navigation while another runs
/// cancels the running one. Loads with a scheme the view cannot show (custom schemes, such as
/// the player's event links) fail once allowed, without touching the page or the running
/// navigation.
///
/// Scripts are answered from a table the test fills, then by the player engine while a page
/// loaded from an HTML text is shown, then "navigator.userAgent"; other scripts give no result.
/// Every script is recorded. Main thread only, except the engine user agent.
class WebView : public ui::View {
public:
    using Completion = std::function<void(std::optional<std::string> result)>;

    WebView();
    explicit WebView(const ui::Rect& frame, WebViewConfiguration configuration = {});
    ~WebView() override;

    const char* typeName() const override { return "WebView"; }

    const WebViewConfiguration& configuration() const { return configuration_; }
    bool allowsInlineMediaPlayback() const { return configuration_.allowsInlineMediaPlayback; }
    void setAllowsInlineMediaPlayback(bool allows) { configuration_.allowsInlineMediaPlayback = allows; }
    bool mediaPlaybackRequiresUserAction() const { return configuration_.mediaPlaybackRequiresUserAction; }
    void setMediaPlaybackRequiresUserAction(bool required) { configuration_.mediaPlaybackRequiresUserAction = required; }
    bool allowsBackForwardNavigationGestures() const { return backForwardGestures_; }
    void setAllowsBackForwardNavigationGestures(bool allows) { backForwardGestures_ = allows; }
    bool allowsLinkPreview() const { return linkPreview_; }
    void setAllowsLinkPreview(bool allows) { linkPreview_ = allows; }

    /// The page's own scroll view, filling the web view.
    const std::shared_ptr<ui::ScrollView>& scrollView();

    std::shared_ptr<WebNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(std::weak_ptr<WebNavigationDelegate> delegate) { navigationDelegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loading

    /// Starts a navigation to the request's address (none without one).
    std::optional<Navigation> load(const URLRequest& request);
    /// Shows `html` as a page at `baseURL` ("about:blank" when absent).
    std::optional<Navigation> loadHTMLString(std::string html, std::optional<std::string> baseURL);
    void reload();
    /// Cancels the running navigation.
    void stopLoading();

    /// What the view was asked to load, oldest first.
    struct Load {
        URLRequest request;
        std::optional<std::string> html;
    };
    const std::vector<Load>& loads() const { return loads_; }
    /// The address of the committed page.
    const std::optional<std::string>& url() const { return url_; }
    /// The request of the committed page (the running navigation's until one commits).
    std::optional<URLRequest> request() const;
    /// The HTML text of the committed page when it was loaded from one.
    const std::optional<std::string>& html() const { return html_; }
    bool isLoading() const { return running_.has_value(); }
    std::optional<Navigation> runningNavigation() const;

    // Scripts

    /// Calls `completion` before returning.
    void evaluateJavaScript(const std::string& script, const Completion& completion);
    /// The result as text; the empty text when there is none.
    std::string stringByEvaluatingJavaScript(const std::string& script);
    /// Every script run in the page (user scripts included), oldest first.
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    /// The page's answer to `script` from now on; none: the script gives no result.
    void setScriptResult(const std::string& script, std::optional<std::string> result);

    std::optional<std::string> customUserAgent() const { return customUserAgent_; }
    void setCustomUserAgent(std::optional<std::string> agent) { customUserAgent_ = std::move(agent); }

    /// What new web views report as their engine's user agent; none makes them report nothing.
    static std::optional<std::string> engineUserAgent();
    static void setEngineUserAgent(std::optional<std::string> agent);

    // The page's side, played by the test.

    /// The page moves to `url` (a link, a form, a script): the policy decision, then the start.
    /// None when the navigation was refused or waits for a decision handler.
    std::optional<Navigation> navigate(std::string url, NavigationType type = NavigationType::linkClicked);
    /// The server sends the running navigation to `url`.
    void redirectNavigation(std::string url);
    /// The running navigation's first bytes arrive: its page replaces the shown one.
    void commitNavigation();
    /// The server answers the running navigation with this HTML page, which commits.
    void commitNavigation(std::string html);
    /// The running navigation ends well (committing it first when it has not).
    void finishNavigation();
    /// The running navigation ends with `error`.
    void failNavigation(WebError error);
    /// The page's process dies; the page stays as it was.
    void terminateWebContentProcess();

    /// Plays the video player page shown in this view.
    PlayerEngine& playerEngine();

    /// The committed page's text as the view lays it out: headings, paragraphs and list items
    /// of its body, one block each, in the page's own scroll view (a page without a body shows
    /// none); a form's field captions, its text fields (an outlined box showing the field's
    /// placeholder) and its buttons (a filled box, the colour of the button's inline
    /// "background" style). "document.height" and "document.body.offsetHeight" answer the
    /// laid-out height; "document.URL" answers the committed address.
    struct TextBlock {
        enum class Kind { heading, subheading, paragraph, listItem, fieldCaption, field, button };
        Kind kind = Kind::paragraph;
        std::string text;
        /// A button's fill, from its inline style.
        std::optional<std::string> fill;
    };
    const std::vector<TextBlock>& documentBlocks() const { return blocks_; }
    /// The height of the laid-out text at the view's width, 8 points of margin above and below.
    double documentHeight();
    /// The text blocks of an HTML page's body, entities of the common kind decoded.
    static std::vector<TextBlock> textBlocksOfHTML(const std::string& html);

    void layoutSubviews() override;

private:
    struct Running {
        Navigation navigation;
        URLRequest request;
        std::optional<std::string> html;
        bool committed = false;
    };

    std::optional<Navigation> startNavigation(URLRequest request, std::optional<std::string> html, NavigationType type);
    bool beginAllowed(Navigation navigation, URLRequest request, std::optional<std::string> html);
    void reportFailure(const Navigation& navigation, bool committed, const WebError& error);
    void runUserScripts(UserScriptInjectionTime time);
    std::optional<std::string> answer(const std::string& script);
    void showDocument();
    void layoutDocument();

    WebViewConfiguration configuration_;
    bool backForwardGestures_ = true;
    bool linkPreview_ = true;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<WebNavigationDelegate> navigationDelegate_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::vector<Load> loads_;
    std::optional<std::string> url_;
    std::optional<URLRequest> request_;
    std::optional<std::string> html_;
    std::optional<Running> running_;
    std::uint64_t nextNavigation_ = 1;
    std::vector<std::string> scripts_;
    std::map<std::string, std::optional<std::string>> scriptTable_;
    std::optional<std::string> customUserAgent_;
    std::unique_ptr<PlayerEngine> player_;
    std::vector<TextBlock> blocks_;
    std::vector<std::shared_ptr<ui::View>> blockLabels_;
    // Decision handlers that outlive the view find it gone.
    std::shared_ptr<WebView*> alive_;
};

}  // namespace kartova::web
