#include "kartova/home/HomePageData.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/util/Utilities.hpp"

#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace kartova {
namespace {

std::string homePageDataJsonType(const Json& value) {
    return value.type_name();
}

[[noreturn]] void homePageDataFail(std::string_view key, const std::string& why) {
    throw HomePageDecodingError("\"" + std::string(key) + "\": " + why);
}

/// A present, non-null member; none for a missing key or null.
const Json* homePageDataMember(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void homePageDataText(const Json& object, std::string_view key, std::optional<std::string>& field) {
    const auto* value = homePageDataMember(object, key);
    if (!value) return;
    if (!value->is_string()) homePageDataFail(key, "expected a string, found " + homePageDataJsonType(*value));
    field = value->get<std::string>();
}

void homePageDataInteger(const Json& object, std::string_view key, std::optional<std::int64_t>& field) {
    const auto* value = homePageDataMember(object, key);
    if (!value) return;
    if (value->is_number_integer()) {
        field = value->get<std::int64_t>();
        return;
    }
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        field = static_cast<std::int64_t>(value->get<std::uint64_t>());
        return;
    }
    homePageDataFail(key, "expected a whole number, found " + homePageDataJsonType(*value));
}

void homePageDataItems(const Json& object, std::optional<std::vector<std::shared_ptr<SectionData>>>& field) {
    const auto* value = homePageDataMember(object, "data");
    if (!value) return;
    if (!value->is_array()) homePageDataFail("data", "expected an array, found " + homePageDataJsonType(*value));
    std::vector<std::shared_ptr<SectionData>> items;
    for (std::size_t i = 0; i < value->size(); ++i) {
        try {
            items.push_back(SectionData::decode((*value)[i]));
        } catch (const HomePageDecodingError& error) {
            homePageDataFail("data[" + std::to_string(i) + "]", error.what());
        }
    }
    field = std::move(items);
}

void homePageDataPut(Json& out, std::string_view key, const std::optional<std::string>& field) {
    if (field) out[std::string(key)] = *field;
}

void homePageDataPut(Json& out, std::string_view key, const std::optional<std::int64_t>& field) {
    if (field) out[std::string(key)] = *field;
}

void homePageDataPut(Json& out, const std::optional<std::vector<std::shared_ptr<SectionData>>>& items) {
    if (!items) return;
    Json list = Json::array();
    for (const auto& item : *items) list.push_back(item ? item->encode() : Json(nullptr));
    out["data"] = std::move(list);
}

void homePageDataRequireObject(const Json& json, std::string_view what) {
    if (!json.is_object()) homePageDataFail(what, "expected an object, found " + homePageDataJsonType(json));
}

struct HomePageSettingsRegistration {
    std::function<std::shared_ptr<SectionSettings>()> make;
    std::function<bool(const SectionSettings&)> isA;
};

/// The settings registry; reads and writes may come from any queue.
struct HomePageSettingsRegistry {
    std::mutex mutex;
    std::map<SectionTypes, HomePageSettingsRegistration> entries;
};

HomePageSettingsRegistry& homePageSettingsRegistry() {
    static auto* registry = new HomePageSettingsRegistry;
    return *registry;
}

std::optional<HomePageSettingsRegistration> homePageSettingsFor(SectionTypes type) {
    auto& registry = homePageSettingsRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.entries.find(type);
    if (found == registry.entries.end()) return std::nullopt;
    return found->second;
}

}  // namespace

SectionTypes sectionTypesFromRawValue(std::string_view text) {
    return sectionTypesFromString(text).value_or(SectionTypes::unsupported);
}

// --- SectionData --------------------------------------------------------------------------------

std::shared_ptr<SectionData> SectionData::decode(const Json& json) {
    homePageDataRequireObject(json, "item");
    auto item = std::make_shared<SectionData>();
    homePageDataText(json, "image_url", item->imageURL);
    homePageDataText(json, "link", item->link);
    homePageDataInteger(json, "strip_id", item->stripId);
    homePageDataText(json, "content", item->content);
    homePageDataText(json, "video_id", item->videoId);
    homePageDataText(json, "sub_title", item->subTitle);
    homePageDataText(json, "button_text", item->buttonText);
    homePageDataText(json, "main_title", item->mainTitle);
    homePageDataText(json, "external_url", item->externalURL);
    return item;
}

Json SectionData::encode() const {
    Json out = Json::object();
    homePageDataPut(out, "image_url", imageURL);
    homePageDataPut(out, "link", link);
    homePageDataPut(out, "strip_id", stripId);
    homePageDataPut(out, "content", content);
    homePageDataPut(out, "video_id", videoId);
    homePageDataPut(out, "sub_title", subTitle);
    homePageDataPut(out, "button_text", buttonText);
    homePageDataPut(out, "main_title", mainTitle);
    homePageDataPut(out, "external_url", externalURL);
    return out;
}

// --- The settings family ------------------------------------------------------------------------

void HPSectionSettingsBase::decode(const Json& json) {
    homePageDataRequireObject(json, "sectionData");
    for (const auto key : keys()) {
        switch (key) {
            case Key::title: homePageDataText(json, "title", title); break;
            case Key::autoScroll: homePageDataText(json, "auto_scroll", autoScroll); break;
            case Key::autoPlay: homePageDataText(json, "auto_play", autoPlay); break;
            case Key::ratio: homePageDataText(json, "ratio", ratio); break;
            case Key::image: homePageDataText(json, "image", image); break;
            case Key::imageURL: homePageDataText(json, "image_url", imageURL); break;
            case Key::stripId: homePageDataInteger(json, "strip_id", stripId); break;
            case Key::data: homePageDataItems(json, data); break;
        }
    }
}

Json HPSectionSettingsBase::encode() const {
    Json out = Json::object();
    for (const auto key : keys()) {
        switch (key) {
            case Key::title: homePageDataPut(out, "title", title); break;
            case Key::autoScroll: homePageDataPut(out, "auto_scroll", autoScroll); break;
            case Key::autoPlay: homePageDataPut(out, "auto_play", autoPlay); break;
            case Key::ratio: homePageDataPut(out, "ratio", ratio); break;
            case Key::image: homePageDataPut(out, "image", image); break;
            case Key::imageURL: homePageDataPut(out, "image_url", imageURL); break;
            case Key::stripId: homePageDataPut(out, "strip_id", stripId); break;
            case Key::data: homePageDataPut(out, data); break;
        }
    }
    return out;
}

std::shared_ptr<SectionData> HPSectionSettingsBase::firstItem() const {
    if (!data || data->empty()) return nullptr;
    return data->front();
}

// --- The service header ---------------------------------------------------------------------------

void HPServiceSectionSettings::decode(const Json& json) {
    homePageDataRequireObject(json, "sectionData");
    homePageDataText(json, "whatsapp", whatsapp);
    homePageDataText(json, "phone", phone);
    homePageDataText(json, "chat", chat);
    homePageDataText(json, "faq", faq);
    homePageDataText(json, "report", report);
    homePageDataText(json, "email", email);
    homePageDataItems(json, data);
    homePageDataInteger(json, "strip_id", stripId);
    homePageDataText(json, "accessibility", accessibility);
    homePageDataText(json, "termsAndConditions", termsAndConditions);
}

Json HPServiceSectionSettings::encode() const {
    Json out = Json::object();
    homePageDataPut(out, "whatsapp", whatsapp);
    homePageDataPut(out, "phone", phone);
    homePageDataPut(out, "chat", chat);
    homePageDataPut(out, "faq", faq);
    homePageDataPut(out, "report", report);
    homePageDataPut(out, "email", email);
    homePageDataPut(out, data);
    homePageDataPut(out, "strip_id", stripId);
    homePageDataPut(out, "accessibility", accessibility);
    homePageDataPut(out, "termsAndConditions", termsAndConditions);
    return out;
}

void HPServiceSectionSettings::prepareServiceItemArray() {
    using Text = keys::text::HomePage;
    using Theme = keys::theme::HomePage::ServiceView;
    using Ids = Constants::accessibility;
    struct Row {
        const std::optional<std::string>* field;
        HPServiceType type;
        const char* title;
        const char* image;
        std::optional<std::string> loading;
        std::string_view identifier;
    };
    const Row rows[] = {
        {&email, HPServiceType::email, Text::mail, Theme::mailImage, std::nullopt, Ids::emailServiceButton},
        {&report, HPServiceType::report, Text::report, Theme::reportImage, std::nullopt, Ids::reportServiceButton},
        {&phone, HPServiceType::call, Text::telephone, Theme::telephoneImage, std::nullopt, Ids::phoneServiceButton},
        {&termsAndConditions, HPServiceType::url, Text::termsAndConditions, Theme::termsAndConditionsImage, std::nullopt,
         Ids::termsAndConditionsServiceButton},
        {&accessibility, HPServiceType::url, Text::accessibility, Theme::accessibilityImage, std::nullopt,
         Ids::accessibilityServiceButton},
        {&faq, HPServiceType::url, Text::faq, Theme::faqImage, std::string(Text::FAQChat::loadingMessage),
         Ids::faqServiceButton},
    };
    serviceItemArray.clear();
    for (const auto& row : rows) {
        if (!*row.field) continue;
        // An empty number would dial nothing.
        if (row.type == HPServiceType::call && row.field->value().empty()) continue;
        serviceItemArray.push_back(HPServiceItem{row.type, row.title, row.loading, row.image, **row.field,
                                                 std::string(row.identifier)});
    }
}

// --- Elements and the registry --------------------------------------------------------------------

void HomePageElement::registerSettingsFactory(SectionTypes type, std::function<std::shared_ptr<SectionSettings>()> make,
                                              std::function<bool(const SectionSettings&)> isA) {
    auto& registry = homePageSettingsRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries[type] = HomePageSettingsRegistration{std::move(make), std::move(isA)};
}

void HomePageElement::clearRegistry() {
    auto& registry = homePageSettingsRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries.clear();
}

bool HomePageElement::hasRegisteredSettings(SectionTypes type) {
    return homePageSettingsFor(type).has_value();
}

HomePageElement HomePageElement::decode(const Json& json) {
    homePageDataRequireObject(json, "section");
    const auto* typeText = homePageDataMember(json, "sectionType");
    if (!typeText || !typeText->is_string()) homePageDataFail("sectionType", "a string is required");
    const auto type = sectionTypesFromRawValue(typeText->get<std::string>());
    const auto* idText = homePageDataMember(json, "id");
    if (!idText || !idText->is_string()) homePageDataFail("id", "a string is required");
    std::shared_ptr<SectionSettings> settings;
    if (const auto registration = homePageSettingsFor(type)) {
        const auto* object = homePageDataMember(json, "sectionData");
        if (!object) homePageDataFail("sectionData", "required for " + std::string(toString(type)));
        settings = registration->make();
        try {
            settings->decode(*object);
        } catch (const HomePageDecodingError& error) {
            homePageDataFail("sectionData", error.what());
        }
    }
    return HomePageElement(idText->get<std::string>(), type, std::move(settings));
}

Json HomePageElement::encode() const {
    Json out = Json::object();
    out["sectionType"] = std::string(toString(sectionType));
    out["id"] = id;
    if (!sectionData) {
        out["sectionData"] = nullptr;
        return out;
    }
    const auto registration = homePageSettingsFor(sectionType);
    if (!registration) throw HomePageEncodingError("Invalid attachment: " + std::string(caseName(sectionType)) + ".");
    out["sectionData"] = registration->isA(*sectionData) ? sectionData->encode() : Json(nullptr);
    return out;
}

HomePageData HomePageData::decode(const Json& json) {
    if (!json.is_object()) homePageDataFail("homepage", "the document is not an object");
    const auto* list = homePageDataMember(json, "homepage");
    if (!list) homePageDataFail("homepage", "a list of sections is required");
    if (!list->is_array()) homePageDataFail("homepage", "expected an array, found " + homePageDataJsonType(*list));
    HomePageData document;
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            document.homepage.push_back(HomePageElement::decode((*list)[i]));
        } catch (const HomePageDecodingError& error) {
            // One bad section must not take the whole page with it.
            ++document.skippedSections;
            Utilities::print("Skipping homepage section " + std::to_string(i) + ": " + error.what());
        }
    }
    return document;
}

Json HomePageData::encode() const {
    Json list = Json::array();
    for (const auto& element : homepage) list.push_back(element.encode());
    return Json{{"homepage", std::move(list)}};
}

void registerHomePageSections() {
    struct Once {
        std::mutex mutex;
        bool done = false;
    };
    static auto* once = [] {
        auto* made = new Once;
        foundation::registerSharedInstanceReset("kartova.HomePageElement.registry", [made] {
            std::lock_guard lock(made->mutex);
            made->done = false;
            HomePageElement::clearRegistry();
        });
        return made;
    }();
    std::lock_guard lock(once->mutex);
    if (once->done) return;
    once->done = true;
    using E = HomePageElement;
    E::registerSettings<HPServiceSectionSettings>(SectionTypes::header);
    E::registerSettings<HPCarouselSectionSettings>(SectionTypes::carousel);
    E::registerSettings<HPRateSectionSettings>(SectionTypes::rate);
    E::registerSettings<HPDailyDealsSectionSettings>(SectionTypes::dailyDeals);
    E::registerSettings<HPBannerSectionSettings>(SectionTypes::banners);
    E::registerSettings<HPFolderSectionSettings>(SectionTypes::folder);
    E::registerSettings<HPLoyaltySectionSettings>(SectionTypes::loyalty);
    E::registerSettings<HPShareSectionSettings>(SectionTypes::share);
    E::registerSettings<HPVideoBannersSectionSettings>(SectionTypes::videoBanners);
    E::registerSettings<HPTimeSlotsSectionSettings>(SectionTypes::timeSlots);
    E::registerSettings<HPShelfSectionSettings>(SectionTypes::shelf);
    E::registerSettings<HPStoreSectionSettings>(SectionTypes::store);
    E::registerSettings<HPOrdersSectionSettings>(SectionTypes::orders);
    E::registerSettings<HPGreetingsSectionSettings>(SectionTypes::greetings);
    E::registerSettings<HPExternalUrlSectionSettings>(SectionTypes::externalUrl);
}

}  // namespace kartova
