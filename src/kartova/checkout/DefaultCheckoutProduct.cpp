#include "kartova/checkout/DefaultCheckoutProduct.hpp"

#include "foundation/Date.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

const db::ObjectSchema& SliderObject::schema() {
    static const db::ObjectSchema s =
        db::ObjectSchema::Builder("SliderObject").integer("stateRaw").doubleValue("timeStamp").build();
    return s;
}

SliderObject SliderObject::make() {
    SliderObject entry;
    entry.set("stateRaw", std::int64_t{0});
    entry.set("timeStamp", foundation::Date::now().secondsSince1970);
    return entry;
}

void SliderObject::moveToSuggestions() {
    if (stateRaw() == 0) return;
    set("stateRaw", std::int64_t{0});
    set("timeStamp", foundation::Date::now().secondsSince1970);
}

void SliderObject::moveToOrder() {
    if (stateRaw() == 1) return;
    set("stateRaw", std::int64_t{1});
}

const db::ObjectSchema& DefaultCheckoutProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("DefaultCheckoutProduct")
                                          .doubleValue("unitPrice")
                                          .doubleValue("totalPrice")
                                          .doubleValue("finalPrice")
                                          .integer("orderedCount")
                                          .defaultValue(db::Value(std::int64_t{-1}))
                                          .integer("availableCount")
                                          .defaultValue(db::Value(std::int64_t{-1}))
                                          .string("productID")
                                          .string("imageURL")
                                          .string("name")
                                          .boolean("isHomeDeliveryOnly")
                                          .boolean("isDigitalProduct")
                                          .boolean("isProblematic")
                                          .boolean("isAvailable")
                                          .boolean("isPartial")
                                          .boolean("isNeedUpdate")
                                          .link("nextProduct", "DefaultCheckoutProduct")
                                          .link("prevProduct", "DefaultCheckoutProduct")
                                          .link("sliderObject", "SliderObject")
                                          .integer("order")
                                          .defaultValue(db::Value(std::int64_t{-1}))
                                          .build();
    return s;
}

DefaultCheckoutProduct DefaultCheckoutProduct::replacement(const Product& product,
                                                           const DefaultCheckoutProduct& replaced, std::int64_t count) {
    DefaultCheckoutProduct record;
    const auto variants = product.productVariants();
    if (variants.isEmpty()) return record;
    const auto price = variants[0].productVariantInventoryPrice();
    if (!price) return record;
    record.set("isDigitalProduct", MetadataManager::isDigitalTicket(product));
    record.set("isHomeDeliveryOnly", MetadataManager::isHomeDeliveryOnly(product));
    record.set("orderedCount", count);
    record.set("imageURL", product.imageURLString());
    record.set("name", product.productName());
    record.set("order", replaced.order());
    record.set("productID", product.productId());
    record.set("isNeedUpdate", true);
    record.set("isAvailable", true);
    record.set("isProblematic", false);
    record.set("unitPrice", *price);
    const double total = *price * static_cast<double>(count);
    record.set("totalPrice", total);
    record.setLink("prevProduct", replaced);
    double final = total;
    if (auto* catalogue = product.database()) {
        final = Manager::getProductPriceIncludePromotions(product.productId(), count, catalogue);
    }
    record.set("finalPrice", final);
    return record;
}

DefaultCheckoutProduct DefaultCheckoutProduct::fromCartProduct(const CartProduct& line) {
    DefaultCheckoutProduct record;
    record.updateData(line);
    return record;
}

void DefaultCheckoutProduct::updateData(const CartProduct& line) {
    // The basket line keeps a relative address; the catalogue gives the full one from the image
    // base, as the shelf shows it.
    const auto catalogue = Manager::DBGetProductByID(line.productId());
    set("imageURL", !catalogue                    ? line.imageURL()
                    : catalogue->productHasImage() ? catalogue->imageURLString()
                                                   : std::string());
    set("name", line.productName());
    set("orderedCount", line.quantity());
    set("productID", line.productId());
    set("unitPrice", line.price());
    const bool available = checkAvailability(line.productId());
    set("isAvailable", available);
    set("isProblematic", !available);
    const double total = unitPrice() * static_cast<double>(orderedCount());
    set("totalPrice", total);
    set("finalPrice", total);
}

void DefaultCheckoutProduct::updateDataFromCatalog() {
    const auto product = Manager::DBGetProductByID(productID());
    if (!product) return;
    const auto price = product->currentPrice();
    if (!price) return;
    set("imageURL", product->productHasImage() ? product->imageURLString() : std::string());
    set("name", product->productName());
    set("unitPrice", *price);
    const bool available = checkAvailability(product->productId());
    set("isAvailable", available);
    set("isProblematic", !available);
    set("totalPrice", *price * static_cast<double>(orderedCount()));
    set("finalPrice", Manager::getProductPriceIncludePromotions(productID(), orderedCount(), product->database()));
}

DefaultCheckoutProduct DefaultCheckoutProduct::createProblematicProduct() const {
    DefaultCheckoutProduct copy;
    copy.set("imageURL", imageURL());
    copy.set("name", name());
    copy.set("productID", productID());
    copy.set("unitPrice", unitPrice());
    copy.set("isHomeDeliveryOnly", isHomeDeliveryOnly());
    copy.set("isDigitalProduct", isDigitalProduct());
    return copy;
}

void DefaultCheckoutProduct::addNextProduct(const std::optional<DefaultCheckoutProduct>& product) {
    setLink("nextProduct", product ? db::Object(*product) : db::Object());
}

void DefaultCheckoutProduct::addPrevProduct(const std::optional<DefaultCheckoutProduct>& product) {
    setLink("prevProduct", product ? db::Object(*product) : db::Object());
}

bool DefaultCheckoutProduct::saveToDB() {
    auto database = Manager::getLocalDB();
    if (!database) {
        Utilities::print("[Core]", "DefaultCheckoutProduct saveToDB: the user database does not open");
        return false;
    }
    if (!database->schemaFor(schema().className())) {
        Utilities::print("[Core]", "DefaultCheckoutProduct saveToDB: the user database keeps no checkout products");
        return false;
    }
    if (isManaged()) return true;
    const auto failed = database->write([&] { database->add(*this); });
    if (failed) {
        Utilities::print("[Core]", "DefaultCheckoutProduct saveToDB failed:", *failed);
        return false;
    }
    return true;
}

bool DefaultCheckoutProduct::checkAvailability(std::string_view productId) {
    const auto product = Manager::DBGetProductByID(productId);
    if (!product || !product->productInventoryAvailable() || !product->productIsActive()) return false;
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return false;
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const bool limited = data ? data->ageLimitations(*user, product->productAgeRestriction())
                              : user->ageLimitations(product->productAgeRestriction());
    if (limited) return false;
    const auto basket = ActivationService::current()->findActive();
    if (!basket) return true;
    for (const auto& line : basket->products()) {
        if (line.productId() == productId) return line.productInStock();
    }
    return true;
}

}  // namespace kartova
