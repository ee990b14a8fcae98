// The test helper that writes a generated catalogue once per share and copies it into each case's
// home: every home gets a whole database of its own spec, and a spec is written once.
#include "CatalogGenerator.hpp"
#include "support/KartovaTest.hpp"
#include "support/ShareFolder.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;

class SharedCatalogueTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        if (const char* folder = std::getenv(kShareFolderVariable)) before_ = folder;
        ::setenv(kShareFolderVariable, makeTempDir("share").c_str(), 1);
    }
    void TearDown() override {
        db::closeIdleConnections();
        if (before_) {
            ::setenv(kShareFolderVariable, before_->c_str(), 1);
        } else {
            ::unsetenv(kShareFolderVariable);
        }
        KartovaTest::TearDown();
    }

    static std::size_t products(const std::filesystem::path& file) {
        db::Configuration configuration;
        configuration.file = file;
        configuration.schemaVersion = Manager::kCatalogSchemaVersion;
        configuration.objectTypes = Manager::platformRealmClasses();
        const auto database = db::Database::open(configuration);
        return database ? database->objects("Product").count() : 0;
    }

    static std::vector<std::filesystem::path> kept() {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(shareFolder())) files.push_back(entry.path());
        return files;
    }

private:
    std::optional<std::string> before_;
};

TEST_F(SharedCatalogueTest, EachSpecIsWrittenOnceAndEveryHomeGetsAWholeCopyOfItsOwn) {
    gen::CatalogSpec twelve;
    twelve.products = 12;
    gen::CatalogSpec thirteen;
    thirteen.products = 13;
    writeSharedCatalogue(twelve, root() / "first.kdb");
    ASSERT_EQ(kept().size(), 1u);
    const auto keptTwelve = kept().front();
    const auto written = std::filesystem::last_write_time(keptTwelve);
    writeSharedCatalogue(twelve, root() / "second.kdb");
    writeSharedCatalogue(thirteen, root() / "third.kdb");
    // One whole file a spec, nothing half-written beside them; the first is not written again.
    const auto files = kept();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) EXPECT_EQ(file.extension(), ".kdb") << file;
    EXPECT_EQ(std::filesystem::last_write_time(keptTwelve), written);
    EXPECT_EQ(products(root() / "first.kdb"), 12u);
    EXPECT_EQ(products(root() / "second.kdb"), 12u);
    EXPECT_EQ(products(root() / "third.kdb"), 13u);
    // A home's copy is its own: what one case writes into it stays out of the next one's.
    {
        db::Configuration configuration;
        configuration.file = root() / "second.kdb";
        configuration.schemaVersion = Manager::kCatalogSchemaVersion;
        configuration.objectTypes = Manager::platformRealmClasses();
        const auto database = db::Database::open(configuration);
        ASSERT_TRUE(database);
        const auto error = database->write([&] { database->deleteAll("Product"); });
        EXPECT_FALSE(error);
    }
    EXPECT_EQ(products(root() / "second.kdb"), 0u);
    writeSharedCatalogue(twelve, root() / "fourth.kdb");
    EXPECT_EQ(products(root() / "fourth.kdb"), 12u);
}

}  // namespace
}  // namespace kartova::test
