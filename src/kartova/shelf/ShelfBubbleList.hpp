#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/productinfo/ProductInfoSections.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Product;
class ProductAttribute;
class UserReactionBubble;

// The rating bubbles and the product's average rating, read from the catalogue and the user
// database of the calling (main) thread.
namespace Manager {
/// The product's rating rounded to one decimal (halves away from zero); 0 for an unrated
/// product, none for an unknown id.
std::optional<double> fetchAverageRating(const std::string& prodId);
/// A DefaultRatingBubble with the theme's rating picture (an empty image when the theme has
/// none) and the rating.
std::shared_ptr<KovaRatingBubble> createRatingBubble(std::optional<double> rating);
/// The shopper's own reaction bubble: none without a current user, for a rating outside 1...5
/// or when the resources name no reaction picture for the rating.
std::shared_ptr<UserReactionBubble> createUserRatingBubble(int userRating);
}  // namespace Manager

/// Decides which bubbles a product gets, in which order, and where a tap on one leads. Every
/// step is virtual so that a retailer's shelf layer can replace single kinds.
///
/// Kinds that the shopper reads first (panorama, ratings, comment, promotions, favourite) go to
/// the front in a right-to-left layout, so they stay nearest the reading start; pictures and
/// nutritional values always append.
class ShelfBubbleList {
public:
    using Bubbles = std::vector<KovaBubblePtr>;

    virtual ~ShelfBubbleList() = default;

    /// The whole list of one product: panorama, rating, reaction, comment, promotions, pictures,
    /// nutritional values, favourite.
    Bubbles bubblesFor(const Product& product);

    virtual void addPanoramicBubble(Bubbles& bubbles);
    /// Only ratings of 3.5 and above make a bubble.
    virtual void addRatingBubble(double rating, Bubbles& bubbles);
    virtual void addUserReactionBubble(int userRating, Bubbles& bubbles);
    /// With comments switched on and a non-blank comment of the shopper on the product.
    virtual void checkAddCommentBubble(const Product& product, Bubbles& bubbles);
    virtual void addCommentBubble(Bubbles& bubbles);
    /// With addPromoBubbleToBubbleArray() and at least one promotion on the first variant.
    virtual void checkAddPromoBubbles(const Product& product, Bubbles& bubbles);
    virtual void addPromoBubble(const std::string& prodID, Bubbles& bubbles);
    virtual void addImageBubbles(const std::vector<std::string>& imageBubblesURLs, Bubbles& bubbles);
    virtual void addTextBubble(const Product& product, Bubbles& bubbles);
    virtual void addFavoriteBubble(Bubbles& bubbles);

    /// The resources' text at "Shelf.BubblesView.UserReactionImage<rating>"; none when empty.
    virtual std::optional<std::string> getNameForUserReactionBubbleImage(int rating) const;
    /// Whether promotions get bubbles at all; off by default.
    virtual bool addPromoBubbleToBubbleArray() const { return false; }
    /// The nutritional attributes that become text bubbles; all of them by default.
    virtual std::vector<ProductAttribute> filterAttributesForBubbles(std::vector<ProductAttribute> attributes) const {
        return attributes;
    }

    /// A nutritional value as a bubble shows it: the unit trimmed off both ends, numbers with one
    /// decimal (none when it is 0). A leading comparison sign ("<0.5 g") stays: it is part of
    /// the value.
    static std::string nutritionTopText(const std::string& value);

    /// Where a tap on a bubble leads.
    struct Selection {
        enum class Kind { productInfo, panorama };
        Kind kind = Kind::productInfo;
        std::optional<ProductInfoSections> section;
        std::optional<std::string> attributeAliasName;
    };
    /// Promotions open the prices, every rating bubble (the product's and the shopper's) the
    /// rating section, comments the comment section, nutritional values their attribute, the
    /// panorama the 360-degree view; anything else the drawer's top.
    static Selection selectionFor(const KovaBubble& bubble);

protected:
    /// Front in a right-to-left layout, else the end.
    static void addLeading(Bubbles& bubbles, KovaBubblePtr bubble);
};

}  // namespace kartova
