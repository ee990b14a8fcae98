#include "kartova/user/KartovaUser.hpp"

#include "kartova/carts/Cart.hpp"

namespace kartova {

// The user record's link to a basket; defined with the baskets, which sit above the user.
std::optional<Cart> KartovaUser::activeCart() const { return link<Cart>("activeCart"); }

}  // namespace kartova
