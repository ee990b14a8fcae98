// The Brenmoor address entry popup as a shopper fills it against the demo backend: suggestions
// on the manual clock, picking them, the local rules and the server check with its result line.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/address/AddressPopupViewController.hpp"
#include "kartova/address/AddressLocationText.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "security/Keychain.hpp"
#include "location/Location.hpp"
#include "maps/MapView.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;
constexpr const char* kAutocomplete = "/api/addresses/autocomplete";
constexpr const char* kValidate = "/api/addresses/validate";

class BrenmoorAddressPopupTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        // The Brenmoor platform's form: city, street and house are required, marked with "*".
        for (const auto key : {Keys::city, Keys::street, Keys::house}) {
            Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        }
        Manager::defaultsSave(Json("*"), Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform);
        location::Geocoder::setTable({{{32.0853, 34.7818}, {"50 Dizengoff, Tel Aviv, Israel 6433201"}, {}}});
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        AddressPopupViewController::registerScreens(ui::ScreenRegistry::shared());
        screen = show(std::make_shared<AddressPopupViewController>());
        settle();
        popup = screen->popup;
        ASSERT_NE(popup, nullptr);
    }

    std::size_t requests(const char* path) { return backend->requests(path).size(); }
    Json lastBody(const char* path) { return Json::parse(backend->requests(path).back().body); }

    void typeInto(MaterialDesignTextField& field, const std::string& text) {
        if (!field.isFirstResponder()) touch().tap(field);
        ASSERT_TRUE(field.isFirstResponder());
        ASSERT_TRUE(keyboard().type(text));
    }
    /// The pause after typing, then the answer on screen.
    bool suggestionsShow(const std::string& row) {
        advance(DefaultAddressPopup::searchDebounceSeconds);
        return runUntil([&] { return popup->isAddressTableViewActive && exists("DefaultAddressPopup_suggestion_" + row); });
    }
    void pick(const std::string& row) {
        touch().tap(find("DefaultAddressPopup_suggestion_" + row));
        drain();
    }
    /// The result line ends with `text` (the no-delivery line starts with its icon).
    bool infoReads(const std::string& text) {
        return runUntil([&] {
            advance(0.05);
            return !popup->infoText->isHidden() && popup->infoText->text().ends_with(text);
        });
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<AddressPopupViewController> screen;
    std::shared_ptr<DefaultAddressPopup> popup;
};

TEST_F(BrenmoorAddressPopupTest, SuggestionsWaitForTwoCharactersAndAPauseAndOnlyTheLatestIsAsked) {
    typeInto(*popup->city, "T");
    advance(1);
    drain();
    EXPECT_EQ(requests(kAutocomplete), 0u) << "one character asks nothing";

    typeInto(*popup->city, "e");
    advance(0.15);
    drain();
    EXPECT_EQ(requests(kAutocomplete), 0u) << "still typing";
    advance(0.06);
    ASSERT_TRUE(runUntil([&] { return requests(kAutocomplete) == 1; }));
    EXPECT_EQ(lastBody(kAutocomplete),
              (Json{{"city", "Te"}, {"street", ""}, {"house", ""}, {"searchField", "Te"}, {"searchTerm", "city"}}));

    // Fast typing: one request, for what stands in the field after the pause.
    typeInto(*popup->city, "l");
    advance(0.1);
    typeInto(*popup->city, " A");
    ASSERT_TRUE(suggestionsShow("Tel Aviv"));
    EXPECT_EQ(requests(kAutocomplete), 2u);
    EXPECT_EQ(lastBody(kAutocomplete)["searchField"], "Tel A");
    EXPECT_EQ(popup->arrayOfValidAddresses, (std::vector<std::string>{"Tel Aviv"}));
    const auto table = popup->autocompleteView->frame();
    EXPECT_NEAR(table.height(), 0.35 * popup->frame().height(), 0.5) << "the city's table";
    EXPECT_GE(table.minY(), popup->city->frame().maxY());

    // Deleting back to one character closes the table.
    ASSERT_TRUE(keyboard().deleteBackward(4));
    drain();
    EXPECT_FALSE(popup->isAddressTableViewActive);
}

TEST_F(BrenmoorAddressPopupTest, AnAnswerForATextTheShopperHasChangedSinceIsNeverShown) {
    backend->holdAnswers(kAutocomplete);
    typeInto(*popup->city, "Ha");
    advance(DefaultAddressPopup::searchDebounceSeconds);
    ASSERT_TRUE(runUntil([&] { return requests(kAutocomplete) == 1; }));
    typeInto(*popup->city, "d");  // the "Ha" answer (Haifa, Hadera) is now stale
    advance(DefaultAddressPopup::searchDebounceSeconds);
    ASSERT_TRUE(runUntil([&] { return requests(kAutocomplete) == 2; }));
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return popup->isAddressTableViewActive; }));
    EXPECT_EQ(popup->arrayOfValidAddresses, (std::vector<std::string>{"Hadera"}));
    EXPECT_FALSE(exists("DefaultAddressPopup_suggestion_Haifa"));
}

TEST_F(BrenmoorAddressPopupTest, PickingSuggestionsThenTheMissingHouseNumberThenTheAddressValidates) {
    EXPECT_EQ(popup->city->placeholder().value_or(""), "Which city?*");
    EXPECT_EQ(screen->okButton->titleForState(ui::controlStateNormal).value_or(""), "Check address");

    typeInto(*popup->city, "Tel");
    ASSERT_TRUE(suggestionsShow("Tel Aviv"));
    pick("Tel Aviv");
    EXPECT_EQ(popup->city->text(), "Tel Aviv");
    EXPECT_EQ(popup->addressViewModel->city, "Tel Aviv");
    EXPECT_TRUE(popup->street->isFirstResponder()) << "the focus moves on";
    // Leaving the city checks it against the suggestions: it is marked valid.
    ASSERT_TRUE(runUntil([&] { return popup->city->rightView() != nullptr; }));
    EXPECT_TRUE(popup->city->isTextValid);

    typeInto(*popup->street, "Dize");
    ASSERT_TRUE(suggestionsShow("Dizengoff"));
    EXPECT_EQ(lastBody(kAutocomplete)["city"], "Tel Aviv");
    pick("Dizengoff");
    EXPECT_TRUE(popup->house->isFirstResponder());

    // Leaving the house number empty and pressing OK: the field says so, nothing is sent.
    ASSERT_TRUE(keyboard().dismiss());
    touch().tap(*screen->okButton);
    drain();
    EXPECT_TRUE(popup->house->isShowingError());
    EXPECT_EQ(popup->house->errorLabel().text(), "Please fill in this field");
    EXPECT_FALSE(popup->street->isShowingError());
    EXPECT_EQ(requests(kValidate), 0u);
    EXPECT_TRUE(popup->checkState());

    typeInto(*popup->house, "5x0");  // a letter is refused in the house number
    EXPECT_EQ(popup->house->text(), "50");
    ASSERT_TRUE(keyboard().dismiss());
    ASSERT_TRUE(infoReads("We deliver to this address"));
    EXPECT_EQ(lastBody(kValidate), (Json{{"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"}}));
    EXPECT_FALSE(popup->checkState());
    EXPECT_TRUE(popup->isDeliveryAvailable);
    EXPECT_EQ(popup->addressViewModel->zip, "6433201");
    EXPECT_EQ(screen->okButton->titleForState(ui::controlStateNormal).value_or(""), "Save address");
    // The map flew to the typed address and the point is kept latitude first.
    ASSERT_TRUE(popup->addressViewModel->location);
    const auto point = coordinateFromLocationText(*popup->addressViewModel->location);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, (maps::LocationCoordinate2D{32.0853, 34.7818}));
    EXPECT_EQ(popup->mapView->annotations().size(), 1u);
    png("address-popup-validated");
}

TEST_F(BrenmoorAddressPopupTest, TheResultLineSaysWhatTheServerFoundAndAnOutageIsNotANotFound) {
    struct Case {
        const char* city;
        const char* house;
        const char* line;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"Eilat", "2", "  Sorry, we do not deliver to this address yet", false},
        {"Haifa", "99", "We could not find this address. Please check it.", false},
        {"Haifa", "12", "We deliver to this address", true},
    };
    const std::map<std::string, std::string> streets = {{"Eilat", "Hatmarim"}, {"Haifa", "Herzl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city + std::string(" ") + c.house);
        popup->city->setText(c.city);
        popup->street->setText(streets.at(c.city));
        popup->house->setText(c.house);
        popup->saveAllFields();
        popup->setCheckState(true);
        std::optional<std::pair<bool, bool>> answer;
        popup->validate(true, [&](bool valid, bool accepted) { answer = std::pair{valid, accepted}; });
        ASSERT_TRUE(runUntil([&] {
            advance(0.05);
            return answer.has_value();
        }));
        EXPECT_EQ(answer->first, c.accepted);
        EXPECT_EQ(popup->checkState(), !c.accepted);
        ASSERT_TRUE(infoReads(c.line));
    }
    // The backend goes away: the line says the check could not be made, the form is kept.
    backend->stop();
    popup->house->setText("14");
    popup->saveAllFields();
    popup->setCheckState(true);
    std::optional<bool> valid;
    popup->validate(true, [&](bool ok, bool) { valid = ok; });
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return valid.has_value();
    }, 30));
    EXPECT_FALSE(*valid);
    EXPECT_TRUE(popup->checkState());
    EXPECT_TRUE(infoReads("The address could not be checked right now. Please try again."));
    EXPECT_EQ(popup->house->text(), "14");
}

TEST_F(BrenmoorAddressPopupTest, AReleasedPopupStillAnswersItsCaller) {
    popup->city->setText("Haifa");
    popup->street->setText("Herzl");
    popup->house->setText("12");
    popup->saveAllFields();
    popup->setCheckState(true);
    backend->holdAnswers(kValidate);
    std::optional<bool> valid;
    popup->validate(false, [&](bool ok, bool) { valid = ok; });
    ASSERT_TRUE(runUntil([&] { return requests(kValidate) == 1; }));
    // The shopper closes the screen while the check runs.
    screen->popup.reset();
    popup->removeFromSuperview();
    popup.reset();
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return valid.has_value(); }, 30));
    EXPECT_FALSE(*valid);
}

TEST_F(BrenmoorAddressPopupTest, SettingUpTwiceWiresOneSearch) {
    popup->setupFieldsAndPipelines();
    popup->setupFieldsAndPipelines();
    typeInto(*popup->city, "Ho");
    ASSERT_TRUE(suggestionsShow("Holon"));
    advance(1);
    drain();
    EXPECT_EQ(requests(kAutocomplete), 1u);
}

// --- My location ------------------------------------------------------------------------------

// The device stands on Dizengoff 50 in Tel Aviv; the geocoder names the place in Hebrew.
constexpr maps::LocationCoordinate2D kDizengoff{32.0853, 34.7818};

class BrenmoorMyLocationTest : public BrenmoorAddressPopupTest {
protected:
    void SetUp() override {
        BrenmoorAddressPopupTest::SetUp();
        placeDeviceAt({{"City", "תל אביב"}, {"Street", "רחוב דיזנגוף"}, {"SubThoroughfare", "50"}});
        drain();  // the location manager's first report
    }
    void placeDeviceAt(std::map<std::string, std::string> hebrewAddress) {
        location::Geocoder::setTable({{kDizengoff, {"50 Dizengoff, Tel Aviv, Israel 6433201"}, {{"he", std::move(hebrewAddress)}}}});
        location::LocationManager::setDeviceLocation(location::Location(kDizengoff));
    }
    LoadingButton& button() { return *popup->myLocationButton(); }
    /// A tap on the button, then the answers of the geocoder and the backend.
    void tapMyLocation() {
        touch().tap(button());
        ASSERT_TRUE(runUntil([&] {
            advance(0.05);
            return popup->isUserInteractionEnabled() && !location::LocationManager::hasPendingAuthorizationRequest();
        }));
        settle();
    }
};

TEST_F(BrenmoorMyLocationTest, TheFirstReportIsSwallowedAndGrantingAccessFillsTheAddress) {
    EXPECT_FALSE(popup->isLocationManagerInitializedNow) << "the manager reported once";
    EXPECT_EQ(requests(kAutocomplete), 0u) << "its first report does nothing";
    EXPECT_EQ(popup->locationManager->desiredAccuracy(), location::kLocationAccuracyBest);

    touch().tap(button());
    drain();
    ASSERT_TRUE(location::LocationManager::hasPendingAuthorizationRequest()) << "the shopper is asked";
    EXPECT_EQ(requests(kAutocomplete), 0u);
    ASSERT_TRUE(location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse));
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return popup->house->text() == "50" && popup->isUserInteractionEnabled();
    }));
    settle();
    EXPECT_EQ(popup->city->text(), "תל אביב");
    EXPECT_EQ(popup->street->text(), "דיזנגוף") << "the street's word after its first";
    EXPECT_EQ(popup->addressViewModel->city, "תל אביב");
    EXPECT_EQ(popup->addressViewModel->street, "דיזנגוף");
    EXPECT_EQ(popup->addressViewModel->house, "50");
    EXPECT_EQ(Json::parse(backend->requests(kAutocomplete).front().body)["searchTerm"], "house")
        << "the deepest part asked first";
    EXPECT_TRUE(popup->apartment->isFirstResponder()) << "the focus goes to the first empty field after the house";
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_TRUE(button().isUserInteractionEnabled()) << "the dots stopped";
}

TEST_F(BrenmoorMyLocationTest, WithAccessRefusedTheAlertOffersTheSettings) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::denied);
    drain();  // the change report runs the autofill, which asks to change the permission
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return alerts().isShowing();
    }));
    ASSERT_TRUE(alerts().tap(*alerts().buttonTitles().begin()));  // don't change
    settle();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    touch().tap(button());
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return alerts().isShowing();
    }));
    EXPECT_EQ(alerts().title(), "Location is off");
    const auto titles = alerts().buttonTitles();
    ASSERT_EQ(titles.size(), 2u);
    const auto& actions = alerts().alert()->actions();
    EXPECT_EQ(actions[0]->style(), ui::AlertAction::Style::cancel) << "don't change first";
    EXPECT_EQ(actions[1]->style(), ui::AlertAction::Style::defaultStyle);
    ASSERT_TRUE(alerts().tap(titles[1]));
    drain();
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{ui::Application::openSettingsURLString}));
    EXPECT_EQ(requests(kAutocomplete), 0u);
    EXPECT_TRUE(popup->city->text().empty());
}

TEST_F(BrenmoorMyLocationTest, AnUnknownHouseStillShowsAndTheFocusFollowsTheKnownStreet) {
    placeDeviceAt({{"City", "תל אביב"}, {"Street", "רחוב דיזנגוף"}, {"SubThoroughfare", "77"}});
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return popup->street->text() == "דיזנגוף" && popup->isUserInteractionEnabled();
    }));
    settle();
    EXPECT_EQ(popup->house->text(), "77") << "every part the geocoder found is written";
    EXPECT_TRUE(popup->apartment->isFirstResponder()) << "the next empty field after the street";
    EXPECT_FALSE(alerts().isShowing());
}

TEST_F(BrenmoorMyLocationTest, APlaceWithoutAnAddressOrAPositionIsNotFound) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return popup->house->text() == "50" && popup->isUserInteractionEnabled();
    }));
    settle();
    popup->clearFields();
    ASSERT_TRUE(keyboard().dismiss());  // the fill moved the focus on; the keyboard hid the map
    settle();
    struct Case {
        const char* what;
        std::map<std::string, std::string> address;
        bool devicePosition;
    };
    const std::vector<Case> cases = {
        {"no position", {{"City", "תל אביב"}}, false},
        {"none of the three names", {{"Country", "ישראל"}}, true},
        {"a city the backend does not know", {{"City", "עיר לא ידועה"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        placeDeviceAt(c.address);
        if (!c.devicePosition) location::LocationManager::setDeviceLocation(std::nullopt);
        tapMyLocation();
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().title(), "Address not found");
        EXPECT_EQ(alerts().buttonTitles().size(), 1u);
        EXPECT_TRUE(popup->isUserInteractionEnabled()) << "the popup takes touches again";
        EXPECT_TRUE(popup->city->text().empty()) << "the fields stay as they were";
        ASSERT_TRUE(alerts().tap(alerts().buttonTitles().front()));
        settle();
    }
}

TEST_F(BrenmoorMyLocationTest, TheButtonIsWiderThanItsTitleAndStandsAboveTheMapsBottom) {
    auto& shown = button();
    const auto frame = shown.frame();
    const auto fitted = shown.sizeThatFits({1000, 1000});
    EXPECT_NEAR(frame.width(), fitted.width + 28, 0.5);
    EXPECT_NEAR(frame.maxY(), popup->mapViewContainer->bounds().height() - 20, 0.5);
    EXPECT_NEAR(frame.midX(), popup->mapViewContainer->bounds().width() / 2, 0.5);
    EXPECT_EQ(shown.superview(), popup->mapViewContainer.get());
}

TEST(AddressFromPlacemark, TheStreetIsTheHebrewWordsAfterTheFirst) {
    struct Case {
        const char* text;
        std::optional<std::string> street;
    };
    const std::vector<Case> cases = {
        {"שדרות בן גוריון", "בן גוריון"},
        {"רחוב דיזנגוף 50", "דיזנגוף"},
        {"דרך-מנחם-בגין", "מנחם בגין"},
        {"Dizengoff St", std::nullopt},
        {"", std::nullopt},
        {"הרצל", "הרצל"},  // one word is the name itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAddressPopup::extractStreet(c.text), c.street) << c.text;
    }
}

TEST_F(BrenmoorAddressPopupTest, AReverseGeocodedPlaceBecomesARecordOfItsDeepestPart) {
    struct Case {
        std::map<std::string, std::string> address;
        std::optional<AddressSearchTerm> term;
        std::string searchField;
    };
    const std::vector<Case> cases = {
        {{{"City", "חיפה"}}, AddressSearchTerm::city, "חיפה"},
        {{{"City", "חיפה"}, {"Street", "רחוב הרצל"}, {"SubThoroughfare", "12"}}, AddressSearchTerm::house, "12"},
        {{{"City", "חיפה"}, {"Street", "Herzl"}}, AddressSearchTerm::city, "חיפה"},  // no Hebrew street
        {{{"Country", "ישראל"}}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        location::Geocoder::setTable({{kDizengoff, {}, {{"he", c.address}}}});
        std::optional<std::optional<AutoCompleteAddressData>> answer;
        popup->extractAddressFromCoordinate(location::Location(kDizengoff), [&](auto found) { answer = std::move(found); });
        ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(answer->has_value(), c.term.has_value());
        if (!c.term) continue;
        EXPECT_EQ((*answer)->searchTerm, *c.term);
        EXPECT_EQ((*answer)->searchField, c.searchField);
        EXPECT_EQ((*answer)->city, c.address.at("City"));
    }
}

// The road from the delivery addresses page (the profile's tab, hosted by the checkout's address
// step too): a new address is typed, checked and saved in the page's popup, and the carousel
// shows it.
class BrenmoorAddressListRoadTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        for (const auto key : {Keys::city, Keys::street, Keys::house}) {
            Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        }
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
        account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::int64_t account = 0;
};

TEST_F(BrenmoorAddressListRoadTest, ANewAddressIsTypedCheckedSavedAndListed) {
    auto page = show(std::make_shared<AddressViewController>(), Container::navigation);
    settle();
    EXPECT_EQ(page->numberOfItems(), 0);
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    const auto popup = page->addressPopupView.lock();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(page->popup, nullptr);
    EXPECT_NE(page->popup->superview(), nullptr);
    for (const auto& [field, text] : std::vector<std::pair<std::shared_ptr<MaterialDesignTextField>, std::string>>{
             {popup->city, "Haifa"}, {popup->street, "Herzl"}, {popup->house, "12"}}) {
        touch().tap(*field);
        ASSERT_TRUE(keyboard().type(text));
    }
    ASSERT_TRUE(keyboard().dismiss());
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return !popup->checkState();
    }));
    settle();  // the keyboard has gone down and the form is back in place
    const auto ok = page->popup->acceptButton;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->titleForState(ui::controlStateNormal).value_or(""), "Save address");
    touch().tap(*ok);
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return page->popup->superview() == nullptr && page->numberOfItems() == 1;
    }, 20));
    const auto saved = *page->addressesList->first();
    EXPECT_EQ(saved.city(), "Haifa");
    EXPECT_EQ(saved.street(), "Herzl");
    EXPECT_EQ(saved.house(), "12");
    EXPECT_EQ(saved.zip(), "3303101");
    // The server gave it the store that delivers to its zip.
    EXPECT_EQ(saved.isDeliveryAvailable(), true);
    EXPECT_EQ(backend->requests("/api/addresses").back().method, "POST");
    EXPECT_TRUE(page->addressPopupView.expired());
}

TEST_F(BrenmoorAddressListRoadTest, AStoredAddressOpensWithItsFieldsFilledAndItsPlacePinned) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress",
            {{"addressId", 31}, {"name", "Work"}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"},
             {"apartment", "4"}, {"zip", "3303101"}, {"location", "POINT(32.8191 34.9983)"}, {"isDeliveryAvailable", true}},
            db::UpdatePolicy::all)));
    });
    auto page = show(std::make_shared<AddressViewController>(), Container::navigation);
    settle();
    ASSERT_EQ(page->numberOfItems(), 1);
    // A tap on the centred card opens it for editing.
    page->scaledScrollDidSelectViewAtIndex(0);
    settle();
    const auto popup = page->addressPopupView.lock();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name->text(), "Work");
    EXPECT_EQ(popup->city->text(), "Haifa");
    EXPECT_EQ(popup->street->text(), "Herzl");
    EXPECT_EQ(popup->house->text(), "12");
    EXPECT_EQ(popup->apartment->text(), "4");
    EXPECT_EQ(popup->floor->text(), "") << "the address has no floor";
    EXPECT_EQ(popup->zipCode->text(), "3303101");
    // The map is on the stored point, latitude first, with the address's pin.
    ASSERT_EQ(popup->mapView->annotations().size(), 1u);
    EXPECT_EQ(popup->mapView->annotations().front()->coordinate().latitude, 32.8191);
    EXPECT_EQ(popup->mapView->annotations().front()->coordinate().longitude, 34.9983);
    EXPECT_NEAR(popup->mapView->centerCoordinate().latitude, 32.8191, 1e-6);
    EXPECT_NEAR(popup->mapView->centerCoordinate().longitude, 34.9983, 1e-6);
}

// Closing the popup: untouched, it closes at once; with a changed field the shopper is asked,
// and keeping on editing leaves the change in place.
TEST_F(BrenmoorAddressListRoadTest, CancellingChangedFieldsAsksFirstAndKeepingEditingKeepsThem) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress", {{"addressId", 31}, {"name", "Work"}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"},
                            {"isDeliveryAvailable", true}},
            db::UpdatePolicy::all)));
    });
    auto page = show(std::make_shared<AddressViewController>(), Container::navigation);
    settle();
    page->scaledScrollDidSelectViewAtIndex(0);
    settle();
    ASSERT_NE(page->popup, nullptr);
    touch().tap(*page->popup->cancelButton);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(page->popup->superview(), nullptr);

    page->scaledScrollDidSelectViewAtIndex(0);
    settle();
    const auto popup = page->addressPopupView.lock();
    ASSERT_NE(popup, nullptr);
    touch().tap(*popup->name);
    ASSERT_TRUE(keyboard().type(" 2"));
    ASSERT_TRUE(keyboard().dismiss());
    settle();
    touch().tap(*page->popup->cancelButton);
    settle();
    ASSERT_TRUE(alerts().isShowing());
    const auto text = [](const char* key) { return ResourceManager::shared().LocalizedStringBy(key); };
    EXPECT_EQ(alerts().title(), text("Profile.BottomCardViews.Address.UnsavedDataAlertTitle"));
    EXPECT_EQ(alerts().message(), text("Profile.BottomCardViews.Address.UnsavedDataAlertMessage"));
    ASSERT_TRUE(alerts().tap(text("Profile.BottomCardViews.Address.UnsavedDataAlertDontCloseAction")));
    settle();
    EXPECT_NE(page->popup->superview(), nullptr);
    EXPECT_EQ(popup->name->text(), "Work 2");

    touch().tap(*page->popup->cancelButton);
    settle();
    ASSERT_TRUE(alerts().tap(text("Profile.BottomCardViews.Address.UnsavedDataAlertCloseAction")));
    settle();
    EXPECT_EQ(page->popup->superview(), nullptr);
    EXPECT_TRUE(page->addressPopupView.expired());
    EXPECT_EQ(UserAddress::getAddress(31)->name(), "Work");
}

}  // namespace
}  // namespace kartova
