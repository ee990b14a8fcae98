// The payment card cell: what the shopper reads of a saved card (masked number, brand picture)
// and the active-card mark.
#include "kartova/profile/CreditCardCell.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "support/ScreenTest.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {
namespace {

TEST(CreditCardCellViewModel, TheNumberShowsFourGroupsWithUnknownDigitsAsX) {
    const struct {
        std::optional<std::string> lastDigits;
        std::optional<std::string> shown;
    } cases[] = {
        {"1234", "XXXX XXXX XXXX 1234"},
        {"4580123456781234", "4580 1234 5678 1234"},
        {"12 34", "XXXX XXXX XXX1 234"},  // padded to 16, then the space goes
        {"4580123456781234567", "4580 1234 5678 1234"},
        {"", "XXXX XXXX XXXX XXXX"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreditCardCellViewModel::maskedNumber(c.lastDigits), c.shown) << c.lastDigits.value_or("(none)");
    }
}

TEST(CreditCardCellViewModel, OnlyTheExactBrandNamesPickTheirPicture) {
    using Images = keys::theme::CreditCardPopupScreen::Images;
    const struct {
        std::optional<std::string> type;
        std::string_view key;
    } cases[] = {
        {"MasterCard", Images::mastercard}, {"American", Images::amex}, {"diners", Images::diners},
        {"IsraCard", Images::isracard},     {"Visa", Images::visa},     {"visa", Images::visa},
        {"mastercard", Images::visa},       {"Discover", Images::visa}, {std::nullopt, Images::visa},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreditCardCellViewModel::backgroundImageKey(c.type), c.key) << c.type.value_or("(none)");
    }
}

class CountingCardDelegate : public CreditCardCellDelegate {
public:
    int changes = 0;
    void creditCardCellDidChangeState() override { ++changes; }
};

class CreditCardCellTest : public test::ScreenTest {};

TEST_F(CreditCardCellTest, AStateChangeMovesTheMarkAndTellsTheDelegateOnce) {
    auto cell = std::make_shared<CreditCardCell>(ui::Rect{0, 0, 300, 180});
    CountingCardDelegate delegate;
    cell->delegate = &delegate;
    cell->checkMarkWithAnimation = false;
    EXPECT_EQ(cell->state(), CreditCardState::inactive);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);
    cell->setState(CreditCardState::active);
    cell->setState(CreditCardState::active);
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::success);
    cell->setState(CreditCardState::inactive);
    EXPECT_EQ(delegate.changes, 2);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);
}

TEST_F(CreditCardCellTest, TheBrandPictureKeepsItsRoundedEndsOnAWideCard) {
    auto cell = std::make_shared<CreditCardCell>(ui::Rect{0, 0, 300, 180});
    UserCreditCard card;
    card.set("id", std::int64_t{4});
    card.set("type", std::optional<std::string>("MasterCard"));
    card.set("lastDigits", std::optional<std::string>("4242"));
    cell->setupCell(CreditCardCellViewModel(card, false));
    ASSERT_NE(cell->backgroundCardImageView->image(), nullptr);
    EXPECT_EQ(cell->backgroundCardImageView->image()->capInsets(), (ui::EdgeInsets{0, 24, 0, 24}));
    EXPECT_EQ(cell->cardNumberLabel->text(), "XXXX XXXX XXXX 4242");
}

// The carousel mirrors its cards' order in Hebrew; the active card's mark keeps to the corner it
// turns to, the top left there, the top right in English.
TEST_F(CreditCardCellTest, TheMarkSitsAtTheTopCornerTheReadingStartsFrom) {
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(rightToLeft), "kartovaRTLNB", DataStorageIdentificators::data);
        auto cell = std::make_shared<CreditCardCell>(ui::Rect{0, 0, 300, 180});
        UserCreditCard card;
        card.set("id", std::int64_t{4});
        card.set("lastDigits", std::optional<std::string>("4242"));
        cell->setupCell(CreditCardCellViewModel(card, true));
        const ui::Rect mark = cell->checkMarkView->frame();
        const double width = cell->checkMarkView->superview()->bounds().width();
        EXPECT_LT(mark.minY(), 180.0 / 3) << mark;
        if (rightToLeft) {
            EXPECT_LT(mark.maxX(), width / 3) << mark;
        } else {
            EXPECT_GT(mark.minX(), 2 * width / 3) << mark;
        }
    }
}

}  // namespace
}  // namespace kartova
