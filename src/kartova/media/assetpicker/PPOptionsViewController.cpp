#include "kartova/media/assetpicker/PPOptionsViewController.hpp"

#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

using Keys = keys::text::SupportingViews::ImagePicker;

std::string text(const char* keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); }

}  // namespace

PPOptionCell::PPOptionCell() : label_(std::make_shared<ui::Label>()) {
    setBackgroundColor(ui::Color::white());
    label_->setTextAlignment(ui::TextAlignment::center);
    contentView()->addSubview(label_);
}

void PPOptionCell::setRoundedBottom(double radius) {
    bottomRadius_ = radius;
    if (radius <= 0) layer().setMask(nullptr);
    setNeedsLayout();
}

void PPOptionCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    label_->setFrame(contentView()->bounds());
    if (bottomRadius_ > 0) {
        auto mask = ui::ShapeLayer::create();
        mask->setFrame(bounds());
        mask->setPath(ui::Path::roundedRect(bounds(), ui::Path::bottomLeft | ui::Path::bottomRight, bottomRadius_));
        mask->setFillColor(ui::Color::black());
        layer().setMask(mask);
    }
}

PPOptionsViewController::PPOptionsViewController(const PPAssetsActionConfig& config)
    : cornerRadius_(PPAssetsActionConfig().cornerRadius), config_(config) {}

ui::TableView& PPOptionsViewController::tableView() { return static_cast<ui::TableView&>(view()); }

void PPOptionsViewController::loadView() {
    auto table = std::make_shared<ui::TableView>(ui::Rect{});
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void PPOptionsViewController::viewDidLoad() {
    auto& table = tableView();
    table.registerClass<PPOptionCell>(kCellIdentifier);
    table.setTranslatesAutoresizingMaskIntoConstraints(false);
    table.setBackgroundColor(ui::Color::clear());
    table.setBounces(false);
    tableHeightConstraint_ = ui::LayoutConstraint::make(&table, ui::LayoutAttribute::height, ui::LayoutRelation::equal,
                                                        nullptr, ui::LayoutAttribute::notAnAttribute, 1, 0);
    table.addConstraint(tableHeightConstraint_);
    updateViewConstraints();
}

double PPOptionsViewController::tableHeight() const {
    return tableHeightConstraint_ ? tableHeightConstraint_->constant() : 0;
}

void PPOptionsViewController::updateViewConstraints() {
    if (!tableHeightConstraint_) return;
    // The rows, headers and footers end to end: what the table's content is.
    auto& table = tableView();
    double content = 0;
    for (long section = 0; section < numberOfSections(table); ++section) {
        content += heightForHeaderInSection(table, section).value_or(0) + heightForFooterInSection(table, section).value_or(0);
        content += static_cast<double>(numberOfRowsInSection(table, section)) * config_.buttonHeight;
    }
    if (tableHeightConstraint_->constant() != content) tableHeightConstraint_->setConstant(content);
}

long PPOptionsViewController::numberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) return 1 + static_cast<long>(options.size());
    return section == 1 ? 1 : 0;
}

std::optional<ui::Float> PPOptionsViewController::heightForHeaderInSection(ui::TableView&, long section) {
    return section == 1 ? config_.sectionSpacing : 0;
}

std::optional<ui::Float> PPOptionsViewController::heightForFooterInSection(ui::TableView&, long section) {
    return section == 1 ? config_.inset : 0;
}

void PPOptionsViewController::clearBackground(ui::View& view) { view.setBackgroundColor(ui::Color::clear()); }

std::string PPOptionsViewController::firstRowTitle() const {
    return text(Keys::snapPhoto) + (config_.showVideos ? text(Keys::orVideo) : std::string());
}

std::shared_ptr<ui::TableViewCell> PPOptionsViewController::cellForRowAt(ui::TableView& tv, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<PPOptionCell>(tv.dequeueReusableCell(kCellIdentifier, indexPath));
    auto& label = cell->textLabel();
    ThemeBindings::set_text(label, std::nullopt);
    label.setTextAlignment(ui::TextAlignment::center);
    label.setTextColor(config_.tintColor.value_or(ui::Color::systemBlue()));
    label.setFont(config_.font);
    cell->setRoundedBottom(0);
    cell->layer().setCornerRadius(0);
    cell->setClipsToBounds(false);
    cell->setAccessibilityLabel({});
    if (indexPath.section == 1) {
        label.setText(text(Keys::cancel));
        cell->setAccessibilityLabel("cancel-cell");
        cell->layer().setCornerRadius(cornerRadius_);
        cell->setClipsToBounds(true);
        return cell;
    }
    if (indexPath.section != 0) return cell;
    if (indexPath.row() == 0) {
        label.setText(firstRowTitle());
    } else if (static_cast<std::size_t>(indexPath.row() - 1) < options.size()) {
        label.setText(options[static_cast<std::size_t>(indexPath.row() - 1)].title);
    }
    if (indexPath.row() == static_cast<long>(options.size())) cell->setRoundedBottom(cornerRadius_);
    return cell;
}

void PPOptionsViewController::didSelectRowAt(ui::TableView& tv, const ui::IndexPath& indexPath) {
    tv.deselectRow(indexPath, true);
    auto d = delegate_.lock();
    if (indexPath.section == 1) {
        if (d) d->optionsViewControllerShouldBeDismissed(*this);
        return;
    }
    if (indexPath.section != 0) return;
    if (indexPath.row() == 0) {
        if (d) d->optionsViewControllerDidSelectFirstRow(*this);
        return;
    }
    const auto index = static_cast<std::size_t>(indexPath.row() - 1);
    // A copy: the handler may replace the options.
    if (index < options.size()) {
        auto handler = options[index].handler;
        if (handler) handler();
    }
}

void PPOptionsViewController::setSendItemsCount(long count) {
    auto* cell = dynamic_cast<PPOptionCell*>(tableView().cellForRow(ui::IndexPath::forRow(0, 0)));
    if (!cell) return;
    auto& label = cell->textLabel();
    if (count < 2 && config_.onlyOneSelectable) {
        // Follows language switches.
        ThemeBindings::set_text(label, std::string(Keys::singleSelectionLabel));
        return;
    }
    ThemeBindings::set_text(label, std::nullopt);
    if (count < 2) {
        label.setText(firstRowTitle());
        return;
    }
    label.setText(text(Keys::selectItemsPt1) + std::to_string(count) + text(Keys::selectItemsPt2));
}

}  // namespace kartova
