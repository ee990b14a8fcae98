// The Brenmoor address entry popup as a shopper fills it against the demo backend: suggestions
// on the manual clock, picking them, the local rules and the server check with its result line.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/address/AddressLocationText.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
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
#include "ui/controls/Switch.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/testkit/AlertDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;
constexpr const char* kAutocomplete = "/api/addresses/autocomplete";
constexpr const char* kValidate = "/api/addresses/validate";

void requireCityStreetAndHouse() {
    for (const auto key : {Keys::city, Keys::street, Keys::house}) {
        Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
    }
}

class BrenmoorAddressPopupTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        // The Brenmoor platform's form: city, street and house are required, marked with "*".
        requireCityStreetAndHouse();
        Manager::defaultsSave(Json("*"), Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform);
        location::Geocoder::setTable({{{32.0853, 34.7818}, {"50 Dizengoff, Tel Aviv, Israel 6433201"}, {}}});
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        // The popup where the shopper meets it: over the delivery addresses page, from its add button.
        page = show(std::make_shared<AddressViewController>(), Container::navigation);
        settle();
        touch().tap(*page->scalledCollection->rightButton);
        settle(1);
        popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(page->popup, nullptr);
    }

    /// The container's accept button: check the address, then save it.
    LoadingButton& okButton() { return *page->popup->acceptButton; }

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

    /// The form filled with an address and saved, its check asked for.
    void fillHaifaHerzl12() {
        popup->city->setText("Haifa");
        popup->street->setText("Herzl");
        popup->house->setText("12");
        popup->saveAllFields();
        popup->setCheckState(true);
    }
    /// The popup's check of its form, once it has answered (none in 30 s).
    std::optional<bool> validated() {
        // Kept by the callback: a late answer must not outlive what it writes to.
        const auto valid = std::make_shared<std::optional<bool>>();
        popup->validate(true, [valid](bool ok, bool) { *valid = ok; });
        EXPECT_TRUE(runUntil([&] {
            advance(0.05);
            return valid->has_value();
        }, 30));
        return *valid;
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<AddressViewController> page;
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
    // It hangs from the city's underline, not below the error line's room.
    const auto* line = popup->city->underline();
    ASSERT_TRUE(line && line->superview());
    EXPECT_NEAR(table.minY(), line->superview()->convertPointTo({0, line->frame().maxY()}, popup.get()).y, 0.01);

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
    EXPECT_EQ(okButton().titleForState(ui::controlStateNormal).value_or(""), "Check address");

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
    touch().tap(okButton());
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
    EXPECT_EQ(okButton().titleForState(ui::controlStateNormal).value_or(""), "Save address");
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
    const auto valid = validated();
    ASSERT_TRUE(valid.has_value());
    EXPECT_FALSE(*valid);
    EXPECT_TRUE(popup->checkState());
    EXPECT_TRUE(infoReads("The address could not be checked right now. Please try again."));
    EXPECT_EQ(popup->house->text(), "14");
}

// A form that needs the map point and has none: with errors shown, the location alert and two
// shakes of the popup; without, only the answer.
TEST_F(BrenmoorAddressPopupTest, AMissingMapPointBringsTheLocationAlertAndTwoShakes) {
    Manager::defaultsSave(Json(true), Keys::location, DataStorageIdentificators::platform);
    page->addNewPopup(std::nullopt);  // a popup whose model reads the setting
    settle(1);
    const auto form = page->addressPopupView.lock();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->addressViewModel->isLocationIsMandatory());
    form->city->setText("Haifa");
    form->street->setText("Herzl");
    form->house->setText("12");
    form->saveAllFields();
    const auto shakes = [&] {
        const auto shake = form->layer().animation("position");
        return shake ? static_cast<int>(shake->repeatCount) : 0;
    };
    EXPECT_FALSE(form->validateFields(true, false));
    drain();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(shakes(), 0);
    EXPECT_FALSE(form->validateFields(true, true));
    EXPECT_EQ(shakes(), 2);
    settle(0.5);
    EXPECT_TRUE(alerts().isShowing());
}

// Leaving an optional field empty marks nothing; leaving a required one empty marks it.
TEST_F(BrenmoorAddressPopupTest, AnEmptyOptionalFieldEndsEditingUnmarked) {
    for (const auto& field : {popup->name, popup->apartment, popup->floor}) {
        touch().tap(*field);
        ASSERT_TRUE(field->isFirstResponder());
        ASSERT_TRUE(keyboard().dismiss());
        drain();
        EXPECT_FALSE(field->isShowingError()) << field->accessibilityIdentifier();
    }
    touch().tap(*popup->house);
    ASSERT_TRUE(keyboard().dismiss());
    drain();
    EXPECT_TRUE(popup->house->isShowingError()) << "the house number is required";
}

// Two checks on their way: only the newer one's verdict counts, and the older one still answers
// its caller, with no.
TEST_F(BrenmoorAddressPopupTest, ANewerCheckSupersedesAnOlderOne) {
    fillHaifaHerzl12();
    backend->holdAnswers(kValidate);
    std::optional<bool> older, newer;
    popup->validate(false, [&](bool ok, bool) { older = ok; });
    ASSERT_TRUE(runUntil([&] { return requests(kValidate) == 1; }));
    popup->house->setText("99");
    popup->saveAllFields();
    popup->validate(false, [&](bool ok, bool) { newer = ok; });
    ASSERT_TRUE(runUntil([&] { return requests(kValidate) == 2; }));
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return older.has_value() && newer.has_value();
    }, 30));
    EXPECT_FALSE(*older) << "superseded";
    EXPECT_FALSE(*newer) << "house 99 is not found";
    EXPECT_TRUE(infoReads("We could not find this address. Please check it."));
    EXPECT_TRUE(popup->checkState());
}

// The server failing with HTTP 500 is an outage, not a wrong address: the form stays to be checked.
TEST_F(BrenmoorAddressPopupTest, AServerErrorAtTheCheckReadsAsAnOutage) {
    fillHaifaHerzl12();
    backend->failAnswers(kValidate, 500);
    const auto valid = validated();
    ASSERT_TRUE(valid.has_value());
    backend->answersRestored();
    EXPECT_FALSE(*valid);
    EXPECT_EQ(requests(kValidate), 1u);
    EXPECT_TRUE(popup->checkState());
    EXPECT_TRUE(infoReads("The address could not be checked right now. Please try again."));
}

// An address the shopper saved before is named as such, and not sent to be checked.
TEST_F(BrenmoorAddressPopupTest, AnAddressTheShopperHasAlreadyIsNamedAndNotChecked) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress", {{"addressId", 41}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"}},
            db::UpdatePolicy::all)));
    });
    fillHaifaHerzl12();
    std::optional<bool> valid;
    popup->validate(true, [&](bool ok, bool) { valid = ok; });
    drain();
    ASSERT_TRUE(valid.has_value());
    EXPECT_FALSE(*valid);
    EXPECT_EQ(requests(kValidate), 0u);
    EXPECT_FALSE(popup->infoText->isHidden());
    EXPECT_EQ(popup->infoText->text(), "You have saved this address already");
}

// Analytics: a picked city or street suggestion is reported by its field, and each end of
// editing of the city checks it once, however often the set-up ran.
class PopupEventRecorder : public EventManagerDelegate {
public:
    void sendEvent(const std::string& name, const Json&) override { names.push_back(name); }
    void sendEvent(const AnalyticsEventProtocol& event) override { names.push_back(event.name()); }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    long count(const std::string& name) const { return std::count(names.begin(), names.end(), name); }
    std::vector<std::string> names;
};

TEST_F(BrenmoorAddressPopupTest, PickedSuggestionsAreReportedAndEachEndOfEditingChecksTheCityOnce) {
    auto events = std::make_shared<PopupEventRecorder>();
    ASSERT_TRUE(KovaEventManager::current());
    KovaEventManager::current()->setDelegate(events);
    popup->setupFieldsAndPipelines();  // as the registration step runs it again
    typeInto(*popup->city, "Tel");
    ASSERT_TRUE(suggestionsShow("Tel Aviv"));
    pick("Tel Aviv");
    ASSERT_TRUE(runUntil([&] { return events->count("city_validation") >= 1; }));
    settle(0.5);
    EXPECT_EQ(events->count("city_autocomplete_use"), 1);
    EXPECT_EQ(events->count("city_validation"), 1) << "one end of editing, one check";
    typeInto(*popup->street, "Dize");
    ASSERT_TRUE(suggestionsShow("Dizengoff"));
    pick("Dizengoff");
    settle(0.5);
    EXPECT_EQ(events->count("street_autocomplete_use"), 1);
    EXPECT_EQ(events->count("city_autocomplete_use"), 1);
}

TEST_F(BrenmoorAddressPopupTest, AReleasedPopupStillAnswersItsCaller) {
    fillHaifaHerzl12();
    backend->holdAnswers(kValidate);
    std::optional<bool> valid;
    popup->validate(false, [&](bool ok, bool) { valid = ok; });
    ASSERT_TRUE(runUntil([&] { return requests(kValidate) == 1; }));
    // The shopper closes the popup while the check runs.
    page->popup->removeFromSuperview();
    page->popup.reset();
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

// Before an address is typed the map is not a blank: where the device may say where it is, the
// map shows its streets with the device's dot in the middle; where it may not, the country.
TEST_F(BrenmoorAddressPopupTest, ANewAddressMapShowsTheDevicesPlaceBeforeAnyAddress) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "location allowed" : "location refused");
        location::LocationManager::setAuthorizationStatus(allowed ? location::AuthorizationStatus::authorizedWhenInUse
                                                                  : location::AuthorizationStatus::denied);
        location::LocationManager::setDeviceLocation(location::Location(kDizengoff));
        drain();
        // The form opened anew from the page's add button, as the shopper opens it.
        ASSERT_TRUE(page->popup && page->popup->cancelButton);
        touch().tap(*page->popup->cancelButton);
        settle(1);
        if (alerts().isShowing()) {
            ASSERT_TRUE(alerts().tap(alerts().buttonTitles().back()));
            settle(1);
        }
        ASSERT_FALSE(page->popup && page->popup->superview()) << "the form closed";
        touch().tap(*page->scalledCollection->rightButton);
        settle(1);
        const auto fresh = page->addressPopupView.lock();
        ASSERT_TRUE(fresh && fresh != popup);
        auto& map = *fresh->mapView;
        ASSERT_GT(map.bounds().width(), 0);
        const auto& annotations = map.annotations();
        const bool dotShown = std::find(annotations.begin(), annotations.end(),
                                        std::static_pointer_cast<maps::Annotation>(map.userLocation())) != annotations.end();
        if (allowed) {
            EXPECT_TRUE(dotShown);
            EXPECT_NEAR(map.centerCoordinate().latitude, kDizengoff.latitude, 1e-3);
            EXPECT_NEAR(map.centerCoordinate().longitude, kDizengoff.longitude, 1e-3);
            const auto dot = map.viewFor(*map.userLocation());
            ASSERT_TRUE(dot);
            EXPECT_TRUE(dot->superview() == &map && !dot->isHidden());
            EXPECT_TRUE(map.bounds().contains(dot->center()));
            EXPECT_GT(dot->bounds().width(), 0);
            EXPECT_TRUE(dot->backgroundColor().has_value()) << "the dot is drawn";
        } else {
            EXPECT_FALSE(dotShown);
            EXPECT_NEAR(map.centerCoordinate().latitude, 31.45, 1e-3) << "the country";
        }
        popup = fresh;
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
        requireCityStreetAndHouse();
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

// The rows and the gap under a field by device class: the 320-point screens pack the rows.
TEST_F(BrenmoorAddressListRoadTest, TheFormsRowsAndTheGapUnderAFieldFollowTheDeviceClass) {
    struct Case {
        ui::DeviceProfile device;
        const char* label;
        ui::Float city, street, apartment, space;
    };
    for (const auto& c : {Case{ui::DeviceProfile::compact(), "320 wide", 70, 60, 60, 0},
                          Case{ui::DeviceProfile::standard(), "375 by 667", 70, 70, 70, 15},
                          Case{ui::DeviceProfile::medium(), "390 by 844, notched", 70, 70, 70, 20},
                          Case{ui::DeviceProfile::tall(), "375 by 812", 70, 70, 70, 20}}) {
        SCOPED_TRACE(c.label);
        useDevice(c.device);
        auto page = show(std::make_shared<AddressViewController>(), Container::navigation);
        settle();
        page->addNewPopup(std::nullopt);
        settle(1);
        const auto popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        popup->layoutIfNeeded();
        EXPECT_EQ(popup->cityRowHeight, c.city);
        EXPECT_EQ(popup->streetRowHeight, c.street);
        EXPECT_EQ(popup->apartmentRowHeight, c.apartment);
        EXPECT_EQ(popup->spaceFromTextField, c.space);
        EXPECT_EQ(popup->street->frame().minY() - popup->city->frame().minY(), c.city);
        EXPECT_EQ(popup->house->frame().minY() - popup->street->frame().minY(), c.street);
    }
}

// The map stands right under the rows and takes the rest of the form, on every device, so a
// short form does not squeeze it to a strip nor a tall one leave a gap above it; the short
// fields of a shared row each show their placeholder whole.
TEST_F(BrenmoorAddressListRoadTest, TheMapTakesTheFormUnderItsRowsAndEachShortFieldShowsItsPlaceholder) {
    for (const auto& [device, label] : {std::pair{ui::DeviceProfile::compact(), "320 wide"},
                                        std::pair{ui::DeviceProfile::standard(), "375 by 667"},
                                        std::pair{ui::DeviceProfile::tall(), "375 by 812"}}) {
        SCOPED_TRACE(label);
        useDevice(device);
        auto page = show(std::make_shared<AddressViewController>(), Container::navigation);
        settle();
        page->addNewPopup(std::nullopt);
        settle(1);
        const auto popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        popup->layoutIfNeeded();
        const auto map = popup->mapViewContainer->frame();
        EXPECT_EQ(map.minY(), popup->defaultStack->frame().maxY() + 8);
        EXPECT_EQ(map.maxY(), popup->bounds().height() - 16);
        EXPECT_GE(map.height(), 90);
        for (const auto* field : {popup->house.get(), popup->apartment.get(), popup->floor.get()}) {
            ui::Label probe;
            probe.setFont(field->font());
            probe.setText(field->placeholder().value_or(""));
            EXPECT_GT(field->frame().width(), probe.intrinsicContentSize().width + 2 * field->horizontalTextInset)
                << field->placeholder().value_or("");
        }
    }
}

// The popup that takes a new address says so in its title, above its first field, from the profile
// and from the checkout; one opened for a stored address has the address's own name on top, and
// the registration page that embeds the form writes its own title.
TEST_F(BrenmoorAddressListRoadTest, ANewAddressPopupIsTitledNewAddress) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress", {{"addressId", 31}, {"name", "Work"}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"},
                            {"isDeliveryAvailable", true}},
            db::UpdatePolicy::all)));
    });
    struct Case {
        const char* label;
        std::optional<std::int64_t> address;
        bool selectMode;
        bool titled;
    };
    for (const auto& c : {Case{"new, from the profile", std::nullopt, false, true},
                          Case{"new, from the checkout", std::nullopt, true, true},
                          Case{"stored", 31, false, false}}) {
        SCOPED_TRACE(c.label);
        auto page = std::make_shared<AddressViewController>();
        page->isSelectMode = c.selectMode;
        show(page, Container::navigation);
        settle();
        page->addNewPopup(c.address ? UserAddress::getAddress(*c.address) : std::nullopt);
        settle(1);
        const auto popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        popup->layoutIfNeeded();
        EXPECT_EQ(!popup->titleLabel->isHidden(), c.titled);
        if (!c.titled) continue;
        EXPECT_EQ(popup->titleLabel->text(), "New address");
        EXPECT_LE(popup->titleLabel->frame().maxY(), popup->name->frame().minY());
        if (c.selectMode) continue;
        popup->setViewLocation(DefaultAddressPopup::Location::Registration);
        popup->layoutIfNeeded();
        EXPECT_TRUE(popup->titleLabel->isHidden()) << "in the registration";
    }
}

// A new address asks which city and which street; a stored one names its fields plainly, and the
// required ones keep their mark either way.
TEST_F(BrenmoorAddressListRoadTest, TheFieldsOfAStoredAddressHaveThePlainPlaceholders) {
    Manager::defaultsSave(Json("*"), Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform);
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress", {{"addressId", 31}, {"name", "Work"}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"},
                            {"isDeliveryAvailable", true}},
            db::UpdatePolicy::all)));
    });
    struct Case {
        const char* label;
        std::optional<std::int64_t> address;
        const char *city, *street, *house;
    };
    for (const auto& c : {Case{"new", std::nullopt, "Which city?*", "Which street?*", "House no.*"},
                          Case{"stored", 31, "City*", "Street*", "House no.*"}}) {
        SCOPED_TRACE(c.label);
        auto page = std::make_shared<AddressViewController>();
        show(page, Container::navigation);
        settle();
        page->addNewPopup(c.address ? UserAddress::getAddress(*c.address) : std::nullopt);
        settle(1);
        const auto popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->city->placeholder().value_or(""), c.city);
        EXPECT_EQ(popup->street->placeholder().value_or(""), c.street);
        EXPECT_EQ(popup->house->placeholder().value_or(""), c.house);
    }
}

// The default row by the address the popup opens with: the switch and the label's text and place.
TEST_F(BrenmoorAddressListRoadTest, TheDefaultSwitchAndItsLabelFollowTheAddressAndTheMode) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        for (const auto& [id, name] : {std::pair{31, "Work"}, std::pair{32, "Home"}}) {
            user.addresses().append(UserAddress(database.create(
                "UserAddress", {{"addressId", id}, {"name", name}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"},
                                {"isDeliveryAvailable", true}},
                db::UpdatePolicy::all)));
        }
        if (!user.active()) user.setLink("active", database.create("ActiveUserSection", Json::object()));
        user.active()->set("address", db::Value(std::optional<std::int64_t>(32)));
    });
    const auto text = [](const char* key) { return ResourceManager::shared().LocalizedStringBy(key); };
    struct Case {
        const char* label;
        std::optional<std::int64_t> address;
        bool selectMode;
        bool switchShown, switchOn;
        const char* labelKey;
        bool centred;
    };
    for (const auto& c : {Case{"new address", std::nullopt, false, true, true,
                               "AddressPopup.Profile.DefaultLabelNewDefaultText", false},
                          Case{"stored, not active", 31, false, true, false,
                               "AddressPopup.Profile.DefaultLabelNewDefaultText", false},
                          Case{"stored and active", 32, false, false, false,
                               "AddressPopup.Profile.DefaultLabelDefaultStateText", true},
                          Case{"select mode", 31, true, false, false,
                               "AddressPopup.Profile.DefaultLabelNewActiveDefaultText", true}}) {
        SCOPED_TRACE(c.label);
        auto page = std::make_shared<AddressViewController>();
        page->isSelectMode = c.selectMode;
        show(page, Container::navigation);
        settle();
        page->addNewPopup(c.address ? UserAddress::getAddress(*c.address) : std::nullopt);
        settle(1);
        const auto popup = page->addressPopupView.lock();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(!popup->defaultSwitch->isHidden(), c.switchShown);
        if (c.switchShown) {
            EXPECT_EQ(popup->defaultSwitch->isOn(), c.switchOn);
        }
        EXPECT_EQ(popup->defaultLabel->text(), text(c.labelKey));
        EXPECT_FALSE(popup->defaultLabel->text().empty());
        EXPECT_EQ(popup->defaultLabel->textAlignment() == ui::TextAlignment::center, c.centred);
    }
}

}  // namespace
}  // namespace kartova
