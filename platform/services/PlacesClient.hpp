#pragma once

#include "maps/Geometry.hpp"
#include "ui/views/TableView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::services {

/// A place the places service knows: its id, name, the address line under the name and where
/// it is.
struct Place {
    std::string placeID;
    std::optional<std::string> name;
    std::string formattedAddress;
    maps::LocationCoordinate2D coordinate;
};

/// One suggestion for a typed text.
struct AutocompletePrediction {
    std::string placeID;
    std::string primaryText;
    std::string secondaryText;
};

struct PlacesError {
    int code = 0;
    std::string message;
};

/// The places service stand-in: a directory of places that the host or a test fills. It talks to
/// no third party, answers on the main queue after the current turn, records every query, and can
/// be told to fail. Main thread only; reset with the shared instances.
class PlacesClient {
public:
    static PlacesClient& shared();

    void setPlaces(std::vector<Place> places);
    /// The next `count` requests (predictions or place look-ups) fail with `error`.
    void failNextRequests(int count, PlacesError error);
    /// Every text predictions were asked for, oldest first.
    const std::vector<std::string>& queries() const { return queries_; }

    /// Places whose name or address has a word starting with `text` (case does not matter), at
    /// most five, in directory order.
    void findAutocompletePredictions(const std::string& text,
                                     std::function<void(std::vector<AutocompletePrediction>, std::optional<PlacesError>)> done);
    void fetchPlace(const std::string& placeID, std::function<void(std::optional<Place>, std::optional<PlacesError>)> done);

    void reset();

private:
    std::optional<PlacesError> takeFailure();
    std::vector<Place> places_;
    std::vector<std::string> queries_;
    int failures_ = 0;
    PlacesError failure_;
};

class AutocompleteTableDataSource;

/// Told what the shopper picked from the predictions, and of failures.
class AutocompleteTableDataSourceDelegate {
public:
    virtual ~AutocompleteTableDataSourceDelegate() = default;
    virtual void tableDataSourceDidAutocomplete(AutocompleteTableDataSource& source, const Place& place) = 0;
    virtual void tableDataSourceDidFailAutocomplete(AutocompleteTableDataSource& source, const PlacesError& error) = 0;
    /// A prediction was tapped: true lets the source go on to fetch its place.
    virtual bool tableDataSourceDidSelect(AutocompleteTableDataSource& /*source*/, const AutocompletePrediction& /*p*/) {
        return true;
    }
    /// New predictions are there (the table should reload).
    virtual void tableDataSourceDidUpdatePredictions(AutocompleteTableDataSource& /*source*/) {}
};

/// Serves a results table: give it the search text as it changes, it asks the places service
/// and shows the predictions (only those of the latest text); a tapped row is reported to the
/// delegate and, when the delegate agrees, its place is fetched and reported. Main thread only.
class AutocompleteTableDataSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* cellIdentifier = "kartova.places.prediction";

    AutocompleteTableDataSource();
    ~AutocompleteTableDataSource() override;

    AutocompleteTableDataSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(AutocompleteTableDataSourceDelegate* delegate) { delegate_ = delegate; }

    void sourceTextHasChanged(const std::string& text);
    const std::vector<AutocompletePrediction>& predictions() const { return predictions_; }

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    AutocompleteTableDataSourceDelegate* delegate_ = nullptr;
    std::vector<AutocompletePrediction> predictions_;
    long generation_ = 0;
    /// The tables its cell class is registered with (compared, never followed).
    std::vector<const ui::TableView*> registered_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova::services
