#include "kartova/storage/CatalogueSearchFile.hpp"

#include "kartova/storage/catalog/ProductCategories.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace kartova::CatalogueSearchFile {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable idle;
    std::set<std::string> kept;
    // Files whose bringing up to date is queued and not yet started; and how many run.
    std::set<std::string> queued;
    std::size_t running = 0;
};

State& state() {
    static State s;
    static const bool registered = [] {
        // A fresh process keeps no file current until its catalogue is opened.
        foundation::registerSharedInstanceReset("CatalogueSearchFile", [] {
            std::lock_guard lock(s.mutex);
            s.kept.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

std::string keyOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

std::vector<std::optional<std::string>> ownCategoryNames(db::Database& database, const std::vector<std::int64_t>& rows) {
    const auto categories = productCategoriesOf(database, rows);
    std::vector<std::optional<std::string>> names(rows.size());
    for (std::size_t i = 0; i < rows.size() && i < categories.size(); ++i) {
        if (categories[i]) names[i] = categories[i]->categoryName();
    }
    return names;
}

void bringUpToDateSoon(const db::Configuration& configuration) {
    const auto key = keyOf(configuration.file);
    {
        std::lock_guard lock(state().mutex);
        // One waiting to start reads the catalogue as the later commit left it.
        if (!state().queued.insert(key).second) return;
    }
    dispatch::DispatchQueue::global(dispatch::QoS::background).async([configuration, key] {
        {
            std::lock_guard lock(state().mutex);
            state().queued.erase(key);
            ++state().running;
        }
        // A commit while the catalogue was read leaves the file as it was: read again.
        for (int attempt = 0; attempt < 3 && !bringUpToDate(configuration); ++attempt) {
        }
        std::lock_guard lock(state().mutex);
        --state().running;
        state().idle.notify_all();
    });
}

}  // namespace

const db::SearchFileLayout& layout() {
    // Filled member by member: GCC's optimiser takes the nested braces' temporaries for
    // uninitialised strings on the unwinding path.
    static const db::SearchFileLayout kLayout = [] {
        db::SearchFileLayout made;
        made.className = "Product";
        made.sort.keyPath = "productRank";
        made.sort.ascending = false;
        made.columns = {"productId", "productName", "productBrand", "productSecondTitle", "productInventoryAvailable",
                        "productIsActive"};
        return made;
    }();
    return kLayout;
}

void keepCurrent(const std::filesystem::path& file) {
    {
        std::lock_guard lock(state().mutex);
        state().kept.insert(keyOf(file));
    }
    auto configuration = db::Configuration::defaultConfiguration();
    if (keyOf(configuration.file) != keyOf(file)) return;
    if (!db::searchFileCurrent(configuration, layout())) bringUpToDateSoon(configuration);
}

bool isKept(const std::filesystem::path& file) {
    std::lock_guard lock(state().mutex);
    return state().kept.contains(keyOf(file));
}

void catalogueWritten() {
    const auto configuration = db::Configuration::defaultConfiguration();
    if (isKept(configuration.file)) bringUpToDateSoon(configuration);
}

void foundUnusable(const db::Configuration& configuration) {
    if (isKept(configuration.file)) bringUpToDateSoon(configuration);
}

bool bringUpToDate(const db::Configuration& configuration) {
    std::string error;
    // Read only: a catalogue deleted meanwhile (its folder removed before a download) is not
    // made anew, empty, at its path.
    auto reading = configuration;
    reading.readOnly = true;
    const auto database = db::Database::open(reading, &error);
    if (!database) return false;
    if (database->isInWriteTransaction()) return false;
    const auto written = db::writeSearchFile(*database, layout(), ownCategoryNames, &error);
    if (written == db::SearchFileWrite::failed) Utilities::printError(error, Json::object(), "CatalogueSearchFile");
    return written == db::SearchFileWrite::written || written == db::SearchFileWrite::restamped;
}

void waitUntilIdle() {
    std::unique_lock lock(state().mutex);
    state().idle.wait(lock, [] { return state().queued.empty() && state().running == 0; });
}

}  // namespace kartova::CatalogueSearchFile
