#include "kartova/productinfo/MetadataManager.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"
#include "objectdb/List.hpp"


#include <algorithm>
#include <cstddef>
#include <utility>

namespace kartova {
namespace {

constexpr std::string_view kMetaStringKey = "metaString";
constexpr std::string_view kMetaDataArchiveKey = "metaData";
constexpr std::string_view kMetaDataArchiveRoot = "root";

// Main queue only: published by the metadata hand-off, read by the drawer.
struct MetadataExtras {
    std::vector<ExtraAttributeGroup> attributeGroups;
    std::vector<ExtraProperty> properties;
};

MetadataExtras& metadataExtras() {
    static MetadataExtras* instance = [] {
        auto* made = new MetadataExtras;
        foundation::registerSharedInstanceReset("kartova.MetadataManager.extras", [made] {
            made->attributeGroups.clear();
            made->properties.clear();
        });
        return made;
    }();
    return *instance;
}

/// The element's one read member: the first of the parsed map.
const Json::object_t::value_type* metadataElementMember(const Json& element) {
    if (!element.is_object() || element.empty()) return nullptr;
    return &*element.get_ref<const Json::object_t&>().begin();
}

bool metadataStartsWithUnderscore(const std::string& key) { return !key.empty() && key.front() == '_'; }

bool metadataIsListOf(const Json& value, Json::value_t kind) {
    if (!value.is_array() || value.empty()) return false;
    return std::all_of(value.begin(), value.end(), [kind](const Json& element) { return element.type() == kind; });
}

void metadataWalk(const Json& elements, std::int64_t depth, std::vector<std::shared_ptr<ProductMetaData>>& into,
                  std::string headTitle) {
    std::string subheadTitle;
    for (const auto& element : elements) {
        if (element.is_object() && element.empty()) break;  // an empty object ends this array
        const auto* member = metadataElementMember(element);
        if (!member) continue;
        const auto& [key, value] = *member;
        if (metadataStartsWithUnderscore(key)) continue;
        if (depth == 1) subheadTitle = key;
        if (depth == 0) headTitle = key;
        auto title = std::make_shared<ProductMetaData>();
        title->keySearching = key;
        title->depth = depth;
        title->isTitle = true;
        title->subtitleValue = key;
        title->headTitle = headTitle;
        title->subheadTitle = depth == 1 ? key : std::string();
        into.push_back(title);
        if (metadataIsListOf(value, Json::value_t::object)) {
            metadataWalk(value, depth + 1, into, headTitle);
        } else if (metadataIsListOf(value, Json::value_t::string)) {
            for (const auto& alias : value) {
                auto item = std::make_shared<ProductMetaData>(*title);
                item->keySearching = alias.get<std::string>();
                item->depth = depth + 1;
                item->isTitle = false;
                into.push_back(std::move(item));
            }
        }
    }
}

/// The value of the first top-level element whose read member has that key.
const Json* metadataReservedElement(const Json& metaData, std::string_view key) {
    if (!metaData.is_array()) return nullptr;
    for (const auto& element : metaData) {
        const auto* member = metadataElementMember(element);
        if (member && member->first == key) return &member->second;
    }
    return nullptr;
}

void metadataApplySupplementaries(const Json& metaData, std::vector<std::shared_ptr<ProductMetaData>>& list) {
    const auto* extras = metadataReservedElement(metaData, "_extras_ios");
    if (!extras || !extras->is_object()) return;
    for (const auto& [key, settings] : extras->items()) {
        if (!settings.is_object()) continue;
        const auto record = std::find_if(list.begin(), list.end(), [&key](const auto& r) { return r->keySearching == key; });
        if (record == list.end()) continue;
        auto& entry = **record;
        const auto flag = [&settings](const char* name) {
            const auto found = settings.find(name);
            return found != settings.end() && found->is_boolean() && found->get<bool>();
        };
        const auto text = [&settings](const char* name) {
            const auto found = settings.find(name);
            return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        if (const auto warning = settings.find("warning"); warning != settings.end() && warning->is_boolean()) {
            entry.isWarning = warning->get<bool>();
        }
        if (flag("bubble")) {
            entry.bubbleType = text("bubbleType");
            entry.bubbleImageURL = text("imageURL");
        }
        if (flag("url")) {
            ProductMetaDataURL url(text("urlTitleLabelKey"), flag("isSelfURL"), text("forceURLText"));
            if (url.isSelfURL) url.forceURL = entry.value;
            entry.urlData = std::make_shared<const ProductMetaDataURL>(std::move(url));
        }
    }
}

std::optional<Json> metadataLoadMetaDict() {
    auto stored = foundation::UserDefaults::standard().jsonForKey(kMetaStringKey);
    if (!stored || !stored->is_array()) return std::nullopt;
    for (const auto& element : *stored) {
        if (!element.is_object()) return std::nullopt;
    }
    return stored;
}

void metadataPublishExtras(std::pair<std::vector<ExtraAttributeGroup>, std::vector<ExtraProperty>> extras) {
    auto& published = metadataExtras();
    published.attributeGroups = std::move(extras.first);
    published.properties = std::move(extras.second);
}

bool metadataHasHead(const Product& product, std::string_view head) {
    const auto rows = MetadataManager::parseProductAttributesIntoSortedArray(product, Manager::metaData());
    return std::any_of(rows.begin(), rows.end(), [head](const auto& row) { return row->headTitle == head; });
}

bool metadataHasHead(std::string_view productId, std::string_view head) {
    const auto product = Manager::DBGetProductByID(std::string(productId));
    return product && metadataHasHead(*product, head);
}

}  // namespace

// ---- Receiving a document ------------------------------------------------------------------

void MetadataManager::handeMetaData(const Json& metaData) {
    const Json document = metaData.is_array() ? metaData : Json::array();
    const auto stored = metadataLoadMetaDict();
    if (!stored || !metaDataAreEqual(*stored, document)) {
        auto list = walkMetaData(document);
        auto extras = parseExtraObjects(document);
        // Stored only once read: a document that cannot be walked must not come back at every start.
        foundation::UserDefaults::standard().setJson(kMetaStringKey, document);
        encodeAndArchiveMetaData(list);
        Utilities::print(stored ? "🍄 Meta Data was updated" : "🍄 Meta Data was saved");
        dispatch::DispatchQueue::main().async([list = std::move(list), extras = std::move(extras)]() mutable {
            Manager::metaData() = std::move(list);
            metadataPublishExtras(std::move(extras));
        });
        return;
    }
    Utilities::print("🍄 Meta Data was not updated. (No changes)");
    auto extras = parseExtraObjects(*stored);
    auto archived = unarchiveAndDecodeMetaData();
    // Built here so the main queue only decides: the walk is needed when nothing was archived.
    auto walked = archived.empty() ? walkMetaData(document) : std::vector<std::shared_ptr<ProductMetaData>>();
    dispatch::DispatchQueue::main().async(
        [extras = std::move(extras), archived = std::move(archived), walked = std::move(walked)]() mutable {
            metadataPublishExtras(std::move(extras));
            if (!Manager::metaData().empty()) return;
            if (!archived.empty()) {
                Manager::metaData() = std::move(archived);
                return;
            }
            encodeAndArchiveMetaData(walked);
            Manager::metaData() = std::move(walked);
            Utilities::print("🍄 Meta Data was saved. No encoded data on device");
        });
}

const std::vector<ExtraAttributeGroup>& MetadataManager::attributeGroups() { return metadataExtras().attributeGroups; }
const std::vector<ExtraProperty>& MetadataManager::properties() { return metadataExtras().properties; }

const ExtraAttributeGroup* MetadataManager::attributeGroup(std::string_view key) {
    const auto& groups = attributeGroups();
    const auto found = std::find_if(groups.begin(), groups.end(), [key](const auto& g) { return g.key == key; });
    return found == groups.end() ? nullptr : &*found;
}

const ExtraProperty* MetadataManager::property(std::string_view key) {
    const auto& list = properties();
    const auto found = std::find_if(list.begin(), list.end(), [key](const auto& p) { return p.key == key; });
    return found == list.end() ? nullptr : &*found;
}

// ---- The steps -------------------------------------------------------------------------------

std::vector<std::shared_ptr<ProductMetaData>> MetadataManager::walkMetaData(const Json& metaData) {
    std::vector<std::shared_ptr<ProductMetaData>> list;
    if (!metaData.is_array()) return list;
    metadataWalk(metaData, 0, list, std::string());
    metadataApplySupplementaries(metaData, list);
    return list;
}

std::pair<std::vector<ExtraAttributeGroup>, std::vector<ExtraProperty>> MetadataManager::parseExtraObjects(
    const Json& metaData) {
    std::pair<std::vector<ExtraAttributeGroup>, std::vector<ExtraProperty>> extras;
    const auto* element = metadataReservedElement(metaData, "_extras");
    if (!element || !element->is_object()) return extras;
    for (const auto& [key, value] : element->items()) {
        if (!value.is_object()) continue;
        const auto name = value.find("name");
        if (name == value.end() || !name->is_string()) continue;
        if (*name == "AttributeGroup") extras.first.emplace_back(key, value);
        if (*name == "Property") extras.second.emplace_back(key, value);
    }
    return extras;
}

bool MetadataManager::metaDataAreEqual(const Json& savedMetaData, const Json& newMetaData) {
    // Json compares arrays in order and objects by member, as the stored copy needs.
    if (!savedMetaData.is_array() || !newMetaData.is_array()) return false;
    return savedMetaData == newMetaData;
}

void MetadataManager::encodeAndArchiveMetaData(const std::vector<std::shared_ptr<ProductMetaData>>& metaData) {
    const auto target = StoreLinks::getTargetName();
    if (!target) return;
    const std::string className = *target + ".ProductMetaData";
    Json records = Json::array();
    for (const auto& record : metaData) {
        if (record) records.push_back(record->encode(className));
    }
    const auto bytes = Json::to_cbor(Json{{std::string(kMetaDataArchiveRoot), std::move(records)}});
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setData(kMetaDataArchiveKey, foundation::UserDefaults::Data(bytes.begin(), bytes.end()));
    defaults.synchronize();
}

std::vector<std::shared_ptr<ProductMetaData>> MetadataManager::unarchiveAndDecodeMetaData() {
    std::vector<std::shared_ptr<ProductMetaData>> list;
    const auto data = foundation::UserDefaults::standard().dataForKey(kMetaDataArchiveKey);
    if (!data) return list;
    const auto archive = Json::from_cbor(data->begin(), data->end(), true, false);
    if (archive.is_discarded() || !archive.is_object()) {
        Utilities::print("Decoding data error: the archive is not readable");
        return list;
    }
    const auto root = archive.find(kMetaDataArchiveRoot);
    if (root == archive.end() || !root->is_array()) return list;
    for (const auto& record : *root) {
        // Every stored class name reads as a record; anything but an object is no record list.
        if (!record.is_object()) return {};
        list.push_back(std::make_shared<ProductMetaData>(ProductMetaData::decode(record)));
    }
    return list;
}

// ---- One product -----------------------------------------------------------------------------

std::vector<std::shared_ptr<ProductMetaData>> MetadataManager::parseProductAttributesIntoSortedArray(
    const db::List<ProductAttribute>& attributes, const std::vector<std::shared_ptr<ProductMetaData>>& accordingTo) {
    std::vector<std::pair<std::size_t, std::shared_ptr<ProductMetaData>>> picked;
    for (const auto& attribute : attributes) {
        const auto definition = attribute.productAttribute();
        if (!definition) continue;
        const auto alias = definition->attributeAliasName();
        for (std::size_t i = 0; i < accordingTo.size(); ++i) {
            if (!accordingTo[i] || accordingTo[i]->keySearching != alias) continue;
            auto row = std::make_shared<ProductMetaData>(*accordingTo[i]);
            row->value = attribute.productAttributeValue();
            picked.emplace_back(i, std::move(row));
            break;
        }
    }
    std::stable_sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<ProductMetaData>> rows;
    rows.reserve(picked.size());
    for (auto& [index, row] : picked) rows.push_back(std::move(row));
    return rows;
}

std::vector<std::shared_ptr<ProductMetaData>> MetadataManager::parseProductAttributesIntoSortedArray(
    const Product& product, const std::vector<std::shared_ptr<ProductMetaData>>& accordingTo) {
    return parseProductAttributesIntoSortedArray(product.productAttributes(), accordingTo);
}

std::vector<OrderedProductMetadata> MetadataManager::rebuildAttributesToTitlesDict(
    const std::vector<std::shared_ptr<ProductMetaData>>& rows) {
    std::vector<std::string> titles;
    const auto addTitle = [&titles](const std::string& title) {
        if (!StringExtensions::hasText(title)) return;
        if (std::find(titles.begin(), titles.end(), title) == titles.end()) titles.push_back(title);
    };
    for (const auto& row : rows) {
        addTitle(row->headTitle);
        addTitle(row->subheadTitle);
    }
    std::vector<OrderedProductMetadata> groups;
    for (const auto& title : titles) {
        OrderedProductMetadata group;
        group.title = title;
        std::vector<std::shared_ptr<ProductMetaData>> candidates;
        for (const auto& row : rows) {
            if (row->subtitleValue == title) candidates.push_back(row);
        }
        if (candidates.empty()) {
            group.isOnlyTitle = true;
            group.metadata.emplace();
        } else {
            std::vector<std::shared_ptr<ProductMetaData>> shown;
            for (const auto& row : candidates) {
                if (row->value != "true" && row->value != "false") shown.push_back(row);
            }
            group.metadata = std::move(shown);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string MetadataManager::localizedValue(std::string_view attributeAliasName, const std::optional<Attribute>& attribute) {
    const std::string alias(attributeAliasName);
    auto text = ResourceManager::shared().LocalizedStringBy("MetaData.AttributesValues." + alias);
    if (!text.empty()) return text;
    const auto found = attribute ? attribute : Manager::fetchAttributeWithAliasName(alias);
    if (!found) return alias;
    auto name = found->attributeName();
    if (const auto layer = CustomizationLayer::current()->productInfoCustomizationLayer()) {
        name = layer->parseText(name);
    }
    return name.empty() ? alias : name;
}

namespace {

class MetadataProductKinds final : public ProductKindsProtocol {
public:
    bool isDigitalTicket(const Product& product) const override { return MetadataManager::isDigitalTicket(product); }
};

}  // namespace

std::shared_ptr<const ProductKindsProtocol> MetadataManager::productKinds() {
    static const auto kinds = std::make_shared<const MetadataProductKinds>();
    return kinds;
}

bool MetadataManager::isHomeDeliveryOnly(const Product& product) { return metadataHasHead(product, "homeDeliveryOnly"); }
bool MetadataManager::isDigitalTicket(const Product& product) { return metadataHasHead(product, "DIGITAL_TICKET"); }
bool MetadataManager::isMedicalProduct(const Product& product) { return metadataHasHead(product, "MEDICAL_PRODUCT"); }
bool MetadataManager::isHomeDeliveryOnly(std::string_view productId) { return metadataHasHead(productId, "homeDeliveryOnly"); }
bool MetadataManager::isDigitalTicket(std::string_view productId) { return metadataHasHead(productId, "DIGITAL_TICKET"); }
bool MetadataManager::isMedicalProduct(std::string_view productId) { return metadataHasHead(productId, "MEDICAL_PRODUCT"); }

}  // namespace kartova
