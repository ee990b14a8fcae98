#pragma once

#include "kartova/customization/KartovaService.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A shelf screen as the service sees it: registers itself from about to appear until it has
/// disappeared, and writes down every request it gets.
class RecordingShelf : public ui::ViewController, public DeepLinkingDelegate, public ActiveStateScreen {
public:
    void viewWillAppear(bool) override { initDelegates(); }
    void viewDidDisappear(bool) override { deinitDelegates(); }
    void viewDidLoad() override { calls.push_back("loaded"); }

    void initDelegates() override {
        KartovaService::main().setPushDelegate(std::dynamic_pointer_cast<DeepLinkingDelegate>(shared_from_this()));
    }
    void deinitDelegates() override {
        if (KartovaService::main().pushDelegate().get() == this) KartovaService::main().setPushDelegate(nullptr);
    }
    void initNotifications() override { calls.push_back("initNotifications"); }
    void deinitNotifications() override { calls.push_back("deinitNotifications"); }
    void appWillResignActive() override { calls.push_back("appWillResignActive"); }

    void showProducts(const std::vector<std::string>& products, bool animated) override {
        std::string ids;
        for (const auto& id : products) ids += (ids.empty() ? "" : ",") + id;
        calls.push_back("products " + ids + flag(animated));
    }
    void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                           bool) override {
        calls.push_back("search " + text + " filters " + std::to_string(filters.size()));
    }
    void addProduct(const std::string& id) override { calls.push_back("add " + id); }
    void showProduct(const std::string& id, bool animated, bool needBuy) override {
        calls.push_back("product " + id + flag(animated) + (needBuy ? " buy" : ""));
    }
    void showCategory(const std::string& id, const std::optional<std::string>& at,
                      const std::vector<ProductsFilterType>&, bool) override {
        calls.push_back("category " + id + (at ? " at " + *at : ""));
    }
    void showPromotion(const std::string& link, const std::vector<ProductsFilterType>&, bool) override {
        calls.push_back("promotion " + link);
    }
    void scrollToRootShelf() override { calls.push_back("root shelf"); }
    bool returnToNormalState() override {
        calls.push_back("normal state");
        return false;
    }
    void rightButtonSegue() override { calls.push_back("home page"); }

    std::vector<std::string> calls;

private:
    static std::string flag(bool animated) { return animated ? " animated" : ""; }
};

/// The home page screen with its element ids; records where it was scrolled.
class HomeScreen : public ui::ViewController, public HomePageScreen {
public:
    std::vector<std::string> homePageElementIds() const override { return ids; }
    void scrollToElement(std::size_t index) override { scrolledTo.push_back(index); }

    std::vector<std::string> ids;
    std::vector<std::size_t> scrolledTo;
};

}  // namespace kartova::test
