// Property lists: the writable copies of the settings lists, read and rewritten.
#include "FuzzTarget.hpp"

#include "kartova/util/QuilloPlistManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace plist_harness {
namespace {

namespace fs = std::filesystem;

fs::path copy;

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    const fs::path root = kartova::fuzz::scratchFolder();
    kartova::foundation::FileLocations::setRoot(root / "app");
    kartova::foundation::FileLocations::setBundleResources(root / "bundle");
    fs::create_directories(root / "bundle");
    std::ofstream(root / "bundle" / "Data.plist") << "<plist><dict><key>title</key><string>Fresh</string></dict></plist>";
    kartova::QuilloPlistManager::shared().start({"Data"}, false);
    copy = kartova::foundation::FileLocations::documents() / "Other" / "Data.plist";
}

int run(const std::uint8_t* data, std::size_t size) {
    auto& store = kartova::QuilloPlistManager::shared();
    std::ofstream(copy, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    (void)store.getValue("title", "Data");
    (void)store.getValue("a.b", "Data");
    (void)store.keyAlreadyExists("", "Data");
    // A read, change and rewrite of whatever the list held.
    store.addNew(kartova::Json(1), "fuzz", "Data", nullptr);
    (void)store.getValue("fuzz", "Data");
    return 0;
}

}  // namespace
}  // namespace plist_harness

KARTOVA_FUZZ_TARGET(plist, plist_harness::run, plist_harness::initialize)
