#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/Database.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kartova::test {

/// The category browser's world: the Brenmoor theme and texts over a small generated catalogue
/// with its root "c0" above six top categories "c1" ... "c6", each with three leaves "c1-1" ...
namespace gen = catalog_generator;

class CategoryBrowserTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        gen::CatalogSpec spec;
        spec.products = 120;
        spec.rootCategory = true;
        catalog = gen::generate(spec);
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
        catalogServices().favoriteProductIds = [] { return Manager::getFavoriteProductsIds(); };
        auto& source = CategoryDataSourceManager::shared();
        source.currentCategory = nullptr;
        source.lastNoFilterCategory = nullptr;
        source.filterCategory = nullptr;
        source.currentState = CategoryControllerState::normal;
        ProductManager::main().currentQueries.clear();
        ProductManager::main().categoryId.clear();
        ProductManager::main().needFetchFilters = false;
        // The platform's filters: brands grouped, rating, price range.
        Manager::defaultsSave(Json::array(), Platform::Data::Filters::path, DataStorageIdentificators::platform);
        previousSink_ = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    }
    void TearDown() override {
        Utilities::setPrintSink(previousSink_);
        catalogServices().favoriteProductIds = nullptr;
        BrenmoorScreenTest::TearDown();
    }

    /// Writes (or updates) a catalogue category row.
    void writeCategory(const Json& fields) {
        const auto database = db::Database::open();
        ASSERT_NE(database, nullptr);
        database->write([&] { database->create("Categories", fields, db::UpdatePolicy::modified); });
    }
    void deleteCategory(const std::string& id) {
        const auto database = db::Database::open();
        ASSERT_NE(database, nullptr);
        database->write([&] {
            if (auto row = database->object<Categories>(db::Value(id))) database->remove(*row);
        });
    }
    /// Empties a category of its products.
    void emptyCategory(const std::string& id) { writeCategory({{"categoryId", id}, {"categoryProducts", Json::array()}}); }

    const gen::Category& generated(const std::string& id) const {
        for (const auto& category : catalog.categories) {
            if (category.id == id) return category;
        }
        throw std::out_of_range(id);
    }
    /// The first product of the generated category `leaf` made one of the shopper's favourites,
    /// or no longer one.
    void favourite(const std::string& leaf, bool on) const {
        Manager::setFavorite(on, generated(leaf).productIds.front(), false);
    }

    static std::vector<std::string> idsOf(const std::vector<CategoryViewProtocol::Node>& nodes) {
        std::vector<std::string> ids;
        for (const auto& node : nodes) ids.push_back(node ? node->categoryId() : "null");
        return ids;
    }
    static std::vector<std::string> namesOf(const std::vector<CategoryViewProtocol::Node>& nodes) {
        std::vector<std::string> names;
        for (const auto& node : nodes) names.push_back(node ? node->categoryName() : "null");
        return names;
    }

    void enablePromotionModule(bool on) {
        Manager::defaultsSave(Json(on), Platform::Modules::K_Promo_Category_Support, DataStorageIdentificators::platform);
    }
    void setSpecialPromotionTypes(const std::vector<std::int64_t>& types) {
        Manager::defaultsSave(Json(types), Platform::Data::SpecialPromoType::K_Types,
                              DataStorageIdentificators::platform);
    }

    /// The log lines written since the test began.
    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    bool logged(const std::string& text) {
        for (const auto& line : logLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    gen::Catalog catalog;

private:
    Utilities::PrintSink previousSink_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace kartova::test
