#pragma once

#include "DeltaFixture.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/FileLocations.hpp"

#include <minizip/zip.h>

#include <gtest/gtest.h>

namespace kartova::test {

using Type = PlatformDataBaseFileType;

inline void makeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

/// One entry written as given: `data` is the stored (method 0) or deflated (Z_DEFLATED, raw
/// stream) bytes, and the declared size and checksum are taken as they are, true or not.
struct RawZipEntry {
    std::string name;
    std::string data;
    int method = 0;
    std::uint64_t declaredSize = 0;
    std::uint32_t crc = 0;
};

inline void makeRawZip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, e.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, e.method,
                                          Z_DEFAULT_COMPRESSION, 1, e.declaredSize >= 0xffffffffu ? 1 : 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(zip, e.declaredSize, e.crc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Catalogue folders under application id 42: "db", "stores" and "updates".
class CatalogFilesTest : public DeltaTest {
protected:
    void SetUp() override {
        DeltaTest::SetUp();
        useEmptySettingsStores();
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        Manager::defaultsSave(Json(42), Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json("db"), Platform::Realm::K_db_folder, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json("stores"), Platform::Realm::K_stores_folder, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json("updates"), Platform::Realm::K_updates_folder, DataStorageIdentificators::platform);
        catalog_ = (foundation::FileLocations::documents() / "42" / "Catalog" / "").string();
    }

    /// The update folder with one archive in it.
    std::filesystem::path updateArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
        const auto folder = *manager_.getPath(Type::catalogUpdate());
        std::filesystem::create_directories(folder);
        makeZip(folder / "download.zip", entries);
        return folder;
    }

    DefaultDataBaseManager manager_;
    std::string catalog_;
};

}  // namespace kartova::test
