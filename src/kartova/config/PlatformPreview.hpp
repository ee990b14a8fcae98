#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Object.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// One entry of the backend's platform list: a retailer the user can pick. A record of the user
/// database, keyed by its platform id.
class PlatformPreview : public db::Record<PlatformPreview> {
public:
    /// A record with the initial values: empty texts and platform id -999.
    PlatformPreview() = default;
    explicit PlatformPreview(db::Object object) : Record(std::move(object)) {}
    /// A record filled from a list entry: each member named after a field sets it (a member of
    /// the wrong kind is ignored); a field without a member keeps its initial value.
    static PlatformPreview fromValue(const Json& value);

    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "platformId"; }

    std::optional<std::string> platformName() const { return get<std::optional<std::string>>("platformName"); }
    std::optional<std::string> logoUrl() const { return get<std::optional<std::string>>("logoUrl"); }
    std::optional<std::string> iconUrl() const { return get<std::optional<std::string>>("iconUrl"); }
    std::int64_t platformId() const { return get<std::int64_t>("platformId"); }

    void setPlatformName(std::optional<std::string> value) { set("platformName", value); }
    void setLogoUrl(std::optional<std::string> value) { set("logoUrl", value); }
    void setIconUrl(std::optional<std::string> value) { set("iconUrl", value); }
    void setPlatformId(std::int64_t value) { set("platformId", value); }
};

}  // namespace kartova
