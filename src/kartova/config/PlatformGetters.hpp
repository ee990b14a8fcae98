#pragma once

#include "kartova/config/FilterAttributeType.hpp"
#include "kartova/config/FilterType.hpp"
#include "kartova/config/LanguageCodes.hpp"
#include "kartova/config/ProfileEditOptionalFields.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Typed reads of the saved platform configuration, each with its default. Every getter reads
// the settings stores at each call (through their cache), except the currency symbol and the
// filters, which keep what they found for the process. All may be called from any thread.
namespace kartova {

/// The filter groups by kind, each mapping an order to its filter.
using PlatformFilters = std::map<FilterType, std::map<std::int64_t, FilterAttributeType>>;

/// The backend's id of the retailer application: fixed per PlatformId, or for `unknown` the
/// stored "platformData.platform_id" (-999 when missing).
std::int64_t PlatformApplicationId();

/// The stored mandatory-update texts; the language file's text when the stored one is empty.
std::string PlatformMandatoryUpdateTitle();
std::string PlatformMandatoryUpdateMessage();
std::string PlatformMandatoryUpdateAction();

/// "supportedStoreTypes" when it is a list of integers, else none.
std::optional<std::vector<std::int64_t>> PlatformSupportedStoreTypes();
/// "additionalLanguages" split at ",", empty pieces dropped, pieces not trimmed.
std::vector<std::string> PlatformAdditionalLanguages();
/// The pieces of "languages" that name a language exactly, in order, duplicates kept.
std::vector<LanguageCodes> PlatformLanguagesCodes();
/// The user's catalogue language choice, else the first configured language; lower case.
std::string PlatformActiveDBLanguageCode();
/// The user's interface language choice when not blank, else the first configured language;
/// lower case.
std::string PlatformActiveUILanguageCode();

double PlatformPriceBlockPrice();           // 0 when missing
bool PlatformIsAnalyticsHubEnabled();       // true when missing
std::int64_t PlatformAnalyticsTimeout();    // 120 when missing
std::int64_t PlatformAnalyticsBulkSize();   // 100 when missing
std::int64_t PlatformAnalyticsThreshold();  // 50 when missing

/// Decided by built-in lists of application ids.
bool PlatformSupportCategoriesFilter();
bool PlatformSupportPromoCategory();
bool PlatformLoadToShelfButtonRightSide();

/// The symbol of the catalogue retailer's currency ("$" when there is none); a found symbol is
/// kept for the process until resetPlatformCurrencySymbol().
std::string PlatformCurrencySymbol();
void resetPlatformCurrencySymbol();

std::vector<std::int64_t> PlatformSpecialPromoTypes();     // empty when missing
std::vector<std::int64_t> PlatformMultiShelfPromotions();  // empty when missing
/// The inventory store of the user when set (not blank, not "-999"), else the configured
/// default store.
std::string PlatformUserStoreID();
/// The configured panorama address template when set (not blank, not "-999"), else the built-in.
std::string PlatformPanoramaVideosUrlTemplate();
ProfileEditOptionalFields PlatfromProfileEditOptionalFields();
/// The filter tree of "platformData.filter_types", kept for the process once built; empty (and
/// not kept) when the stored list is missing or unreadable.
PlatformFilters PlatformGetFilters();

}  // namespace kartova
