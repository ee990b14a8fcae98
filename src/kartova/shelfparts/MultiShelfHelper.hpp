#pragma once

#include "kartova/storage/catalog/Categories.hpp"

#include "ui/core/IndexPath.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kartova::db {
class Database;
}

namespace kartova::Manager {
struct CatalogueStamp;
struct StageTwoIds;
}

namespace kartova {

/// The tiles of one category row that take part in the shared-element transition with the shelf.
struct MultiShelfHeroTargets {
    std::string leftProduct;
    std::string rightProduct;
    std::string centerProduct;
    friend bool operator==(const MultiShelfHeroTargets&, const MultiShelfHeroTargets&) = default;
};

/// The process-wide row model of the multi-shelf screen: the row categories of the last stage-two
/// run, their departments, the rows shown for the active row type, the focus of each row and the
/// centred table row. Main thread only.
///
/// The table is endless: 100 copies of the n rows, table row r showing row r mod n. A row that is
/// scrolled to or re-anchored goes into copy 5 (rows 5n to 6n - 1), leaving room both ways.
class MultiShelfHelper {
public:
    static constexpr long kCopies = 100;
    static constexpr long kAnchorCopy = 5;
    /// The jump button's height above the bottom edge at rest.
    static constexpr double multiShelfButtonToBottomBar = 8.0;
    /// A row: a quarter of the screen below the navigation bar, rounded; worked out at first use.
    static double multiShelfCellHeight();

    /// Category id to the ids of its left, right and centre tiles.
    static std::map<std::string, MultiShelfHeroTargets>& catToProdTarget();
    static bool& isHeroEnabled();

    /// The active row type; the configured one at first use.
    static MultiShelfType& multiShelfType();
    /// "modules.multi_shelf_type" as it is stored now; empty or unknown: regularPromotions.
    static MultiShelfType configuredType();
    /// The row categories, grouped by their first parent.
    static std::vector<Categories>& allCategories();
    /// The departments: the parents of the rows, by id.
    static std::vector<Categories>& depth1Categories();
    /// The rows the table shows.
    static std::vector<Categories>& platformCategories();
    static std::optional<ui::IndexPath>& centerCellIndexPath();
    /// The department last shown during a jump-button drag; -999 before the first.
    static long& currentDepth1Cat();

    /// Makes `type` the active row type when at least one row has products for it: the rows are
    /// then the categories of the last stage-two run with products for the type, their id caches
    /// emptied. False (and nothing changed) when no row would remain.
    static bool setPlatformTypeCategories(MultiShelfType type);

    /// Rebuilds the lists from the walk's ids with records of the main thread's catalogue.
    static void assembleStageTwo(const Manager::StageTwoIds& ids);
    /// The rows worked out from the walk's ids on `database`'s thread (the catalogue's queries and
    /// each row's product ids for the configured type); the returned step, run on the main
    /// queue, installs them with records of the main thread's catalogue.
    static std::function<void()> prepareStageTwo(const Manager::StageTwoIds& ids, db::Database& database);
    /// Makes prepareStageTwo the assembly of every stage-two run.
    static void installStageTwoAssembly();

    /// The padded product list of a row: "-999", the ids for the active type, "-999", and the
    /// row's stored centre product in the middle when the ids lack it. Works the ids out where
    /// they are not at hand: the screen asks rowProductsReady first.
    static std::vector<std::string> rowProducts(const Categories& category);
    /// Whether the row's ids for the active type are at hand. When not, they are worked out off
    /// the main thread and `ready` runs on the main queue once they are the row's (every handle
    /// of the category in the lists gets them), or once the type changed meanwhile.
    static bool rowProductsReady(const Categories& category, std::function<void()> ready);
    /// The catalogue as the row's ids for the active type were read off the main thread, when
    /// `list` holds those very ids (in their order, not necessarily all), pads and at most one
    /// other product, which is looked up here: while the catalogue is still so, every product of
    /// the list is stored. None for ids the main thread read, or a list of other ids.
    static std::optional<Manager::CatalogueStamp> rowIdsReadAt(const Categories& row, const std::vector<std::string>& list);
    /// After a commit to the catalogue since the row's ids were read, reads them again off the
    /// main thread: when they are the same, they stand as read at the catalogue then.
    static void refreshRowIdsReadAt(const Categories& row);

    // --- Endless table arithmetic ------------------------------------------------------------
    /// The row list index a table row shows; 0 without rows.
    static long rowIndex(long tableRow, long n);
    /// The table row of a row list index in the anchor copy.
    static long anchoredRow(long index, long n) { return index + kAnchorCopy * n; }
    /// The department a drag reaches: `steps` departments on from `previous`, wrapped round the
    /// m departments.
    static long departmentIndex(long steps, long previous, long m);
};

}  // namespace kartova
