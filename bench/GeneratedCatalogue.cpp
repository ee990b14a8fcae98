#include "GeneratedCatalogue.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include <random>
#include <unistd.h>
#include <vector>

namespace kartova::bench {

std::string named(std::string_view prefix, long long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / named("kartova-bench-", ::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

void removeBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(benchFolder(), ignored);
}

std::string brandName(int n) {
    // Brands spread over the alphabet, a few starting with digits, as real shelves have them.
    static constexpr std::string_view initials = "ABCDEFGHIJKLMNOPRSTUVWZ0";
    std::string name(1, initials[static_cast<std::size_t>(n) % initials.size()]);
    name += "rand ";
    name += std::to_string(n);
    return name;
}

namespace {

struct AttributeKind {
    const char* id;
    const char* name;
    std::int64_t filterType;
    const char* data;
    std::vector<std::string> values;
};

std::vector<AttributeKind> attributeKinds() {
    return {
        {"colour", "Colour", 1, "", {"Red", "Green", "Blue", "White", "Black", "Yellow", "Pink", "Brown"}},
        {"size", "Size", 1, "", {"XS", "S", "M", "L", "XL", "Family", "Single", "Twin"}},
        {"volume", "Volume", 2, R"({"groupingRule":["ml","l","g","kg"]})",
         {"250 ml", "500 ml", "1 l", "2 l", "100 g", "250 g", "500 g", "1 kg", "2 kg", "6 pack", "12 pack"}},
        {"organic", "Organic", 3, "", {"yes"}},
    };
}

}  // namespace

std::shared_ptr<db::Database> generatedCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        Manager::platformRealmConfigurator(benchFolder() / "catalogue.kdb");
        auto db = db::Database::open();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> word(0, static_cast<int>(kWords.size()) - 1), percent(0, 99);
        std::uniform_real_distribution<double> price(0.5, 60.0);
        // A second stream for the filter data, so the texts stay those of earlier catalogues.
        std::mt19937 extra(11);
        std::uniform_int_distribution<int> extraPercent(0, 99);
        db->write([&] {
            for (int s = 0; s < kStores; ++s) {
                Store store;
                store.set("storeId", named("s", s));
                store.set("storeName", named("Store ", s));
                db->add(store);
            }
            std::vector<Categories> categories;
            for (int c = 0; c < kCategories; ++c) {
                Categories category;
                category.set("categoryId", named("c", c));
                category.set("categoryName", std::string(kWords[static_cast<std::size_t>(c) % kWords.size()]) + " shelf");
                db->add(category);
                categories.push_back(category);
            }
            Categories large;
            large.set("categoryId", std::string(kLargeShelf));
            large.set("categoryName", std::string("everyday shelf"));
            db->add(large);

            std::vector<std::vector<ProductAttribute>> values;
            std::int64_t valueId = 1;
            for (const auto& kind : attributeKinds()) {
                Attribute attribute;
                attribute.set("attributeId", std::string(kind.id));
                attribute.set("attributeName", std::string(kind.name));
                attribute.set("attributeFilterType", kind.filterType);
                attribute.set("attributeData", std::string(kind.data));
                db->add(attribute);
                values.emplace_back();
                for (const auto& text : kind.values) {
                    ProductAttribute value;
                    value.set("productAttributeId", valueId++);
                    value.set("productAttributeValue", text);
                    value.setLink("productAttribute", attribute);
                    db->add(value);
                    values.back().push_back(value);
                }
            }
            std::vector<Promotion> promotions;
            for (int i = 0; i < 60; ++i) {
                Promotion promotion;
                promotion.set("promotionId", named("promo", i));
                promotion.set("promotionDescription", std::string(kWords[static_cast<std::size_t>(i) % kWords.size()]) +
                                                          named(" deal ", i));
                promotion.set("promotionType", static_cast<std::int64_t>(i % 6));
                db->add(promotion);
                promotions.push_back(promotion);
            }

            for (int i = 0; i < kProducts; ++i) {
                Product p;
                p.set("productId", named("p", i));
                p.set("productName", std::string(kWords[word(random)]) + " " + kWords[word(random)] + " " +
                                         std::to_string(i % 997));
                p.set("productBrand", brandName(i % kBrands));
                p.set("productSecondTitle", std::string(kWords[word(random)]) + " pack");
                p.set("productKeywords", std::string(kWords[word(random)]));
                p.set("productRank", static_cast<double>(percent(random)) + i * 1e-6);
                p.set("productIsActive", percent(random) < 95);
                p.set("productInventoryAvailable", percent(random) < 80);
                double firstPrice = 0;
                const bool storePromotion = extraPercent(extra) < 10;
                for (int v = 0; v < kVariantsPerProduct; ++v) {
                    ProductVariant variant;
                    variant.set("productVariantId", named(named("v", i) + "-", v));
                    variant.set("productVariantBarcode", std::to_string(7290000000000LL + i * 10 + v));
                    variant.set("productVariantInventoryAvailable", percent(random) < 60);
                    const double variantPrice = price(random);
                    if (v == 0) firstPrice = variantPrice;
                    variant.set("productVariantInventoryPrice", variantPrice);
                    if (v == 0 && storePromotion) {
                        variant.list<Promotion>("productVariantInventoryPromotions")
                            .append(promotions[static_cast<std::size_t>(extraPercent(extra) % 60)]);
                    }
                    p.list<ProductVariant>("productVariants").append(variant);
                }
                p.set("productSortPrice", firstPrice);
                p.set("productRate", static_cast<double>(extraPercent(extra) % 6));
                p.set("productInventoryPromotionCount", static_cast<std::int64_t>(storePromotion ? 1 : 0));
                for (std::size_t k = 0; k < values.size(); ++k) {
                    if (extraPercent(extra) < (k < 2 ? 90 : 40)) {
                        const auto& pool = values[k];
                        p.list<ProductAttribute>("productAttributes")
                            .append(pool[static_cast<std::size_t>(extraPercent(extra)) % pool.size()]);
                    }
                }
                if (extraPercent(extra) < 8) {
                    p.list<Promotion>("productPromotions").append(promotions[static_cast<std::size_t>(extraPercent(extra) % 60)]);
                }
                db->add(p);
                categories[static_cast<std::size_t>(i % kCategories)].categoryProducts().append(p);
                if (i < 5000) large.categoryProducts().append(p);
            }
        });
        return db;
    }();
    return database;
}

}  // namespace kartova::bench
