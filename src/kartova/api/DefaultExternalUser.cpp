#include "kartova/api/DefaultExternalUser.hpp"

namespace kartova {
namespace {

constexpr const char* kKeys[] = {"externalUserId", "mobilePhone", "avatar"};

std::string* field(DefaultExternalUser& user, int index) {
    switch (index) {
        case 0: return &user.externalUserId;
        case 1: return &user.mobilePhone;
        default: return &user.avatar;
    }
}

}  // namespace

DefaultExternalUser DefaultExternalUser::parseToClass(const Json& dictionary) {
    DefaultExternalUser user;
    if (!dictionary.is_object()) return user;
    for (int i = 0; i < 3; ++i) {
        const auto member = dictionary.find(kKeys[i]);
        if (member != dictionary.end() && member->is_string()) *field(user, i) = member->get<std::string>();
    }
    return user;
}

std::optional<DefaultExternalUser> DefaultExternalUser::decode(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    DefaultExternalUser user;
    for (int i = 0; i < 3; ++i) {
        const auto member = value.find(kKeys[i]);
        if (member == value.end() || !member->is_string()) return std::nullopt;
        *field(user, i) = member->get<std::string>();
    }
    return user;
}

Json DefaultExternalUser::encode() const {
    return Json{{kKeys[0], externalUserId}, {kKeys[1], mobilePhone}, {kKeys[2], avatar}};
}

}  // namespace kartova
