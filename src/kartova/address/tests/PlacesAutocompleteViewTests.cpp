// The place look-up: typing shows the places service's predictions under the search bar, a tap
// on one fills the bar and pins the place, alone, on the map.
#include "kartova/address/PlacesAutocompleteView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "maps/MapView.hpp"
#include "services/PlacesClient.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class PlacesAutocompleteViewTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        services::PlacesClient::shared().setPlaces({
            {"p-dizengoff", "Dizengoff Center", "Dizengoff St 50, Tel Aviv", {32.0753, 34.7748}},
            {"p-dizengoff-sq", "Dizengoff Square", "Dizengoff St 90, Tel Aviv", {32.0779, 34.7740}},
            {"p-haifa-port", "Haifa Port", "Derech Ha'atsmaut, Haifa", {32.8191, 34.9983}},
        });
        // As a creator would put it together: the bar on top, the results under it over the map.
        view = ui::View::make<PlacesAutocompleteView>(ui::Rect{0, 60, 375, 500});
        view->searchBar = ui::View::make<ui::SearchBar>();
        view->searchBar->setFrame({0, 0, 375, view->searchBarHeight});
        view->mapView = ui::View::make<maps::MapView>(ui::Rect{0, view->searchBarHeight, 375, 450});
        container = ui::View::make<ui::View>(ui::Rect{0, view->searchBarHeight, 375, 220});
        view->resultsTableView = ui::View::make<ui::TableView>(container->bounds());
        view->tableDataSourse = std::make_shared<services::AutocompleteTableDataSource>();
        view->resultsTableView->setDataSource(view->tableDataSourse.get());
        view->resultsTableView->setDelegate(view->tableDataSourse.get());
        view->searchBar->setDelegate(view.get());
        view->tableDataSourse->setDelegate(view.get());
        view->setContainerView(container);
        view->addSubview(view->searchBar);
        view->addSubview(view->mapView);
        view->addSubview(container);
        window().addSubview(view);
        settle();
    }
    void type(const std::string& text) {
        if (!view->searchBar->searchTextField().isFirstResponder()) touch().tap(view->searchBar->searchTextField());
        ASSERT_TRUE(keyboard().type(text));
        settle();
    }
    bool tableShows() const { return view->resultsTableView->superview() == container.get() && view->resultsTableView->alpha() == 1; }

    std::shared_ptr<PlacesAutocompleteView> view;
    std::shared_ptr<ui::View> container;
};

TEST_F(PlacesAutocompleteViewTest, TypingShowsPredictionsAndClearingFadesThemOutUntilTypingAgain) {
    EXPECT_FALSE(view->resultsTableView->superview()) << "nothing shows before typing";
    type("Dize");
    EXPECT_TRUE(tableShows());
    EXPECT_EQ(services::PlacesClient::shared().queries().back(), "Dize");
    EXPECT_EQ(view->resultsTableView->numberOfRows(0), 2);
    EXPECT_TRUE(exists("PlacesPrediction_p-dizengoff"));

    ASSERT_TRUE(keyboard().deleteBackward(4));
    advance(PlacesAutocompleteView::kResultsFadeSeconds / 2);
    EXPECT_EQ(view->resultsTableView->superview(), container.get()) << "still fading";
    settle();
    EXPECT_FALSE(view->resultsTableView->superview()) << "removed once the fade ended";

    type("Hai");
    EXPECT_TRUE(tableShows());
    EXPECT_EQ(view->resultsTableView->numberOfRows(0), 1);
}

TEST_F(PlacesAutocompleteViewTest, AChosenPlaceFillsTheBarAndIsTheOnlyPin) {
    for (const auto& [typed, id, name] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Haifa", "p-haifa-port", "Haifa Port"}, {"Dizengoff S", "p-dizengoff-sq", "Dizengoff Square"}}) {
        SCOPED_TRACE(name);
        view->searchBar->setText("");
        type(typed);
        touch().tap(find("PlacesPrediction_" + id));
        settle();
        EXPECT_EQ(view->searchBar->text(), name);
        EXPECT_FALSE(view->searchBar->searchTextField().isFirstResponder());
        EXPECT_FALSE(view->resultsTableView->superview()) << "the results went away";
        ASSERT_EQ(view->mapView->annotations().size(), 1u) << "earlier pins are removed";
        const auto pinned = view->mapView->annotations().front()->coordinate();
        const auto region = view->mapView->region();
        EXPECT_NEAR(region.center.latitude, pinned.latitude, 1e-9);
        const double northSouth = maps::distance({pinned.latitude - region.span.latitudeDelta / 2, pinned.longitude},
                                                 {pinned.latitude + region.span.latitudeDelta / 2, pinned.longitude});
        const double eastWest = maps::distance({pinned.latitude, pinned.longitude - region.span.longitudeDelta / 2},
                                               {pinned.latitude, pinned.longitude + region.span.longitudeDelta / 2});
        // The 2 km square fills the map's narrower side.
        EXPECT_NEAR(std::min(northSouth, eastWest), 2000, 20);
        EXPECT_GE(std::max(northSouth, eastWest), 2000 - 20);
        EXPECT_FALSE(view->mapView->annotations().front()->title());
    }
}

TEST_F(PlacesAutocompleteViewTest, AFailedRequestKeepsWhatTheTableShowed) {
    type("Dize");
    ASSERT_EQ(view->resultsTableView->numberOfRows(0), 2);
    services::PlacesClient::shared().failNextRequests(1, {503, "the service is busy"});
    type("n");
    EXPECT_EQ(view->resultsTableView->numberOfRows(0), 2) << "the earlier predictions stay";
    EXPECT_TRUE(tableShows());
    type("g");
    EXPECT_EQ(view->resultsTableView->numberOfRows(0), 2);
    EXPECT_EQ(services::PlacesClient::shared().queries().back(), "Dizeng");
}

}  // namespace
}  // namespace kartova
