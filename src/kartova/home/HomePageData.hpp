#pragma once

#include "foundation/Json.hpp"
#include "kartova/analytics/SectionTypes.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// A fault in the home page document: a missing key, a null where a value is required or a value
/// of the wrong JSON type. The text names where it was found.
class HomePageDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An element that cannot be written back: settings present while its section type has no
/// registered settings class.
class HomePageEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The raw text's section type; any text that is none of the raw values is `unsupported`.
SectionTypes sectionTypesFromRawValue(std::string_view text);

/// One item of a section's "data" list: a banner, a video, a link or a text block.
class SectionData {
public:
    std::optional<std::string> imageURL;
    std::optional<std::string> link;
    std::optional<std::int64_t> stripId;
    std::optional<std::string> content;
    std::optional<std::string> videoId;
    std::optional<std::string> subTitle;
    std::optional<std::string> buttonText;
    std::optional<std::string> mainTitle;
    std::optional<std::string> externalURL;

    virtual ~SectionData() = default;
    /// Throws HomePageDecodingError for a non-object or a key of the wrong type.
    static std::shared_ptr<SectionData> decode(const Json& json);
    /// Only the present fields, in field order.
    virtual Json encode() const;
};

/// The settings object of one section; a consumer tests for the concrete class it expects.
class SectionSettings {
public:
    virtual ~SectionSettings() = default;
    /// Fills the fields from a "sectionData" object; throws HomePageDecodingError.
    virtual void decode(const Json& json) = 0;
    virtual Json encode() const = 0;
};

/// The shared shape of the section settings: optional fields, each read under its key only by
/// the classes whose key list names it. Texts accept only JSON strings, "strip_id" only a whole
/// number, "data" only an array of items; null or a missing key leaves a field absent.
class HPSectionSettingsBase : public SectionSettings {
public:
    enum class Key { title, autoScroll, autoPlay, ratio, image, imageURL, stripId, data };

    std::optional<std::string> title;
    /// "auto_scroll": on only for the exact text "true".
    std::optional<std::string> autoScroll;
    /// "auto_play": on only for the exact text "true".
    std::optional<std::string> autoPlay;
    std::optional<std::string> ratio;
    std::optional<std::string> image;
    std::optional<std::string> imageURL;
    std::optional<std::int64_t> stripId;
    std::optional<std::vector<std::shared_ptr<SectionData>>> data;

    void decode(const Json& json) override;
    Json encode() const override;
    /// The keys this class reads and writes, in their order.
    virtual std::vector<Key> keys() const = 0;

    /// The first item of "data", when there is one.
    std::shared_ptr<SectionData> firstItem() const;
};

#define KARTOVA_HOME_SETTINGS(Name, ...)                                                  \
    class Name final : public HPSectionSettingsBase {                                     \
    public:                                                                               \
        std::vector<Key> keys() const override { return {__VA_ARGS__}; }                   \
    };

using HPKey = HPSectionSettingsBase::Key;
KARTOVA_HOME_SETTINGS(HPBannerSectionSettings, HPKey::title, HPKey::ratio, HPKey::data, HPKey::autoScroll, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPCarouselSectionSettings, HPKey::title, HPKey::ratio, HPKey::data, HPKey::autoScroll, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPShelfSectionSettings, HPKey::title, HPKey::ratio, HPKey::data, HPKey::autoScroll, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPVideoBannersSectionSettings, HPKey::title, HPKey::data, HPKey::autoPlay, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPFolderSectionSettings, HPKey::ratio, HPKey::image, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPDailyDealsSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPLoyaltySectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPRateSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPOrdersSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPStoreSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPTimeSlotsSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPExternalUrlSectionSettings, HPKey::imageURL, HPKey::stripId, HPKey::data)
KARTOVA_HOME_SETTINGS(HPShareSectionSettings, HPKey::imageURL, HPKey::stripId, HPKey::data)
KARTOVA_HOME_SETTINGS(HPGreetingsSectionSettings, HPKey::data, HPKey::stripId)
// Of the same form, but no section type maps to them.
KARTOVA_HOME_SETTINGS(HPContentSectionSettings, HPKey::title, HPKey::ratio, HPKey::data, HPKey::stripId)
KARTOVA_HOME_SETTINGS(HPUpdateSectionSettings, HPKey::ratio, HPKey::data, HPKey::stripId)
#undef KARTOVA_HOME_SETTINGS

/// The kind of a service menu entry.
enum class HPServiceType { url, call, email, report };

/// One entry of the home page's service menu.
struct HPServiceItem {
    HPServiceType type;
    std::string titleKey;
    std::optional<std::string> loadingTextKey;
    std::string imageKey;
    std::optional<std::string> data;
    std::string identifier;
};

/// The settings of the "header" section: the retailer's service contact points.
class HPServiceSectionSettings final : public SectionSettings {
public:
    std::optional<std::string> whatsapp;
    std::optional<std::string> chat;
    std::optional<std::string> phone;
    std::optional<std::string> faq;
    std::optional<std::string> report;
    std::optional<std::string> email;
    std::optional<std::int64_t> stripId;
    std::optional<std::string> accessibility;
    std::optional<std::string> termsAndConditions;
    std::optional<std::vector<std::shared_ptr<SectionData>>> data;
    /// The menu entries; empty until prepareServiceItemArray().
    std::vector<HPServiceItem> serviceItemArray;

    void decode(const Json& json) override;
    Json encode() const override;
    /// Rebuilds the entries from the present contact fields: e-mail, report, phone, terms,
    /// accessibility, FAQ. An empty text still makes an entry.
    void prepareServiceItemArray();
};

/// One section of the home page.
class HomePageElement {
public:
    HomePageElement(std::string id, SectionTypes sectionType, std::shared_ptr<SectionSettings> sectionData)
        : id(std::move(id)), sectionType(sectionType), sectionData(std::move(sectionData)) {}

    std::string id;
    SectionTypes sectionType;
    std::shared_ptr<SectionSettings> sectionData;

    /// The settings as `T`, none when absent or of another class.
    template <class T>
    std::shared_ptr<T> settingsAs() const {
        return std::dynamic_pointer_cast<T>(sectionData);
    }

    /// Registers `T` as the settings class of `type`, replacing an earlier registration.
    /// Thread-safe.
    template <class T>
    static void registerSettings(SectionTypes type) {
        registerSettingsFactory(type, [] { return std::make_shared<T>(); },
                                [](const SectionSettings& settings) { return dynamic_cast<const T*>(&settings) != nullptr; });
    }
    /// Empties the registry (tests start from the process's first state).
    static void clearRegistry();
    /// Whether a settings class is registered for `type`.
    static bool hasRegisteredSettings(SectionTypes type);

    /// Throws HomePageDecodingError.
    static HomePageElement decode(const Json& json);
    /// Throws HomePageEncodingError for settings without a registered class.
    Json encode() const;

private:
    static void registerSettingsFactory(SectionTypes type, std::function<std::shared_ptr<SectionSettings>()> make,
                                        std::function<bool(const SectionSettings&)> isA);
};

/// The home page document: its sections in display order.
struct HomePageData {
    std::vector<HomePageElement> homepage;
    /// How many sections were left out because they did not decode.
    std::size_t skippedSections = 0;

    /// A missing, null or non-array "homepage" throws HomePageDecodingError. A section that
    /// does not decode is logged and left out; the other sections keep their order.
    static HomePageData decode(const Json& json);
    Json encode() const;
};

/// Registers the fifteen section settings classes once per process (again after a reset of the
/// shared instances), before the first document is decoded.
void registerHomePageSections();

}  // namespace kartova
