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

// Names that start with a dot beside the update folder: what unpacking may leave behind.
std::vector<std::string> hiddenSiblings(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.parent_path().parent_path())) {
        if (item.path().filename().string().front() == '.') names.push_back(item.path().filename().string());
    }
    return names;
}

TEST_F(CatalogFilesTest, EntriesNamedLikeTheStagingFolderUnpackWhole) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> archives = {
        {{"Shelf.csv", "new"}, {".unzipping", "plain file"}, {"Item.csv", "items"}},
        {{".unzipping/x", "inside"}, {"Shelf.csv", "new"}, {"Item.csv", "items"}},
        {{"Item.csv", "items"}, {".unzipping/", ""}, {".unzipping/x", "inside"}, {"Shelf.csv", "new"}},
    };
    for (std::size_t i = 0; i < archives.size(); ++i) {
        SCOPED_TRACE("archive " + std::to_string(i));
        const auto folder = updateArchive(archives[i]);
        std::ofstream(folder / "Shelf.csv") << "old";
        std::ofstream(folder / "Kept.csv") << "kept";
        ASSERT_TRUE(manager_.unzipPlatformFile(Type::catalogUpdate(), nullptr)) << logText();
        for (const auto& [name, content] : archives[i]) {
            if (name.back() != '/') {
                EXPECT_EQ(readFile(folder / name), content) << name;
            }
        }
        EXPECT_EQ(readFile(folder / "Kept.csv"), "kept");
        EXPECT_TRUE(hiddenSiblings(folder).empty());
        std::filesystem::remove_all(folder);
    }
}

TEST_F(CatalogFilesTest, DamagedOrOversizedArchivesAreRefusedAndChangeNothing) {
    // 512 MiB of zeros deflated to about half a megabyte: a block compressed after a full
    // flush does not depend on what came before, so one MiB's block repeats.
    const std::string zeros(1 << 20, '\0');
    std::string block(1 << 16, '\0');
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = static_cast<uInt>(block.size());
    ASSERT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    block.resize(block.size() - stream.avail_out);
    deflateEnd(&stream);
    std::string bomb;
    for (int i = 0; i < 512; ++i) bomb += block;
    bomb += std::string("\x03\x00", 2);  // the final, empty block
    uLong bombCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    for (int i = 0; i < 9; ++i) bombCrc = crc32_combine(bombCrc, bombCrc, static_cast<z_off_t>(zeros.size()) << i);

    const std::string thousand(1000, 'x');
    const auto thousandCrc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(thousand.data()), 1000));
    const struct {
        const char* what;
        std::vector<RawZipEntry> entries;
        const char* error;
    } cases[] = {
        {"1000 bytes declaring 2000, wrong checksum", {{"Shelf.csv", thousand, 0, 2000, 12345}}, "damaged"},
        {"1000 bytes declaring 2000, their checksum", {{"Shelf.csv", thousand, 0, 2000, thousandCrc}}, "damaged"},
        {"10 bytes declaring 0xFFFFFFFF", {{"Shelf.csv", "0123456789", 0, 0xffffffffu, 0}}, "limit"},
        {"512 MiB of zeros", {{"Item.csv", "items", 0, 5, 0xe11ee94du}, {"Shelf.csv", bomb, Z_DEFLATED, 512u << 20,
                                                                        static_cast<std::uint32_t>(bombCrc)}},
         "limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = *manager_.getPath(Type::catalogUpdate());
        std::filesystem::create_directories(folder);
        makeRawZip(folder / "download.zip", c.entries);
        ASSERT_LT(std::filesystem::file_size(folder / "download.zip"), 1u << 20);
        std::ofstream(folder / "Shelf.csv") << "old";
        EXPECT_FALSE(manager_.unzipPlatformFile(Type::catalogUpdate(), nullptr));
        EXPECT_THAT(logText(), HasSubstr(c.error));
        EXPECT_EQ(readFile(folder / "Shelf.csv"), "old");
        EXPECT_FALSE(std::filesystem::exists(folder / "Item.csv"));
        EXPECT_TRUE(hiddenSiblings(folder).empty());
        std::filesystem::remove_all(folder);
    }
}

TEST_F(CatalogFilesTest, UnpackedSizesAreCappedPerEntryAndInTotal) {
    const auto folder = *manager_.getPath(Type::catalogUpdate());
    std::filesystem::create_directories(folder);
    const std::string kilobyte(1000, 'k');
    const UnzipLimits limits{1000, 1500};
    const struct {
        std::vector<std::pair<std::string, std::string>> entries;
        bool accepted;
    } cases[] = {
        {{{"a.csv", kilobyte}, {"b.csv", kilobyte.substr(0, 500)}}, true},
        {{{"a.csv", kilobyte + "k"}}, false},
        {{{"a.csv", kilobyte}, {"b.csv", kilobyte.substr(0, 501)}}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto archive = root() / ("capped" + std::to_string(i) + ".zip");
        makeZip(archive, cases[i].entries);
        std::ofstream(folder / "a.csv") << "old";
        if (cases[i].accepted) {
            EXPECT_NO_THROW(unzipArchive(archive, folder, nullptr, limits));
            EXPECT_EQ(readFile(folder / "a.csv"), kilobyte);
        } else {
            EXPECT_THROW(unzipArchive(archive, folder, nullptr, limits), std::runtime_error);
            EXPECT_EQ(readFile(folder / "a.csv"), "old");
        }
    }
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
