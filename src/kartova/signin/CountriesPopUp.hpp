#pragma once

#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// A country a phone number can belong to.
struct Country {
    /// In the shopper's language ("Country not found for code: XX" when the platform has none).
    std::optional<std::string> name;
    /// ISO 3166 two-letter code, as the platform lists it ("FR").
    std::optional<std::string> countryISO2;
    /// "+" and the international calling code ("+33").
    std::string formattedCountryCode;

    bool operator==(const Country&) const = default;
};

/// Hears the country picker's choice and its closing.
class CountriesPopUpDelegate {
public:
    virtual ~CountriesPopUpDelegate() = default;
    /// A row was tapped; sent before the picker closes.
    virtual void select(const Country& country) = 0;
    /// The picker closes (a row was tapped, or the close button).
    virtual void closeCountryPicker() = 0;
};

/// One row of the country picker: a round flag, the name and the dialling code.
class CountryViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CountryView";
    CountryViewCell();
    const char* typeName() const override { return "CountryViewCell"; }
    void setup(const Country& country);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> flagImageView;
    std::shared_ptr<ui::Label> countryNameLabel;
    std::shared_ptr<ui::Label> countryCodeLabel;
};

/// The full-screen list of countries the phone page lets the shopper choose a number's country
/// from. The list is built once, from the platform's regions that the phone-number library
/// knows a calling code for, named in the shopper's language. Typing in the search field shows
/// the countries whose name or dialling code contains the text, ignoring case, searched over the
/// whole list on every change. A row tap hands the country to the delegate and closes; "X"
/// closes without a choice; every close empties the search and scrolls back to the top.
/// Main thread only.
class CountriesPopUp : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ui::TextFieldDelegate {
public:
    static constexpr double searchBarHeight = 50;
    static constexpr double titleHeight = 30;
    static constexpr double rowHeight = 60;
    static constexpr double closeButtonSize = 18;
    static constexpr double topSpaceFromTitle = 16;
    static constexpr double topSpaceFromSearch = 16;
    static constexpr double bottomSpaceFromSearch = 16;
    static constexpr double closeButtonSpace = 16;

    explicit CountriesPopUp(const ui::Rect& frame, bool isSuperviewPresentedModally = true);
    ~CountriesPopUp() override;
    const char* typeName() const override { return "CountriesPopUp"; }

    /// Every country the picker offers, named and sorted in the shopper's language.
    static std::vector<Country> countryNamesByCode();
    /// The same in `language` (an ISO 639 code); any thread.
    static std::vector<Country> countryNamesByCode(const std::string& language);
    /// countryNamesByCode(language), made once per language and kept: the first asker on any
    /// thread makes it, and a later one waits for it rather than making it again.
    static std::shared_ptr<const std::vector<Country>> countriesIn(const std::string& language);
    /// The countries of `countries` whose name or dialling code contains `text`, ignoring case
    /// (all of them for an empty text), in their order.
    static std::vector<Country> filterCountries(const std::vector<Country>& countries, const std::string& text);
    /// Shows the countries matching `text` and reloads the list.
    void selectCountry(const std::string& text);
    /// The close button's action.
    void closePopup();
    void dismissPopup();
    void removeSearchResults();

    /// The rows on show.
    const std::vector<Country>& allCountries() const { return allCountries_; }
    /// Every country, as built at creation.
    const std::vector<Country>& filteredCountries() const { return filteredCountries_; }
    std::weak_ptr<CountriesPopUpDelegate> delegate;
    /// On screen: the phone page sets it when it shows the picker, a close clears it.
    bool isShow = false;
    bool isSuperviewPresentedModally = true;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MaterialDesignTextField>& searchTextFiled() const { return searchTextFiled_; }
    const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return navigationBar_; }

    // Table
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // Search field
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void initSearchTextFiled(ui::View& header);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<MaterialDesignTextField> searchTextFiled_;
    std::shared_ptr<ui::NavigationBar> navigationBar_;
    std::unique_ptr<ui::NavigationItem> navigationItem_;
    std::shared_ptr<ui::VisualEffectView> blurView_;
    std::vector<Country> allCountries_;
    std::vector<Country> filteredCountries_;
};

}  // namespace kartova
