#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserMemberShip.hpp"

namespace kartova {

std::optional<UserMemberShip> KartovaUser::getMemberShipMemberCardID(std::int64_t memberCardID) const {
    return getUserMemberships().filter("memberCardID == %ld", memberCardID).first();
}

std::optional<UserMemberShip> KartovaUser::getMemberShipWithID(std::int64_t uniqLocalID) const {
    return getUserMemberships().filter("uniqLocalID == %ld", uniqLocalID).first();
}

}  // namespace kartova
