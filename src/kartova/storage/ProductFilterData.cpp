#include "kartova/storage/ProductFilterData.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/PackedRows.hpp"

#include <algorithm>
#include <cstring>

namespace kartova {

namespace {

struct Slot {
    std::mutex mutex;
    std::string file;
    std::uint64_t generation = 0;
    std::uint64_t fileChanges = 0;
    std::shared_ptr<ProductFilterData> data;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

std::shared_ptr<ProductFilterData> ProductFilterData::of(const db::Database& database) {
    // Both read before any product is, so a change during a read leaves the data stale, not wrong.
    const auto generation = Manager::catalogueGeneration();
    const auto fileChanges = db::fileChangeCount(database);
    const auto file = database.configuration().file.string();
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.data || s.file != file || s.generation != generation || s.fileChanges != fileChanges) {
        s.data = std::make_shared<ProductFilterData>();
        s.file = file;
        s.generation = generation;
        s.fileChanges = fileChanges;
    }
    return s.data;
}

void ProductFilterData::invalidate() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.data.reset();
}

namespace {

// --- The packed form of a product's data ------------------------------------------------------
// A flags byte (brand text, sort price, rate present; always bit 7, so no product packs empty),
// the brand as its length and bytes, the two numbers as 8 bytes each, then each list as its
// length and row ids, lengths and ids as base-128 varints.

constexpr unsigned char kHasBrand = 1;
constexpr unsigned char kHasPrice = 2;
constexpr unsigned char kHasRate = 4;
constexpr unsigned char kPacked = 0x80;

void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

void putDouble(std::string& out, double v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

void putList(std::string& out, const std::vector<std::int64_t>& rows) {
    putVarint(out, rows.size());
    for (const auto row : rows) putVarint(out, static_cast<std::uint64_t>(row));
}

// None when a value is of a kind the form has no place for (the product is then read from its
// records).
std::optional<std::string> pack(const ProductFilterData::ProductData& data) {
    unsigned char flags = kPacked;
    if (data.brand.is<std::string>()) {
        flags |= kHasBrand;
    } else if (!data.brand.isNull()) {
        return std::nullopt;
    }
    for (const auto& [value, flag] : {std::pair{&data.sortPrice, kHasPrice}, std::pair{&data.rate, kHasRate}}) {
        if (value->is<double>()) {
            flags |= flag;
        } else if (!value->isNull()) {
            return std::nullopt;
        }
    }
    std::string out(1, static_cast<char>(flags));
    if (flags & kHasBrand) {
        const auto& brand = data.brand.asString();
        putVarint(out, brand.size());
        out += brand;
    }
    if (flags & kHasPrice) putDouble(out, *data.sortPrice.getIf<double>());
    if (flags & kHasRate) putDouble(out, *data.rate.getIf<double>());
    putList(out, data.attributeValues);
    putList(out, data.promotions);
    putList(out, data.storePromotions);
    return out;
}

class Unpacker {
public:
    explicit Unpacker(std::string_view bytes) : bytes_(bytes) {}
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool real(double& v) {
        if (bytes_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool text(std::string& v) {
        std::uint64_t size = 0;
        if (!varint(size) || size > bytes_.size() - at_) return false;
        v.assign(bytes_.data() + at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    bool list(std::vector<std::int64_t>& rows) {
        std::uint64_t size = 0;
        if (!varint(size) || size > bytes_.size() - at_) return false;
        rows.resize(static_cast<std::size_t>(size));
        for (auto& row : rows) {
            std::uint64_t v = 0;
            if (!varint(v)) return false;
            row = static_cast<std::int64_t>(v);
        }
        return true;
    }
    bool byte(unsigned char& v) {
        if (at_ >= bytes_.size()) return false;
        v = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Fills `data` (made empty) from the bytes; false when they are no packed product.
bool unpackInto(std::string_view bytes, ProductFilterData::ProductData& data) {
    Unpacker in(bytes);
    unsigned char flags = 0;
    if (!in.byte(flags) || !(flags & kPacked)) return false;
    if (flags & kHasBrand) {
        std::string brand;
        if (!in.text(brand)) return false;
        data.brand = db::Value(std::move(brand));
    }
    double v = 0;
    if (flags & kHasPrice) {
        if (!in.real(v)) return false;
        data.sortPrice = db::Value(v);
    }
    if (flags & kHasRate) {
        if (!in.real(v)) return false;
        data.rate = db::Value(v);
    }
    return in.list(data.attributeValues) && in.list(data.promotions) && in.list(data.storePromotions) && in.done();
}

std::optional<ProductFilterData::ProductData> unpack(std::string_view bytes) {
    ProductFilterData::ProductData data;
    if (!unpackInto(bytes, data)) return std::nullopt;
    return data;
}

const std::vector<std::string> kColumns = {"productBrand", "productSortPrice", "productRate"};

// The packed bytes of every product in [low, high), from the same reads over the range.
std::vector<std::pair<std::int64_t, std::string>> packRange(db::Database& database, std::int64_t low,
                                                          std::int64_t high) {
    const auto columns = db::rowValuesBetween(database, "Product", low, high, kColumns);
    const auto attributes = db::listRowIdsBetween(database, "Product", low, high, "productAttributes");
    const auto promotions = db::listRowIdsBetween(database, "Product", low, high, "productPromotions");
    const auto firstVariants = db::firstListRowIdsBetween(database, "Product", low, high, "productVariants");
    std::vector<std::int64_t> variants;
    variants.reserve(firstVariants.size());
    for (const auto& [product, variant] : firstVariants) variants.push_back(variant);
    auto storePromotions = db::listRowIds(database, "ProductVariant", variants, "productVariantInventoryPromotions");

    std::vector<std::pair<std::int64_t, std::string>> packed;
    packed.reserve(columns.size());
    std::size_t a = 0;
    std::size_t p = 0;
    std::size_t v = 0;
    for (const auto& [row, values] : columns) {
        ProductFilterData::ProductData data;
        data.brand = values[0];
        data.sortPrice = values[1];
        data.rate = values[2];
        while (a < attributes.size() && attributes[a].first < row) ++a;
        if (a < attributes.size() && attributes[a].first == row) data.attributeValues = attributes[a].second;
        while (p < promotions.size() && promotions[p].first < row) ++p;
        if (p < promotions.size() && promotions[p].first == row) data.promotions = promotions[p].second;
        while (v < firstVariants.size() && firstVariants[v].first < row) ++v;
        if (v < firstVariants.size() && firstVariants[v].first == row) data.storePromotions = std::move(storePromotions[v]);
        if (auto bytes = pack(data)) packed.emplace_back(row, std::move(*bytes));
    }
    return packed;
}

}  // namespace

void ProductFilterData::keepPacked() {
    db::PackedRows rows;
    rows.name = kPackedName;
    rows.className = "Product";
    rows.columns = kColumns;
    rows.lists = {"productAttributes", "productPromotions", "productVariants"};
    rows.listedLists = {{"productVariants", "productVariantInventoryPromotions"}};
    rows.pack = packRange;
    db::keepPackedRows(std::move(rows));
}

std::vector<ProductFilterData::ProductData> ProductFilterData::readRecords(db::Database& database,
                                                                          const std::vector<std::int64_t>& rows) {
    // Each list of every product in one query.
    auto attributes = db::listRowIds(database, "Product", rows, "productAttributes");
    auto promotions = db::listRowIds(database, "Product", rows, "productPromotions");
    const auto firstVariants = db::firstListRowIds(database, "Product", rows, "productVariants");
    std::vector<std::int64_t> variants;
    for (const auto& variant : firstVariants) {
        if (variant) variants.push_back(*variant);
    }
    auto storePromotions = db::listRowIds(database, "ProductVariant", variants, "productVariantInventoryPromotions");
    auto columns = db::rowValues(database, "Product", rows, kColumns);
    std::vector<ProductData> out(rows.size());
    std::size_t nextVariant = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ProductData& data = out[i];
        data.attributeValues = std::move(attributes[i]);
        data.promotions = std::move(promotions[i]);
        if (firstVariants[i]) data.storePromotions = std::move(storePromotions[nextVariant++]);
        data.brand = std::move(columns[i][0]);
        data.sortPrice = std::move(columns[i][1]);
        data.rate = std::move(columns[i][2]);
    }
    return out;
}

std::vector<std::optional<ProductFilterData::ProductData>> ProductFilterData::readPacked(
    db::Database& database, const std::vector<std::int64_t>& rows) {
    const auto read = db::readPackedRows(database, kPackedName, rows);
    std::vector<std::optional<ProductData>> out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!read.rows[i].empty()) out[i] = unpack(read.rows[i]);
    }
    return out;
}

std::vector<const ProductFilterData::ProductData*> ProductFilterData::products(db::Database& database,
                                                                             const std::vector<std::int64_t>& rows) {
    std::vector<std::int64_t> missing;
    {
        std::lock_guard lock(mutex_);
        for (const auto row : rows) {
            if (!products_.count(row)) missing.push_back(row);
        }
    }
    // In row order, once each: the reads below then walk each table's order forwards, so
    // neighbouring products share the pages they read.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (!missing.empty()) {
        // Read outside the lock, each product unpacked into the node it is kept in (the nodes
        // are moved into the kept map whole); the records read for the products the packed rows
        // lack.
        std::unordered_map<std::int64_t, ProductData> fresh;
        fresh.reserve(missing.size());
        std::vector<std::int64_t> unpacked;
        {
            // Unpacked as each chunk is read (in row order); rows passed over have no packed data.
            std::size_t next = 0;
            db::visitPackedRows(database, kPackedName, missing, [&](std::size_t i, std::string_view bytes) {
                for (; next < i; ++next) unpacked.push_back(missing[next]);
                next = i + 1;
                const auto node = fresh.try_emplace(missing[i]).first;
                if (!unpackInto(bytes, node->second)) {
                    fresh.erase(node);
                    unpacked.push_back(missing[i]);
                }
            });
            for (; next < missing.size(); ++next) unpacked.push_back(missing[next]);
        }
        auto fromRecords = readRecords(database, unpacked);
        for (std::size_t i = 0; i < unpacked.size(); ++i) fresh.try_emplace(unpacked[i], std::move(fromRecords[i]));

        std::lock_guard lock(mutex_);
        // Another thread may have kept some of them meanwhile: those stay as they are.
        for (auto& [row, data] : fresh) {
            if (!data.brand.is<std::string>() || products_.count(row)) continue;
            const auto next = static_cast<std::uint32_t>(brandIds_.size() + 1);
            data.brandId = brandIds_.try_emplace(data.brand.asString(), next).first->second;
        }
        if (products_.empty()) {
            products_.swap(fresh);  // the first read of this data: nothing to merge with
        } else {
            products_.reserve(products_.size() + fresh.size());
            products_.merge(fresh);
        }
    }
    std::vector<const ProductData*> out;
    out.reserve(rows.size());
    std::lock_guard lock(mutex_);
    for (const auto row : rows) out.push_back(&products_.at(row));
    return out;
}

const ProductFilterData::AttributeValue& ProductFilterData::attributeValue(db::Database& database, std::int64_t row) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = attributeValues_.find(row); it != attributeValues_.end()) return it->second;
    }
    AttributeValue v;
    const ProductAttribute record(db::objectWithRowId(database, "ProductAttribute", row));
    v.productAttributeId = record.productAttributeId();
    v.value = record.productAttributeValue();
    if (const auto attribute = record.productAttribute()) {
        v.hasAttribute = true;
        v.attributeId = attribute->attributeId();
        v.attributeName = attribute->attributeName();
        v.attributeFilterType = attribute->attributeFilterType();
        v.attributeData = attribute->attributeData();
    }
    std::lock_guard lock(mutex_);
    return attributeValues_.try_emplace(row, std::move(v)).first->second;
}

const ProductFilterData::PromotionRecord& ProductFilterData::promotion(db::Database& database, std::int64_t row) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = promotions_.find(row); it != promotions_.end()) return it->second;
    }
    const Promotion record(db::objectWithRowId(database, "Promotion", row));
    PromotionRecord p{record.promotionId(), record.promotionDescription(), record.promotionType()};
    std::lock_guard lock(mutex_);
    return promotions_.try_emplace(row, std::move(p)).first->second;
}

}  // namespace kartova
