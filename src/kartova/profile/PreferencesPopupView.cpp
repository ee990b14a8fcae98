#include "kartova/profile/PreferencesPopupView.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/FileSaveHelper.hpp"
#include "kartova/util/ManagerFileManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {

namespace {

using PrefsTheme = keys::theme::PreferencesPopup;

constexpr ui::Float kPrefsHeaderHeight = 36;
constexpr ui::Float kPrefsSideMargin = 16;

const Json* prefsRowsOf(const Json& category) {
    const auto found = category.find("preferences");
    return found != category.end() && found->is_array() ? &*found : nullptr;
}

}  // namespace

// --- Cell --------------------------------------------------------------------------------------

PreferancesPopupViewCell::PreferancesPopupViewCell() {
    stackView = ui::View::make<ui::StackView>();
    prefLabel = ui::View::make<ui::Label>();
    prefLabel->setAccessibilityIdentifier("PreferancesPopupViewCell_prefLabel");
    prefSwitch = ui::View::make<ui::Switch>();
    prefSwitch->setAccessibilityIdentifier("PreferancesPopupViewCell_prefSwitch");
    prefSwitch->addTarget(
        this,
        [this](ui::Control& control) {
            if (auto* sender = dynamic_cast<ui::Switch*>(&control)) switchValueChanged(*sender);
        },
        ui::valueChanged);
    stackView->addSubview(prefLabel);
    stackView->addSubview(prefSwitch);
    contentView()->addSubview(stackView);
}

void PreferancesPopupViewCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<PreferancesPopupViewCell>(); });
}

void PreferancesPopupViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    stackView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
    prefSwitch->setOnTintColor(ResourceManager::shared().UIColorBy(PrefsTheme::trackOnTintColor));
    prefSwitch->setTransform(ui::AffineTransform::scale(0.9, 0.9));
}

void PreferancesPopupViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    stackView->setFrame({kPrefsSideMargin, 0, std::max<ui::Float>(0, size.width - 2 * kPrefsSideMargin), size.height});
    // The name on the reading side, the switch on the other.
    const bool rtl = stackView->semanticContentAttribute() == ui::SemanticContentAttribute::forceRightToLeft;
    const auto switchSize = prefSwitch->intrinsicContentSize();
    const ui::Float w = stackView->bounds().width();
    const ui::Float h = stackView->bounds().height();
    const ui::Float switchX = rtl ? 0 : w - switchSize.width;
    prefSwitch->setTransform(ui::AffineTransform::identity());
    prefSwitch->setFrame({switchX, (h - switchSize.height) / 2, switchSize.width, switchSize.height});
    prefSwitch->setTransform(ui::AffineTransform::scale(0.9, 0.9));
    const ui::Float labelWidth = std::max<ui::Float>(0, w - switchSize.width - 12);
    prefLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    prefLabel->setFrame({rtl ? switchSize.width + 12 : 0, 0, labelWidth, h});
}

void PreferancesPopupViewCell::switchValueChanged(ui::Switch& sender) {
    if (delegate) delegate->valueChanged(*this, sender.isOn());
}

// --- Popup -------------------------------------------------------------------------------------

PreferencesPopupView::PreferencesPopupView() : PreferencesPopupView(ui::Rect{}) {}

PreferencesPopupView::PreferencesPopupView(const ui::Rect& frame) : ui::View(frame) {
    tableView = ui::View::make<ui::TableView>(bounds());
    tableView->setAccessibilityIdentifier("PreferencesPopupView_tableView");
    addSubview(tableView);
}

PreferencesPopupView::~PreferencesPopupView() {
    tableView->setDataSource(nullptr);
    tableView->setDelegate(nullptr);
}

void PreferencesPopupView::registerNib(ui::ScreenRegistry& registry) {
    PreferancesPopupViewCell::registerNib(registry);
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<PreferencesPopupView>(ui::Rect{0, 0, 335, 420});
    });
}

std::shared_ptr<PreferencesPopupView> PreferencesPopupView::initView() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<PreferencesPopupView>(kNibName);
}

void PreferencesPopupView::awakeFromNib() {
    ui::View::awakeFromNib();
    initPreferencesTableView();
    if (auto list = Manager::loadFile(kFileName)) {
        allPrefs_ = std::move(list);
    } else {
        Utilities::print("Load Preferences with error: no such file");
    }
    tableView->reloadData();
}

void PreferencesPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    tableView->setFrame(bounds());
    // The vertical indicator runs 5 points from the left edge.
    tableView->setScrollIndicatorInsets({0, 0, 0, std::max<ui::Float>(0, tableView->bounds().width() - 5)});
}

void PreferencesPopupView::initPreferencesTableView() {
    // The table's direction is the opposite of the interface's.
    tableView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceLeftToRight
                                                              : ui::SemanticContentAttribute::forceRightToLeft);
    tableView->setBackgroundColor(ui::Color::white());
    tableView->setAllowsSelection(false);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setScrollIndicatorInsets({0, 0, 0, std::max<ui::Float>(0, tableView->bounds().width() - 5)});
    PreferancesPopupViewCell::registerNib(ui::ScreenRegistry::shared());
    tableView->registerNib(kCellIdentifier, PreferancesPopupViewCell::kNibName);
}

void PreferencesPopupView::savePreferences() {
    const FileSaveHelper helper(kFileName, FileSaveHelper::FileExtension::json, "", SearchPathDirectory::documentDirectory);
    try {
        helper.saveFile(allPrefs_.value_or(Json::array()));
    } catch (const FileSaveHelper::Error& error) {
        Utilities::printError(error, "func saveFile(:String,:[[:]]) at class FileManager");
    }
}

// --- Data --------------------------------------------------------------------------------------

long PreferencesPopupView::numberOfSections() const { return allPrefs_ ? static_cast<long>(allPrefs_->size()) : 0; }

long PreferencesPopupView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    const auto* rows = prefsRowsOf((*allPrefs_)[static_cast<std::size_t>(section)]);
    return rows ? static_cast<long>(rows->size()) : 0;
}

std::optional<std::string> PreferencesPopupView::titleForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return std::nullopt;
    const auto& category = (*allPrefs_)[static_cast<std::size_t>(section)];
    const auto name = category.find("categoryName");
    return name != category.end() && name->is_string() ? name->get<std::string>() : std::string();
}

const Json* PreferencesPopupView::preference(const ui::IndexPath& indexPath) const {
    if (indexPath.row() < 0 || indexPath.row() >= numberOfRowsInSection(indexPath.section)) return nullptr;
    const auto* rows = prefsRowsOf((*allPrefs_)[static_cast<std::size_t>(indexPath.section)]);
    const auto& row = (*rows)[static_cast<std::size_t>(indexPath.row())];
    return row.is_object() ? &row : nullptr;
}

std::optional<std::string> PreferencesPopupView::getPrefKey(const ui::IndexPath& indexPath) const {
    const auto* row = preference(indexPath);
    if (!row || !row->contains("preference_key") || !(*row)["preference_key"].is_string()) return std::nullopt;
    return (*row)["preference_key"].get<std::string>();
}

std::optional<std::string> PreferencesPopupView::getPrefName(const ui::IndexPath& indexPath) const {
    const auto* row = preference(indexPath);
    if (!row || !row->contains("preference_name") || !(*row)["preference_name"].is_string()) return std::nullopt;
    return (*row)["preference_name"].get<std::string>();
}

bool PreferencesPopupView::getPrefToggleIsOn(const ui::IndexPath& indexPath) const {
    const auto* row = preference(indexPath);
    return row && row->contains("is_active") && (*row)["is_active"].is_boolean() && (*row)["is_active"].get<bool>();
}

ui::IndexPath PreferencesPopupView::targetIndexPathForMove(const ui::IndexPath& source, const ui::IndexPath& proposed) const {
    if (proposed.section == source.section) return proposed;
    if (proposed.section > source.section) {
        return ui::IndexPath::forRow(std::max<long>(0, numberOfRowsInSection(source.section) - 1), source.section);
    }
    return ui::IndexPath::forRow(0, source.section);
}

void PreferencesPopupView::moveRow(const ui::IndexPath& source, const ui::IndexPath& destination) {
    if (source.section != destination.section || !preference(source)) return;
    const long count = numberOfRowsInSection(source.section);
    if (destination.row() < 0 || destination.row() >= count || destination.row() == source.row()) return;
    auto& rows = (*allPrefs_)[static_cast<std::size_t>(source.section)]["preferences"];
    Json moved = rows[static_cast<std::size_t>(source.row())];
    rows.erase(rows.begin() + source.row());
    rows.insert(rows.begin() + destination.row(), std::move(moved));
}

// --- Table -------------------------------------------------------------------------------------

long PreferencesPopupView::numberOfSections(ui::TableView& /*table*/) { return numberOfSections(); }

long PreferencesPopupView::numberOfRowsInSection(ui::TableView& /*table*/, long section) {
    return numberOfRowsInSection(section);
}

std::shared_ptr<ui::TableViewCell> PreferencesPopupView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
    if (auto* row = dynamic_cast<PreferancesPopupViewCell*>(cell.get())) {
        row->delegate = this;
        ThemeBindings::set_font(*row->prefLabel, std::string(PrefsTheme::cellLabelTextFont));
        ThemeBindings::set_textColor(*row->prefLabel, std::string(PrefsTheme::cellLabelTextColor));
        row->prefLabel->setText(getPrefName(indexPath).value_or(""));
        row->prefLabel->setPreferredMaxLayoutWidth(table.bounds().width() / 2);
        row->prefSwitch->setOn(getPrefToggleIsOn(indexPath), false);
        row->setAccessibilityIdentifier("PreferencesPopupView_row_" + std::to_string(indexPath.section) + "_" +
                                        std::to_string(indexPath.row()));
    }
    return cell;
}

std::optional<ui::Float> PreferencesPopupView::heightForRowAt(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

std::optional<ui::Float> PreferencesPopupView::heightForHeaderInSection(ui::TableView& /*table*/, long /*section*/) {
    return kPrefsHeaderHeight;
}

std::shared_ptr<ui::View> PreferencesPopupView::viewForHeaderInSection(ui::TableView& table, long section) {
    auto header = ui::View::make<ui::View>(ui::Rect{0, 0, table.bounds().width(), kPrefsHeaderHeight});
    header->setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
    header->setTintColor(ui::Color::gray());
    auto label = ui::View::make<ui::Label>(header->bounds());
    label->setAccessibilityIdentifier("PreferencesPopupView_header_" + std::to_string(section));
    ThemeBindings::set_textColor(*label, std::string(PrefsTheme::headerLabelTextColor));
    ThemeBindings::set_font(*label, std::string(PrefsTheme::headerLabelTextFont));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setText(ContactManager::capitalized(titleForHeaderInSection(section).value_or("")));
    label->setAutoresizingMask(ui::flexibleWidth);
    header->addSubview(label);
    return header;
}

void PreferencesPopupView::valueChanged(ui::TableViewCell& cell, bool value) {
    const auto indexPath = tableView->indexPathForCell(cell);
    if (!indexPath || !preference(*indexPath)) return;
    wasChanged = true;
    (*allPrefs_)[static_cast<std::size_t>(indexPath->section)]["preferences"][static_cast<std::size_t>(indexPath->row())]["is_active"] = value;
}

}  // namespace kartova
