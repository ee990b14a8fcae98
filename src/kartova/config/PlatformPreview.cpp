#include "kartova/config/PlatformPreview.hpp"

#include "kartova/config/ConfigValueKinds.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

const db::ObjectSchema& PlatformPreview::schema() {
    static const db::ObjectSchema made = db::ObjectSchema::Builder("PlatformPreview")
                                             .optionalString("platformName")
                                             .defaultValue(std::string())
                                             .optionalString("logoUrl")
                                             .defaultValue(std::string())
                                             .optionalString("iconUrl")
                                             .defaultValue(std::string())
                                             .integer("platformId")
                                             .primaryKey()
                                             .defaultValue(std::int64_t{-999})
                                             .build();
    return made;
}

PlatformPreview PlatformPreview::fromValue(const Json& value) {
    PlatformPreview record;
    if (!value.is_object()) return record;
    for (const char* name : {"platformName", "logoUrl", "iconUrl"}) {
        const auto found = value.find(name);
        if (found == value.end()) continue;
        if (found->is_null()) {
            record.set(name, std::optional<std::string>());
        } else if (found->is_string()) {
            record.set(name, found->get<std::string>());
        }
    }
    if (const auto found = value.find("platformId"); found != value.end()) {
        if (const auto id = config::integerValue(&*found)) record.setPlatformId(*id);
    }
    return record;
}

}  // namespace kartova
