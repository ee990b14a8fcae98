#include "kartova/profile/ProfileSelectionPages.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

ProfileSelectionCell::ProfileSelectionCell()
    : titleLabel(ui::View::make<ui::Label>()),
      detailLabel(ui::View::make<ui::Label>()),
      checkMarkView(ui::View::make<ui::ImageView>()) {
    setSelectionStyle(SelectionStyle::none);
    titleLabel->setFont(ui::Font::boldSystem(15));
    titleLabel->setTextColor(ui::Color::black());
    detailLabel->setFont(ui::Font::system(13));
    detailLabel->setTextColor(ui::Color::darkGray());
    checkMarkView->setContentMode(ui::ContentMode::scaleAspectFit);
    checkMarkView->setImage(Utilities::getImage("Velmstad_Check"));
    checkMarkView->setTintColor(ui::Color::black());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, detailLabel, checkMarkView}) {
        contentView()->addSubview(view);
    }
}

void ProfileSelectionCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const bool rtl = Utilities::isRTL();
    const ui::Float mark = 24, margin = 16;
    const ui::Float textWidth = std::max<ui::Float>(0, size.width - 2 * margin - mark - 8);
    const ui::Float textX = rtl ? margin + mark + 8 : margin;
    titleLabel->setFrame({textX, 10, textWidth, 20});
    detailLabel->setFrame({textX, 32, textWidth, 18});
    titleLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    detailLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    checkMarkView->setFrame({rtl ? margin : size.width - margin - mark, (size.height - mark) / 2, mark, mark});
}

void ProfileSelectionCell::set(const std::string& title, const std::string& detail, bool checked, bool numberDetail) {
    titleLabel->setText(title);
    detailLabel->setText(detail);
    // Laid out left to right, "**** 2243" stays as it is; the alignment keeps the reading side.
    // (A page lists one kind of entry, so its rows never need the language's direction back.)
    if (numberDetail) detailLabel->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    checkMarkView->setHidden(!checked);
}

// ---- The shared table -----------------------------------------------------------------------

ProfileSelectionPage::ProfileSelectionPage() = default;

ProfileSelectionPage::~ProfileSelectionPage() {
    *alive_ = false;
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

void ProfileSelectionPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    tableView = ui::View::make<ui::TableView>(view().bounds());
    tableView->registerClass<ProfileSelectionCell>(ProfileSelectionCell::reuseIdentifier);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    view().addSubview(tableView);
    reloadEntries();
}

void ProfileSelectionPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    reloadEntries();
}

void ProfileSelectionPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (tableView) tableView->setFrame(view().bounds());
}

long ProfileSelectionPage::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(entries().size()); }

std::shared_ptr<ui::TableViewCell> ProfileSelectionPage::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(ProfileSelectionCell::reuseIdentifier, indexPath);
    const auto list = entries();
    if (auto* row = dynamic_cast<ProfileSelectionCell*>(cell.get());
        row && indexPath.row() >= 0 && static_cast<std::size_t>(indexPath.row()) < list.size()) {
        const auto& entry = list[static_cast<std::size_t>(indexPath.row())];
        row->set(entry.title, entry.detail, entry.checked, entry.numberDetail);
    }
    return cell;
}

void ProfileSelectionPage::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    if (isSelectMode) selectEntry(indexPath.row());
}

}  // namespace kartova
