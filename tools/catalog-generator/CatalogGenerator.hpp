#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A deterministic, realistic Brenmoor grocery catalogue of a chosen size, and the files the
// backend serves for it: the catalogue database snapshot, CSV deltas between two versions, and
// per-store inventory files (full and update), each zipped as the backend zips them. Tests,
// benchmarks and the demo backend share it.
namespace kartova::catalog_generator {

/// A top category has at most this many aisles, each with a name a shop would give it.
inline constexpr int kMaxAislesPerTop = 30;

struct CatalogSpec {
    int products = 200;
    int variantsPerProduct = 3;
    int stores = 6;
    /// At most ten.
    int topCategories = 6;
    /// At most kMaxAislesPerTop.
    int subCategoriesPerTop = 3;
    /// How many makers (at most twelve) each aisle stocks, all of its kind: fish counters' for
    /// fish, springs' for water.
    int brands = 24;
    int promotions = 22;
    /// The platform's default store, whose prices the snapshot carries.
    std::string defaultStoreId = "1";
    /// The one retailer the stores belong to: the price engines price a basket per retailer of
    /// the catalogue, and the currency symbol is its currency's.
    std::int64_t retailerId = 1;
    std::string retailerName = "Brenmoor";
    /// The retailer's name as a Hebrew catalogue writes it (its stores are called after it).
    std::string retailerHebrewName = "ברנמור";
    std::string retailerCurrency = "ILS";
    std::uint32_t seed = 1;
    /// Makes the tree a full one, as the category browser and the root shelf expect: the root
    /// category (view type -1, id "c0") above the top categories, and every parent holding its
    /// children's products.
    bool rootCategory = false;
    /// Adds the rich contents (articles and shoppable videos over the catalogue's products) whose
    /// pages and pictures the demo backend serves.
    bool richContents = false;
    /// The language of the contents, the category, promotion and attribute names and the units
    /// after the products' sizes: "en" or "he" (products, brands and places are named in English
    /// either way).
    std::string language = "en";
    /// Where the promotions' icons are served ("http://127.0.0.1:8080": each promotion's icon is
    /// "<base>/img/promotions/<type>.png", as the demo backend serves them); empty: no icons.
    std::string promotionIconBase;
    /// With the rich contents, also the retailer's weekly leaflet (content type "magazine", its
    /// pages under the backend's "/leaflet/"), for a variant whose rich content pages show one.
    bool leaflet = false;
};

struct Variant {
    std::string id;  // the product's first variant has the product's id
    std::string name;
    std::string barcode;
    double price = 0;
    bool available = true;
    /// The time stamp of the variant's one picture (its "productVariantImages" list).
    std::string imageStamp;
    /// How many of the product the variant sells together: 1 for a single, n for a pack of n.
    int units = 1;
};

struct Product {
    std::string id;
    std::string name;
    std::string brand;
    std::string barcode;
    std::string secondTitle;
    std::string keywords;
    /// The unit it is sold by: 0 the piece (a box, a bag, a bottle), 1 the kilogram.
    std::int64_t measure = 0;
    /// What its picture draws: 0 a box, 1 a bag of weighed goods, 2 a bottle.
    std::int64_t package = 0;
    double saleStep = 1;
    double rate = 0;
    std::int64_t rateCount = 0;
    double rank = 0;
    bool isActive = true;
    std::vector<Variant> variants;
    std::vector<std::string> promotionIds;
    std::vector<std::int64_t> attributeIds;  // ProductAttribute ids
};

struct Category {
    std::string id;
    std::string name;
    std::int64_t order = 0;
    std::vector<std::string> children;
    std::vector<std::string> productIds;
    std::int64_t viewType = 0;
};

struct Store {
    std::string id;
    std::string name;
    double latitude = 0;
    double longitude = 0;
    std::string address;       // JSON: "address" (the line a map shows), "street", "city", "zipCode"
    std::string openingHours;  // JSON: "usualDays", one entry per week day with its hours
    std::string phone;
    std::int64_t type = 0;
    std::vector<std::string> properties;  // service codes ("drive", "consigne", "retrait", "livraison")
};

struct Promotion {
    std::string id;
    std::string description;
    std::int64_t type = 0;  // every catalogue promotion kind appears
    std::string startDate;
    std::string endDate;
    std::int64_t priority = 0;
    double minimumPurchase = 0;
    /// The icon's address; empty for none.
    std::string icon;
};

struct Attribute {
    std::string id;
    std::string name;
    /// The name the platform's attribute metadata lists the attribute by.
    std::string aliasName;
    std::int64_t filterType = 0;
    std::string data;
};

struct ProductAttribute {
    std::int64_t id = 0;
    std::string attributeId;
    std::string value;
};

/// One store's stock of one variant.
struct InventoryRow {
    std::string id;  // "<variant id>_<store id>"
    std::string variantId;
    std::string storeId;
    double price = 0;
    bool available = true;
    std::vector<std::string> promotionIds;
};

/// A rich content: an article, its body one of the demo backend's pages, or a shoppable video
/// that shows products at marked seconds. Addresses are paths on the backend that serves the
/// catalogue ("/content/articles/..."), which the SDK resolves against its backend's address.
struct RichContent {
    std::int64_t id = 0;
    std::string type;  // "article", "video" or "magazine" (the leaflet)
    std::string title;
    std::string bodyPath;  // empty for a video
    std::string imagePath;
    std::vector<std::string> productIds;
    std::string videoId;
    std::vector<std::pair<std::int64_t, std::string>> videoMarks;  // second, product id
};

/// Files of one archive: file name -> content.
using Files = std::map<std::string, std::string>;

struct Catalog {
    CatalogSpec spec;
    std::int64_t version = 1;
    std::vector<Product> products;
    std::vector<Category> categories;
    std::vector<Store> stores;
    std::vector<Promotion> promotions;
    std::vector<Attribute> attributes;
    std::vector<ProductAttribute> productAttributes;
    std::vector<RichContent> contents;

    const Product* product(const std::string& id) const;
    /// Every variant's stock in one store at this version; prices differ from store to store.
    std::vector<InventoryRow> inventory(const std::string& storeId) const;
};

/// The catalogue at `version`.
Catalog generate(const CatalogSpec& spec, std::int64_t version = 1);

/// What one delta changes.
struct DeltaSpec {
    int updatedProducts = 20;
    int insertedProducts = 4;
    int deletedProducts = 2;
    /// Price changes of variants (rows of the ProductVariant file).
    int updatedVariants = 10;
};

/// The next catalogue and the delta files that lead to it from `from` (table files whose last
/// column is the action, plus the list-link files of new products' variants and categories).
struct Delta {
    Catalog to;
    Files files;
    std::size_t rows = 0;
};
Delta evolve(const Catalog& from, const DeltaSpec& spec, std::int64_t toVersion);

/// Writes `catalog` as a catalogue database file (the object database's format, with the
/// catalogue record types), with the default store's inventory and the retailer owning the
/// stores (the default one is its online store).
void writeDatabase(const Catalog& catalog, const std::filesystem::path& file);

/// The full inventory file of a store ("#" keeps a stored cell).
std::string inventoryCsv(const Catalog& catalog, const std::string& storeId);
/// The inventory update file of a store from `from` to `to`: changed, new and removed rows.
std::string inventoryUpdateCsv(const Catalog& from, const Catalog& to, const std::string& storeId);

/// A zip archive of the files, as bytes.
std::string zip(const Files& files);
/// The snapshot archive of `catalog`: one "catalog.realm" database file.
std::string snapshotZip(const Catalog& catalog, const std::filesystem::path& scratchFolder);

/// What the demo backend needs to draw each variant's packshot: variant id -> {"name", "brand",
/// "measure", "stamp"}, "measure" naming the package drawn (the product's `package`).
std::string packshotsJson(const Catalog& catalog);

/// What a download server serves: writes into `out` (created when missing) the snapshot archive
/// "<version>.zip", the delta archive "<version>_<version+1>.zip", each store's full inventory
/// "store-<id>.zip", "catalogue.json" naming the version and the default store, and
/// "packshots.json" (packshotsJson) for the product pictures. Returns the
/// names and sizes written; throws on failure. `written`, when given, hears of each file as soon
/// as it is on disk (a large catalogue takes a while).
std::vector<std::pair<std::string, std::size_t>> writeCatalogueFolder(
    const std::filesystem::path& out, const CatalogSpec& spec, std::int64_t version,
    const std::function<void(const std::string& name, std::size_t bytes)>& written = {});

}  // namespace kartova::catalog_generator
