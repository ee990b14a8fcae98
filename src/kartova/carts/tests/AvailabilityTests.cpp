#include "CartsManagerTest.hpp"

#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class AvailabilityTest : public test::CartsManagerTest {
protected:
    void SetUp() override {
        CartsManagerTest::SetUp();
        makeManager();
        cart = storeCart({{"cartId", 5}});
        auto ticket = std::make_shared<ProductMetaData>();
        ticket->keySearching = "ticket_kind";
        ticket->headTitle = "DIGITAL_TICKET";
        auto weight = std::make_shared<ProductMetaData>();
        weight->keySearching = "weight";
        weight->headTitle = "general";
        Manager::metaData() = {weight, ticket};
    }

    /// An available product that is a digital ticket.
    void ticketProduct(const std::string& id, Json fields = Json::object(), Json variant = Json::object()) {
        fields["productAttributes"] = {{{"productAttributeId", nextAttribute++},
                                        {"productAttributeValue", "event"},
                                        {"productAttribute", {{"attributeId", "ticket"}, {"attributeAliasName", "ticket_kind"}}}}};
        catalogProduct(id, fields, variant);
    }
    void line(const std::string& productId, Json fields = Json::object()) {
        fields["productId"] = productId;
        if (!fields.contains("quantity")) fields["quantity"] = 1;
        storeLine(*cart, fields);
    }
    std::vector<std::string> available() {
        std::vector<std::string> ids;
        const auto lines = manager->fetchAvailabelProducts(*cart);
        for (const auto& l : *lines) ids.push_back(l.productId());
        return ids;
    }

    std::optional<Cart> cart;
    std::int64_t nextAttribute = 1;
};

TEST_F(AvailabilityTest, AnEmptyBasketHasNothingUnavailableAndNoTickets) {
    const auto lines = manager->fetchAvailabelProducts(*cart);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->isEmpty());
    EXPECT_TRUE(manager->cartDoesNotContainNotAvailableProducts(*cart));
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::none);
}

TEST_F(AvailabilityTest, WithoutAUserNothingCountsAsAvailable) {
    catalogProduct("a");
    line("a");
    manager->setUser(std::nullopt);
    EXPECT_FALSE(manager->fetchAvailabelProducts(*cart));
    EXPECT_FALSE(manager->cartDoesNotContainNotAvailableProducts(*cart));
}

TEST_F(AvailabilityTest, OnlyInStockActiveAvailableUnrestrictedLinesCanBeBought) {
    catalogProduct("ok");
    catalogProduct("sold-out", Json::object(), {{"productVariantInventoryAvailable", false}});
    catalogProduct("inactive", {{"productIsActive", false}});
    catalogProduct("adults", {{"productAgeRestriction", 18}});
    catalogProduct("out-of-store");
    line("ok", {{"order", 2.0}});
    line("sold-out");
    line("inactive");
    line("adults");
    line("out-of-store", {{"productInStock", false}});
    line("not-in-catalogue");
    EXPECT_EQ(available(), std::vector<std::string>{"ok"});
    EXPECT_FALSE(manager->cartDoesNotContainNotAvailableProducts(*cart));
}

TEST_F(AvailabilityTest, DeletedLinesNeitherCountNorBlockTheBasket) {
    catalogProduct("a");
    catalogProduct("b");
    line("a", {{"order", 1.0}});
    line("b", {{"order", 0.0}});
    EXPECT_EQ(available(), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(manager->cartDoesNotContainNotAvailableProducts(*cart));

    // A removed line, even one out of stock and no longer in the catalogue, is no part of it.
    line("gone", {{"deleted", true}, {"productInStock", false}, {"quantity", 0}});
    EXPECT_EQ(available().size(), 2u);
    EXPECT_TRUE(manager->cartDoesNotContainNotAvailableProducts(*cart));
}

TEST_F(AvailabilityTest, DigitalTicketStateComparesTicketsWithLiveLines) {
    ticketProduct("t1");
    ticketProduct("t2");
    catalogProduct("plain");
    line("t1");
    line("t2");
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::onlyDigital);

    line("removed-plain", {{"deleted", true}});
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::onlyDigital);

    line("plain");
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::mixed);
}

TEST_F(AvailabilityTest, AnUnavailableTicketTurnsOnlyDigitalIntoMixed) {
    ticketProduct("t1");
    ticketProduct("t2", Json::object(), {{"productVariantInventoryAvailable", false}});
    line("t1");
    line("t2");
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::mixed);
}

TEST_F(AvailabilityTest, TicketsNeedTheMetadataHeadTitle) {
    ticketProduct("t1");
    line("t1");
    Manager::metaData().clear();
    EXPECT_EQ(manager->digitalTicketState(*cart), DigitalTicketState::none);
    // An attribute without its definition matches nothing.
    catalogProduct("bare", {{"productAttributes", {{{"productAttributeId", 99}, {"productAttributeValue", "x"}}}}});
    EXPECT_FALSE(MetadataManager::isDigitalTicket(*Manager::DBGetProductByID("bare")));
}

TEST_F(AvailabilityTest, CentralProductCountReadsTheActiveBasket) {
    EXPECT_EQ(manager->getCentralProductBasketCount("a"), 0);  // no basket active yet: the default one
    line("a", {{"quantity", 4}});
    line("gone", {{"quantity", 3}, {"deleted", true}});
    manager->setActive(*cart);
    EXPECT_EQ(manager->getCentralProductBasketCount("a"), 4);
    EXPECT_EQ(manager->getCentralProductBasketCount("gone"), 0);
    EXPECT_EQ(manager->getCentralProductBasketCount("absent"), 0);

    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("Cart"); });
    EXPECT_EQ(manager->getCentralProductBasketCount("a"), 0);
}

}  // namespace
}  // namespace kartova
