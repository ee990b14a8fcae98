#pragma once

#include "foundation/Json.hpp"

#include <string>
#include <string_view>

namespace kartova {

/// Posted on the main thread, with no object, after every save of the platform configuration.
inline constexpr std::string_view PlatformConfigUpdated = "PlatformConfigUpdated";
/// The version service's check; posted right before PlatformConfigUpdated.
inline constexpr std::string_view versionServiceCheck = "VersionServiceCheckVersionChangedNotificationName";

/// The retailer's platform configuration document, taken apart section by section into the
/// "Platform" settings store, and the dotted settings keys its values are stored under. Used
/// only as a namespace.
class Platform {
public:
    Platform() = delete;

    /// Writes every value of `document` with its kind and default into the "Platform" store,
    /// empties the settings read cache, then posts versionServiceCheck and
    /// PlatformConfigUpdated on the main queue and, 0.5 s later, hands the product attribute
    /// metadata on through "calculate_queue". Never fails; runs on the calling thread (saves
    /// from several threads take turns).
    static void saveToPlist(const Json& document);

    struct Data {
        static constexpr std::string_view K_Platform_ID = "platformData.platform_id";
        static constexpr std::string_view K_Database_Url = "platformData.realm_server_url";
        static constexpr std::string_view K_Root_Category_ID = "platformData.root_category_id";
        static constexpr std::string_view K_State_Two_Category = "platformData.state_two_category";
        static constexpr std::string_view K_Privacy_Policy_Url = "platformData.privacy_policy_url";
        static constexpr std::string_view K_Terms_And_Conditions = "platformData.terms_and_conditions_url";
        static constexpr std::string_view K_Eula_Url = "platformData.eula_url";
        static constexpr std::string_view K_Homepage_data_url = "platformData.homepage_url";
        /// Document path only: handed to the metadata manager, not stored.
        static constexpr std::string_view K_META_DATA = "platformData.info_page_meta";
        static constexpr std::string_view K_Version = "platformData.version";
        static constexpr std::string_view K_SKIP_BUTTON_STATE = "platformData.phone_step";
        /// Document path only: handed to the event manager, not stored.
        static constexpr std::string_view K_Analytics = "platformData.analytics";
        static constexpr std::string_view K_Card_Validation_Path = "platformData.card_validation_path";
        static constexpr std::string_view K_Stage_2_deep = "platformData.state_two_deep";

        /// Document paths; the three values are stored directly in "platformData".
        struct SpecialBanner {
            static constexpr std::string_view subpath = "platformData.special_banner";
            static constexpr std::string_view K_Start_Date = "platformData.special_banner.startDate";
            static constexpr std::string_view K_End_Date = "platformData.special_banner.endDate";
            static constexpr std::string_view K_Image_Url = "platformData.special_banner.imageUrl";
        };
        struct SpecialPromoType {
            static constexpr std::string_view subpath = "platformData.special_promo_type";
            static constexpr std::string_view K_Types = "platformData.special_promo_type.types";
            static constexpr std::string_view K_Color = "platformData.special_promo_type.color";
            static constexpr std::string_view K_Name = "platformData.special_promo_type.name";
        };
        struct Maintenance {
            static constexpr std::string_view path = "platformData.maintenance";
            static constexpr std::string_view enabled = "platformData.maintenance.enabled";
            static constexpr std::string_view message = "platformData.maintenance.message";
        };
        struct Overload {
            static constexpr std::string_view path = "platformData.overload";
            static constexpr std::string_view retryAfter = "platformData.overload.retry_after";
            static constexpr std::string_view enabled = "platformData.overload.enabled";
            static constexpr std::string_view message = "platformData.overload.message";
        };
        struct Filters {
            static constexpr std::string_view path = "platformData.filter_types";
        };
    };

    struct Modules {
        static constexpr std::string_view K_Ignore_age = "modules.ignore_age_limitation";
        static constexpr std::string_view K_SharedLink_Support = "modules.shared_link_support";
        static constexpr std::string_view K_Barcode_Support = "modules.barcode_support";
        static constexpr std::string_view K_Custom_Price_Label_Support = "modules.custom_price_label_support";
        static constexpr std::string_view K_Rich_Content_Support = "modules.rich_content_support";
        static constexpr std::string_view K_Homepage_Support = "modules.homepage_support";
        static constexpr std::string_view K_CreditCard_Support = "modules.credit_card_support";
        static constexpr std::string_view K_Address_Support = "modules.address_support";
        static constexpr std::string_view K_Aditional_Addresses_Support = "modules.aditional_addresses_support";
        static constexpr std::string_view K_Rating_Support = "modules.rating_support";
        static constexpr std::string_view K_Delivery_Support = "modules.delivery_support";
        static constexpr std::string_view K_Skipping_Purchase_Support = "modules.skipping_purchase_support";
        static constexpr std::string_view K_Comments_Support = "modules.comments_support";
        static constexpr std::string_view K_Alternative_Products_Support = "modules.alternative_products_support";
        static constexpr std::string_view K_Images_Support = "modules.images_support";
        static constexpr std::string_view K_Shadow_Images_Support = "modules.shadow_images_support";
        static constexpr std::string_view K_Onboarding_Support = "modules.onboarding_support";
        static constexpr std::string_view K_CouponTextInput_Support = "modules.coupon_text_input_support";
        static constexpr std::string_view K_CouponCameraInput_Support = "modules.coupon_camera_input_support";
        static constexpr std::string_view K_SocialNetworkLogin_Support = "modules.social_network_login_support";
        static constexpr std::string_view K_NotMentionedGender_Support = "modules.not_mentioned_gender_support";
        static constexpr std::string_view K_Basket_Sharing_Support = "modules.basket_sharing_support";
        static constexpr std::string_view K_PromoStar_Support = "modules.promo_star_support";
        /// Never written by the saving; its reader falls back on the application id.
        static constexpr std::string_view K_Promo_Category_Support = "modules.promo_category_support";
        static constexpr std::string_view K_Stage2_Microphone_Support = "modules.stage2_microphone_support";
        static constexpr std::string_view K_IS_HOMEPAGE_FIRST = "modules.home_page_first";
        static constexpr std::string_view K_IS_NEED_TO_SHOW_RATE_STORE_SCREEN =
            "modules.need_to_show_rate_store_screen";
        static constexpr std::string_view K_IS_DELTA_UPDATES_SUPPORT = "modules.is_delta_updates_support";
        static constexpr std::string_view K_UNAVAILABLE_PRODUCTS_IN_PURCHASE =
            "modules.unavailable_products_in_purchase";
        static constexpr std::string_view K_MULTI_SHELF_TYPE = "modules.multi_shelf_type";
        static constexpr std::string_view K_MULTI_SHELF_PROMOTIONS = "modules.multi_shelf_promotions";
        static constexpr std::string_view K_Stage2_Filter_Support = "modules.stage2_filter_support";
        static constexpr std::string_view K_CANCEL_ORDER_ENABLE = "modules.cancel_order_enable";
        static constexpr std::string_view K_Change_Password_Support = "modules.change_password_support";

        struct MandatoryFieldsSettings {
            static constexpr std::string_view city = "modules.is_address_city_field_mandatory";
            static constexpr std::string_view street = "modules.is_address_street_field_mandatory";
            static constexpr std::string_view house = "modules.is_address_house_field_mandatory";
            static constexpr std::string_view apartment = "modules.is_address_apartment_field_mandatory";
            static constexpr std::string_view floor = "modules.is_address_floor_field_mandatory";
            static constexpr std::string_view location = "modules.is_address_location_mandatory";
            static constexpr std::string_view mandatoryFieldSymbol = "modules.mandatory_field_symbol";
        };
    };

    struct Config {
        static constexpr std::string_view K_PROD_SHARE_LINK = "config.share_product_link";
        static constexpr std::string_view K_RICH_SHARE_LINK = "config.share_rich_link";
        static constexpr std::string_view K_PROD_ADD_LINK = "config.add_product_link";
        static constexpr std::string_view K_DURATION_OF_SHELF_PROMO = "config.duration_of_shelf_promo";
        static constexpr std::string_view K_DURATION_OF_INFO_MESSAGE = "config.duration_of_info_message";
        static constexpr std::string_view K_DURATION_OF_SHARING_MESSAGE = "config.duration_of_sharing_message";
        static constexpr std::string_view themes = "config.themes";
        /// "Data" store; written by the language choice, not by the saving.
        static constexpr std::string_view activeLangCode = "config.active_lang_code";
        /// "Data" store; written by the language choice, not by the saving.
        static constexpr std::string_view activeUILangCode = "config.active_ui_lang_code";

        struct PriceBlock {
            static constexpr std::string_view from = "config.price_block.from";
            static constexpr std::string_view to = "config.price_block.to";
            static constexpr std::string_view price = "config.price_block.price";
            static constexpr std::string_view enabled = "config.price_block.enabled";
        };
    };

    struct Images {
        static constexpr std::string_view K_Base_Url = "images.base_image_url";
        static constexpr std::string_view K_Product_Placeholder_Url = "images.product_placeholder_url";
        static constexpr std::string_view K_Unavilable_Product_Image_Url = "images.product_placeholder_no_picture_url";
        static constexpr std::string_view K_Top_Logo_Url = "images.top_logo_url";
        static constexpr std::string_view K_Logo_Url = "images.logo_url";
        static constexpr std::string_view K_Icon_Url = "images.icon_url";
    };

    struct Mandatory {
        static constexpr std::string_view topic = "mandatory.topic";
        static constexpr std::string_view mandatory = "mandatory.mandatory";

        struct Messages {
            static constexpr std::string_view messagesPath = "mandatory.messages";
            static constexpr std::string_view title = "mandatory.messages.title";
            static constexpr std::string_view message = "mandatory.messages.message";
            static constexpr std::string_view cta = "mandatory.messages.cta";
        };
    };

    struct ProductPanorama {
        static constexpr std::string_view K_Cache_Size = "product_panorama.videos_cache_size_megas";
        static constexpr std::string_view K_Url_Template = "product_panorama.videos_url_template";
    };

    struct Realm {
        static constexpr std::string_view K_limit = "realm.limit";
        static constexpr std::string_view K_retailer_id = "realm.retailer_id";
        static constexpr std::string_view K_default_store_id = "realm.default_store_id";
        /// "realm." and the active database manager's catalogue format name ("realm.v3" with
        /// the default manager), fixed at its first use for the rest of the process.
        static std::string K_last_db_version();
        static constexpr std::string_view K_stores_folder = "realm.stores_folder";
        static constexpr std::string_view K_updates_folder = "realm.updates_folder";
        static constexpr std::string_view K_db_folder = "realm.db_folder";
        static constexpr std::string_view K_realm_link = "realm.realm_link";
        static constexpr std::string_view K_base_url = "realm.base_url";
        static constexpr std::string_view K_inventory_link = "realm.inventory_link";
        /// Written by the catalogue database manager; every save drops it.
        static constexpr std::string_view K_did_db_update = "realm.did_db_update";
        static constexpr std::string_view K_inventory_update_link = "realm.inventory_update_link";
        static constexpr std::string_view K_update_link = "realm.update_link";
        static constexpr std::string_view K_DB_topic = "realm.topic_ios";
    };

    struct InventoryStores {
        /// "Downloaded" store; written by the per-store inventory update, never by the saving.
        static constexpr std::string_view K_user_store_id = "inventoryStores.user_store_id";
    };

    struct Analytics {
        static constexpr std::string_view threshold = "analytics_ios.threshold";
        static constexpr std::string_view maxBulkSize = "analytics_ios.max_bulk_size";
        static constexpr std::string_view timeout = "analytics_ios.timeout";
        static constexpr std::string_view isHubEnabled = "analytics_ios.is_hub_enable";
    };

    struct EditProfileConfig {
        static constexpr std::string_view userIdSupport = "edit_profile_config.user_id_support";
        static constexpr std::string_view birthdateSupport = "edit_profile_config.birthdate_support";
        static constexpr std::string_view genderSupport = "edit_profile_config.gender_support";
    };

    /// The "Data" store's terms flags, set when the privacy policy or licence address changed.
    static constexpr std::string_view licenceUpdated = "licenceUpdated";
    static constexpr std::string_view licenceAprove = "licenceAprove";

private:
    static void parseLanguage(const Json& dict);
    static void parsePlatformRootData(const Json& dict);
    static void parseSubscriptions(const Json& dict, std::string_view member);
    static Json parsePlatformData(const Json& dict);
    static Json parseMaintenanceMode(const Json& dict);
    static Json parseOverload(const Json& dict);
    static Json parseSpecialPromo(const Json& dict);
    static Json parseMandatoryUpdate(const Json& dict);
    static Json parseModules(const Json& dict);
    static Json parseImages(const Json& dict);
    static Json parseConfig(const Json& dict);
    static Json parseRealmConfig(const Json& dict);
    static Json parseAnalyticsConfig(const Json& dict);
    static Json parseProductPanoramaConfig(const Json& dict);
    static Json parseEditProfileConfig(const Json& dict);
};

}  // namespace kartova
