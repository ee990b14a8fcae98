#include "kartova/address/PlacesAutocompleteView.hpp"

#include "kartova/util/Utilities.hpp"
#include "maps/Annotation.hpp"
#include "maps/MapView.hpp"
#include "ui/views/TableView.hpp"

namespace kartova {

PlacesAutocompleteView::PlacesAutocompleteView(const ui::Rect& frame) : ui::View(frame) {}

PlacesAutocompleteView::~PlacesAutocompleteView() {
    if (searchBar && searchBar->delegate() == this) searchBar->setDelegate(nullptr);
    if (tableDataSourse && tableDataSourse->delegate() == this) tableDataSourse->setDelegate(nullptr);
}

void PlacesAutocompleteView::showResultsTableView() {
    if (!resultsTableView) return;
    const auto table = resultsTableView;
    const auto container = containerView_;
    ui::View::animate(kResultsFadeSeconds, [table, container] {
        table->setAlpha(1);
        if (container && table->superview() != container.get()) container->addSubview(table);
    });
}

void PlacesAutocompleteView::hideResultsTableView() {
    if (!resultsTableView) return;
    const auto table = resultsTableView;
    ui::View::animate(kResultsFadeSeconds, [table] { table->setAlpha(0); },
                      [table](bool) {
                          // Typing again meanwhile brought it back: it stays.
                          if (table->alpha() == 0) table->removeFromSuperview();
                      });
}

void PlacesAutocompleteView::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) return hideResultsTableView();
    showResultsTableView();
    if (tableDataSourse) tableDataSourse->sourceTextHasChanged(text);
    if (resultsTableView) resultsTableView->reloadData();
}

bool PlacesAutocompleteView::searchBarShouldEndEditing(ui::SearchBar&) {
    hideResultsTableView();
    return true;
}

void PlacesAutocompleteView::searchBarSearchButtonClicked(ui::SearchBar&) {
    if (resultsTableView) resultsTableView->reloadData();
}

void PlacesAutocompleteView::tableDataSourceDidAutocomplete(services::AutocompleteTableDataSource&, const services::Place& place) {
    const auto coordinate = place.coordinate;
    if (searchBar) {
        searchBar->resignFirstResponder();
        searchBar->setText(place.name.value_or(""));
    }
    if (!mapView) return;
    mapView->removeAnnotations(mapView->annotations());
    mapView->setRegion(maps::regionMakeWithDistance(coordinate, kChosenRegionMeters, kChosenRegionMeters), true);
    mapView->addAnnotation(std::make_shared<maps::PointAnnotation>(coordinate, std::nullopt));
}

void PlacesAutocompleteView::tableDataSourceDidFailAutocomplete(services::AutocompleteTableDataSource&,
                                                                const services::PlacesError& error) {
    Utilities::print("Error " + error.message + " occured while autocompleting");
}

bool PlacesAutocompleteView::tableDataSourceDidSelect(services::AutocompleteTableDataSource&,
                                                      const services::AutocompletePrediction&) {
    hideResultsTableView();
    return true;
}

void PlacesAutocompleteView::tableDataSourceDidUpdatePredictions(services::AutocompleteTableDataSource&) {
    // The predictions of the latest text are in: the table shows them.
    if (resultsTableView) resultsTableView->reloadData();
}

}  // namespace kartova
