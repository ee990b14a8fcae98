#pragma once

#include "kartova/basket/ContactManager.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The strip of chosen contacts runs from the right in right-to-left languages.
class SharedContactsCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
public:
    bool flipsHorizontallyInOppositeLayoutDirection() const override;
};

/// The picker the shopper chooses the contacts to share the active basket with: a search bar, a
/// strip of the chosen contacts under a title, and the list of every contact. A row tap chooses
/// or unchooses (the strip follows), a strip tap scrolls the list to that contact, typing
/// narrows the list. The choice lives in ContactManager::sharedInstance(). Main thread only.
class ShareContactsView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegateFlowLayout,
                          public ui::SearchBarDelegate {
public:
    static constexpr const char* contactsCollectionViewCellId = "ShareContactCollectionViewCell";

    /// A picker of `frame` with the active basket's members chosen and the full list built.
    static std::shared_ptr<ShareContactsView> instanceFromNib(const ui::Rect& frame);

    explicit ShareContactsView(const ui::Rect& frame);
    ~ShareContactsView() override;
    const char* typeName() const override { return "ShareContactsView"; }

    std::shared_ptr<ui::View> searchBarContainerView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> topContainerView;
    std::shared_ptr<ui::Label> sharedContactsLabel;
    ContactManager* contactManager;

    /// Re-attaches the list to the manager's current result.
    void observeTableViewToken();
    void scrollTo(const Contact& contact);
    void updateCollectionViewAdding(const Contact& contact);
    void updateCollectionViewRemoving(const Contact& contact);
    void layoutSubviews() override;

    // Table
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didDeselectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Strip
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    // Search
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

private:
    void customizeSeacrhBar();
    void customizeCollectionView();
    void customizeLabel();
    void customizeTableView();
    std::optional<Contact> contactAt(long row) const;
    db::NotificationToken notificationToken_;
};

}  // namespace kartova
