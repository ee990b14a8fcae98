#include "kartova/catalog/ManagerLoadStageTwo.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerStageTwoRows.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/storage/catalog/PromotionPresence.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova::Manager {

namespace {

// A run over a file that has seen no commit since the last one, with the same depth and the
// same assembly, finds what that one found: the rows it installed still stand.
struct LastRun {
    std::filesystem::path file;
    std::uint64_t fileChanges = 0;
    int deep = 0;
    std::uint64_t assembly = 0;
    StageTwoIds ids;
};

struct Assembly {
    std::mutex mutex;
    StageTwoAssembly block;
    // Moves on with every assembly installed or removed.
    std::uint64_t generation = 0;
    std::optional<LastRun> last;
};

Assembly& assembly() {
    static Assembly* instance = [] {
        auto* made = new Assembly;
        foundation::registerSharedInstanceReset("kartova.Manager.stageTwoAssembly", [made] {
            std::lock_guard lock(made->mutex);
            made->block = nullptr;
            ++made->generation;
            made->last.reset();
        });
        return made;
    }();
    return *instance;
}

// One run at a time: a request made while one is under way finds its rows when it starts.
dispatch::DispatchQueue& stageTwoQueue() {
    static const std::shared_ptr<dispatch::DispatchQueue> queue =
        dispatch::DispatchQueue::create("kartova.stage-two", dispatch::DispatchQueue::Kind::serial, dispatch::QoS::userInitiated);
    return *queue;
}

bool qualifies(const Categories& category) {
    return !category.categoryProducts()
                .filter("ANY productVariants.productVariantInventoryAvailable == true AND productIsActive == true")
                .isEmpty();
}

std::vector<Categories> qualifyingChildren(const Categories& category) {
    std::vector<Categories> kids;
    if (!category.isManaged()) return kids;
    const auto children = category.categoryChildren();
    for (std::size_t i = 0; i < children.count(); ++i) {
        auto child = children[i];
        if (qualifies(child)) kids.push_back(std::move(child));
    }
    return kids;
}

// Categories as records: one record counts once, in the order first met.
void addOnce(std::vector<Categories>& to, const Categories& category) {
    const auto id = category.categoryId();
    if (std::none_of(to.begin(), to.end(), [&](const Categories& c) { return c.categoryId() == id; })) to.push_back(category);
}

}  // namespace

void setStageTwoAssembly(StageTwoAssembly block) {
    std::lock_guard lock(assembly().mutex);
    assembly().block = std::move(block);
    ++assembly().generation;
    assembly().last.reset();
}

StageTwoIds stageTwoWalk(int deep, db::Database& database) {
    const int levels = std::max(deep - 1, 1);
    const auto roots = database.objects<Categories>().filter("categoryViewType == %ld", std::int64_t{-1});
    const Categories root = roots.count() > 0 ? roots[0] : Categories();
    std::vector<Categories> current;
    for (const auto& kid : qualifyingChildren(root)) addOnce(current, kid);
    std::vector<Categories> previous = current;
    std::vector<Categories> parents;
    std::vector<Categories> rows;
    for (int i = 1; i <= levels; ++i) {
        std::vector<Categories> next;
        std::vector<Categories> kept;
        for (const auto& category : current) {
            const auto kids = qualifyingChildren(category);
            if (kids.empty()) continue;
            kept.push_back(category);
            for (const auto& kid : kids) addOnce(next, kid);
        }
        current = std::move(kept);
        if (i == levels) {
            if (!next.empty()) {
                parents = current;
                rows = std::move(next);
            } else {
                parents = previous;
                rows = current;
            }
            break;
        }
        if (!next.empty()) {
            previous = current;
            current = std::move(next);
        }
    }
    StageTwoIds ids;
    for (const auto& category : parents) ids.parentIds.insert(category.categoryId());
    for (const auto& category : rows) ids.rowIds.insert(category.categoryId());
    return ids;
}

namespace {

void runStageTwo(int deep, bool unlessCurrent, std::function<void()> completion) {
    const CataloguePreparationScope preparing;
    StageTwoAssembly block;
    std::uint64_t generation = 0;
    std::optional<LastRun> last;
    {
        std::lock_guard lock(assembly().mutex);
        block = assembly().block;
        generation = assembly().generation;
        last = assembly().last;
    }
    StageTwoIds ids;
    std::function<void()> install;
    bool found = false;
    if (auto database = db::Database::open()) {
        // The smart shelf's count, read here off the main thread and first of all: the first shelf
        // the shopper opens finds it known until the catalogue's next commit, however long the
        // walk below takes.
        const std::uint64_t countedAt = db::fileChangeCount(*database);
        const auto countSmartShelf = [&database] {
            database->objects<Product>().filter(db::Predicate::format(kAvailableProductPredicate)).count();
        };
        countSmartShelf();
        // Whether the root holds special promotions and promotions, which the category browser's
        // root asks on the main thread: a catalogue without them reads every product to tell.
        if (const auto root = DBGetRootCategory(database.get()); root.isManaged()) {
            categoryHasSpecialPromoProducts(root, PlatformSpecialPromoTypes());
            if (PlatformSupportPromoCategory()) categoryHasPromoProducts(root);
        }
        // Read before the walk: a commit during it makes the next run walk again.
        const std::uint64_t changes = db::fileChangeCount(*database);
        const auto& file = database->configuration().file;
        if (unlessCurrent && last && last->file == file && last->fileChanges == changes && last->deep == deep &&
            last->assembly == generation) {
            ids = std::move(last->ids);
            found = true;
        } else {
            ids = stageTwoWalk(deep, *database);
            if (block) install = block(ids, *database);
            std::lock_guard lock(assembly().mutex);
            if (assembly().generation == generation) assembly().last = LastRun{file, changes, deep, generation, ids};
        }
        // A commit meanwhile (a launch's stock update lands during the walk) left the count read
        // above stale: read again here, the shelf opened next does not count on the main thread.
        if (db::fileChangeCount(*database) != countedAt) countSmartShelf();
    }
    dispatch::DispatchQueue::main().async([ids = std::move(ids), install = std::move(install), block = std::move(block), found,
                                           completion = std::move(completion)] {
        setStageTwoRowIds(ids.rowIds);
        if (install) {
            install();
        } else if (auto database = !found && block ? db::Database::open() : nullptr) {
            block(ids, *database)();  // the walk's thread had no catalogue to read
        }
        if (completion) completion();
    });
}

void loadStageTwoOnItsQueue(bool unlessCurrent, std::function<void()> completion) {
    stageTwoQueue().async([unlessCurrent, completion = std::move(completion)] {
        const auto begin = std::chrono::steady_clock::now();
        auto deep = defaultsGetInt(Platform::Data::K_Stage_2_deep, DataStorageIdentificators::platform);
        if (deep == -999) deep = 2;
        runStageTwo(static_cast<int>(deep), unlessCurrent, [begin, completion] {
            Utilities::print("time to load stage2 in: " +
                             std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count()));
            if (completion) completion();
        });
    });
}

}  // namespace

void updateStage2(int deep, std::function<void()> completion) { runStageTwo(deep, false, std::move(completion)); }

void loadStageTwo(std::function<void()> completion) { loadStageTwoOnItsQueue(false, std::move(completion)); }

void loadStageTwoUnlessCurrent(std::function<void()> completion) { loadStageTwoOnItsQueue(true, std::move(completion)); }

}  // namespace kartova::Manager
