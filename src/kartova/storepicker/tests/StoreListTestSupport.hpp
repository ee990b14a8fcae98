#pragma once

#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "ui/controls/SearchBar.hpp"

#include <string>
#include <vector>

namespace kartova::test {

/// The ids of the stores the list shows, in its order.
inline std::vector<std::string> shownStoreIds(const KovaStorePickerListView& list) {
    std::vector<std::string> ids;
    for (const auto& entry : list.shownStores()) ids.push_back(entry.shop.storeId());
    return ids;
}

/// `text` in the list's search bar, as typing leaves it.
inline void searchTheList(KovaStorePickerListView& list, const std::string& text) {
    list.searchBar->setText(text);
    list.searchBarTextDidChange(*list.searchBar, text);
}

}  // namespace kartova::test
