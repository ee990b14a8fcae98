#include "kartova/customization/DeepLinksManager.hpp"
#include "kartova/customization/DefaultURLParsingService.hpp"
#include "kartova/customization/tests/NavigationTestSupport.hpp"

#include "../../storage/tests/CatalogTest.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

using Calls = std::vector<std::string>;

class DeepLinksTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("123");
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        shelf = ui::ViewController::make<test::RecordingShelf>();
        navigation = ui::ViewController::make<ui::NavigationController>(shelf);
        ui::setRootViewController(*window, navigation);
        settle();
        shelf->calls.clear();
        Utilities::setPrintSink([this](std::string_view line) { printed.emplace_back(line); });
        foundation::setLogSink([this](foundation::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        Utilities::setPrintSink(nullptr);
        foundation::setLogSink(nullptr);
        CatalogTest::TearDown();
    }
    void settle() {
        drain();
        advance(1);
        drain();
    }
    bool printedLine(std::string_view text) const {
        for (const auto& line : printed) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<test::RecordingShelf> shelf;
    std::shared_ptr<ui::NavigationController> navigation;
    std::vector<std::string> printed;
    std::vector<std::string> logged;
};

TEST_F(DeepLinksTest, ShelfLinks) {
    struct Case {
        std::string link;
        Calls calls;
        bool unsupportedComponent;
    };
    const std::vector<Case> cases = {
        {"kartova://shelf?category=5&product=1,2", {"category 5"}, false},
        {"https://shop.example/shelf?product=1,2,3", {"products 1,2,3 animated"}, false},
        {"https://shop.example/shelf?product=7", {"product 7 animated"}, false},
        {"https://shop.example/shelf?product=", {"product  animated"}, false},  // one empty id
        {"https://shop.example/shelf?product=1,,2", {"products 1,,2 animated"}, false},
        {"https://shop.example/shelf?product=1&product=9", {"product 9 animated"}, false},  // the last wins
        {"https://shop.example/shelf?category=caf%C3%A9", {"category caf\xC3\xA9"}, false},
        {"https://shop.example/homepage/shelf?category=4", {"category 4"}, false},  // both words: shelf
        {"https://shop.example/shelf?product", {}, true},
        {"https://shop.example/shelf", {}, true},
        {"shelf with blanks?category=1", {}, true},
    };
    for (const auto& c : cases) {
        shelf->calls.clear();
        printed.clear();
        DeepLinksManager::performTransition(c.link);
        EXPECT_EQ(shelf->calls, c.calls) << c.link;
        EXPECT_EQ(printedLine("Not supported url component"), c.unsupportedComponent) << c.link;
    }
}

TEST_F(DeepLinksTest, HomePageLinksParseTheirNumbers) {
    struct Case {
        std::string link;
        std::optional<int> strip;
        std::optional<int> item;
    };
    const Case cases[] = {
        {"kartova://homepage/12", 12, std::nullopt},
        {"kartova://homepage/12/3", 12, 3},
        {"kartova://homepage/-4/+5", -4, 5},
        {"kartova://homepage/promo/banner", std::nullopt, std::nullopt},
        {"kartova://homepage/12a/7", 7, std::nullopt},
        {"kartova://homepage/99999999999/1", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto data = DeepLinksManager::parseHomepage(c.link);
        EXPECT_EQ(data.stripId, c.strip) << c.link;
        EXPECT_EQ(data.itemId, c.item) << c.link;
    }
}

TEST_F(DeepLinksTest, HomePageLinkShowsTheHomePageAndScrollsToItsStrip) {
    auto home = ui::ViewController::make<test::HomeScreen>();
    home->ids = {"3", "12", "12"};
    shelf->calls.clear();
    // The shelf is registered: it opens the home page; the test's home screen stands for it.
    shelf->calls.clear();
    DeepLinksManager::performTransition("kartova://homepage/12");
    EXPECT_EQ(shelf->calls, Calls{"home page"});

    navigation->pushViewController(home, false);
    settle();
    for (const char* link : {"kartova://homepage/12", "kartova://homepage/77", "kartova://homepage/promo"}) {
        DeepLinksManager::performTransition(link);
    }
    EXPECT_EQ(home->scrolledTo, std::vector<std::size_t>{1});  // only the first matching element
}

TEST_F(DeepLinksTest, UnknownLinkIsOnlyLogged) {
    DeepLinksManager::performTransition("https://shop.example/cart");
    EXPECT_TRUE(shelf->calls.empty());
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.find("Not supported link type") != std::string::npos; }),
              1);
}

TEST_F(DeepLinksTest, ActionAddresses) {
    struct Case {
        std::string url;
        bool fromBarcode;
        bool result;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"https://shop.example/link/shelf/open/product/123", false, true, {"product 123 animated"}},
        {"https://shop.example/link/shelf/open/product/123", true, true, {"product 123 animated buy"}},
        {"https://shop.example/link/shelf/add/product/123", false, true, {"product 123 animated buy"}},
        {"https://shop.example/link/shelf/open/product/999", false, false, {}},  // not in the catalogue
        {"https://shop.example/link/shelf/add/product/999", false, false, {}},
        {"https://shop.example/link/shelf/open/product/123' OR '1'='1", false, false, {}},
        {"https://shop.example/link/shelf/open/category/999", false, true, {"category 999"}},
        {"https://shop.example/link/shelf/open/promotion/p-1?x=1", false, true, {"promotion p-1?x=1"}},
        {"https://shop.example/link/shelf/open/product", false, false, {}},
        {"https://shop.example/link/shelf/open/product/", false, false, {}},  // empty id
        {"https://shop.example/link/shelf/close/product/123", false, false, {}},
        {"https://shop.example/link/shelf/open/Product/123", false, false, {}},
        {"https://shop.example/shelf/link/shelf/open/product/123", false, false, {}},  // first "shelf" wins
        {"https://shop.example/link/other/open/product/123", false, false, {}},
        {"https://shop.example/shelf/open/product/123", false, false, {}},  // no "link"
    };
    DefaultURLParsingService service;
    for (const auto& c : cases) {
        shelf->calls.clear();
        EXPECT_EQ(service.performActionFor(c.url, c.fromBarcode), c.result) << c.url;
        EXPECT_EQ(shelf->calls, c.calls) << c.url;
    }
    EXPECT_TRUE(CustomizationLayer::current()->URLParsingService());
}

TEST_F(DeepLinksTest, UrlQueryItemsAndEncodedComponents) {
    EXPECT_EQ(urlParams("not a url"), std::nullopt);
    const auto params = urlParams("https://x.example/p?a=1&b&c=%41&a=2#frag");
    ASSERT_TRUE(params);
    const std::map<std::string, std::string> expected = {{"a", "2"}, {"c", "A"}};
    EXPECT_EQ(*params, expected);
    EXPECT_EQ(percentEncodedComponent("a-b_c.d~e f/é"), "a-b_c.d~e%20f%2F%C3%A9");
}

}  // namespace
}  // namespace kartova
