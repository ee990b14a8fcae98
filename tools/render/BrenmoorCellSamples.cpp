#include "BrenmoorCellSamples.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova::tools {

namespace {

struct AddressSample {
    std::int64_t id;
    const char* name;
    const char* hebrewName;
    const char* street;
    const char* hebrewStreet;
    const char* house;
    const char* city;
    const char* hebrewCity;
    std::optional<const char*> location;
    bool delivers;
};

// Haifa: a home with its place (the active address), a cabin in the north where no delivery goes,
// a workplace typed in without a place, and a studio.
constexpr AddressSample kAddresses[] = {
    {9101, "Home", "\u05D1\u05D9\u05EA", "Herzl", "\u05D4\u05E8\u05E6\u05DC", "12", "Haifa", "\u05D7\u05D9\u05E4\u05D4",
     "POINT(32.8153 34.9963)", true},
    {9102, "Cabin", "\u05D1\u05E7\u05EA\u05D4", "HaZeitim", "\u05D4\u05D6\u05D9\u05EA\u05D9\u05DD", "3", "Metula",
     "\u05DE\u05D8\u05D5\u05DC\u05D4", "POINT(33.2776 35.5786)", false},
    {9103, "Work", "\u05E2\u05D1\u05D5\u05D3\u05D4", "HaNamal", "\u05D4\u05E0\u05DE\u05DC", "5", "Haifa",
     "\u05D7\u05D9\u05E4\u05D4", std::nullopt, true},
    {9104, "Studio", "\u05E1\u05D8\u05D5\u05D3\u05D9\u05D5", "Masada", "\u05DE\u05E6\u05D3\u05D4", "20", "Haifa",
     "\u05D7\u05D9\u05E4\u05D4", "POINT(32.8112 34.9981)", true},
};

// The page opens on the active address: `first` of the samples, the others following in turn.
void installAddressShopper(std::size_t first) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Address_Support, DataStorageIdentificators::platform);
    const bool hebrew = Utilities::isRTL();
    localRealmWriterWithRealm([&](db::Database& database) {
        auto user = KartovaUser(database.create("KartovaUser", {{"userID", 7}, {"anonymous", false}}, db::UpdatePolicy::all));
        // Hers are these four addresses alone.
        user.addresses().removeAll();
        const std::size_t count = std::size(kAddresses);
        for (std::size_t order = 0; order < count; ++order) {
            const auto& sample = kAddresses[(first + order) % count];
            Json fields{{"addressId", sample.id},
                        {"name", hebrew ? sample.hebrewName : sample.name},
                        {"street", hebrew ? sample.hebrewStreet : sample.street},
                        {"house", sample.house},
                        {"city", hebrew ? sample.hebrewCity : sample.city},
                        {"isDeliveryAvailable", sample.delivers},
                        {"createdAt", "2026-12-1" + std::to_string(order) + "T10:00:00.000Z"}};
            if (sample.location) fields["location"] = *sample.location;
            user.addresses().append(UserAddress(database.create("UserAddress", fields, db::UpdatePolicy::all)));
        }
        if (!user.active()) user.setLink("active", database.create("ActiveUserSection", Json::object()));
        user.active()->set("address", db::Value(kAddresses[first].id));
    });
}

}  // namespace

void registerBrenmoorCellSamples(ui::ScreenRegistry& registry, std::function<std::shared_ptr<ui::ViewController>()> makeAddressesTab,
                                 std::function<void()> installShopper) {
    // The active address with its map, the one not delivered to, the one typed in without a place,
    // on the profile's addresses tab where the shopper meets them.
    for (const auto& [name, index] : {std::pair{"AddressCards", 0}, std::pair{"AddressCards.NoDelivery", 1},
                                      std::pair{"AddressCards.NoLocation", 2}}) {
        registry.registerScreen("Brenmoor", name, makeAddressesTab);
        registry.registerFixture("Brenmoor", name, [index = index, installShopper](ui::ViewController&) {
            installShopper();
            installAddressShopper(static_cast<std::size_t>(index));
        });
    }
}

}  // namespace kartova::tools
