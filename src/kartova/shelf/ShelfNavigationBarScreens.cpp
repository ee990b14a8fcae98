#include "kartova/shelf/ShelfNavigationBarScreens.hpp"

#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

// The shelf with only its navigation bar shown: title, logo and the shopper's data view.
class ShelfNavigationBarPreview : public ShelfViewController {
public:
    const char* typeName() const override { return "ShelfViewController"; }

    void viewDidLayoutSubviews() override {
        ShelfViewController::viewDidLayoutSubviews();
        for (const auto& subview : view().subviews()) {
            if (subview != fakeNavigationBar) subview->setHidden(true);
        }
    }
};

void shelfNavigationBarStoreShopper(bool signedIn) {
    Json user{{"userID", 7}, {"anonymous", !signedIn}, {"active", Json::object()}};
    // A Hebrew reader's account carries a Hebrew name.
    if (signedIn) user["profile"] = {{"externalId", "e-7"}, {"firstName", Utilities::isRTL() ? "דנה" : "Dana"}};
    localRealmWriterWithRealm([&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
}

}  // namespace

void registerShelfNavigationBarScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "NavigationBar", ui::ScreenRegistry::factoryOf<ShelfNavigationBarPreview>());
    registry.registerScreen("Shelf", "NavigationBar.SignedIn", ui::ScreenRegistry::factoryOf<ShelfNavigationBarPreview>());
    registry.registerFixture("Shelf", "NavigationBar", [](ui::ViewController&) { shelfNavigationBarStoreShopper(false); });
    registry.registerFixture("Shelf", "NavigationBar.SignedIn",
                             [](ui::ViewController&) { shelfNavigationBarStoreShopper(true); });
}

}  // namespace kartova
