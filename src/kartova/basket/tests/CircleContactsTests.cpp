#include "ContactsTest.hpp"

#include "kartova/basket/CircleContactsView.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class CirclesHost : public ui::ViewController {
public:
    const char* typeName() const override { return "CirclesHost"; }
};

class CircleContactsTest : public ContactsTest {
protected:
    void SetUp() override {
        ContactsTest::SetUp();
        host = std::make_shared<CirclesHost>();
        show(host);
        circles = ui::View::make<CircleContactsView>();
        circles->setFrame({20, 100, 70, 40});
        host->view().addSubview(circles);
    }
    /// What each circle shows: "" hidden, "+" the more image, "img" a picture, else the initials.
    std::vector<std::string> shown(const Cart& cart) {
        circles->update(cart.usersInCart());
        settle(0.5);
        std::vector<std::string> out;
        for (int tag = 1; tag <= 3; ++tag) {
            auto* circle = circles->circle(tag);
            if (!circle || circle->alpha() == 0) {
                out.push_back("");
            } else if (circle->image() && tag == 3 && circle->label->text().empty()) {
                out.push_back("+");
            } else {
                out.push_back(circle->label->text());
            }
        }
        return out;
    }
    std::shared_ptr<CirclesHost> host;
    std::shared_ptr<CircleContactsView> circles;
};

using Circles = std::vector<std::string>;

TEST_F(CircleContactsTest, ThreeCirclesTheLastHalfSizeAtTheLowerRight) {
    circles->layoutIfNeeded();
    const auto first = circles->circle(1)->frame();
    const auto second = circles->circle(2)->frame();
    const auto third = circles->circle(3)->frame();
    EXPECT_EQ(first, (ui::Rect{0, 0, 40, 40}));
    EXPECT_EQ(second, (ui::Rect{20, 0, 40, 40}));
    EXPECT_EQ(third, (ui::Rect{50, 20, 20, 20}));
}

TEST_F(CircleContactsTest, MembersAsTheShopperSeesThem) {
    struct Case {
        const char* name;
        std::vector<Member> members;
        Circles circles;
    };
    const Case cases[] = {
        {"owner only", {{1, "+972541111111", "shared", "Me"}, {2, "+972542000001", "owner", "Olga"}}, {"OL", "", ""}},
        {"two others",
         {{1, "+972541111111", "owner", "Me"}, {2, "+972542000001", "shared", "Bo"}, {3, "+972542000002", "shared", "Cy"}},
         {"BO", "CY", ""}},
        {"three others: two and more",
         {{1, "+972541111111", "owner", "Me"},
          {2, "+972542000001", "shared", "Bo"},
          {3, "+972542000002", "shared", "Cy"},
          {4, "+972542000003", "shared", "Di"}},
         {"BO", "CY", "+"}},
        {"sorted by role, list order kept within a role",
         {{1, "+972541111111", "shared", "Me"},
          {2, "+972542000001", "pending", "Pat"},
          {3, "+972542000002", "shared", "Sam"},
          {4, "+972542000003", "owner", "Oz"}},
         {"OZ", "SA", "+"}},
        {"not a member: pending ones left out",
         {{5, "+972542000005", "pending", "Pat"},
          {6, "+972542000006", "shared", "Sam"},
          {7, "+972542000007", "owner", "Oz"},
          {8, "+972542000008", "shared", "Tal"}},
         {"OZ", "SA", "+"}},
        {"own number never shown", {{9, "+972541111111", "owner", "Twin"}, {10, "+972542000010", "shared", "Uri"}},
         {"UR", "", ""}},
    };
    std::int64_t local = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++local;
        EXPECT_EQ(shown(basketWith(c.members, local, local)), c.circles);
    }
}

TEST_F(CircleContactsTest, InitialsOnTheContactsOwnColour) {
    const auto cart = basketWith({{1, "+972541111111", "owner", "Me"}, {2, "+972542000001", "shared", "Bo"}});
    shown(cart);
    const auto contact = ContactManager::fetchContact("+972542000001");
    ASSERT_TRUE(contact);
    EXPECT_EQ(circles->circle(1)->backgroundColor(), ui::Color::fromHex(contact->colorString()));
}

TEST_F(CircleContactsTest, AGoneBasketLeavesTheCirclesCleared) {
    const auto cart = basketWith({{1, "+972541111111", "owner", "Me"}, {2, "+972542000001", "shared", "Bo"}});
    EXPECT_EQ(shown(cart), (Circles{"BO", "", ""}));
    const auto members = cart.usersInCart();
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(cart); });
    circles->update(members);
    settle(0.5);
    EXPECT_DOUBLE_EQ(circles->circle(1)->alpha(), 0);
    EXPECT_EQ(circles->circle(1)->label->text(), "");
}

}  // namespace
}  // namespace kartova::test
