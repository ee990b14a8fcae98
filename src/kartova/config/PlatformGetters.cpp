#include "kartova/config/PlatformGetters.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ConfigValueKinds.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformDefaults.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"

#include <nlohmann/json.hpp>

#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

namespace kartova {
namespace {

constexpr auto kPlatform = DataStorageIdentificators::platform;
constexpr auto kData = DataStorageIdentificators::data;

// The language texts of the mandatory update screen. The shared text-key catalogue has no
// holder for them yet.
constexpr std::string_view kMandatoryUpdateTitle = "MandatoryUpdate.Title";
constexpr std::string_view kMandatoryUpdateDescription = "MandatoryUpdate.Description";
constexpr std::string_view kMandatoryUpdateContinue = "MandatoryUpdate.Continue";

constexpr std::array<std::int64_t, 1> kCategoryFilterIds{55};
constexpr std::array<std::int64_t, 2> kPromoCategoryIds{55, 10042};
constexpr std::array<std::int64_t, 1> kShelfButtonIds{55};

template <std::size_t N>
bool contains(const std::array<std::int64_t, N>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string text(std::string_view key, DataStorageIdentificators store) {
    return Manager::defaultsGetString(key, store, false);
}

std::optional<Json> any(std::string_view key, DataStorageIdentificators store) {
    return Manager::defaultsGetAny(key, store);
}

std::string lowercased(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

bool isBlank(std::string_view value) { return value.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos; }

// Set: not blank and not the "no value" marker.
bool isSetId(std::string_view value) { return !isBlank(value) && value != emptyStringID; }

std::vector<std::string> split(std::string_view value, char separator, bool keepEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto found = value.find(separator, start);
        const auto piece =
            value.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start);
        if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (found == std::string_view::npos) return pieces;
        start = found + 1;
    }
}

std::string firstConfiguredLanguage() {
    const auto languages = text("languages", kPlatform);
    return lowercased(split(languages, ',', true).front());
}

std::string storedTextOrLocalized(std::string_view key, std::string_view localizedKey) {
    auto stored = text(key, kPlatform);
    if (!stored.empty()) return stored;
    return PlatformHooks::localizedString(localizedKey);
}

std::vector<std::int64_t> integerList(std::string_view key) {
    const auto stored = any(key, kPlatform);
    return config::integerListValue(stored ? &*stored : nullptr).value_or(std::vector<std::int64_t>{});
}

std::int64_t integerOr(std::string_view key, std::int64_t fallback) {
    const auto stored = any(key, kPlatform);
    return config::integerValue(stored ? &*stored : nullptr).value_or(fallback);
}

// The process caches of the getters. Screens read them on the main thread while background
// work (catalogue updates, analytics) reads them too, so each is guarded; nothing slow runs
// under the lock.
struct Caches {
    std::mutex mutex;
    std::optional<std::string> currencySymbol;
    std::optional<PlatformFilters> parsedFilters;
};

Caches& caches() {
    static Caches* instance = [] {
        auto* made = new Caches;
        foundation::registerSharedInstanceReset("kartova.PlatformGetters", [made] {
            std::lock_guard lock(made->mutex);
            made->currencySymbol.reset();
            made->parsedFilters.reset();
        });
        return made;
    }();
    return *instance;
}

std::optional<std::string> getSymbolForCurrencyCode(const std::string& code) {
    const std::string isoCode = code == "nis" ? std::string("ILS") : code;
    if (isoCode.size() != 3) return std::nullopt;
    std::array<UChar, 4> currency{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto c = static_cast<unsigned char>(isoCode[i]);
        if (!std::isalpha(c)) return std::nullopt;
        currency[i] = static_cast<UChar>(std::toupper(c));
    }
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    std::int32_t length = 0;
    const UChar* name =
        ucurr_getName(currency.data(), isoCode.c_str(), UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || !name || length <= 0) return std::nullopt;
    std::string symbol;
    icu::UnicodeString(name, length).toUTF8String(symbol);
    return symbol;
}

// The currency code of the first retailer of the catalogue (the object database's default
// database), opened on the calling thread; none when it cannot be opened or has no retailer.
std::optional<std::string> catalogueRetailerCurrency() {
    try {
        const auto database = db::Database::open();
        if (!database) return std::nullopt;
        const auto retailers = database->objects<Retailer>();
        if (retailers.size() == 0) return std::nullopt;
        return retailers[0].retailerCurrency();
    } catch (const std::exception&) {
        return std::nullopt;  // a catalogue without retailers in its schema
    }
}

std::optional<PlatformFilters> buildFilters() {
    const auto stored = any(Platform::Data::Filters::path, kPlatform);
    const auto list = config::objectListValue(stored ? &*stored : nullptr);
    if (!list) return std::nullopt;

    PlatformFilters result;
    result[FilterType::grouping][1] = FilterAttributeType::brand("");
    result[FilterType::simple][2] = FilterAttributeType::rating(4.0, 4.0);
    result[FilterType::scale][3] = FilterAttributeType::price(0.0, 0.0);
    for (const auto& element : *list) {
        const auto name = config::textValue(element.contains("name") ? &element["name"] : nullptr);
        const auto values = config::objectListValue(element.contains("values") ? &element["values"] : nullptr);
        if (!name || !values) continue;
        std::map<std::int64_t, FilterAttributeType> group;
        for (const auto& value : *values) {
            const auto type = config::textValue(value.contains("type") ? &value["type"] : nullptr);
            const auto order = config::integerValue(value.contains("order") ? &value["order"] : nullptr);
            if (!type || !order) continue;
            Utilities::print("Filter: " + *type + " order: " + std::to_string(*order));
            if (*type == "promotions") {
                group.insert_or_assign(*order, FilterAttributeType::promotion());
            } else if (*type == "brands") {
                group.insert_or_assign(*order, FilterAttributeType::brand(""));
            }
        }
        result[*name == "TWO_LEVELS" ? FilterType::twoLevels : FilterType::disabled] = std::move(group);
    }
    return result;
}

}  // namespace

std::int64_t PlatformApplicationId() {
    const auto id = ExtractedLogic::platformID();
    if (id != PlatformId::unknown) return rawValue(id);
    return Manager::defaultsGetInt(Platform::Data::K_Platform_ID, kPlatform);
}

std::string PlatformMandatoryUpdateTitle() {
    return storedTextOrLocalized(Platform::Mandatory::Messages::title, kMandatoryUpdateTitle);
}

std::string PlatformMandatoryUpdateMessage() {
    return storedTextOrLocalized(Platform::Mandatory::Messages::message, kMandatoryUpdateDescription);
}

std::string PlatformMandatoryUpdateAction() {
    return storedTextOrLocalized(Platform::Mandatory::Messages::cta, kMandatoryUpdateContinue);
}

std::optional<std::vector<std::int64_t>> PlatformSupportedStoreTypes() {
    const auto stored = any("supportedStoreTypes", kPlatform);
    return config::integerListValue(stored ? &*stored : nullptr);
}

std::vector<std::string> PlatformAdditionalLanguages() {
    return split(text("additionalLanguages", kPlatform), ',', false);
}

std::vector<LanguageCodes> PlatformLanguagesCodes() {
    std::vector<LanguageCodes> codes;
    for (const auto& piece : split(text("languages", kPlatform), ',', true)) {
        if (const auto code = languageCodesFromString(piece)) codes.push_back(*code);
    }
    return codes;
}

std::string PlatformActiveDBLanguageCode() {
    if (const auto chosen = any(Platform::Config::activeLangCode, kData); chosen && chosen->is_string()) {
        return lowercased(chosen->get<std::string>());
    }
    return firstConfiguredLanguage();
}

std::string PlatformActiveUILanguageCode() {
    auto chosen = text(Platform::Config::activeUILangCode, kData);
    if (!isBlank(chosen)) return lowercased(std::move(chosen));
    return firstConfiguredLanguage();
}

double PlatformPriceBlockPrice() {
    const auto stored = any(Platform::Config::PriceBlock::price, kPlatform);
    return config::numberValue(stored ? &*stored : nullptr).value_or(0.0);
}

bool PlatformIsAnalyticsHubEnabled() {
    const auto stored = any(Platform::Analytics::isHubEnabled, kPlatform);
    return config::booleanValue(stored ? &*stored : nullptr).value_or(true);
}

std::int64_t PlatformAnalyticsTimeout() { return integerOr(Platform::Analytics::timeout, 120); }
std::int64_t PlatformAnalyticsBulkSize() { return integerOr(Platform::Analytics::maxBulkSize, 100); }
std::int64_t PlatformAnalyticsThreshold() { return integerOr(Platform::Analytics::threshold, 50); }

bool PlatformSupportCategoriesFilter() { return contains(kCategoryFilterIds, PlatformApplicationId()); }

bool PlatformSupportPromoCategory() {
    if (Manager::defaultsGetBool(Platform::Modules::K_Promo_Category_Support, kPlatform, false)) return true;
    return contains(kPromoCategoryIds, PlatformApplicationId());
}

bool PlatformLoadToShelfButtonRightSide() { return !contains(kShelfButtonIds, PlatformApplicationId()); }

std::string PlatformCurrencySymbol() {
    auto& cache = caches();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.currencySymbol) return *cache.currencySymbol;
    }
    // The catalogue is asked without the lock; "$" is never kept, so a later call asks again.
    const auto code = catalogueRetailerCurrency();
    if (!code) return "$";
    const auto symbol = getSymbolForCurrencyCode(lowercased(*code));
    if (!symbol) return "$";
    std::lock_guard lock(cache.mutex);
    cache.currencySymbol = *symbol;
    return *symbol;
}

void resetPlatformCurrencySymbol() {
    auto& cache = caches();
    std::lock_guard lock(cache.mutex);
    cache.currencySymbol.reset();
}

std::vector<std::int64_t> PlatformSpecialPromoTypes() { return integerList(Platform::Data::SpecialPromoType::K_Types); }

std::vector<std::int64_t> PlatformMultiShelfPromotions() {
    return integerList(Platform::Modules::K_MULTI_SHELF_PROMOTIONS);
}

std::string PlatformUserStoreID() {
    auto userStore = text(Platform::InventoryStores::K_user_store_id, DataStorageIdentificators::downloaded);
    if (isSetId(userStore)) return userStore;
    return text(Platform::Realm::K_default_store_id, kPlatform);
}

std::string PlatformPanoramaVideosUrlTemplate() {
    auto stored = text(Platform::ProductPanorama::K_Url_Template, kPlatform);
    if (isSetId(stored)) return stored;
    return std::string(PlatformDefaults::panoramaVideosUrlTemplate);
}

ProfileEditOptionalFields PlatfromProfileEditOptionalFields() {
    return {Manager::defaultsGetBool(Platform::EditProfileConfig::userIdSupport, kPlatform, false),
            Manager::defaultsGetBool(Platform::EditProfileConfig::birthdateSupport, kPlatform, false),
            Manager::defaultsGetBool(Platform::EditProfileConfig::genderSupport, kPlatform, false)};
}

PlatformFilters PlatformGetFilters() {
    auto& cache = caches();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.parsedFilters) return *cache.parsedFilters;
    }
    auto built = buildFilters();
    if (!built) return {};
    std::lock_guard lock(cache.mutex);
    if (!cache.parsedFilters) cache.parsedFilters = std::move(*built);  // the first build wins
    return *cache.parsedFilters;
}

}  // namespace kartova
