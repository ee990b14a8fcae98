#include "kartova/config/Platform.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/config/ConfigValueKinds.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/PlatformDefaults.hpp"
#include "kartova/config/PlatformFields.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/storage/PlatformStoreKeys.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string_view>

namespace kartova {

// The product record reads the image base address from the store under its own key.
static_assert(Platform::Images::K_Base_Url == PlatformStoreKeys::imagesBaseUrl);

namespace {

// Whether a text reads as an address: not empty, only characters an address may hold, and
// every "%" followed by two hex digits.
bool isAddress(std::string_view text) {
    if (text.empty()) return false;
    constexpr std::string_view forbidden = " \"<>\\^`{|}";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7f || forbidden.find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c == '%') {
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                return false;
            }
        }
    }
    return true;
}

// Starts the download and does not wait; a failed one leaves the kept image as it is.
void prefetch(const std::string& address, void (*save)(const std::shared_ptr<const ui::Image>&)) {
    if (!isAddress(address)) return;
    PlatformHooks::downloadImage(address, [save](std::shared_ptr<const ui::Image> image) {
        if (image) save(image);
    });
}

std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto found = text.find(separator, start);
        pieces.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
        if (found == std::string::npos) return pieces;
        start = found + 1;
    }
}

}  // namespace

Json Platform::parseMandatoryUpdate(const Json& dict) {
    config::SectionFields fields(dict);
    fields.text(Mandatory::topic);
    config::SectionFields messages(dict);
    messages.text(Mandatory::Messages::message);
    messages.text(Mandatory::Messages::title);
    messages.text(Mandatory::Messages::cta);
    fields.put("messages", messages.take());
    fields.boolean(Mandatory::mandatory);
    return fields.take();
}

Json Platform::parseModules(const Json& dict) {
    config::SectionFields fields(dict);
    using M = Modules;
    using F = Modules::MandatoryFieldsSettings;
    for (const auto key : {M::K_Barcode_Support,
                           M::K_Comments_Support,
                           M::K_Alternative_Products_Support,
                           M::K_Custom_Price_Label_Support,
                           M::K_Rich_Content_Support,
                           M::K_Homepage_Support,
                           M::K_IS_HOMEPAGE_FIRST,
                           M::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE,
                           M::K_CreditCard_Support,
                           M::K_Address_Support,
                           M::K_Stage2_Filter_Support,
                           M::K_Aditional_Addresses_Support,
                           M::K_Rating_Support,
                           M::K_Delivery_Support,
                           M::K_Skipping_Purchase_Support,
                           M::K_Images_Support,
                           M::K_Shadow_Images_Support,
                           M::K_SharedLink_Support,
                           M::K_Onboarding_Support,
                           M::K_CouponTextInput_Support,
                           M::K_CouponCameraInput_Support,
                           M::K_SocialNetworkLogin_Support,
                           M::K_NotMentionedGender_Support,
                           M::K_Basket_Sharing_Support,
                           M::K_PromoStar_Support,
                           M::K_Stage2_Microphone_Support,
                           M::K_IS_NEED_TO_SHOW_RATE_STORE_SCREEN,
                           M::K_IS_DELTA_UPDATES_SUPPORT,
                           M::K_Change_Password_Support,
                           M::K_Ignore_age}) {
        fields.boolean(key);
    }
    fields.text(M::K_MULTI_SHELF_TYPE);
    fields.integerList(M::K_MULTI_SHELF_PROMOTIONS);
    for (const auto key : {F::city, F::street, F::house, F::apartment, F::floor, F::location}) fields.boolean(key);
    fields.text(F::mandatoryFieldSymbol);
    fields.boolean(M::K_CANCEL_ORDER_ENABLE);
    return fields.take();
}

Json Platform::parseImages(const Json& dict) {
    config::SectionFields fields(dict);
    const auto placeholder = config::textValue(config::lookup(dict, Images::K_Product_Placeholder_Url)).value_or("");
    prefetch(placeholder, &Manager::saveProductPlaceHolder);
    fields.put(config::lastComponent(Images::K_Product_Placeholder_Url), placeholder);

    const auto unavailable =
        config::textValue(config::lookup(dict, Images::K_Unavilable_Product_Image_Url)).value_or("");
    prefetch(unavailable, &Manager::saveUnavailableProductImage);
    fields.put(config::lastComponent(Images::K_Unavilable_Product_Image_Url), unavailable);

    fields.text(Images::K_Top_Logo_Url);
    fields.text(Images::K_Logo_Url);
    fields.text(Images::K_Icon_Url);
    auto base = config::textValue(config::lookup(dict, Images::K_Base_Url)).value_or("");
    fields.put(config::lastComponent(Images::K_Base_Url),
               base.empty() ? std::string(PlatformDefaults::productImageBaseUrl) : std::move(base));
    return fields.take();
}

Json Platform::parseConfig(const Json& dict) {
    config::SectionFields fields(dict);
    const auto themesText =
        config::textValue(config::lookup(dict, Config::themes)).value_or(std::string(PlatformDefaults::themes));
    fields.put(config::lastComponent(Config::themes), splitKeepingEmpty(themesText, ','));
    fields.text(Config::K_PROD_SHARE_LINK);
    fields.text(Config::K_RICH_SHARE_LINK);
    fields.optionalNumber(Config::K_DURATION_OF_SHELF_PROMO);
    fields.optionalNumber(Config::K_DURATION_OF_INFO_MESSAGE);
    fields.optionalNumber(Config::K_DURATION_OF_SHARING_MESSAGE);
    fields.text(Config::K_PROD_ADD_LINK);
    config::SectionFields priceBlock(dict);
    priceBlock.boolean(Config::PriceBlock::enabled);
    priceBlock.number(Config::PriceBlock::price, 0);
    priceBlock.text(Config::PriceBlock::from);
    priceBlock.text(Config::PriceBlock::to);
    fields.put("price_block", priceBlock.take());
    return fields.take();
}

Json Platform::parseRealmConfig(const Json& dict) {
    config::SectionFields fields(dict);
    fields.integer(Realm::K_limit, -999);
    fields.integer(Realm::K_retailer_id, -999);
    fields.text(Realm::K_default_store_id, emptyStringID);
    for (const auto key :
         {Realm::K_stores_folder, Realm::K_updates_folder, Realm::K_db_folder, Realm::K_realm_link, Realm::K_base_url,
          Realm::K_inventory_link, Realm::K_inventory_update_link, Realm::K_update_link}) {
        fields.text(key);
    }
    fields.integer(Realm::K_last_db_version(), -999);
    fields.text(Realm::K_DB_topic);
    return fields.take();
}

Json Platform::parseAnalyticsConfig(const Json& dict) {
    config::SectionFields fields(dict);
    fields.optionalNumber(Analytics::timeout);
    fields.optionalNumber(Analytics::maxBulkSize);
    fields.optionalInteger(Analytics::threshold);
    fields.optionalBoolean(Analytics::isHubEnabled);
    return fields.take();
}

Json Platform::parseProductPanoramaConfig(const Json& dict) {
    config::SectionFields fields(dict);
    fields.integer(ProductPanorama::K_Cache_Size, 50);
    fields.text(ProductPanorama::K_Url_Template, PlatformDefaults::panoramaVideosUrlTemplate);
    return fields.take();
}

Json Platform::parseEditProfileConfig(const Json& dict) {
    config::SectionFields fields(dict);
    fields.boolean(EditProfileConfig::userIdSupport);
    fields.boolean(EditProfileConfig::birthdateSupport);
    fields.boolean(EditProfileConfig::genderSupport);
    return fields.take();
}

}  // namespace kartova
