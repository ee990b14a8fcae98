// The SDK's web page wrapper: the viewport script only without a caller's configuration, the
// navigation callbacks handed on (every navigation allowed without a decider), the loading view
// following the navigations, and a page that cannot be loaded shown as such with a retry.
#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/WebView.hpp"
#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

// Records what it is handed; decides only when asked to.
class RecordingDelegate : public web::WebNavigationDelegate {
public:
    void webViewDecidePolicyFor(web::WebView&, const web::NavigationAction& action,
                                std::function<void(web::NavigationActionPolicy)> decisionHandler) override {
        calls.push_back("decide " + action.request.url.value_or(""));
        decisionHandler(refuse ? web::NavigationActionPolicy::cancel : web::NavigationActionPolicy::allow);
    }
    void webViewDidStartProvisionalNavigation(web::WebView&, const web::Navigation&) override { calls.push_back("start"); }
    void webViewDidFinish(web::WebView&, const web::Navigation&) override { calls.push_back("finish"); }
    void webViewDidFailProvisionalNavigation(web::WebView&, const web::Navigation&, const web::WebError& error) override {
        calls.push_back("fail " + std::to_string(error.code));
    }
    std::vector<std::string> calls;
    bool refuse = false;
};

class WebViewTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<WebView> make(std::optional<web::WebViewConfiguration> configuration,
                                  std::shared_ptr<web::WebNavigationDelegate> target = nullptr) {
        auto view = ui::View::make<WebView>(ui::Rect{0, 0, 375, 600});
        view->urlRequest = web::URLRequest{.url = std::string("https://www.brenmoor.example/terms")};
        view->delegate = target;
        view->setupWebView(std::move(configuration));
        view->setupLoadingView(nullptr);
        view->loadUrlRequest();
        return view;
    }
};

TEST_F(WebViewTest, TheViewportScriptComesOnlyWithoutTheCallersConfiguration) {
    const auto own = make(std::nullopt);
    ASSERT_EQ(own->webView->configuration().userContentController.userScripts.size(), 1u);
    const auto& script = own->webView->configuration().userContentController.userScripts.front();
    EXPECT_EQ(script.source, WebView::viewportScript);
    EXPECT_EQ(script.injectionTime, web::UserScriptInjectionTime::atDocumentEnd);
    EXPECT_TRUE(script.forMainFrameOnly);
    EXPECT_FALSE(own->webView->allowsBackForwardNavigationGestures());
    EXPECT_FALSE(own->webView->allowsLinkPreview());

    const auto given = make(web::WebViewConfiguration{});
    EXPECT_TRUE(given->webView->configuration().userContentController.userScripts.empty());
    ASSERT_EQ(given->webView->loads().size(), 1u);
    EXPECT_EQ(given->webView->loads().front().request.url, "https://www.brenmoor.example/terms");
}

TEST_F(WebViewTest, CallbacksReachTheDelegateAndTheLoaderFollowsTheNavigations) {
    // No decider: every navigation goes ahead.
    const auto alone = make(std::nullopt);
    EXPECT_TRUE(alone->webView->navigate("https://www.brenmoor.example/privacy"));

    const auto target = std::make_shared<RecordingDelegate>();
    const auto view = make(std::nullopt, target);
    ASSERT_TRUE(view->loadingView);
    EXPECT_FALSE(view->loadingView->isHidden()) << "shown while the first page loads";
    view->webView->finishNavigation();
    EXPECT_TRUE(view->loadingView->isHidden());
    view->webView->navigate("https://www.brenmoor.example/privacy");
    EXPECT_FALSE(view->loadingView->isHidden()) << "shown again for the next page";
    target->refuse = true;
    EXPECT_FALSE(view->webView->navigate("https://elsewhere.example/"));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"decide https://www.brenmoor.example/terms", "start", "finish",
                                                       "decide https://www.brenmoor.example/privacy", "start",
                                                       "decide https://elsewhere.example/"}));
}

// A page that cannot be loaded leaves no endless spinner: its message and a retry, which loads
// the same request again; a navigation replaced by a newer one is no failure.
TEST_F(WebViewTest, APageThatCannotBeLoadedShowsItsMessageAndARetry) {
    const auto target = std::make_shared<RecordingDelegate>();
    const auto view = make(std::nullopt, target);
    view->webView->failNavigation({web::WebError::kCancelled, "replaced"});
    EXPECT_FALSE(view->errorView()) << "a cancelled navigation is no failure";

    view->loadUrlRequest();
    view->webView->failNavigation({web::WebError::kTimedOut, "timed out"});
    ASSERT_TRUE(view->errorView());
    EXPECT_FALSE(view->errorView()->isHidden());
    EXPECT_TRUE(view->loadingView->isHidden()) << "no spinner over the message";
    EXPECT_EQ(view->errorLabel()->text(), "The page could not be loaded. Check your connection and try again.");
    EXPECT_EQ(view->retryButton()->titleForState(ui::controlStateNormal), "Try again");
    EXPECT_EQ(target->calls.back(), "fail -1001") << "the delegate hears of it too";

    const auto loads = view->webView->loads().size();
    auto screen = show(std::make_shared<ui::ViewController>());
    screen->view().addSubview(view);
    view->layoutIfNeeded();
    touch().tap(*view->retryButton());
    EXPECT_EQ(view->webView->loads().size(), loads + 1);
    EXPECT_EQ(view->webView->loads().back().request.url, "https://www.brenmoor.example/terms");
    EXPECT_TRUE(view->errorView()->isHidden());
    EXPECT_FALSE(view->loadingView->isHidden());
}

// The simple web screen: the logo in the header, narrower by the device class, the back button
// at the header's right, the page under the header; the back button dismisses it.
TEST_F(WebViewTest, TheSimpleWebScreenLaysOutItsHeaderAndItsBackButtonCloses) {
    auto under = show(std::make_shared<ui::ViewController>());
    auto page = std::make_shared<SimpleWebViewController>();
    page->setup(web::URLRequest{.url = std::string("https://www.brenmoor.example/terms")});
    under->present(page, false);
    settle();
    ASSERT_EQ(under->presentedViewController(), page.get());
    const double width = page->view().bounds().width();
    const double header = page->headerView->frame().height();
    const double narrower = DeviceClass::screen() == DeviceTypes::iphone5 ? 200 : 220;
    EXPECT_DOUBLE_EQ(page->titlePlatformImage->frame().width(), width - narrower);
    EXPECT_DOUBLE_EQ(page->titlePlatformImage->frame().midX(), width / 2);
    EXPECT_TRUE(page->titlePlatformImage->image());
    EXPECT_DOUBLE_EQ(page->backButton->frame().minX(), width - 50);
    EXPECT_DOUBLE_EQ(page->webView->frame().minY(), header);
    EXPECT_DOUBLE_EQ(page->webView->frame().height(), page->view().bounds().height() - header);
    ASSERT_TRUE(page->webView->webView);
    EXPECT_EQ(page->webView->webView->loads().size(), 1u);
    touch().tap(*page->backButton);
    settle();
    EXPECT_EQ(under->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace kartova
