#include "kartova/storage/catalog/Content.hpp"

#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/storage/catalog/Product.hpp"

namespace kartova {

const db::ObjectSchema& Content::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Content")
                                          .integer("contentId").primaryKey()
                                          .string("contentUrl")
                                          .string("contentImageUrl")
                                          .string("contentBodyUrl")
                                          .string("contentTitle")
                                          .string("contentType")
                                          .linkList("contentProducts", "ContentProduct")
                                          .linkList("contentVideos", "ContentVideo")
                                          .build();
    return s;
}

std::string Content::contentUrl() const { return backendAddress(get<std::string>("contentUrl")); }

std::string Content::contentImageUrl() const { return backendAddress(get<std::string>("contentImageUrl")); }

std::string Content::contentBodyUrl() const { return backendAddress(get<std::string>("contentBodyUrl")); }

db::List<ContentProduct> Content::contentProducts() const { return list<ContentProduct>("contentProducts"); }

db::List<ContentVideo> Content::contentVideos() const { return list<ContentVideo>("contentVideos"); }

std::vector<Product> Content::getProducts() const {
    std::vector<Product> products;
    const auto entries =
        contentProducts()
            .sorted({{"contentProductOrder", true}})
            .filter("ANY contentProduct.productVariants.productVariantInventoryAvailable == true AND "
                    "contentProduct.productIsActive == true");
    products.reserve(entries.count());
    for (const auto& entry : entries) {
        if (auto product = entry.contentProduct()) products.push_back(std::move(*product));
    }
    return products;
}

std::optional<std::string> Content::getProductAt(std::int64_t timeSec) const {
    if (isInvalidated()) return std::nullopt;
    const auto video = contentVideos().first();
    if (!video) return std::nullopt;
    for (const auto& entry : video->videoProducts()) {
        if (entry.productTime() != timeSec) continue;
        const auto product = entry.product();
        if (!product) return std::nullopt;
        return product->productId();
    }
    return std::nullopt;
}

const db::ObjectSchema& ContentProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ContentProduct")
                                          .integer("contentProductId").primaryKey()
                                          .link("contentProduct", "Product")
                                          .integer("contentProductOrder")
                                          .backlinks("richContents", "Content", "contentProducts")
                                          .build();
    return s;
}

std::optional<Product> ContentProduct::contentProduct() const { return link<Product>("contentProduct"); }

const db::ObjectSchema& ContentVideo::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ContentVideo")
                                          .string("videoId").primaryKey()
                                          .linkList("videoProducts", "ContentVideoProduct")
                                          .build();
    return s;
}

db::List<ContentVideoProduct> ContentVideo::videoProducts() const {
    return list<ContentVideoProduct>("videoProducts");
}

const db::ObjectSchema& ContentVideoProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ContentVideoProduct")
                                          .integer("videoProductId").primaryKey()
                                          .link("product", "Product")
                                          .integer("productTime")
                                          .build();
    return s;
}

std::optional<Product> ContentVideoProduct::product() const { return link<Product>("product"); }

#define KARTOVA_EMPTY_RECORD_SCHEMA(Name)                                                  \
    const db::ObjectSchema& Name::schema() {                                               \
        static const db::ObjectSchema s = db::ObjectSchema::Builder(#Name).build();        \
        return s;                                                                          \
    }
KARTOVA_EMPTY_RECORD_SCHEMA(RichContent)
KARTOVA_EMPTY_RECORD_SCHEMA(HeaderHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(BestProductsHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(PairPromoHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(SinglePromoHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(ContentPromoHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(WebLinkHomePage)
KARTOVA_EMPTY_RECORD_SCHEMA(MemberShipHomePage)
#undef KARTOVA_EMPTY_RECORD_SCHEMA

}  // namespace kartova
