#include "kartova/basket/ShareContactsView.hpp"

#include "kartova/basket/ContactCells.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/text/TextField.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using ShareTheme = ThemeManagerKeys::ShareContact;
using ShareText = LocalizeManagerKeys::ShareContact;

ui::SemanticContentAttribute shareContactsDirection() {
    return Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                              : ui::SemanticContentAttribute::forceLeftToRight;
}

}  // namespace

bool SharedContactsCollectionViewFlowLayout::flipsHorizontallyInOppositeLayoutDirection() const {
    return Utilities::isRTL();
}

std::shared_ptr<ShareContactsView> ShareContactsView::instanceFromNib(const ui::Rect& frame) {
    auto view = ui::View::make<ShareContactsView>(frame);
    view->contactManager->setSharedUsers();
    view->contactManager->generateContactsArray();
    view->observeTableViewToken();
    view->collectionView->reloadData();
    return view;
}

ShareContactsView::ShareContactsView(const ui::Rect& frame)
    : ui::View(frame), contactManager(&ContactManager::sharedInstance()) {
    setBackgroundColor(ui::Color::white());
    searchBarContainerView = ui::View::make<ui::View>();
    searchBar = ui::View::make<ui::SearchBar>();
    searchBarContainerView->addSubview(searchBar);
    topContainerView = ui::View::make<ui::View>();
    sharedContactsLabel = ui::View::make<ui::Label>();
    topContainerView->addSubview(sharedContactsLabel);
    addSubview(searchBarContainerView);
    addSubview(topContainerView);
    customizeSeacrhBar();
    customizeCollectionView();
    customizeTableView();
    customizeLabel();
    layoutSubviews();
}

ShareContactsView::~ShareContactsView() { notificationToken_.invalidate(); }

void ShareContactsView::customizeSeacrhBar() {
    searchBar->setTintColor(ui::Color::gray());
    searchBar->layer().setBorderColor(ui::Color::gray());
    searchBar->setPlaceholder(ResourceManager::shared().LocalizedStringBy(ShareText::searchTextPlaceholder));
    searchBar->layer().setShadowColor(ui::Color::black());
    searchBar->layer().setShadowOffset({0, 1});
    searchBar->layer().setShadowOpacity(0.25);
    searchBar->layer().setBorderWidth(0);
    searchBar->setSemanticContentAttribute(shareContactsDirection());
    searchBar->searchTextField().setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    searchBar->setDelegate(this);
}

void ShareContactsView::customizeCollectionView() {
    auto layout = std::make_shared<SharedContactsCollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({0, 20, 0, 0});
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, bounds().size.width, 64}, layout);
    collectionView->setBackgroundColor(ui::Color::white());
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->setSemanticContentAttribute(shareContactsDirection());
    collectionView->registerClass<ShareContactCollectionViewCell>(contactsCollectionViewCellId);
    topContainerView->addSubview(collectionView);
}

void ShareContactsView::customizeLabel() {
    ThemeBindings::set_text(*sharedContactsLabel, std::string(ShareText::titleLabel));
    ThemeBindings::set_font(*sharedContactsLabel, std::string(ShareTheme::titleLabelTextFont));
    ThemeBindings::set_textColor(*sharedContactsLabel, std::string(ShareTheme::titleLabelTextColor));
    ThemeBindings::setS_backgroundColor(*sharedContactsLabel, std::string(ShareTheme::titleLabelBackgroundColor));
    // The title's band runs edge to edge; the label itself stays inset so its text keeps off the edges.
    ThemeBindings::setT_backgroundColor(*topContainerView, std::string(ShareTheme::titleLabelBackgroundColor));
    // The title reads from the start edge of the language.
    sharedContactsLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
}

void ShareContactsView::customizeTableView() {
    tableView = ui::View::make<ui::TableView>(ui::Rect{0, 0, bounds().size.width, bounds().size.height});
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // A second tap unchooses a row; choosing one never unchooses the others.
    tableView->setAllowsMultipleSelection(true);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->registerClass<ContactTableViewCell>(ContactTableViewCell::kReuseIdentifier);
    addSubview(tableView);
}

void ShareContactsView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    searchBarContainerView->setFrame({0, 0, size.width, ui::SearchBar::kHeight});
    searchBar->setFrame(searchBarContainerView->bounds());
    const double stripHeight = 64;
    topContainerView->setFrame({0, ui::SearchBar::kHeight, size.width, 30 + stripHeight});
    sharedContactsLabel->setFrame({12, 0, size.width - 24, 30});
    collectionView->setFrame({0, 30, size.width, stripHeight});
    if (auto layout = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(collectionView->collectionViewLayout())) {
        const double side = stripHeight * 0.65;
        layout->setItemSize({side, side});
    }
    const double top = topContainerView->frame().maxY();
    tableView->setFrame({0, top, size.width, std::max(0.0, size.height - top)});
}

void ShareContactsView::observeTableViewToken() {
    notificationToken_.invalidate();
    notificationToken_ = {};
    if (!contactManager->result) return;
    const std::weak_ptr<ui::View> weak = shared_from_this();
    notificationToken_ = contactManager->result->observe([weak, this](const db::Results<Contact>&,
                                                                      const db::CollectionChange& change) {
        if (!weak.lock()) return;
        if (change.initial) {
            tableView->reloadSections({0}, ui::RowAnimation::automatic);
            return;
        }
        // Modified rows are left as they are: a chosen row's look is its cell's own animation.
        std::vector<ui::IndexPath> inserted;
        std::vector<ui::IndexPath> deleted;
        for (const auto i : change.insertions) inserted.push_back({static_cast<long>(i), 0});
        for (const auto i : change.deletions) deleted.push_back({static_cast<long>(i), 0});
        tableView->beginUpdates();
        tableView->insertRows(inserted, ui::RowAnimation::automatic);
        tableView->deleteRows(deleted, ui::RowAnimation::automatic);
        tableView->endUpdates();
    });
}

std::optional<Contact> ShareContactsView::contactAt(long row) const {
    if (!contactManager->result || row < 0 || static_cast<std::size_t>(row) >= contactManager->result->count()) {
        return std::nullopt;
    }
    return (*contactManager->result)[static_cast<std::size_t>(row)];
}

// ---- Table ----------------------------------------------------------------------------------------------

long ShareContactsView::numberOfRowsInSection(ui::TableView&, long) {
    return contactManager->result ? static_cast<long>(contactManager->result->count()) : 0;
}

std::optional<ui::Float> ShareContactsView::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return bounds().size.height * 0.107;
}

std::optional<ui::Float> ShareContactsView::heightForHeaderInSection(ui::TableView&, long) { return 0.5; }

std::shared_ptr<ui::View> ShareContactsView::viewForHeaderInSection(ui::TableView&, long) {
    auto line = ui::View::make<ui::View>();
    line->setBackgroundColor(
        ThemeManager::UIColorBy(ShareTheme::separatorColor, ThemeManager::listDict().get()).value_or(ui::Color::lightGray()));
    return line;
}

std::shared_ptr<ui::TableViewCell> ShareContactsView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto contact = contactAt(indexPath.row());
    if (!contact) return ui::View::make<ContactTableViewCell>();
    auto cell = std::dynamic_pointer_cast<ContactTableViewCell>(
        table.dequeueReusableCell(ContactTableViewCell::kReuseIdentifier, indexPath));
    cell->setupCell(*contact);
    // The table's selection mirrors the stored flags, so reloads and reused rows keep the choice.
    if (contact->selected()) {
        table.selectRow(indexPath, false, ui::scrollPositionNone);
    } else {
        table.deselectRow(indexPath, false);
    }
    return cell;
}

void ShareContactsView::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto contact = contactAt(indexPath.row());
    if (!contact) return;
    auto* cell = dynamic_cast<ContactTableViewCell*>(table.cellForRow(indexPath));
    if (!cell) return;
    cell->animateToSelectedState();
    updateCollectionViewAdding(*contact);
}

void ShareContactsView::didDeselectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto contact = contactAt(indexPath.row());
    if (!contact) return;
    auto* cell = dynamic_cast<ContactTableViewCell*>(table.cellForRow(indexPath));
    if (!cell) return;
    cell->animateToDeselectedState();
    updateCollectionViewRemoving(*contact);
}

void ShareContactsView::updateCollectionViewAdding(const Contact& contact) {
    contactManager->setSelected(contact);
    contactManager->sharedContacts.push_back(contact);
    const long place = static_cast<long>(contactManager->sharedContacts.size()) - 1;
    const std::weak_ptr<ui::View> weak = shared_from_this();
    collectionView->performBatchUpdates([this, place] { collectionView->insertItems({{place, 0}}); },
                                        [weak, this, place](bool) {
                                            if (!weak.lock()) return;
                                            const long last = static_cast<long>(contactManager->sharedContacts.size()) - 1;
                                            const long item = place < 0 || place > last ? last : place;
                                            if (item > 0) {
                                                collectionView->scrollToItem({item, 0}, ui::scrollPositionCenteredHorizontally,
                                                                             true);
                                            }
                                        });
}

void ShareContactsView::updateCollectionViewRemoving(const Contact& contact) {
    auto& chosen = contactManager->sharedContacts;
    const auto it = std::find_if(chosen.begin(), chosen.end(), [&](const Contact& c) { return c.isSameObject(contact); });
    if (it == chosen.end()) return;
    const long index = static_cast<long>(it - chosen.begin());
    contactManager->setDeselected(contact);
    chosen.erase(it);
    collectionView->performBatchUpdates([this, index] { collectionView->deleteItems({{index, 0}}); });
}

void ShareContactsView::scrollTo(const Contact& contact) {
    if (!contactManager->result) return;
    const auto row = contactManager->result->indexOf(contact);
    if (!row) return;
    tableView->scrollToRow({static_cast<long>(*row), 0}, ui::scrollPositionTop, true);
}

// ---- Strip ---------------------------------------------------------------------------------------------

long ShareContactsView::numberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(contactManager->sharedContacts.size());
}

std::shared_ptr<ui::CollectionViewCell> ShareContactsView::cellForItemAt(ui::CollectionView& strip,
                                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ShareContactCollectionViewCell>(
        strip.dequeueReusableCell(contactsCollectionViewCellId, indexPath));
    if (cell && static_cast<std::size_t>(indexPath.item) < contactManager->sharedContacts.size()) {
        cell->setupCell(contactManager->sharedContacts[static_cast<std::size_t>(indexPath.item)]);
    }
    return cell;
}

void ShareContactsView::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (static_cast<std::size_t>(indexPath.item) >= contactManager->sharedContacts.size()) return;
    scrollTo(contactManager->sharedContacts[static_cast<std::size_t>(indexPath.item)]);
}

// ---- Search --------------------------------------------------------------------------------------------

void ShareContactsView::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    contactManager->searchResult(text);
    observeTableViewToken();
}

void ShareContactsView::searchBarSearchButtonClicked(ui::SearchBar&) { ui::endEditing(*this, true); }

}  // namespace kartova
