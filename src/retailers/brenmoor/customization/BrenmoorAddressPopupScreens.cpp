#include "retailers/brenmoor/customization/BrenmoorAddressPopupScreens.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/PlacesAutocompleteView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "maps/MapView.hpp"
#include "services/PlacesClient.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/TableView.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/user/UserAddress.hpp"
#include "objectdb/Value.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;

bool hebrew() { return Utilities::isRTL(); }

/// The popup where the shopper meets it: over the Brenmoor delivery addresses page, opened
/// from it for a new address or a stored one, in the page's own popup container. What a
/// sample shows in the form runs once the popup is open.
class AddressPopupOnPage : public ui::ViewController {
public:
    explicit AddressPopupOnPage(std::optional<UserAddress> stored) : stored_(std::move(stored)) {}
    const char* typeName() const override { return "AddressPopupOnPage"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
        page = std::make_shared<AddressViewController>();
        addChild(page);
        view().addSubview(page->view().shared_from_this());
        page->didMoveToParent(this);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        page->view().setFrame(view().bounds());
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        // The page's container needs the window and the navigation the page is shown in.
        if (opened_) return;
        opened_ = true;
        page->addNewPopup(stored_);
        if (const auto popup = page->addressPopupView.lock(); popup && then) {
            popup->layoutIfNeeded();
            then(*popup);
        }
    }

    std::shared_ptr<AddressViewController> page;
    std::function<void(DefaultAddressPopup&)> then;

private:
    std::optional<UserAddress> stored_;
    bool opened_ = false;
};

std::shared_ptr<ui::ViewController> brenmoorScreen(std::optional<UserAddress> stored = std::nullopt) {
    // The variant's form: city, street and house required, marked with "*".
    for (const auto key : {Keys::city, Keys::street, Keys::house}) {
        Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
    }
    Manager::defaultsSave(Json("*"), Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform);
    // The page asks the active layer for the popup: the variant's.
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    Manager::DBGetCurrentUser(true);
    auto navigation = ui::ViewController::make<ui::NavigationController>(std::make_shared<AddressPopupOnPage>(std::move(stored)));
    navigation->setNavigationBarHidden(true, false);
    return navigation;
}

/// Runs `fill` on the form once the sample's popup is open.
void whenOpen(ui::ViewController& screen, std::function<void(DefaultAddressPopup&)> fill) {
    screen.view();
    auto* navigation = dynamic_cast<ui::NavigationController*>(&screen);
    auto* host = navigation ? dynamic_cast<AddressPopupOnPage*>(navigation->topViewController()) : nullptr;
    if (host) host->then = std::move(fill);
}


/// A stored address as the profile's address page opens it: the form filled from it, the map on
/// its point.
UserAddress sampleStoredAddress() {
    const bool he = hebrew();
    UserAddress address;
    address.set("addressId", std::int64_t{31});
    address.set("name", db::Value(he ? "עבודה" : "Work"));
    address.set("city", db::Value(he ? "חיפה" : "Haifa"));
    address.set("street", db::Value(he ? "הרצל" : "Herzl"));
    address.set("house", db::Value("12"));
    address.set("apartment", db::Value("4"));
    address.set("zip", db::Value("3303101"));
    address.set("location", db::Value("POINT(32.8191 34.9983)"));
    return address;
}

// The place look-up as a creator puts it together: the search bar on top, the map under it and
// the results over the map's upper part.
class PlacesLookupScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "PlacesLookupScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        places = ui::View::make<PlacesAutocompleteView>();
        places->searchBar = ui::View::make<ui::SearchBar>();
        places->searchBar->setPlaceholder(hebrew() ? "חיפוש מקום" : "Search for a place");
        places->mapView = ui::View::make<maps::MapView>();
        container = ui::View::make<ui::View>();
        places->resultsTableView = ui::View::make<ui::TableView>(ui::Rect{});
        places->resultsTableView->setRowHeight(56);
        places->resultsTableView->setBackgroundColor(ui::Color::clear());
        if (hebrew()) {
            places->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
            places->searchBar->searchTextField().setTextAlignment(ui::TextAlignment::right);
        }
        places->tableDataSourse = std::make_shared<services::AutocompleteTableDataSource>();
        places->resultsTableView->setDataSource(places->tableDataSourse.get());
        places->resultsTableView->setDelegate(places->tableDataSourse.get());
        places->searchBar->setDelegate(places.get());
        places->tableDataSourse->setDelegate(places.get());
        places->setContainerView(container);
        places->addSubview(places->mapView);
        places->addSubview(places->searchBar);
        places->addSubview(container);
        view().addSubview(places);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        const ui::Float top = view().safeAreaInsets().top;
        places->setFrame({0, top, bounds.width(), bounds.height() - top});
        const ui::Float bar = places->searchBarHeight;
        places->searchBar->setFrame({0, 0, bounds.width(), bar});
        places->mapView->setFrame({0, bar, bounds.width(), places->bounds().height() - bar});
        container->setFrame({0, bar, bounds.width(), 56 * 3});
        places->resultsTableView->setFrame(container->bounds());
    }
    std::shared_ptr<PlacesAutocompleteView> places;
    std::shared_ptr<ui::View> container;
};

}  // namespace

void registerBrenmoorAddressPopupScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    for (const char* name : {"AddressPopup", "AddressPopup.Suggestions", "AddressPopup.Errors"}) {
        registry.registerScreen("Brenmoor", name, [] { return brenmoorScreen(); });
    }
    registry.registerScreen("Brenmoor", "AddressPopup.Stored", [] { return brenmoorScreen(sampleStoredAddress()); });
    registry.registerScreen("Brenmoor", "PlacesAutocompleteView", [] {
        const bool he = hebrew();
        services::PlacesClient::shared().setPlaces({
            {"p1", he ? "דיזנגוף סנטר" : "Dizengoff Center", he ? "דיזנגוף 50, תל אביב" : "Dizengoff St 50, Tel Aviv", {32.0753, 34.7748}},
            {"p2", he ? "כיכר דיזנגוף" : "Dizengoff Square", he ? "דיזנגוף 90, תל אביב" : "Dizengoff St 90, Tel Aviv", {32.0779, 34.7740}},
            {"p3", he ? "נמל חיפה" : "Haifa Port", he ? "דרך העצמאות, חיפה" : "Derech Ha'atsmaut, Haifa", {32.8191, 34.9983}},
        });
        return std::make_shared<PlacesLookupScreen>();
    });
    registry.registerFixture("Brenmoor", "PlacesAutocompleteView", [](ui::ViewController& screen) {
        auto* lookup = dynamic_cast<PlacesLookupScreen*>(&screen);
        if (!lookup) return;
        screen.view().layoutIfNeeded();
        // The shopper chose the centre, which the map pins, and now looks for the square by it.
        const bool he = hebrew();
        auto& places = *lookup->places;
        places.tableDataSourceDidAutocomplete(
            *places.tableDataSourse,
            {"p1", he ? "דיזנגוף סנטר" : "Dizengoff Center", he ? "דיזנגוף 50, תל אביב" : "Dizengoff St 50, Tel Aviv", {32.0753, 34.7748}});
        const std::string typed = he ? "דיז" : "Dize";
        places.searchBar->setText(typed);
        places.searchBarTextDidChange(*places.searchBar, typed);
    });
    registry.registerFixture("Brenmoor", "AddressPopup.Suggestions", [](ui::ViewController& screen) {
        whenOpen(screen, [](DefaultAddressPopup& popup) {
            popup.name->setText(hebrew() ? "בית" : "Home");
            popup.city->setText(hebrew() ? "תל אביב" : "Tel Aviv");
            // The first letters of a street that several Tel Aviv streets begin with.
            popup.street->setText(hebrew() ? "בן" : "Ben");
            popup.arrayOfValidAddresses =
                hebrew() ? std::vector<std::string>{"בן יהודה", "בן גוריון", "בן ציון", "בן עמי"}
                         : std::vector<std::string>{"Ben Yehuda", "Ben Gurion", "Ben Zion", "Ben Ami"};
            popup.layoutIfNeeded();
            popup.showTableViewData(*popup.street);
            popup.autocompleteView->reloadData();
        });
    });
    registry.registerFixture("Brenmoor", "AddressPopup.Errors", [](ui::ViewController& screen) {
        whenOpen(screen, [](DefaultAddressPopup& popup) {
            popup.city->setText(hebrew() ? "תל אביב" : "Tel Aviv");
            popup.street->setText(hebrew() ? "דיזנגוף" : "Dizengoff");
            popup.saveAllFields();
            popup.validate(true, nullptr);
            popup.layoutIfNeeded();
        });
    });
}

}  // namespace kartova
