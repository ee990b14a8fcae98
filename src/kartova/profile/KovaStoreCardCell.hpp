#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/FavoriteStore.hpp"

#include <optional>
#include <string>

namespace kartova {

/// Base of the favourite-store cards: the favourite record and its catalogue store, the active
/// flag, the padding per device and the store's coordinates as text. Main thread.
class KovaStoreCardCell : public ReusebleCell {
public:
    /// Runs this class's `setupUI()`; subclasses run theirs at the end of their own constructor.
    KovaStoreCardCell();
    explicit KovaStoreCardCell(const ui::Rect& frame);
    const char* typeName() const override { return "KovaStoreCardCell"; }

    ui::Float padding = 0;
    std::optional<FavoriteStore> favoriteStore;
    bool isActive = false;
    std::optional<Store> store;

    virtual void setupUI();
    /// "latitude longitude" of the store, each the shortest text that reads back to the same
    /// number and always with a fraction ("32.0", not "32"); "0.0 0.0" without a store.
    virtual std::optional<std::string> getAddressCoordinates() const;
    /// Takes "isActive" (a card that is not told counts as inactive), then `setupUI()`.
    virtual void setupCell(const CardCellParams& params);
    virtual void setActive() {}
    virtual void setInactive() {}

    /// The shortest text of `value` that reads back to it, with a fraction.
    static std::string coordinateText(double value);
};

}  // namespace kartova
