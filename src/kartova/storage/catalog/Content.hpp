#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Product;
class ContentProduct;
class ContentVideo;
class ContentVideoProduct;

/// A rich content: an article or a video, with the products it presents.
class Content : public db::Record<Content> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t contentId() const { return get<std::int64_t>("contentId"); }
    // The addresses as absolute URLs: the catalogue may name pages and pictures on the backend by
    // their path alone.
    std::string contentUrl() const;
    std::string contentImageUrl() const;
    std::string contentBodyUrl() const;
    std::string contentTitle() const { return get<std::string>("contentTitle"); }
    std::string contentType() const { return get<std::string>("contentType"); }
    db::List<ContentProduct> contentProducts() const;
    db::List<ContentVideo> contentVideos() const;

    /// The available products in `contentProductOrder`.
    std::vector<Product> getProducts() const;
    /// The product id shown at a second of the first video; none when deleted or unmatched.
    std::optional<std::string> getProductAt(std::int64_t timeSec) const;
};

class ContentProduct : public db::Record<ContentProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t contentProductId() const { return get<std::int64_t>("contentProductId"); }
    std::optional<Product> contentProduct() const;
    std::int64_t contentProductOrder() const { return get<std::int64_t>("contentProductOrder"); }
    db::Results<Content> richContents() const { return backlinks<Content>("richContents"); }
};

class ContentVideo : public db::Record<ContentVideo> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string videoId() const { return get<std::string>("videoId"); }
    db::List<ContentVideoProduct> videoProducts() const;
};

class ContentVideoProduct : public db::Record<ContentVideoProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t videoProductId() const { return get<std::int64_t>("videoProductId"); }
    std::optional<Product> product() const;
    std::int64_t productTime() const { return get<std::int64_t>("productTime"); }
};

// Record types of the user database without stored properties; never written or read.
#define KARTOVA_EMPTY_RECORD(Name)                   \
    class Name : public db::Record<Name> {           \
    public:                                          \
        using Record::Record;                        \
        static const db::ObjectSchema& schema();     \
    };
KARTOVA_EMPTY_RECORD(RichContent)
KARTOVA_EMPTY_RECORD(HeaderHomePage)
KARTOVA_EMPTY_RECORD(BestProductsHomePage)
KARTOVA_EMPTY_RECORD(PairPromoHomePage)
KARTOVA_EMPTY_RECORD(SinglePromoHomePage)
KARTOVA_EMPTY_RECORD(ContentPromoHomePage)
KARTOVA_EMPTY_RECORD(WebLinkHomePage)
KARTOVA_EMPTY_RECORD(MemberShipHomePage)
#undef KARTOVA_EMPTY_RECORD

}  // namespace kartova
