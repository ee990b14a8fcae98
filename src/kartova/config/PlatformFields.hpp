#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Building one section dictionary of the platform configuration: each field is looked up in the
// document by its dotted key (absence logged), taken by its kind and put into the section under
// the key's last component. Internal to the configuration's parsers.
namespace kartova::config {

/// The value at the dotted key of the document (the lenient walk, logging a miss); nullptr
/// when none.
const Json* lookup(const Json& document, std::string_view key);
std::string lastComponent(std::string_view key);

class SectionFields {
public:
    explicit SectionFields(const Json& document) : document_(document) {}

    void text(std::string_view key, std::string_view fallback = {});
    void integer(std::string_view key, std::int64_t fallback);
    void boolean(std::string_view key);  // false when missing
    void number(std::string_view key, double fallback);
    void integerList(std::string_view key);  // empty when missing
    // Optional fields leave no entry when missing.
    void optionalNumber(std::string_view key);
    void optionalInteger(std::string_view key);
    void optionalBoolean(std::string_view key);
    void optionalRaw(std::string_view key);
    /// Puts `value` under `name` as it is.
    void put(std::string_view name, Json value);

    const Json& document() const { return document_; }
    /// The section built so far.
    const Json& section() const { return section_; }
    Json take() { return std::move(section_); }

private:
    const Json& document_;
    Json section_ = Json::object();
};

}  // namespace kartova::config
