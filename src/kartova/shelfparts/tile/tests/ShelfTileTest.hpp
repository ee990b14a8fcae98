#pragma once

#include "kartova/carts/Cart.hpp"
#include "ui/images/Image.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/TestBackend.hpp"
#include "support/SharedDatabase.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::test {

/// The Brenmoor theme and texts, a fresh catalogue with products written in the test, a current
/// user, and the currency symbol "₪" (from the catalogue's retailer currency).
class ShelfTileTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue_ = openDatabase();
        ASSERT_NE(catalogue_, nullptr);
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        create("Retailer", {{"retailerId", 1}, {"retailerCurrency", "ILS"}});
        resetPlatformCurrencySymbol();
        // The shopper's database, first opened by the line below: its tables from the share's copy.
        if (const auto local = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false)) {
            ASSERT_NE(kartova::test::openDatabase(*local), nullptr);
        }
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        // As start-up wires it: the catalogue model's unit texts come from the language files.
        catalogServices().localizedString = [](std::string_view keyPath) {
            return ResourceManager::shared().LocalizedStringBy(keyPath);
        };
    }
    void TearDown() override {
        catalogServices().localizedString = nullptr;
        backend.reset();
        catalogue_.reset();
        BrenmoorScreenTest::TearDown();
    }

    db::Object create(std::string_view type, const Json& fields) {
        db::Object object;
        catalogue_->write([&] { object = catalogue_->create(type, fields, db::UpdatePolicy::modified); });
        return object;
    }

    /// A product whose first variant (id = the product id) carries `variant`'s fields.
    Product product(const std::string& id, Json fields = Json::object(), Json variant = Json::object()) {
        fields["productId"] = id;
        if (!fields.contains("productName")) fields["productName"] = "Name " + id;
        if (!fields.contains("productIsActive")) fields["productIsActive"] = true;
        if (!fields.contains("productInventoryAvailable")) fields["productInventoryAvailable"] = true;
        if (!fields.contains("productSaleStep")) fields["productSaleStep"] = 1.0;
        variant["productVariantId"] = id;
        if (!variant.contains("productVariantInventoryAvailable")) variant["productVariantInventoryAvailable"] = true;
        fields["productVariants"] = Json::array({variant});
        return Product(create("Product", fields));
    }

    /// A store promotion for a variant's "productVariantInventoryPromotions": a new price (any
    /// text) or, with `loyalty`, a loyalty-club price.
    static Json promotion(const std::string& id, const std::string& price, bool loyalty = false,
                          std::int64_t priority = 1) {
        return Json{{"promotionId", id},
                    {"promotionType", 1},
                    {"promotionPriority", priority},
                    {"promotionIsLoyalty", loyalty},
                    {"promotionIsCoupon", false},
                    {"promotionAttributes", Json{{"price", price}}.dump()}};
    }

    /// A product attribute named `name` (alias `alias`) with `value`, for "productAttributes".
    static Json attribute(std::int64_t id, const std::string& name, const std::string& value,
                          const std::string& alias = "") {
        return Json{{"productAttributeId", id},
                    {"productAttributeValue", value},
                    {"productAttribute", Json{{"attributeId", "a" + std::to_string(id)},
                                              {"attributeName", name},
                                              {"attributeAliasName", alias}}}};
    }

    /// Starts the demo backend with packshots of `packshots` (variant id -> {"name", "brand",
    /// "measure"}) and points the product pictures at it.
    void servePackshots(const Json& packshots) {
        const auto folder = makeTempDir("packshots");
        std::ofstream(folder / "catalogue.json") << R"({"version": 1, "defaultStoreId": "1"})";
        std::ofstream(folder / "packshots.json") << packshots.dump();
        backend = std::make_unique<demo::DemoBackend>(
            demo::BackendOptions{.dataFolder = demo::projectFixturesFolder(), .catalogueFolder = folder});
        ASSERT_TRUE(backend->start());
        Manager::defaultsSave(Json(backend->baseURL() + "/img"), Platform::Images::K_Base_Url,
                              DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(true), Platform::Modules::K_Images_Support, DataStorageIdentificators::platform);
        KVImageDownloader::cache().removeAll();
    }

    /// A product with a picture under its own id (served when servePackshots named it).
    Product pictured(const std::string& id, Json fields = Json::object(), Json variant = Json::object()) {
        if (!variant.contains("productVariantInventoryPrice")) variant["productVariantInventoryPrice"] = 2.5;
        variant["productVariantHasImage"] = true;
        variant["productVariantImages"] = "[\"" + id + "-stamp\"]";
        return product(id, fields, variant);
    }

    std::unique_ptr<demo::DemoBackend> backend;

    std::shared_ptr<db::Database> userDB() { return Manager::getLocalDB(false); }

    Cart basket(std::int64_t id) {
        Cart cart;
        userDB()->write([&] { cart = Cart(userDB()->create(Cart::schema().className(), Json{{"uniqLocalId", id}}, db::UpdatePolicy::all)); });
        return cart;
    }
    CartProduct line(const Cart& cart, const std::string& productId, std::int64_t quantity) {
        CartProduct made;
        userDB()->write([&] {
            made = CartProduct(userDB()->create(CartProduct::schema().className(),
                                                Json{{"productId", productId},
                                                     {"quantity", quantity},
                                                     {"cartUniqId", cart.uniqLocalId()},
                                                     {"uniqLocalID", nextLine_++}},
                                                db::UpdatePolicy::all));
            cart.products().append(made);
        });
        return made;
    }

    /// The text and its runs' attributes at a UTF-16 offset.
    static const ui::TextAttributes& at(const ui::AttributedString& text, std::size_t index) {
        return text.attributesAt(index);
    }

private:
    std::shared_ptr<db::Database> catalogue_;
    std::int64_t nextLine_ = 1;
};

}  // namespace kartova::test
