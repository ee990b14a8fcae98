#include "kartova/shelf/ShelfBubbleList.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/images/Image.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kartova {
namespace {

// Theme keys of the panorama bubble.
constexpr std::string_view shelfBubblePanoramaIcon = "Shelf.ProductPanoramicView.PanoramaIconImage";
constexpr std::string_view shelfBubblePanoramaBackground = "Shelf.ProductPanoramicView.PanoramaBubbleBackgroundColor";
constexpr std::string_view shelfBubblePanoramaTint = "Shelf.ProductPanoramicView.ControlColor";

bool shelfBubbleModuleOn(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

std::optional<ProductVariant> shelfBubbleFirstVariant(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.isEmpty()) return std::nullopt;
    return variants[0];
}

bool shelfBubbleIsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

std::string shelfBubbleFormat(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// --- Manager ----------------------------------------------------------------------------------

std::optional<double> Manager::fetchAverageRating(const std::string& prodId) {
    const auto product = Manager::DBGetProductByID(prodId);
    if (!product) return std::nullopt;
    const double rate = product->productRate();
    if (rate > 0) return std::round(rate * 10.0) / 10.0;
    return 0.0;
}

std::shared_ptr<KovaRatingBubble> Manager::createRatingBubble(std::optional<double> rating) {
    auto image = ResourceManager::shared().UIImageBy(ThemeManager::BubblesView::ratingBubbleImage, true);
    if (!image) image = std::make_shared<const ui::Image>(0, 0, std::vector<std::uint8_t>{});
    return std::make_shared<DefaultRatingBubble>(std::move(image), rating);
}

std::shared_ptr<UserReactionBubble> Manager::createUserRatingBubble(int userRating) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("User rating error: currentUser is nil");
        return nullptr;
    }
    if (userRating < 1 || userRating > 5) return nullptr;
    const auto imageName = ShelfBubbleList().getNameForUserReactionBubbleImage(userRating);
    if (!imageName) return nullptr;
    const auto profile = user->profile();
    const auto avatar = profile ? profile->avatar() : std::nullopt;
    const auto gender = profile ? profile->gender() : std::nullopt;
    return std::make_shared<UserReactionBubble>(avatar, Utilities::getPlaceholderForUserPic(gender), imageName, 0.5,
                                                ReactionImagePosition::bottomRight, userRating);
}

// --- The list ---------------------------------------------------------------------------------

void ShelfBubbleList::addLeading(Bubbles& bubbles, KovaBubblePtr bubble) {
    if (Utilities::isRTL()) {
        bubbles.insert(bubbles.begin(), std::move(bubble));
    } else {
        bubbles.push_back(std::move(bubble));
    }
}

ShelfBubbleList::Bubbles ShelfBubbleList::bubblesFor(const Product& product) {
    Bubbles bubbles;
    const auto variant = shelfBubbleFirstVariant(product);
    if (variant && variant->productVariantHas360()) addPanoramicBubble(bubbles);

    const bool ratingsShown = shelfBubbleModuleOn(Platform::Modules::K_Rating_Support) && !MetadataManager::isMedical(product);
    if (ratingsShown) {
        if (const auto rating = Manager::fetchAverageRating(product.productId())) addRatingBubble(*rating, bubbles);
        const auto info = Manager::getUserRelatedInfo(product.productId());
        if (const auto userRating = info ? info->rating() : std::nullopt) {
            addUserReactionBubble(static_cast<int>(userRating->rate()), bubbles);
        }
    }
    checkAddCommentBubble(product, bubbles);
    checkAddPromoBubbles(product, bubbles);
    addImageBubbles(product.attributeValues(Product::AttributeSectionType::imageBubblesURLs), bubbles);
    addTextBubble(product, bubbles);
    const auto favourites = Manager::getFavoriteProductsIds();
    if (std::find(favourites.begin(), favourites.end(), product.productId()) != favourites.end()) {
        addFavoriteBubble(bubbles);
    }
    return bubbles;
}

void ShelfBubbleList::addPanoramicBubble(Bubbles& bubbles) {
    const auto background = ResourceManager::shared().UIColorBy(shelfBubblePanoramaBackground);
    addLeading(bubbles, std::make_shared<PanoramicBubble>(std::nullopt, std::nullopt, false, nullptr,
                                                          std::string(shelfBubblePanoramaIcon), background,
                                                          std::string(shelfBubblePanoramaTint)));
}

void ShelfBubbleList::addRatingBubble(double rating, Bubbles& bubbles) {
    // Written so that a rating that is no number makes no bubble either.
    if (!(rating >= 3.5)) return;
    if (auto bubble = Manager::createRatingBubble(rating)) addLeading(bubbles, std::move(bubble));
}

void ShelfBubbleList::addUserReactionBubble(int userRating, Bubbles& bubbles) {
    if (auto bubble = Manager::createUserRatingBubble(userRating)) addLeading(bubbles, std::move(bubble));
}

void ShelfBubbleList::checkAddCommentBubble(const Product& product, Bubbles& bubbles) {
    if (!shelfBubbleModuleOn(Platform::Modules::K_Comments_Support)) return;
    const auto info = Manager::getUserRelatedInfo(product.productId());
    const auto comment = info ? info->comment() : std::nullopt;
    if (comment && !comment->text().empty()) addCommentBubble(bubbles);
}

void ShelfBubbleList::addCommentBubble(Bubbles& bubbles) {
    const auto tint = ResourceManager::shared().UIColorBy(ThemeManager::BubblesView::commentTintColor);
    addLeading(bubbles, std::make_shared<CommentBubble>(ThemeManager::BubblesView::commentImage, tint, std::nullopt));
}

void ShelfBubbleList::checkAddPromoBubbles(const Product& product, Bubbles& bubbles) {
    if (!addPromoBubbleToBubbleArray()) return;
    const auto variant = shelfBubbleFirstVariant(product);
    if (!variant || variant->productVariantInventoryPromotions().isEmpty()) return;
    addPromoBubble(product.productId(), bubbles);
}

void ShelfBubbleList::addPromoBubble(const std::string& prodID, Bubbles& bubbles) {
    const auto product = Manager::DBGetProductByID(prodID);
    if (!product) return;
    const auto promotions = product->getProductPromotions();
    if (!promotions) return;
    for (const auto& promotion : *promotions) addLeading(bubbles, std::make_shared<PromoBubble>(promotion));
}

void ShelfBubbleList::addImageBubbles(const std::vector<std::string>& imageBubblesURLs, Bubbles& bubbles) {
    for (const auto& address : imageBubblesURLs) {
        if (address.empty()) continue;
        bubbles.push_back(std::make_shared<ImageBubble>(std::nullopt, address, false, nullptr, std::nullopt,
                                                        ui::Color::clear(), ""));
    }
}

void ShelfBubbleList::addTextBubble(const Product& product, Bubbles& bubbles) {
    for (const auto& attribute : filterAttributesForBubbles(product.attributes(Product::AttributeSectionType::nutritionals))) {
        const auto definition = attribute.productAttribute();
        bubbles.push_back(std::make_shared<TextBubble>(
            nutritionTopText(attribute.productAttributeValue()), definition ? definition->attributeName() : "",
            definition ? std::optional<std::string>(definition->attributeAliasName()) : std::nullopt));
    }
}

void ShelfBubbleList::addFavoriteBubble(Bubbles& bubbles) {
    auto& resources = ResourceManager::shared();
    addLeading(bubbles, std::make_shared<FavoriteBubble>(ThemeManager::BubblesView::favoriteImage,
                                                         resources.UIColorBy(ThemeManager::BubblesView::favoriteTintColor),
                                                         resources.UIColorBy(ThemeManager::BubblesView::favoriteBackgroundColor)));
}

std::optional<std::string> ShelfBubbleList::getNameForUserReactionBubbleImage(int rating) const {
    auto name = ResourceManager::shared().stringBy(std::string(ThemeManager::BubblesView::userReactionImage) +
                                                   std::to_string(rating));
    if (name.empty()) return std::nullopt;
    return name;
}

std::string ShelfBubbleList::nutritionTopText(const std::string& value) {
    const auto first = std::find_if(value.begin(), value.end(), shelfBubbleIsNumberChar);
    if (first == value.end()) return "";
    const auto last = std::find_if(value.rbegin(), value.rend(), shelfBubbleIsNumberChar).base();
    const std::string core(first, last);

    // The comparison sign right before the number ("<0.5", "> 10") qualifies the value.
    std::string sign;
    std::string_view before(value.data(), static_cast<std::size_t>(first - value.begin()));
    while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
    for (const std::string_view candidate : {"<", ">", "\u2264", "\u2265"}) {
        if (before.size() >= candidate.size() && before.substr(before.size() - candidate.size()) == candidate) {
            sign = std::string(candidate);
            break;
        }
    }

    double number = 0;
    const auto [end, error] = std::from_chars(core.data(), core.data() + core.size(), number);
    if (error != std::errc() || end != core.data() + core.size()) return sign + core;
    auto text = shelfBubbleFormat("%.1f", number);
    if (text.back() == '0') text = shelfBubbleFormat("%.f", number);
    return sign + text;
}

ShelfBubbleList::Selection ShelfBubbleList::selectionFor(const KovaBubble& bubble) {
    Selection selection;
    if (dynamic_cast<const PromoBubble*>(&bubble)) {
        selection.section = ProductInfoSections::prices;
    } else if (dynamic_cast<const KovaRatingBubble*>(&bubble) || dynamic_cast<const UserReactionBubble*>(&bubble)) {
        // Both rating kinds: the product's own rating badge is a DefaultRatingBubble.
        selection.section = ProductInfoSections::rating;
    } else if (dynamic_cast<const CommentBubble*>(&bubble)) {
        selection.section = ProductInfoSections::comment;
    } else if (const auto* text = dynamic_cast<const TextBubble*>(&bubble)) {
        selection.attributeAliasName = text->attributeAliasName;
    } else if (dynamic_cast<const PanoramicBubble*>(&bubble)) {
        selection.kind = Selection::Kind::panorama;
    }
    return selection;
}

}  // namespace kartova
