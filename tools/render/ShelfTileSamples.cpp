#include "ShelfTileSamples.hpp"

#include "CatalogGenerator.hpp"
#include "GeneratedCatalogues.hpp"
#include "ScreenGallery.hpp"
#include "demobackend/Packshots.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/basket/MessagesScreens.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"

#include "objectdb/Database.hpp"
#include "render/ImageContext.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace kartova::tools {
namespace {

// Generated promotions carry no prices. Two buyable products get a price promotion each, one a
// store's new price and one a club price, so the price views have both kinds to show.
void shelfTileSamplesPricePromotions() {
    const auto database = db::Database::open();
    if (!database) return;
    database->write([&] {
        auto products = database->objects<Product>().filter("productIsActive == true AND productInventoryAvailable == true");
        const struct {
            const char* id;
            bool loyalty;
        } kinds[] = {{"sample-new-price", false}, {"sample-club-price", true}};
        // From the end of the list: the first products stay plain for the plain price views.
        std::size_t next = products.count();
        for (const auto& kind : kinds) {
            std::optional<ProductVariant> variant;
            while (!variant && next > 0) {
                const auto product = products.at(--next);
                const auto first = product.activeVariant();
                const auto price = first ? first->productVariantInventoryPrice() : std::nullopt;
                if (price && *price > 1) variant = first;
            }
            if (!variant) return;
            char price[32];
            std::snprintf(price, sizeof price, "%.2f", *variant->productVariantInventoryPrice() * 0.8);
            const auto promotion = database->create(
                "Promotion", Json{{"promotionId", kind.id},
                                  {"promotionDescription", kind.loyalty ? "Club price" : "New price"},
                                  {"promotionType", 1},
                                  {"promotionPriority", 0},
                                  {"promotionAttributes", Json{{"price", std::string(price)}}.dump()},
                                  {"promotionIsLoyalty", kind.loyalty},
                                  {"promotionIsOnlyForLoyaltyUsers", false},
                                  {"promotionIsPersonal", false},
                                  {"promotionIsCoupon", false}},
                db::UpdatePolicy::all);
            variant->productVariantInventoryPromotions().append(Promotion(promotion));
        }
    });
}

// Generated products carry no average weight. Weighed produce sold by the piece has one in a
// retailer's catalogue (a melon is about 1.2 kg), which the tile's caption under the count shows;
// being sold by the piece, its sale step is one piece, so the count over it reads as pieces (a
// tenth of a piece "about 0.4 kg per unit" is no amount a shopper puts in a basket).
void shelfTileSamplesAverageWeights() {
    const auto database = db::Database::open();
    if (!database) return;
    database->write([&] {
        const auto attribute = database->create("Attribute", Json{{"attributeId", "sample-average-weight"},
                                                                  {"attributeName", "Average weight"},
                                                                  {"attributeAliasName", "isAverageWeightAvailable"}},
                                                db::UpdatePolicy::all);
        static constexpr const char* kShelfTileSamplesWeights[] = {"0.25", "0.4", "0.6", "1.2"};
        auto weighed = database->objects<Product>().filter("productMeasure == 1");
        for (std::size_t i = 0; i < weighed.count(); ++i) {
            auto product = weighed.at(i);
            auto value = database->create(
                "ProductAttribute",
                Json{{"productAttributeId", static_cast<std::int64_t>(900000 + i)},
                     {"productAttributeValue", kShelfTileSamplesWeights[i % std::size(kShelfTileSamplesWeights)]}},
                db::UpdatePolicy::all);
            value.setLink("productAttribute", attribute);
            product.productAttributes().append(ProductAttribute(value));
            product.set("productSaleStep", 1.0);
        }
    });
}

}  // namespace

namespace {
const catalog_generator::Catalog* installedSamples = nullptr;
}  // namespace

std::int64_t shelfTileSamplePackage(const std::string& productId) {
    if (!installedSamples) return 0;
    for (const auto& product : installedSamples->products) {
        if (product.id == productId) return product.package;
    }
    return 0;
}

// A small generated catalogue in the run's documents folder, with every product's packshot in
// the picture cache under the address its tile asks for, so the tiles show products offline.
void installShelfTileSamples(ui::ViewController&) {
    // Once per home: a screen's fixture may ask twice, and the gallery draws many screens in one
    // process, each in a home of its own.
    static std::filesystem::path installedFor;
    const auto documents = foundation::FileLocations::documents();
    if (installedFor == documents) return;
    installedFor = documents;
    catalog_generator::CatalogSpec spec;
    spec.products = 60;
    spec.variantsPerProduct = 1;
    // A Hebrew reader's catalogue names its aisles, promotions and attributes in Hebrew.
    spec.language = Utilities::isRTL() ? "he" : "en";
    const auto folder = foundation::FileLocations::documents() / "shelf-samples";
    std::filesystem::create_directories(folder);
    const auto& catalog = writeGeneratedCatalogue(spec, folder / "catalog.kdb");
    installedSamples = &catalog;
    Manager::platformRealmConfigurator(folder / "catalog.kdb");
    shelfTileSamplesPricePromotions();
    shelfTileSamplesAverageWeights();
    cacheSamplePackshots(catalog);
    cacheSamplePromotionIcons();
}

namespace {

// A product's picture, drawn once per process and decoded, its file drawn once per gallery's
// shared folder: many screens show the same sample products, and drawing and encoding a
// packshot costs more than drawing a screen.
std::shared_ptr<ui::Image> samplePackshot(const std::string& name, const std::string& brand, double measure, bool shadow,
                                          int pixels, bool silhouette = false, int units = 1) {
    static std::map<std::tuple<std::string, std::string, double, bool, bool, int, int>, std::shared_ptr<ui::Image>> drawn;
    const auto key = std::make_tuple(name, brand, measure, shadow, silhouette, pixels, units);
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
    const bool plain = shadow || silhouette;
    std::ostringstream fields;
    fields << "packshot\x1f" << name << '\x1f' << brand << '\x1f' << static_cast<std::int64_t>(measure) << '\x1f' << pixels
           << '\x1f' << plain << (units > 1 ? "\x1f" + std::to_string(units) : std::string());
    const auto png = gallerySharedBytes(gallerySharedName(fields.str(), "png"),
                                        [&] { return demo::packshotPng(name, brand, measure, pixels, plain, units); });
    auto image = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    drawn.emplace(key, image);
    return image;
}

// The size word of a product picture's address ("<base>/products/<variant>/<size>[/shadow]/<n>").
std::string packshotSizeOf(const std::string& url) {
    const auto products = url.find("/products/");
    if (products == std::string::npos) return {};
    const auto start = url.find('/', products + 10);
    if (start == std::string::npos) return {};
    const auto end = url.find('/', start + 1);
    return url.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// A promotion's icon drawn as the demo backend serves it, kept per kind and size.
std::shared_ptr<ui::Image> samplePromotionIcon(std::int64_t type, int pixels) {
    static std::map<std::pair<std::int64_t, int>, std::shared_ptr<ui::Image>> drawn;
    const auto key = std::make_pair(type, pixels);
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
    auto image = demo::promotionIconImage(type, pixels);
    if (image) drawn.emplace(key, image);
    return image;
}

}  // namespace

void cacheSamplePromotionIcon(const std::string& url) {
    if (auto icon = samplePromotionIcon(1, 192)) KVImageDownloader::cache().setObject(url, std::move(icon));
}

void cacheSamplePromotionIcons() {
    const auto database = db::Database::open();
    if (!database) return;
    // Sharp on the largest badge a tile or a bubble draws (about 80 pt) at scale 2.
    constexpr int kIconPixels = 192;
    database->write([&] {
        auto promotions = database->objects<Promotion>();
        for (std::size_t i = 0; i < promotions.count(); ++i) {
            auto promotion = promotions.at(i);
            if (!promotion.promotionIcon().empty()) continue;
            const std::string url = "http://packshots.invalid/img/promotions/" + promotion.promotionId() + ".png";
            if (auto icon = samplePromotionIcon(promotion.promotionType(), kIconPixels)) {
                KVImageDownloader::cache().setObject(url, std::move(icon));
            }
            promotion.set("promotionIcon", url);
        }
    });
}

void cacheSamplePackshots(const catalog_generator::Catalog& catalog) {
    Manager::defaultsSave(Json("http://packshots.invalid/img"), Platform::Images::K_Base_Url,
                          DataStorageIdentificators::platform);
    Manager::defaultsSave(Json(true), Platform::Modules::K_Images_Support, DataStorageIdentificators::platform);
    // The grey package a platform's configuration would bring for products without a picture;
    // while one loads, tiles show the SDK's own placeholder.
    if (auto image = samplePackshot("", "", 0, true, demo::packshotPixels("medium"), true)) {
        Manager::saveUnavailableProductImage(std::move(image));
    }
    // One catalogue opened for all of them, not one per product. The SDK's picture cache drops
    // its oldest pictures first, and a catalogue's pictures at three pixels a point outgrow it:
    // the last products go in first, so the first ones, which the screens show (the checkout's
    // basket, a shelf's first tiles), are those it keeps.
    const auto database = db::Database::open();
    for (auto it = catalog.products.rbegin(); it != catalog.products.rend(); ++it) {
        const auto& sample = *it;
        const auto product = Manager::DBGetProductByID(sample.id, database.get());
        const auto urls = product ? product->imageURL(1) : std::nullopt;
        if (!urls) continue;
        for (const auto& [url, shadow] : {std::pair{urls->imageURL, false}, std::pair{urls->shadowURL, true}}) {
            if (!url) continue;
            // As the demo backend serves it: as many pixels as the size the address names. The
            // shadow shows only faintly while the picture loads: kept small, a shelf's pictures
            // fit the SDK's picture cache, which would otherwise drop some for the network.
            const int pixels = demo::packshotPixels(shadow ? "small" : packshotSizeOf(*url));
            if (auto image = samplePackshot(sample.name, sample.brand, sample.package, shadow, pixels)) {
                KVImageDownloader::cache().setObject(*url, std::move(image));
            }
        }
    }
}

void cacheSamplePackPictures(const catalog_generator::Catalog& catalog) {
    // Kept small: a banner shows them at a few dozen points, and the shelf under it keeps its own.
    const int pixels = demo::packshotPixels("small");
    for (auto it = catalog.products.rbegin(); it != catalog.products.rend(); ++it) {
        for (const auto& variant : it->variants) {
            if (variant.units < 2 || variant.imageStamp.empty()) continue;
            if (auto image = samplePackshot(it->name, it->brand, it->package, false, pixels, false, variant.units)) {
                KVImageDownloader::cache().setObject(messagesScreenVariantPictureAddress(variant.id, {variant.imageStamp}),
                                                     std::move(image));
            }
        }
    }
}

void registerShelfTileSamples(ui::ScreenRegistry& registry) {
    registry.registerFixture("Shelf", "ProductView", installShelfTileSamples);
    registry.registerFixture("Shelf", "PriceViews", installShelfTileSamples);
}

}  // namespace kartova::tools
