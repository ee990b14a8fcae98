// The Merivane membership card: the theme's card picture under a rounded mask, a record taken
// only with a card number, and a picture bound once and kept when the cell is reused.
#include "retailers/merivane/profile/MerivaneMembershipCardFrameCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "objectdb/Value.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class MerivaneMembershipCardTest : public test::BrenmoorScreenTest {
protected:
    static UserMemberShip card(std::optional<std::string> number) {
        UserMemberShip made;
        made.set("uniqLocalID", static_cast<std::int64_t>(number.value_or("").size()) + 1);
        made.set("cardNumber", db::Value(number));
        return made;
    }
    static CardCellParams with(const UserMemberShip& membership) { return {{std::string(Constants::K_DATA), std::any(membership)}}; }
};

TEST_F(MerivaneMembershipCardTest, ACardTakesOnlyARecordWithANumberAndShowsTheThemePictureEitherWay) {
    auto cell = ui::View::make<MerivaneMembershipCardFrameCell>(ui::Rect{0, 0, 300, 150});
    const auto themed = ResourceManager::shared().UIImageBy("Profile.BottomCardViews.MembershipCard.BackgroundImage", true);
    ASSERT_TRUE(themed);
    cell->setupCell(with(card(std::string())));
    EXPECT_FALSE(cell->membership) << "an empty card number is no card";
    const auto& picture = cell->cardView()->backgroundImageView();
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->pixels(), themed->pixels());
    cell->setupCell(with(card(std::string("4417 0091"))));
    ASSERT_TRUE(cell->membership);
    EXPECT_EQ(cell->membership->cardNumber(), "4417 0091");
    // Not a card at all: the record stays.
    cell->setupCell({{std::string(Constants::K_DATA), std::any(42)}});
    ASSERT_TRUE(cell->membership);
    EXPECT_EQ(cell->membership->cardNumber(), "4417 0091");
    EXPECT_EQ(cell->padding, 0) << "the face fills the card";
}

TEST_F(MerivaneMembershipCardTest, AReusedCardKeepsItsPictureAndTheMaskFollowsTheHeight) {
    auto cell = ui::View::make<MerivaneMembershipCardFrameCell>(ui::Rect{0, 0, 300, 150});
    cell->setupCell(with(card(std::string("1"))));
    const auto& picture = cell->cardView()->backgroundImageView();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), (ui::Rect{0, 0, 300, 150}));
    const auto earlier = std::make_shared<ui::Image>(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200));
    picture->setImage(earlier);
    cell->setupCell(with(card(std::string("2"))));
    EXPECT_EQ(picture->image(), earlier) << "bound once, kept on reuse";
    // A 150-point-high picture has corners of 30.
    const auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(picture->layer().mask());
    ASSERT_TRUE(mask && mask->path());
    EXPECT_EQ(*mask->path(), ui::Path::roundedRect({0, 0, 300, 150}, 30));
}

}  // namespace
}  // namespace kartova
