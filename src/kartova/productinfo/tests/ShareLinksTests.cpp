#include "kartova/productinfo/ShareLinks.hpp"

#include "../../storage/tests/CatalogTest.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ShareLinksTest = test::CatalogTest;

TEST_F(ShareLinksTest, FillTheTemplateWithEncodedValues) {
    Constants::setURL_API("https://api.example/api/");
    constexpr auto store = DataStorageIdentificators::platform;
    EXPECT_EQ(ShareLinks::generateProductShareLink("1"), "https://api.example/api/");  // no template
    Manager::defaultsSave(Json("share/{PLATFORM_NAME}/{PRODUCT_ID}?again={PRODUCT_ID}"),
                          Platform::Config::K_PROD_SHARE_LINK, store);
    EXPECT_EQ(ShareLinks::generateProductShareLink("42"), "https://api.example/api/share//42?again=42");
    Manager::defaultsSave(Json("Green & Co/Haifa"), "platformName", store);
    EXPECT_EQ(ShareLinks::generateProductShareLink("a b?c"),
              "https://api.example/api/share/Green%20%26%20Co%2FHaifa/a%20b%3Fc?again=a%20b%3Fc");
    // The plain replacement keeps what it is given.
    EXPECT_EQ(ShareLinks::generateDeepLink("{A}{a}{A}", {{"{A}", "x"}}), "https://api.example/api/x{a}x");
}

}  // namespace
}  // namespace kartova
