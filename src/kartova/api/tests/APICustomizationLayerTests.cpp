#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/api/CartAPILayerProtocol.hpp"
#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/api/DefaultAPICustomizationLayer.hpp"
#include "kartova/api/DefaultAppConfigAPILayer.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/api/DefaultPlatformAPILayer.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/api/OrderAPILayerProtocol.hpp"
#include "kartova/api/ProfileAPILayerProtocol.hpp"
#include "kartova/api/RatingAPILayerProtocol.hpp"
#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/api/SmartShelfAPILayerProtocol.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

TEST(APICustomizationLayer, DefaultLayersInTheirSlots) {
    DefaultAPICustomizationLayer api;
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAppConfigAPILayer>(api.appConfigAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultPlatformAPILayer>(api.platformAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAuthAPILayer>(api.authAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultSessionManagerAPILayer>(api.sessionManagerAPILayer()));
    // Two reads give the same layer.
    EXPECT_EQ(api.authAPILayer(), api.authAPILayer());
    EXPECT_EQ(api.platformAPILayer(), api.platformAPILayer());
    // Not built yet: the slots exist and are empty.
    EXPECT_FALSE(api.profileAPILayer());
    EXPECT_FALSE(api.addressAPILayer());
    EXPECT_FALSE(api.ratingAPILayer());
    EXPECT_FALSE(api.smartShelfAPILayer());
    EXPECT_FALSE(api.cartAPILayer());
    EXPECT_FALSE(api.orderAPILayer());
    EXPECT_FALSE(api.reportAPILayer());
    EXPECT_FALSE(api.creditCardAPILayer());
    EXPECT_FALSE(api.contactsAPILayer());
}

TEST(APICustomizationLayer, AVariantReplacesASlot) {
    class VariantPlatformLayer : public DefaultPlatformAPILayer {};
    DefaultAPICustomizationLayer api;
    const auto auth = api.authAPILayer();
    auto replacement = std::make_shared<VariantPlatformLayer>();
    api.setPlatformAPILayer(replacement);
    EXPECT_EQ(api.platformAPILayer(), replacement);
    EXPECT_EQ(api.authAPILayer(), auth);
}

}  // namespace
}  // namespace kartova
