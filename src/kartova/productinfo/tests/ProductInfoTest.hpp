#pragma once

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/Database.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova::test {

/// Keeps the drawer's analytics reports.
class ProductInfoRecordingEvents : public KovaEventManager {
public:
    void productInfoScroll(const Json& data) override { scrolls.push_back(data.value("scroll_type", "")); }
    void openProductInfo(const Json& data) override { opened.push_back(data.value("product_id", "")); }
    void closeProductInfo(const Json& data) override { closed.push_back(data.value("product_id", "")); }
    void productInfoShare(const Json& data) override { shared.push_back(data.value("product_id", "")); }
    std::vector<std::string> scrolls, opened, closed, shared;
};

class ProductInfoRecordingLayer : public DefaultCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<ProductInfoRecordingEvents> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<ProductInfoRecordingEvents> manager_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return events_; }

    std::shared_ptr<ProductInfoRecordingEvents> events = std::make_shared<ProductInfoRecordingEvents>();

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>(events);
};

/// The Brenmoor theme and texts, a catalogue file of its own, the attribute metadata of a
/// grocery (general, allergens, nutrition values) and a recording event manager.
class ProductInfoTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<ProductInfoRecordingLayer>();
        CustomizationLayer::set(layer);
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        db_ = openDatabase();
        ASSERT_NE(db_, nullptr);
        Manager::metaData() = MetadataManager::walkMetaData(metadataDocument());
        MetadataManager::handeMetaData(metadataDocument());
        drain();
    }
    void TearDown() override {
        db_.reset();
        BrenmoorScreenTest::TearDown();
    }

    static Json metadataDocument() {
        return Json::parse(R"([
            {"general":["country_of_origin","storage","organic"]},
            {"allergens":["contains","may_contain"]},
            {"nutrition_information":["energy","fat","salt"]},
            {"MEDICAL_PRODUCT":["prescription"]},
            {"_extras":{"allergens":{"name":"AttributeGroup","data":{"groupedChildren":true}},
                        "fat":{"name":"Property","data":{"unit":"g"}}}}])");
    }

    static void module(std::string_view key, bool on) { Manager::defaultsSave(Json(on), key, DataStorageIdentificators::platform); }

    /// A catalogue product with attributes (alias, value) and optional promotions and range.
    Product product(const std::string& id, const std::vector<std::pair<std::string, std::string>>& attributes = {},
                    Json fields = Json::object(), Json variant = Json::object()) {
        Json list = Json::array();
        for (const auto& [alias, value] : attributes) {
            list.push_back({{"productAttributeId", nextAttributeId_++},
                            {"productAttributeValue", value},
                            {"productAttribute",
                             {{"attributeId", "attr-" + alias},
                              {"attributeAliasName", alias},
                              {"attributeName", attributeName(alias)},
                              {"attributeDataType", alias == "organic" ? "bool" : "string"}}}});
        }
        fields["productId"] = id;
        fields["productAttributes"] = list;
        if (!fields.contains("productIsActive")) fields["productIsActive"] = true;
        if (!fields.contains("productName")) fields["productName"] = "Product " + id;
        if (!variant.contains("productVariantInventoryPrice")) variant["productVariantInventoryPrice"] = 4.9;
        if (!variant.contains("productVariantInventoryAvailable")) variant["productVariantInventoryAvailable"] = true;
        variant["productVariantId"] = id + "-v1";
        fields["productVariants"] = Json::array({variant});
        db::Object made;
        db_->write([&] { made = db_->create("Product", fields, db::UpdatePolicy::modified); });
        return Product(made);
    }

    static std::string attributeName(const std::string& alias) {
        if (alias == "country_of_origin") return "Country of origin";
        if (alias == "storage") return "Storage";
        if (alias == "contains") return "Contains";
        if (alias == "fat") return "Fat";
        if (alias == "salt") return "Salt";
        return alias;
    }

    static Json promotion(std::int64_t id, const std::string& description, std::int64_t priority) {
        return {{"promotionId", "promo-" + std::to_string(id)}, {"promotionDescription", description}, {"promotionPriority", priority}};
    }

    /// A drawer the size the shelf gives it, shown in the window.
    std::shared_ptr<ProductInfoView> drawer() {
        auto screen = std::make_shared<ui::ViewController>();
        show(screen);
        auto view = ui::View::make<ProductInfoView>(ui::Rect{0, 0, 375, 360});
        screen->view().addSubview(view);
        view->layoutIfNeeded();
        settle();
        return view;
    }

    /// Loads a product and lets the drawer reveal it.
    void load(ProductInfoView& view, const Product& p, std::optional<ProductInfoSections> section = std::nullopt,
              std::optional<std::string> alias = std::nullopt) {
        view.show(p, 0, section, alias, false);
        settle();
        view.collectionView->layoutIfNeeded();
    }

    std::shared_ptr<ProductInfoRecordingLayer> layer;
    std::shared_ptr<db::Database> db_;
    std::int64_t nextAttributeId_ = 1;
};

}  // namespace kartova::test
