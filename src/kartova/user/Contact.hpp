#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// One address-book entry per phone number, as the share-basket picker shows it.
class Contact : public db::Record<Contact> {
public:
    /// A new contact whose avatar circle gets a random light colour.
    Contact();
    explicit Contact(db::Object object) : Record(std::move(object)) {}
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "phoneNumber"; }

    /// "#RRGGBB" of a random colour halfway between a uniformly random one and light grey.
    static std::string randomColorString();

    std::string phoneNumber() const { return get<std::string>("phoneNumber"); }
    std::string firstName() const { return get<std::string>("firstName"); }
    std::string lastName() const { return get<std::string>("lastName"); }
    std::optional<db::Blob> image() const { return get<std::optional<db::Blob>>("image"); }
    std::string avatarURL() const { return get<std::string>("avatarURL"); }
    std::string letters() const { return get<std::string>("letters"); }
    std::int64_t cart2userId() const { return get<std::int64_t>("cart2userId"); }
    std::int64_t userStatus() const { return get<std::int64_t>("userStatus"); }
    bool selected() const { return get<bool>("selected"); }
    bool isKartovaUser() const { return get<bool>("isKartovaUser"); }
    std::string externalId() const { return get<std::string>("externalId"); }
    std::string colorString() const { return get<std::string>("colorString"); }
};

}  // namespace kartova
