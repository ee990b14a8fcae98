#pragma once

#include "services/PlacesClient.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

namespace maps {
class MapView;
}
/// Looks a place up by name: typing in the search bar asks the places service for predictions,
/// which its table data source shows in the results table; the place chosen goes into the search
/// bar and is pinned on the map, zoomed to 2 km around it. The view builds none of its parts: its
/// creator supplies them through the fields, lays them out, and makes the view the delegate of
/// the search bar and of the data source. Main thread only.
class PlacesAutocompleteView : public ui::View,
                               public ui::SearchBarDelegate,
                               public services::AutocompleteTableDataSourceDelegate {
public:
    static constexpr double kResultsFadeSeconds = 0.35;
    static constexpr double kChosenRegionMeters = 2000;

    explicit PlacesAutocompleteView(const ui::Rect& frame = {});
    ~PlacesAutocompleteView() override;
    const char* typeName() const override { return "PlacesAutocompleteView"; }

    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::TableView> resultsTableView;
    std::shared_ptr<maps::MapView> mapView;
    std::shared_ptr<services::AutocompleteTableDataSource> tableDataSourse;
    /// Settings for the creator's layout and drawing; the view itself does not read them.
    ui::Float searchBarHeight = 50;
    bool translusentBackground = true;
    bool withShadow = true;

    /// The view the results table goes into while it shows.
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    void setContainerView(std::shared_ptr<ui::View> container) { containerView_ = std::move(container); }

    void showResultsTableView();
    void hideResultsTableView();

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    bool searchBarShouldEndEditing(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    void tableDataSourceDidAutocomplete(services::AutocompleteTableDataSource& source, const services::Place& place) override;
    void tableDataSourceDidFailAutocomplete(services::AutocompleteTableDataSource& source,
                                            const services::PlacesError& error) override;
    bool tableDataSourceDidSelect(services::AutocompleteTableDataSource& source,
                                  const services::AutocompletePrediction& prediction) override;
    void tableDataSourceDidUpdatePredictions(services::AutocompleteTableDataSource& source) override;

private:
    std::shared_ptr<ui::View> containerView_;
};

}  // namespace kartova
