#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/customization/DefaultAPICustomizationLayer.hpp"
#include "kartova/api/DefaultAppConfigAPILayer.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/api/DefaultContactsAPILayer.hpp"
#include "kartova/api/DefaultCreditCardAPILayer.hpp"
#include "kartova/api/DefaultReportAPILayer.hpp"
#include "kartova/api/DefaultSmartShelfAPILayer.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/DefaultPlatformAPILayer.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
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
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultProfileAPILayer>(api.profileAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAddressAPILayer>(api.addressAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultRatingAPILayer>(api.ratingAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultSmartShelfAPILayer>(api.smartShelfAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultReportAPILayer>(api.reportAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultCreditCardAPILayer>(api.creditCardAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultContactsAPILayer>(api.contactsAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultOrdersAPILayer>(api.orderAPILayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultCartAPILayer>(api.cartAPILayer()));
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
