#include "SignInScreenTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/signin/CountriesPopUp.hpp"
#include "kartova/storage/SearchIndex.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "ui/images/Image.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova {
namespace {

class RecordingPickerDelegate : public CountriesPopUpDelegate {
public:
    void select(const Country& country) override { calls.push_back("select " + country.countryISO2.value_or("")); }
    void closeCountryPicker() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

class CountryPickerTest : public test::SignInScreenTest {
protected:
    std::shared_ptr<CountriesPopUp> showPicker() {
        auto host = std::make_shared<ui::ViewController>();
        show(host);
        auto picker = std::make_shared<CountriesPopUp>(host->view().bounds(), true);
        picker->delegate = listener;
        host->view().addSubview(picker);
        settle();
        return picker;
    }

    static bool has(const std::vector<Country>& countries, const std::string& iso) {
        return std::any_of(countries.begin(), countries.end(), [&](const Country& c) { return c.countryISO2 == iso; });
    }

    std::shared_ptr<RecordingPickerDelegate> listener = std::make_shared<RecordingPickerDelegate>();
};

TEST_F(CountryPickerTest, ListsTheRegionsWithACallingCodeNamedInTheShoppersLanguage) {
    const auto countries = CountriesPopUp::countryNamesByCode();
    ASSERT_GT(countries.size(), 200u);
    for (const auto& country : countries) {
        ASSERT_TRUE(country.name && country.countryISO2);
        EXPECT_EQ(country.formattedCountryCode.rfind('+', 0), 0u) << *country.countryISO2;
        EXPECT_GT(country.formattedCountryCode.size(), 1u);
    }
    const auto france = std::find_if(countries.begin(), countries.end(),
                                     [](const Country& c) { return c.countryISO2 == "FR"; });
    ASSERT_NE(france, countries.end());
    EXPECT_EQ(france->name, "France");
    EXPECT_EQ(france->formattedCountryCode, "+33");
}

// The list runs in the alphabet of the language it is written in: the first row is the first
// country by its shown name, and the names' first letters never go back in that alphabet.
struct AlphabetCase {
    const char* language;  // the device's, which names the countries
    const char* firstRow;
    char32_t firstLetter, lastLetter;  // the alphabet's letters, in its order
};

class CountryAlphabetTest : public CountryPickerTest, public ::testing::WithParamInterface<AlphabetCase> {};

TEST_P(CountryAlphabetTest, CountriesRunInTheAlphabetOfTheShoppersLanguage) {
    const auto& c = GetParam();
    foundation::setPreferredLanguages(std::vector<std::string>{c.language});
    speak(std::string(c.language).substr(0, 2));
    const auto picker = showPicker();
    EXPECT_EQ(find<CountryViewCell>("Country_0").countryNameLabel->text(), c.firstRow);
    char32_t previous = 0;
    std::size_t lettered = 0;
    for (const auto& country : picker->allCountries()) {
        const auto first = static_cast<char32_t>(icu::UnicodeString::fromUTF8(*country.name).char32At(0));
        if (first < c.firstLetter || first > c.lastLetter) continue;
        ++lettered;
        EXPECT_GE(first, previous) << *country.name;
        previous = first;
    }
    EXPECT_GT(lettered, 150u);
}

INSTANTIATE_TEST_SUITE_P(Languages, CountryAlphabetTest,
                         ::testing::Values(AlphabetCase{"en-US", "Afghanistan", U'A', U'Z'},
                                           AlphabetCase{"he-IL", "\u05D0\u05D5\u05D2\u05E0\u05D3\u05D4", U'\u05D0', U'\u05EA'}),
                         [](const auto& info) { return std::string(info.param.language).substr(0, 2); });

// Every listed country has its flag in the SDK's bundle, and a row shows it as a round badge.
TEST_F(CountryPickerTest, EveryRowShowsItsCountrysFlag) {
    std::vector<std::string> missing;
    for (const auto& country : CountriesPopUp::countryNamesByCode()) {
        std::string code = *country.countryISO2;
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (!Utilities::getImage(code)) missing.push_back(code);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a flag, first " << missing.front();

    showPicker();
    auto& row = find<CountryViewCell>("Country_0");
    const auto flag = row.flagImageView->image();
    ASSERT_TRUE(flag);
    EXPECT_GT(flag->size().width, 0);
    EXPECT_DOUBLE_EQ(row.flagImageView->layer().cornerRadius(), row.flagImageView->frame().width() / 2);
    EXPECT_TRUE(row.flagImageView->clipsToBounds());
}

// The title bar shows its white, with no empty picture frame drawn over it.
TEST_F(CountryPickerTest, TheTitleBarShowsNoEmptyPicture) {
    const auto picker = showPicker();
    int empty = 0;
    for (const auto& sub : picker->navigationBar()->subviews()) {
        const auto* picture = dynamic_cast<const ui::ImageView*>(sub.get());
        if (picture && !picture->isHidden() && !picture->image() && !picture->backgroundColor()) ++empty;
    }
    EXPECT_EQ(empty, 0);
}

// One filter, ignoring case, over the whole list on every change: capitals never empty the list
// and a text that matches nothing recovers as soon as it is edited, not only when cleared.
TEST_F(CountryPickerTest, TypingFiltersTheWholeListIgnoringCase) {
    const auto picker = showPicker();
    const auto everyone = picker->allCountries();
    touch().tap(*picker->searchTextFiled());
    ASSERT_TRUE(picker->searchTextFiled()->isEditing());

    struct Case {
        const char* typed;
        const char* shows;  // a country that must be on show; none: the list is empty
    };
    const std::vector<Case> cases = {
        {"FRA", "FR"}, {"fra", "FR"}, {"Fra", "FR"}, {"fRaNcE", "FR"}, {"+33", "FR"}, {"+972", "IL"}, {"zzq", nullptr},
    };
    std::optional<std::vector<Country>> lowerCaseResult;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        keyboard().type(c.typed);
        settle();
        const auto& shown = picker->allCountries();
        if (!c.shows) {
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_TRUE(has(shown, c.shows));
            const auto needle = SearchIndex::fold(c.typed, false);
            for (const auto& country : shown) {
                EXPECT_TRUE(SearchIndex::fold(*country.name, false).find(needle) != std::string::npos ||
                            country.formattedCountryCode.find(needle) != std::string::npos)
                    << *country.name;
            }
            if (std::string(c.typed) == "fra") lowerCaseResult = shown;
            if (std::string(c.typed) == "FRA" || std::string(c.typed) == "Fra") {
                if (lowerCaseResult) { EXPECT_EQ(shown, *lowerCaseResult); }
            }
        }
        EXPECT_EQ(picker->tableView()->numberOfRows(0), static_cast<long>(shown.size()));
        keyboard().deleteBackward(static_cast<int>(std::string(c.typed).size()));
        settle();
        EXPECT_EQ(picker->allCountries(), everyone);  // cleared: every country, in the built order
    }
    // From an empty list, one more letter removed brings countries back without clearing.
    keyboard().type("Francz");
    settle();
    EXPECT_TRUE(picker->allCountries().empty());
    keyboard().deleteBackward();
    settle();
    EXPECT_TRUE(has(picker->allCountries(), "FR"));
}

TEST_F(CountryPickerTest, ChoosingARowHandsItOverClosesAndStartsAfreshNextTime) {
    const auto picker = showPicker();
    picker->isShow = true;
    touch().tap(*picker->searchTextFiled());
    keyboard().type("france");
    settle();
    ASSERT_EQ(picker->allCountries().size(), 1u);
    // The return key never chooses.
    keyboard().pressReturn();
    settle();
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_FALSE(picker->searchTextFiled()->isEditing());

    touch().tap(find<ui::View>("Country_0"));
    settle();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"select FR", "close"}));
    EXPECT_FALSE(picker->isShow);
    EXPECT_EQ(picker->searchTextFiled()->text(), "");
    EXPECT_EQ(picker->allCountries(), picker->filteredCountries());
    EXPECT_EQ(picker->tableView()->contentOffset().y, 0);
}

TEST_F(CountryPickerTest, CloseButtonClosesWithoutAChoice) {
    const auto picker = showPicker();
    picker->tableView()->setContentOffset({0, 600});
    touch().tap(*picker->searchTextFiled());
    keyboard().type("isr");
    settle();
    touch().tap(findText("X"));
    settle();
    EXPECT_EQ(listener->calls, std::vector<std::string>{"close"});
    EXPECT_EQ(picker->allCountries(), picker->filteredCountries());
    EXPECT_EQ(picker->tableView()->contentOffset().y, 0);
}

TEST_F(CountryPickerTest, RowsMirrorInARightToLeftLanguage) {
    struct Case {
        const char* language;
        ui::TextAlignment name;
        ui::TextAlignment code;
    };
    for (const auto& c : {Case{"en", ui::TextAlignment::left, ui::TextAlignment::right},
                          Case{"he", ui::TextAlignment::right, ui::TextAlignment::left}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto picker = showPicker();
        auto& row = find<CountryViewCell>("Country_0");
        EXPECT_EQ(row.countryNameLabel->textAlignment(), c.name);
        EXPECT_EQ(row.countryCodeLabel->textAlignment(), c.code);
        EXPECT_EQ(picker->searchTextFiled()->textAlignment(), c.name);
        const bool flagAtRight = row.flagImageView->frame().origin.x > row.bounds().width() / 2;
        EXPECT_EQ(flagAtRight, std::string(c.language) == "he");
        // The close button stands in the bar's trailing corner.
        const auto& close = findText("X");
        const auto centre = close.convertPointTo({close.bounds().width() / 2, 0}, nullptr);
        EXPECT_EQ(centre.x > picker->bounds().width() / 2, std::string(c.language) == "en");
    }
}

// The calling code reads "+972" in either language: drawn, its "+" (which stands lower than the
// digits' tops) is the left end of the code, never carried past the digits by a right-to-left line.
TEST_F(CountryPickerTest, TheCallingCodeKeepsItsPlusInFrontInEitherLanguage) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        // As the window shell sets them for the language: labels run in its direction.
        resetAppearanceDirections();
        showPicker();
        auto& code = *find<CountryViewCell>("Country_0").countryCodeLabel;
        ASSERT_EQ(code.text().find('+') == std::string::npos, false);
        const auto picture = snapshot();
        const double scale = picture->scale();
        const ui::Rect area = code.convertRectTo(code.bounds(), nullptr);
        const int x0 = int(area.minX() * scale), x1 = int(area.maxX() * scale);
        const int y0 = int(area.minY() * scale), y1 = int(area.maxY() * scale);
        const ui::Color ground = picture->pixel(x0 + 1, y0 + 1);
        const auto ink = [&](int x, int y) {
            const auto c = picture->pixel(x, y);
            return std::abs(c.red - ground.red) + std::abs(c.green - ground.green) + std::abs(c.blue - ground.blue) > 0.6;
        };
        int left = x1, right = x0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (ink(x, y)) left = std::min(left, x), right = std::max(right, x);
            }
        }
        ASSERT_LT(left, right) << "the code draws no ink";
        // The highest ink in a band as wide as a tenth of the code at either end.
        const auto topIn = [&](int from, int to) {
            for (int y = y0; y < y1; ++y) {
                for (int x = from; x <= to; ++x) {
                    if (ink(x, y)) return y;
                }
            }
            return y1;
        };
        const int band = std::max(1, (right - left) / 10);
        EXPECT_GT(topIn(left, left + band), topIn(right - band, right) + scale)
            << "the left end of \"" << code.text() << "\" is no \"+\"";
    }
}

}  // namespace
}  // namespace kartova
