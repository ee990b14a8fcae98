#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/KartovaUserRules.hpp"
#include "kartova/user/UserAddress.hpp"

namespace kartova {

std::optional<UserAddress> KartovaUser::getActiveAddress() const {
    return KartovaUserRules::current()->getActiveAddress(*this);
}

std::optional<UserAddress> KartovaUser::getAddress(std::int64_t addressId) const {
    return fetchAllAddresses().filter("deleted == %ld AND addressId == %ld", false, addressId).first();
}

}  // namespace kartova
