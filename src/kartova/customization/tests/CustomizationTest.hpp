#pragma once

#include "../../storage/tests/CatalogTest.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"

namespace kartova::test {

/// A catalogue file and a user database per test, the generic layer as the active one, and
/// helpers for language texts and user records.
class CustomizationTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer = std::make_shared<DefaultCustomizationLayer>();
        CustomizationLayer::set(layer);
    }

    /// Installs one language list holding `texts` (a nested JSON object).
    static void useLanguage(const Json& texts) {
        const auto path = RMUtilities::getResourcesFolder(ResourceDirectories::languages) / "Test-he.json";
        ASSERT_FALSE(foundation::writeFileAtomically(path, texts.dump()));
        ResourceManager::shared().registerAndAddLanguage("Test-he", 0);
    }

    /// Writes a record of `type` into the user database.
    static void writeUser(std::string_view type, const Json& fields) {
        const auto database = Manager::getLocalDB();
        ASSERT_NE(database, nullptr);
        database->write([&] { database->create(type, fields, db::UpdatePolicy::modified); });
    }

    std::shared_ptr<DefaultCustomizationLayer> layer;
};

}  // namespace kartova::test
