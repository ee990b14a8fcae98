#include "services/PlacesClient.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableViewCell.hpp"

#include <algorithm>
#include <cctype>

namespace kartova::services {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A word of `text` starts with `prefix` (both lower case; words split at blanks and commas).
bool hasWordStarting(const std::string& text, const std::string& prefix) {
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, prefix.size(), prefix) == 0) return true;
        const auto next = text.find_first_of(" ,", at);
        if (next == std::string::npos) return false;
        at = text.find_first_not_of(" ,", next);
        if (at == std::string::npos) return false;
    }
    return false;
}

class PredictionCell : public ui::TableViewCell {
public:
    PredictionCell() {
        title = ui::View::make<ui::Label>();
        detail = ui::View::make<ui::Label>();
        detail->setFont(ui::Font::system(12));
        detail->setTextColor(ui::Color::gray());
        contentView()->addSubview(title);
        contentView()->addSubview(detail);
        setBackgroundColor(ui::Color::white());
    }
    const char* typeName() const override { return "PlacesPredictionCell"; }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        const auto w = std::max<ui::Float>(0, bounds().width() - 24);
        const bool rightToLeft = effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft;
        for (const auto& label : {title, detail}) {
            const auto alignment = rightToLeft ? ui::TextAlignment::right : ui::TextAlignment::left;
            if (label->textAlignment() != alignment) label->setTextAlignment(alignment);
        }
        title->setFrame({12, 4, w, bounds().height() * 0.55 - 4});
        detail->setFrame({12, bounds().height() * 0.55, w, bounds().height() * 0.45 - 4});
    }
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> detail;
};

}  // namespace

PlacesClient& PlacesClient::shared() {
    static PlacesClient* client = [] {
        auto* made = new PlacesClient;
        foundation::registerSharedInstanceReset("kartova.services.PlacesClient", [made] { made->reset(); });
        return made;
    }();
    return *client;
}

void PlacesClient::reset() {
    places_.clear();
    queries_.clear();
    failures_ = 0;
}

void PlacesClient::setPlaces(std::vector<Place> places) { places_ = std::move(places); }

void PlacesClient::failNextRequests(int count, PlacesError error) {
    failures_ = count;
    failure_ = std::move(error);
}

std::optional<PlacesError> PlacesClient::takeFailure() {
    if (failures_ <= 0) return std::nullopt;
    --failures_;
    return failure_;
}

void PlacesClient::findAutocompletePredictions(
    const std::string& text, std::function<void(std::vector<AutocompletePrediction>, std::optional<PlacesError>)> done) {
    queries_.push_back(text);
    const auto failure = takeFailure();
    std::vector<AutocompletePrediction> found;
    const auto wanted = lower(text);
    if (!failure && !wanted.empty()) {
        for (const auto& place : places_) {
            if (found.size() == 5) break;
            if (hasWordStarting(lower(place.name.value_or("")), wanted) || hasWordStarting(lower(place.formattedAddress), wanted)) {
                found.push_back({place.placeID, place.name.value_or(place.formattedAddress), place.formattedAddress});
            }
        }
    }
    dispatch::DispatchQueue::main().async([done = std::move(done), found = std::move(found), failure] { done(found, failure); });
}

void PlacesClient::fetchPlace(const std::string& placeID, std::function<void(std::optional<Place>, std::optional<PlacesError>)> done) {
    auto failure = takeFailure();
    std::optional<Place> found;
    if (!failure) {
        const auto it = std::find_if(places_.begin(), places_.end(), [&](const Place& p) { return p.placeID == placeID; });
        if (it != places_.end()) {
            found = *it;
        } else {
            failure = PlacesError{404, "No place with the id " + placeID};
        }
    }
    dispatch::DispatchQueue::main().async([done = std::move(done), found = std::move(found), failure] { done(found, failure); });
}

// --- The table's data source ---------------------------------------------------------------

AutocompleteTableDataSource::AutocompleteTableDataSource() = default;

AutocompleteTableDataSource::~AutocompleteTableDataSource() { *alive_ = false; }

void AutocompleteTableDataSource::sourceTextHasChanged(const std::string& text) {
    const long asked = ++generation_;
    PlacesClient::shared().findAutocompletePredictions(
        text, [this, alive = alive_, asked](std::vector<AutocompletePrediction> found, std::optional<PlacesError> error) {
            // A newer text's answer replaces this one; a gone source hears nothing.
            if (!*alive || asked != generation_) return;
            if (error) {
                if (delegate_) delegate_->tableDataSourceDidFailAutocomplete(*this, *error);
                return;
            }
            predictions_ = std::move(found);
            if (delegate_) delegate_->tableDataSourceDidUpdatePredictions(*this);
        });
}

long AutocompleteTableDataSource::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(predictions_.size()); }

std::shared_ptr<ui::TableViewCell> AutocompleteTableDataSource::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (std::find(registered_.begin(), registered_.end(), &table) == registered_.end()) {
        table.registerClass<PredictionCell>(cellIdentifier);
        registered_.push_back(&table);
    }
    auto cell = std::static_pointer_cast<PredictionCell>(table.dequeueReusableCell(cellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (row < predictions_.size()) {
        cell->title->setText(predictions_[row].primaryText);
        cell->detail->setText(predictions_[row].secondaryText);
        cell->setAccessibilityIdentifier("PlacesPrediction_" + predictions_[row].placeID);
    }
    return cell;
}

void AutocompleteTableDataSource::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (row >= predictions_.size()) return;
    const auto chosen = predictions_[row];
    if (delegate_ && !delegate_->tableDataSourceDidSelect(*this, chosen)) return;
    PlacesClient::shared().fetchPlace(chosen.placeID, [this, alive = alive_](std::optional<Place> place, std::optional<PlacesError> error) {
        if (!*alive || !delegate_) return;
        if (place) {
            delegate_->tableDataSourceDidAutocomplete(*this, *place);
        } else {
            delegate_->tableDataSourceDidFailAutocomplete(*this, error.value_or(PlacesError{0, "No place"}));
        }
    });
}

}  // namespace kartova::services
