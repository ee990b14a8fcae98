#include "kartova/profile/ProfileCardScreens.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/AddressCardView.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

namespace {

// Wide enough that a neighbour peeks in with its picture only, not with half its name.
constexpr ui::Size kCardSize{300, 250};

struct AddressSample {
    std::int64_t id;
    const char* name;
    const char* hebrewName;
    const char* city;
    const char* hebrewCity;
    const char* street;
    const char* hebrewStreet;
    const char* house;
    const char* location;
};

// Real places: Dizengoff 50 and Rothschild 22 in Tel Aviv, Jaffa Road 97 in Jerusalem. The third
// has no name of its own, so its card shows the city.
constexpr AddressSample kAddressSamples[] = {
    {8101, "Home", "\u05D1\u05D9\u05EA", "Tel Aviv", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1", "Dizengoff",
     "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3", "50", "POINT(32.0776 34.7737)"},
    {8102, "Work", "\u05E2\u05D1\u05D5\u05D3\u05D4", "Jerusalem", "\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD",
     "Jaffa Road", "\u05D9\u05E4\u05D5", "97", "POINT(31.7846 35.2141)"},
    {8103, "", "", "Tel Aviv", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1", "Rothschild",
     "\u05E8\u05D5\u05D8\u05E9\u05D9\u05DC\u05D3", "22", "POINT(32.0637 34.7722)"},
};

// A carousel of cards filled by `fill`, the item at `centred` in the middle.
class ProfileCardsPage : public ui::ViewController, public ScalledCollectionViewDelegate {
public:
    using Fill = std::function<std::shared_ptr<ReusebleCell>(ReusebleScrollView&, int index)>;
    using Count = std::function<int()>;

    using Register = std::function<void(ReusebleScrollView&)>;

    ProfileCardsPage(const char* name, Register registerCells, Count count, Fill fill)
        : name_(name), registerCells_(std::move(registerCells)), count_(std::move(count)), fill_(std::move(fill)) {}
    ~ProfileCardsPage() override {
        if (carousel) carousel->delegate = nullptr;
    }
    const char* typeName() const override { return name_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
        carousel = std::make_shared<ScalledView>(ui::Rect{0, 120, view().bounds().width(), 380}, false, false);
        carousel->scalledLayout->configurator.itemSize = kCardSize;
        carousel->scalledLayout->configurator.itemMegaSize = kCardSize;
        registerCells_(*carousel->collectionView);
        carousel->delegate = this;
        view().addSubview(carousel);
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (!loaded_) reload();
    }
    void reload() {
        loaded_ = true;
        carousel->reloadData(false, false, true);
        if (numberOfItems() > 1) carousel->collectionView->scrollToIndex(1, false, false, false);
    }
    int numberOfItems() override { return count_(); }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override { return fill_(view, index); }
    bool shouldDisableDeleteButton() override { return true; }
    bool shouldDisableAddButton() override { return true; }

    std::shared_ptr<ScalledView> carousel;

private:
    const char* name_;
    Register registerCells_;
    Count count_;
    Fill fill_;
    bool loaded_ = false;
};

std::vector<UserAddress> sampleAddresses() {
    std::vector<UserAddress> found;
    for (const auto& sample : kAddressSamples) {
        if (auto address = UserAddress::getAddress(sample.id)) found.push_back(*address);
    }
    return found;
}

std::vector<FavoriteStore> sampleFavourites() {
    std::vector<FavoriteStore> found;
    if (const auto user = Manager::DBGetCurrentUser(false)) {
        const auto list = user->getFavoriteStores();
        for (std::size_t i = 0; i < list.count(); ++i) found.push_back(list[i]);
    }
    return found;
}

std::optional<std::int64_t> activeAddressId() {
    const auto user = Manager::DBGetCurrentUser(false);
    return user && user->active() ? user->active()->get<std::optional<std::int64_t>>("address") : std::nullopt;
}

// The page's cards: with `activeInMiddle`, the active address in the middle, where the page opens,
// so the card drawn whole is the chosen one with its neighbours to pick on either side.
std::vector<UserAddress> pageAddresses(bool activeInMiddle) {
    auto addresses = sampleAddresses();
    if (!activeInMiddle || addresses.size() < 2) return addresses;
    const auto active = activeAddressId();
    const auto found = std::find_if(addresses.begin(), addresses.end(), [&](const auto& a) { return a.addressId() == active; });
    if (found != addresses.end()) std::iter_swap(found, addresses.begin() + 1);
    return addresses;
}

std::shared_ptr<ui::ViewController> addressCardsPage(const char* name, bool activeInMiddle) {
    return std::make_shared<ProfileCardsPage>(
        name, [](ReusebleScrollView& view) { view.registerCell<AddressCardFrameCell>("addressCard"); },
        [] { return static_cast<int>(sampleAddresses().size()); },
        [activeInMiddle](ReusebleScrollView& view, int index) {
            auto cell = view.dequeueReusableCell("addressCard", index);
            const auto addresses = pageAddresses(activeInMiddle);
            if (auto card = std::dynamic_pointer_cast<AddressCardFrameCell>(cell);
                card && index >= 0 && static_cast<std::size_t>(index) < addresses.size()) {
                const auto& address = addresses[static_cast<std::size_t>(index)];
                // The active address is checked; the others are offered to pick.
                card->setupCell({{std::string(Constants::K_DATA), address},
                                 {std::string(Constants::K_IS_SELECTED_MODE), activeAddressId() != address.addressId()}},
                                false);
            }
            return cell;
        });
}

}  // namespace

std::vector<UserAddress> installProfileAddressSamples() {
    const auto user = Manager::DBGetCurrentUser(true);
    const bool hebrew = Utilities::isRTL();
    localRealmWriterWithRealm([&](db::Database& database) {
        for (const auto& sample : kAddressSamples) {
            auto address = UserAddress(database.create(
                "UserAddress",
                {{"addressId", sample.id},
                 {"name", hebrew ? sample.hebrewName : sample.name},
                 {"city", hebrew ? sample.hebrewCity : sample.city},
                 {"street", hebrew ? sample.hebrewStreet : sample.street},
                 {"house", sample.house},
                 {"location", sample.location},
                 {"isDeliveryAvailable", true}},
                db::UpdatePolicy::all));
            if (!user) continue;
            auto record = *user;
            bool listed = false;
            for (std::size_t i = 0; i < record.addresses().count(); ++i) listed = listed || record.addresses()[i].isSameObject(address);
            if (!listed) record.addresses().append(address);
        }
        if (!user) return;
        auto record = *user;
        if (!record.active()) record.setLink("active", database.create("ActiveUserSection", Json::object()));
        record.active()->set("address", kAddressSamples[0].id);
    });
    return sampleAddresses();
}

std::vector<FavoriteStore> installFavouriteStoreSamples() {
    // As many as the demo backend's returning shopper keeps: three.
    constexpr std::size_t kFavourites = 3;
    std::vector<std::string> storeIds;
    if (const auto catalogue = db::Database::open()) {
        const auto stores = catalogue->objects<Store>().filter("storeName <> 'ONLINE'");
        for (std::size_t i = 0; i < stores.count() && storeIds.size() < kFavourites; ++i) storeIds.push_back(stores[i].storeId());
    }
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return {};
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = *user;
        if (record.getFavoriteStores().count() > 0) return;
        for (std::size_t i = 0; i < storeIds.size(); ++i) {
            auto favourite = FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", storeIds[i]}}, db::UpdatePolicy::all));
            record.getFavoriteStores().append(favourite);
            if (i == 1) record.setLink("favoriteStore", favourite);
        }
    });
    return sampleFavourites();
}

void reloadProfileCardPage(ui::ViewController& screen) {
    screen.view();
    if (auto* page = dynamic_cast<ProfileCardsPage*>(&screen)) page->reload();
}

void registerProfileCardScreens(ui::ScreenRegistry& registry) {
    AddressCardView::registerNib(registry);
    AddressCardCell::registerNib(registry);
    AdditionalAddressCardCell::registerNib(registry);

    registry.registerScreen("Profile", "AddressCardFrameCell", [] { return addressCardsPage("AddressCardsPage", true); });
    registry.registerFixture("Profile", "AddressCardFrameCell", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadProfileCardPage(screen);
    });
    // The addresses page shows a card's error when its address could not be made active.
    registry.registerScreen("Profile", "AddressCardFrameCell.Error", [] { return addressCardsPage("AddressCardErrorPage", false); });
    registry.registerFixture("Profile", "AddressCardFrameCell.Error", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadProfileCardPage(screen);
        auto* page = dynamic_cast<ProfileCardsPage*>(&screen);
        if (!page) return;
        for (const auto& cell : page->carousel->collectionView->visibleCells) {
            if (cell->index != 1) continue;
            if (auto card = std::dynamic_pointer_cast<AddressCardFrameCell>(cell)) card->showErrorView();
        }
    });

    registry.registerScreen("Profile", "AdditionalAddressCardFrameCell", [] {
        return std::make_shared<ProfileCardsPage>(
            "FavouriteStoreCardsPage",
            [](ReusebleScrollView& view) { view.registerCell<AdditionalAddressCardFrameCell>("storeCard"); },
            [] { return static_cast<int>(sampleFavourites().size()); },
            [](ReusebleScrollView& view, int index) {
                auto cell = view.dequeueReusableCell("storeCard", index);
                const auto favourites = sampleFavourites();
                if (auto card = std::dynamic_pointer_cast<AdditionalAddressCardFrameCell>(cell);
                    card && index >= 0 && static_cast<std::size_t>(index) < favourites.size()) {
                    const auto& favourite = favourites[static_cast<std::size_t>(index)];
                    const auto user = Manager::DBGetCurrentUser(false);
                    const auto active = user ? user->favoriteStore() : std::nullopt;
                    card->setupCell({{std::string(Constants::K_DATA), favourite},
                                     {std::string(Constants::K_IS_ACTIVE), active && active->isSameObject(favourite)}});
                }
                return cell;
            });
    });

    registry.registerScreen("Profile", "AddressCardView", [] {
        class AddressCardViewsPage : public ui::ViewController {
        public:
            const char* typeName() const override { return "AddressCardViewsPage"; }
            void viewDidLoad() override {
                ui::ViewController::viewDidLoad();
                view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
            }
            void viewWillAppear(bool animated) override {
                ui::ViewController::viewWillAppear(animated);
                if (!cards.empty()) return;
                const auto addresses = installProfileAddressSamples();
                const ui::Float width = view().bounds().width() - 48;
                ui::Float y = 80;
                for (std::size_t i = 0; i < addresses.size() && i < 2; ++i) {
                    const ui::Rect frame{24, y, width, AddressCardView::cardHeightForDevice()};
                    if (auto card = AddressCardView::initAddressCardView(frame, addresses[i], nullptr, std::nullopt)) {
                        view().addSubview(card);
                        cards.push_back(card);
                    }
                    y += AddressCardView::cardHeightForDevice() + 24;
                }
            }
            std::vector<std::shared_ptr<AddressCardView>> cards;
        };
        return std::make_shared<AddressCardViewsPage>();
    });
}

}  // namespace kartova
