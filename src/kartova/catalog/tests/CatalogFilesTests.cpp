#include "CatalogFilesFixture.hpp"

#include "net/Response.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using ::testing::HasSubstr;

TEST_F(CatalogFilesTest, FolderOfEachFileType) {
    struct Case {
        Type type;
        std::optional<std::string> expected;  // below the catalogue folder
    };
    const Case cases[] = {
        {Type::catalog("12"), "db/12/"},
        {Type::catalog(""), "db/errorVersion/"},
        {Type::catalog("   "), "db/errorVersion/"},
        {Type::catalog("-999"), "db/errorVersion/"},
        {Type::catalog("../12"), std::nullopt},
        {Type::inventory("s1"), "stores/s1/"},
        {Type::inventoryUpdate("s1"), "stores/s1/updates/"},
        {Type::inventory(".."), std::nullopt},
        {Type::inventory("a/b"), std::nullopt},
        {Type::root(), "db"},
        {Type::catalogUpdate(), "updates/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.description());
        const auto path = manager_.getPath(c.type);
        ASSERT_EQ(path.has_value(), c.expected.has_value());
        if (path) {
            EXPECT_EQ(path->string(), catalog_ + *c.expected);
        }
    }
}

TEST_F(CatalogFilesTest, FolderSettingThatClimbsOutIsRefused) {
    Manager::defaultsSave(Json(".."), Platform::Realm::K_updates_folder, DataStorageIdentificators::platform);
    EXPECT_FALSE(manager_.getPath(Type::catalogUpdate()).has_value());
    EXPECT_TRUE(manager_.getCSVFiles(Type::catalogUpdate()).empty());
}

TEST_F(CatalogFilesTest, ListingsTakeTheExactExtension) {
    const auto folder = *manager_.getPath(Type::catalog("7"));
    std::filesystem::create_directories(folder);
    for (const char* name : {"Product.csv", "Product.CSV", "Store.zip", "catalog.realm", "catalog.realm.lock"}) {
        std::ofstream(folder / name) << "x";
    }
    EXPECT_THAT(manager_.getCSVFiles(Type::catalog("7")), ::testing::ElementsAre(::testing::Key("Product")));
    EXPECT_THAT(manager_.getZipFiles(Type::catalog("7")), ::testing::ElementsAre(::testing::Key("Store")));
    const auto realmFile = manager_.getRealmFile(Type::catalog("7"));
    ASSERT_TRUE(realmFile.has_value());
    EXPECT_EQ(realmFile->filePath, folder / "catalog.realm");
    EXPECT_TRUE(manager_.platformDataBasePresent("7").exist);
    EXPECT_FALSE(manager_.platformDataBasePresent("8").exist);
    EXPECT_THAT(logText(), HasSubstr("Data base with version 8 is not AVAILABLE"));
    EXPECT_TRUE(manager_.getCSVFiles(Type::catalog("missing")).empty());
}

TEST_F(CatalogFilesTest, DownloadsGoToAFixedNameInTheTypesFolder) {
    net::Response response;
    response.headers.set("Content-Disposition", "attachment; filename=\"../../evil.zip\"");
    const auto destination = manager_.destinationZipDirectory(Type::inventory("s1"))(response);
    EXPECT_EQ(destination, *manager_.getPath(Type::inventory("s1")) / "download.zip");
    EXPECT_TRUE(std::filesystem::is_directory(destination.parent_path()));
}

TEST_F(CatalogFilesTest, UnzipsIntoTheFolderAndRemovesTheArchive) {
    const auto folder = updateArchive({{"Shelf.csv", "shelfId,action\n1,insert\n"}, {"links/Item.csv", "itemId\n"}});
    std::vector<double> progress;
    EXPECT_TRUE(manager_.unzipPlatformFile(Type::catalogUpdate(), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(readFile(folder / "Shelf.csv"), "shelfId,action\n1,insert\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "links" / "Item.csv"));
    EXPECT_TRUE(manager_.getZipFiles(Type::catalogUpdate()).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / ".unzipping"));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

TEST_F(CatalogFilesTest, EntriesLeavingTheFolderFailTheWholeArchive) {
    for (const std::string bad : {"../evil.csv", "/tmp/evil.csv", "a/../../evil.csv", "..\\evil.csv"}) {
        SCOPED_TRACE(bad);
        const auto folder = updateArchive({{"Shelf.csv", "new"}, {bad, "evil"}});
        std::ofstream(folder / "Shelf.csv") << "old";
        EXPECT_FALSE(manager_.unzipPlatformFile(Type::catalogUpdate(), nullptr));
        EXPECT_EQ(readFile(folder / "Shelf.csv"), "old");
        EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "evil.csv"));
        EXPECT_FALSE(manager_.getZipFiles(Type::catalogUpdate()).empty());
        std::filesystem::remove(folder / "download.zip");
    }
}

TEST_F(CatalogFilesTest, TruncatedArchiveFailsAndKeepsThePreviousFiles) {
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7919) % 26);
    const auto folder = updateArchive({{"Shelf.csv", big}});
    std::ofstream(folder / "Shelf.csv") << "old";
    const auto archive = folder / "download.zip";
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2);
    EXPECT_FALSE(manager_.unzipPlatformFile(Type::catalogUpdate(), nullptr));
    EXPECT_EQ(readFile(folder / "Shelf.csv"), "old");
    EXPECT_TRUE(std::filesystem::exists(archive));
    EXPECT_THAT(logText(), HasSubstr("func unzipPlatformFile for type catalogUpdate"));
}

TEST_F(CatalogFilesTest, NothingToUnzipAndRemoval) {
    EXPECT_FALSE(manager_.unzipPlatformFile(Type::catalogUpdate(), nullptr));
    const auto update = *manager_.getPath(Type::inventoryUpdate("s1"));
    std::filesystem::create_directories(update);
    std::ofstream(update / "inventory.csv") << "x";
    manager_.deleteFiles(Type::inventory("s1"));
    EXPECT_FALSE(std::filesystem::exists(update));
    std::filesystem::create_directories(*manager_.getPath(Type::catalog("3")));
    manager_.deleteAllCatalogFiles();
    EXPECT_FALSE(std::filesystem::exists(manager_.getCatalogFolder()));
}

TEST_F(CatalogFilesTest, UpdatePassesReadTheManagersUpdateFolderByDefault) {
    UpdateManager manager;  // no listing installed
    const auto folder = *manager_.getPath(Type::catalogUpdate());
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Shelf.csv") << "x";
    EXPECT_EQ(manager.getCSVFiles(Type::catalogUpdate()), (UpdateManager::CSVFiles{{"Shelf", folder / "Shelf.csv"}}));
}

}  // namespace
}  // namespace kartova::test
