#include "kartova/storage/CatalogFilesRemover.hpp"

#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"

#include <mutex>
#include <utility>

namespace kartova {

namespace {

struct Slot {
    std::mutex mutex;
    CatalogFilesRemover remover;
};

Slot& slot() {
    static Slot* instance = [] {
        auto* made = new Slot();
        foundation::registerSharedInstanceReset("storage.CatalogFilesRemover",
                                                [] { setCatalogFilesRemover(nullptr); });
        return made;
    }();
    return *instance;
}

}  // namespace

void setCatalogFilesRemover(CatalogFilesRemover remover) {
    CatalogFilesRemover previous;  // released outside the lock
    auto& held = slot();
    std::lock_guard lock(held.mutex);
    previous = std::exchange(held.remover, std::move(remover));
}

bool removeAllCatalogFiles() {
    CatalogFilesRemover remover;
    {
        auto& held = slot();
        std::lock_guard lock(held.mutex);
        remover = held.remover;
    }
    if (!remover) {
        Utilities::print("deleteAllCatalogFiles: no catalogue database manager installed, catalogue files kept");
        return false;
    }
    remover();
    return true;
}

}  // namespace kartova
