#include "kartova/signin/CountriesPopUp.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/SearchIndex.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationItem.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"

#include <phonenumbers/phonenumberutil.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace kartova {
namespace {

std::string countriesPopUpLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// --- Row ----------------------------------------------------------------------------------------

CountryViewCell::CountryViewCell() {
    flagImageView = ui::View::make<ui::ImageView>();
    countryNameLabel = ui::View::make<ui::Label>();
    countryCodeLabel = ui::View::make<ui::Label>();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{flagImageView, countryNameLabel, countryCodeLabel}) {
        contentView()->addSubview(view);
    }
}

void CountryViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Flag at the reading start, the code at the reading end, the name between them.
    const auto box = contentView()->bounds();
    const double side = 32;
    const double margin = 16;
    const double codeWidth = 64;
    const double middle = (box.height() - side) / 2;
    const bool rtl = Utilities::isRTL();
    const double flagX = rtl ? box.width() - margin - side : margin;
    const double codeX = rtl ? margin : box.width() - margin - codeWidth;
    const double nameX = rtl ? margin + codeWidth + 8 : margin + side + 12;
    const double nameWidth = std::max(0.0, box.width() - 2 * margin - side - codeWidth - 20);
    flagImageView->setFrame({flagX, middle, side, side});
    flagImageView->layer().setCornerRadius(side / 2);
    countryCodeLabel->setFrame({codeX, 0, codeWidth, box.height()});
    countryNameLabel->setFrame({nameX, 0, nameWidth, box.height()});
}

void CountryViewCell::setup(const Country& country) {
    using Theme = WalkThroughScreenThemes::CountriesPopUp;
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    if (country.countryISO2) {
        flagImageView->setClipsToBounds(true);
        flagImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        flagImageView->setImage(Utilities::getImage(countriesPopUpLowered(*country.countryISO2)));
    }
    const bool rtl = Utilities::isRTL();
    countryNameLabel->setText(country.name.value_or(""));
    ThemeBindings::set_textColor(*countryNameLabel, std::string(Theme::countryNameColor));
    ThemeBindings::set_font(*countryNameLabel, std::string(Theme::countryNameFont));
    countryNameLabel->setAdjustsFontSizeToFitWidth(true);
    countryNameLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    // A right-to-left line would carry the code's leading "+" past its digits ("972+").
    countryCodeLabel->setText(rtl ? ui::leftToRightIsolate(country.formattedCountryCode) : country.formattedCountryCode);
    ThemeBindings::set_textColor(*countryCodeLabel, std::string(Theme::countryCodeColor));
    ThemeBindings::set_font(*countryCodeLabel, std::string(Theme::countryCodeFont));
    countryCodeLabel->setTextAlignment(rtl ? ui::TextAlignment::left : ui::TextAlignment::right);
    setNeedsLayout();
}

// --- Picker -------------------------------------------------------------------------------------

CountriesPopUp::CountriesPopUp(const ui::Rect& frame, bool superviewPresentedModally)
    : ui::View(frame), isSuperviewPresentedModally(superviewPresentedModally) {
    const double width = frame.width();
    const double height = frame.height();
    setBackgroundColor(ui::Color::white());
    blurView_ = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::light);
    blurView_->setFrame({frame.origin.x, 0, width, height});
    blurView_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    addSubview(blurView_);

    // Title and close button, kept above the list.
    navigationBar_ = ui::View::make<ui::NavigationBar>();
    const double barHeight = closeButtonSize + closeButtonSpace + titleHeight;
    navigationBar_->setFrame({0, ui::Application::shared().statusBarFrame().height(), width, barHeight});
    navigationBar_->setBarTintColor(ui::Color::white());
    navigationBar_->setShadowImage(std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{}));
    // No background picture: the bar's own white shows, not an empty picture frame over it.
    navigationBar_->setBackgroundImage(nullptr);
    navigationBar_->layer().setZPosition(1);
    navigationItem_ = std::make_unique<ui::NavigationItem>();
    auto close = ui::BarButtonItem::withTitle("X", ui::BarButtonItem::Style::plain, [this](ui::BarButtonItem&) { closePopup(); });
    close->setTintColor(ui::Color::black());
    close->setAccessibilityIdentifier("CountriesPopUp_closeButton");
    // The bar's trailing corner: on the left when the screen reads right to left.
    if (Utilities::isRTL()) {
        navigationItem_->setLeftBarButtonItem(close);
    } else {
        navigationItem_->setRightBarButtonItem(close);
    }
    auto title = ui::View::make<ui::Label>(ui::Rect{width * (1 - 0.67) / 2, topSpaceFromTitle, width * 0.67, titleHeight});
    title->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_text(*title, std::string(keys::text::CountriesPopUp::titleText));
    ThemeBindings::set_font(*title, std::string(WalkThroughScreenThemes::CountriesPopUp::titleFont));
    ThemeBindings::set_textColor(*title, std::string(WalkThroughScreenThemes::CountriesPopUp::titleColor));
    navigationItem_->setTitleView(title);
    navigationBar_->setItems({navigationItem_.get()});
    addSubview(navigationBar_);

    allCountries_ = *countriesIn(Constants::userPreferredLanguageCode());
    filteredCountries_ = allCountries_;
    const double below = navigationBar_->frame().maxY();
    tableView_ = ui::View::make<ui::TableView>(ui::Rect{0, below, width, std::max(0.0, height - below)});
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setRowHeight(rowHeight);
    tableView_->registerClass<CountryViewCell>(CountryViewCell::kReuseIdentifier);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);

    auto header = ui::View::make<ui::View>(
        ui::Rect{0, 0, width, topSpaceFromSearch + bottomSpaceFromSearch + searchBarHeight});
    auto border = ui::Layer::create();
    border->setFrame({0, header->frame().height() - 1, width, 1});
    border->setBackgroundColor(ui::Color::rgba(236.0 / 255, 236.0 / 255, 236.0 / 255, 1));
    header->layer().addSublayer(border);
    initSearchTextFiled(*header);
    tableView_->setTableHeaderView(header);
    addSubview(tableView_);
}

CountriesPopUp::~CountriesPopUp() {
    // The table and the field hold plain pointers back to this view.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (searchTextFiled_) searchTextFiled_->setDelegate(nullptr);
}

void CountriesPopUp::initSearchTextFiled(ui::View& header) {
    const double width = frame().width();
    searchTextFiled_ = MaterialDesignTextField::make();
    searchTextFiled_->setFrame({width * (1 - 0.67) / 2, topSpaceFromTitle, width * 0.67, searchBarHeight});
    searchTextFiled_->setDelegate(this);
    searchTextFiled_->setBackgroundColor(ui::Color::clear());
    searchTextFiled_->controller->isFloatingPlaceholderEnabled = false;
    ThemeBindings::set_placeholder(*searchTextFiled_, std::string(keys::text::CountriesPopUp::textFieldText));
    ThemeBindings::set_placeholderFont(*searchTextFiled_, std::string(WalkThroughScreenThemes::LoginAccount::inputPlaceholderFont));
    ThemeBindings::set_font(*searchTextFiled_, std::string(WalkThroughScreenThemes::CountriesPopUp::searchTextFieldFont));
    searchTextFiled_->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    searchTextFiled_->setAccessibilityIdentifier("CountriesPopUp_searchTextFiled");
    header.addSubview(searchTextFiled_);
}

std::vector<Country> CountriesPopUp::countryNamesByCode() { return countryNamesByCode(Constants::userPreferredLanguageCode()); }

std::shared_ptr<const std::vector<Country>> CountriesPopUp::countriesIn(const std::string& languageCode) {
    // Made under the lock: a second asker waits for the list the first is making. The phone
    // numbers' data and ICU's names it reads are loaded the first time, which is costly.
    static std::mutex made;
    static std::map<std::string, std::shared_ptr<const std::vector<Country>>> byLanguage;
    const std::lock_guard lock(made);
    auto& list = byLanguage[languageCode];
    if (!list) list = std::make_shared<const std::vector<Country>>(countryNamesByCode(languageCode));
    return list;
}

std::vector<Country> CountriesPopUp::countryNamesByCode(const std::string& languageCode) {
    const icu::Locale language(languageCode.c_str());
    auto& phone = *i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    std::vector<Country> countries;
    for (const char* const* code = icu::Locale::getISOCountries(); code && *code; ++code) {
        const std::string region(*code);
        const int callingCode = phone.GetCountryCodeForRegion(region);
        // 0 is the library's answer for a region it has no numbers for.
        if (callingCode == 0) continue;
        icu::UnicodeString display;
        icu::Locale("", region.c_str()).getDisplayCountry(language, display);
        std::string name;
        display.toUTF8String(name);
        // ICU answers the code itself when it has no name.
        if (name.empty() || name == region) name = "Country not found for code: " + region;
        countries.push_back({std::move(name), region, "+" + std::to_string(callingCode)});
    }
    // The shopper looks a country up by the name she reads, in her language's alphabet; ICU's
    // region codes come in English order.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(language, status));
    if (collator && U_SUCCESS(status)) {
        std::stable_sort(countries.begin(), countries.end(), [&](const Country& left, const Country& right) {
            UErrorCode compared = U_ZERO_ERROR;
            return collator->compareUTF8(left.name.value_or(""), right.name.value_or(""), compared) == UCOL_LESS;
        });
    }
    return countries;
}

std::vector<Country> CountriesPopUp::filterCountries(const std::vector<Country>& countries, const std::string& text) {
    if (text.empty()) return countries;
    const auto needle = SearchIndex::fold(text, false);
    std::vector<Country> kept;
    for (const auto& country : countries) {
        const bool byName = country.name && SearchIndex::fold(*country.name, false).find(needle) != std::string::npos;
        const bool byCode = country.formattedCountryCode.find(needle) != std::string::npos;
        if (byName || byCode) kept.push_back(country);
    }
    return kept;
}

void CountriesPopUp::selectCountry(const std::string& text) {
    // Always from the whole list, so a narrower text never strands the shopper on an empty one.
    allCountries_ = filterCountries(filteredCountries_, text);
    tableView_->reloadSections({0}, ui::RowAnimation::fade);
}

void CountriesPopUp::closePopup() {
    dismissPopup();
    removeSearchResults();
}

void CountriesPopUp::dismissPopup() {
    isShow = false;
    if (const auto listener = delegate.lock()) listener->closeCountryPicker();
    tableView_->setContentOffset({0, 0}, false);
}

void CountriesPopUp::removeSearchResults() {
    if (!searchTextFiled_->text().empty()) searchTextFiled_->setText("");
    selectCountry("");
}

long CountriesPopUp::numberOfRowsInSection(ui::TableView& /*tableView*/, long /*section*/) {
    return static_cast<long>(allCountries_.size());
}

std::shared_ptr<ui::TableViewCell> CountriesPopUp::cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(CountryViewCell::kReuseIdentifier, indexPath);
    if (auto* row = dynamic_cast<CountryViewCell*>(cell.get())) {
        row->setup(allCountries_.at(static_cast<std::size_t>(indexPath.row())));
    }
    cell->setAccessibilityElement(true);
    cell->setAccessibilityIdentifier("Country_" + std::to_string(indexPath.row()));
    return cell;
}

void CountriesPopUp::didSelectRowAt(ui::TableView& /*tableView*/, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (row >= allCountries_.size()) return;
    const Country country = allCountries_[row];
    auto keepAlive = weak_from_this().lock();
    if (const auto listener = delegate.lock()) listener->select(country);
    dismissPopup();
    removeSearchResults();
}

void CountriesPopUp::scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) {
    ui::endEditing(*this, true);
}

bool CountriesPopUp::shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) {
    selectCountry(ui::replacingRange(field.text(), range, replacement));
    return true;
}

bool CountriesPopUp::textFieldShouldReturn(ui::TextField& /*field*/) {
    if (searchTextFiled_->isEditing()) ui::endEditing(*this, true);
    return true;
}

void CountriesPopUp::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    ui::endEditing(*this, true);
}

}  // namespace kartova
