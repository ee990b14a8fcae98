#include "location/Location.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace kartova::location {
namespace {

class LocationTest : public test::KartovaTest {};

struct RecordingDelegate : LocationManagerDelegate {
    std::vector<AuthorizationStatus> statuses;
    std::vector<std::vector<Location>> updates;
    std::vector<LocationError> failures;
    void locationManagerDidChangeAuthorization(LocationManager&, AuthorizationStatus status) override {
        statuses.push_back(status);
    }
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
        updates.push_back(locations);
    }
    void locationManagerDidFailWithError(LocationManager&, LocationError error) override { failures.push_back(error); }
};

TEST_F(LocationTest, EveryManagerSeesTheDevicesLastFix) {
    EXPECT_FALSE(LocationManager().location());
    LocationManager::setDeviceLocation(Location(32.08, 34.78));
    const auto fix = LocationManager().location();
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->coordinate(), (LocationCoordinate2D{32.08, 34.78}));
    LocationManager::setDeviceLocation(std::nullopt);
    EXPECT_FALSE(LocationManager().location());
}

TEST_F(LocationTest, DistanceIsGreatCircleMetresEitherWay) {
    const Location a(0, 10), b(0, 11);
    const double oneDegree = maps::kEarthRadiusMeters * std::numbers::pi / 180;
    EXPECT_NEAR(a.distance(b), oneDegree, 1e-6);
    EXPECT_NEAR(b.distance(a), oneDegree, 1e-6);
    EXPECT_EQ(a.distance(a), 0);
}

TEST_F(LocationTest, MapsApplicationRecordsWhatItOpens) {
    MapItem item({32.1, 34.8});
    item.setName("Main St");
    EXPECT_TRUE(item.openInMaps(DirectionsMode::driving));
    MapItem::setMapsApplicationAvailable(false);
    EXPECT_FALSE(item.openInMaps());
    const auto opened = MapItem::openedItems();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Main St");
    EXPECT_EQ(opened[0].coordinate, (LocationCoordinate2D{32.1, 34.8}));
    EXPECT_EQ(opened[0].directionsMode, DirectionsMode::driving);
}

TEST_F(LocationTest, DelegateHearsTheStatusOnceAtCreationThenEachChange) {
    LocationManager::setAuthorizationStatus(AuthorizationStatus::denied);
    auto delegate = std::make_shared<RecordingDelegate>();
    LocationManager manager;
    manager.setDelegate(delegate);
    manager.setDelegate(delegate);  // a second assignment is no second creation report
    EXPECT_TRUE(delegate->statuses.empty()) << "reported after the current turn, not inside setDelegate";
    drain();
    EXPECT_EQ(delegate->statuses, std::vector{AuthorizationStatus::denied});

    LocationManager::setAuthorizationStatus(AuthorizationStatus::denied);  // no change, no call
    LocationManager::setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    drain();
    EXPECT_EQ(delegate->statuses, (std::vector{AuthorizationStatus::denied, AuthorizationStatus::authorizedAlways}));
}

TEST_F(LocationTest, WhenInUseRequestStaysOpenUntilTheTestAnswers) {
    auto delegate = std::make_shared<RecordingDelegate>();
    LocationManager manager;
    manager.setDelegate(delegate);
    drain();
    ASSERT_EQ(delegate->statuses, std::vector{AuthorizationStatus::notDetermined});

    EXPECT_FALSE(LocationManager::answerAuthorizationRequest(AuthorizationStatus::denied)) << "nothing asked yet";
    manager.requestWhenInUseAuthorization();
    manager.requestWhenInUseAuthorization();  // the open question is not asked twice
    EXPECT_EQ(LocationManager::authorizationRequestCount(), 1);
    EXPECT_TRUE(LocationManager::hasPendingAuthorizationRequest());
    drain();
    EXPECT_EQ(delegate->statuses.size(), 1u) << "no answer yet";

    EXPECT_TRUE(LocationManager::answerAuthorizationRequest(AuthorizationStatus::authorizedWhenInUse));
    drain();
    EXPECT_EQ(delegate->statuses.back(), AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);

    // Once answered, asking again puts no question.
    manager.requestWhenInUseAuthorization();
    EXPECT_FALSE(LocationManager::hasPendingAuthorizationRequest());
    EXPECT_EQ(LocationManager::authorizationRequestCount(), 1);
}

TEST_F(LocationTest, FedLocationsReachOnlyUpdatingManagersAndStopEnds) {
    auto updating = std::make_shared<RecordingDelegate>();
    auto idle = std::make_shared<RecordingDelegate>();
    LocationManager a, b;
    a.setDelegate(updating);
    b.setDelegate(idle);
    a.startUpdatingLocation();
    LocationManager::feedLocations({Location(1, 2), Location(3, 4)});
    drain();
    ASSERT_EQ(updating->updates.size(), 1u);
    ASSERT_EQ(updating->updates[0].size(), 2u);
    EXPECT_EQ(updating->updates[0][1].coordinate(), (LocationCoordinate2D{3, 4}));
    EXPECT_TRUE(idle->updates.empty());
    EXPECT_EQ(b.location()->coordinate(), (LocationCoordinate2D{3, 4})) << "the newest fix is the known location";

    a.stopUpdatingLocation();
    LocationManager::feedLocations({Location(5, 6)});
    drain();
    EXPECT_EQ(updating->updates.size(), 1u);
}

TEST_F(LocationTest, RequestLocationAnswersOnceFromTheKnownFixOrTheNextFeed) {
    auto delegate = std::make_shared<RecordingDelegate>();
    LocationManager manager;
    manager.setDelegate(delegate);

    LocationManager::setDeviceLocation(Location(7, 8));
    manager.requestLocation();
    EXPECT_TRUE(delegate->updates.empty()) << "after the current turn";
    drain();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0].at(0).coordinate(), (LocationCoordinate2D{7, 8}));
    LocationManager::feedLocations({Location(9, 9)});
    drain();
    EXPECT_EQ(delegate->updates.size(), 1u) << "one answer per request";

    LocationManager::setDeviceLocation(std::nullopt);
    manager.requestLocation();
    drain();
    EXPECT_EQ(delegate->updates.size(), 1u) << "no fix yet: the request waits";
    LocationManager::failLocation(LocationError::locationUnknown);
    drain();
    EXPECT_EQ(delegate->failures, std::vector{LocationError::locationUnknown});
    LocationManager::feedLocations({Location(1, 1)});
    drain();
    EXPECT_EQ(delegate->updates.size(), 1u) << "the failure ended the request";
}

TEST_F(LocationTest, ManagerGoneBeforeItsReportRunsIsNotCalled) {
    auto delegate = std::make_shared<RecordingDelegate>();
    {
        LocationManager manager;
        manager.setDelegate(delegate);
        manager.startUpdatingLocation();
        LocationManager::feedLocations({Location(1, 2)});
    }
    drain();
    EXPECT_TRUE(delegate->statuses.empty());
    EXPECT_TRUE(delegate->updates.empty());
}

class GeocoderTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        Geocoder::setTable({
            {{32.0853, 34.7818},
             {"7 Oak, Elm, Israel ", "7 Oak Street Elm"},
             {{"", {{"City", "Elm"}, {"Street", "Oak 7"}, {"SubThoroughfare", "7"}, {"ZIP", "61000"}}},
              {"he", {{"City", "אלון"}, {"Street", "רחוב אלון 7"}, {"SubThoroughfare", "7"}}}}},
            {{32.0900, 34.7900}, {"Harbour"}, {{"", {{"City", "Elm"}}}}},
        });
    }

    struct Answer {
        std::optional<std::vector<Placemark>> placemarks;
        std::optional<GeocodeError> error;
        int calls = 0;
    };
    Geocoder::CompletionHandler into(Answer& answer) {
        return [&answer](auto placemarks, auto error) {
            answer.placemarks = std::move(placemarks);
            answer.error = error;
            ++answer.calls;
        };
    }
};

TEST_F(GeocoderTest, ForwardLookUpsMatchTheTableLoosely) {
    struct Case {
        const char* query;
        bool found;
    };
    for (const auto& c : {Case{"7 Oak, Elm, Israel ", true}, Case{"  7 oak,   ELM, israel", true},
                          Case{"7 Oak Street Elm", true}, Case{"8 Oak, Elm, Israel ", false}, Case{"", false}}) {
        Geocoder geocoder;
        Answer answer;
        geocoder.geocodeAddressString(c.query, into(answer));
        EXPECT_TRUE(geocoder.isGeocoding());
        EXPECT_EQ(answer.calls, 0) << "answers come on the main queue";
        drain();
        ASSERT_EQ(answer.calls, 1) << c.query;
        EXPECT_FALSE(geocoder.isGeocoding());
        if (c.found) {
            ASSERT_TRUE(answer.placemarks) << c.query;
            ASSERT_EQ(answer.placemarks->size(), 1u);
            const auto& place = answer.placemarks->front();
            ASSERT_TRUE(place.location());
            EXPECT_EQ(place.location()->coordinate(), (LocationCoordinate2D{32.0853, 34.7818}));
            EXPECT_EQ(place.locality(), "Elm");
            EXPECT_EQ(place.postalCode(), "61000");
            EXPECT_FALSE(answer.error);
        } else {
            EXPECT_FALSE(answer.placemarks) << c.query;
            EXPECT_EQ(answer.error, GeocodeError::noResult);
        }
    }
    EXPECT_EQ(Geocoder::forwardQueries().front(), "7 Oak, Elm, Israel ");
}

TEST_F(GeocoderTest, ReverseFindsTheNearestPlaceInTheAskedLanguage) {
    struct Case {
        LocationCoordinate2D at;
        std::optional<std::string> locale;
        std::optional<std::string> street;  // none: no result
        std::optional<std::string> city;
    };
    const Case cases[] = {
        {{32.0853, 34.7818}, "he", "רחוב אלון 7", "אלון"},
        {{32.0854, 34.7819}, "he-IL", "רחוב אלון 7", "אלון"},  // a few metres off, language of the locale
        {{32.0853, 34.7818}, std::nullopt, "Oak 7", "Elm"},
        {{32.0853, 34.7818}, "fr", "Oak 7", "Elm"},               // unknown language: the default
        {{32.0899, 34.7899}, "he", std::nullopt, "Elm"},          // nearer the harbour, which has no street
        {{32.2000, 34.7818}, "he", std::nullopt, std::nullopt},   // 12 km away: nothing
    };
    for (const auto& c : cases) {
        Geocoder geocoder;
        Answer answer;
        geocoder.reverseGeocodeLocation(Location(c.at), c.locale, into(answer));
        drain();
        ASSERT_EQ(answer.calls, 1);
        if (!c.city) {
            EXPECT_FALSE(answer.placemarks);
            EXPECT_EQ(answer.error, GeocodeError::noResult);
            continue;
        }
        ASSERT_TRUE(answer.placemarks);
        const auto& dictionary = answer.placemarks->front().addressDictionary();
        EXPECT_EQ(answer.placemarks->front().locality(), c.city);
        const auto street = dictionary.find("Street");
        EXPECT_EQ(street == dictionary.end() ? std::nullopt : std::optional(street->second), c.street);
    }
}

TEST_F(GeocoderTest, CancelledRequestAnswersCancelledEvenAfterTheGeocoderIsGone) {
    Answer answer;
    {
        Geocoder geocoder;
        geocoder.geocodeAddressString("Harbour", into(answer));
        geocoder.cancelGeocode();
    }
    drain();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.error, GeocodeError::cancelled);
    EXPECT_FALSE(answer.placemarks);
}

}  // namespace
}  // namespace kartova::location
