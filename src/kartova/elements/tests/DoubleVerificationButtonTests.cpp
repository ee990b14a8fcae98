// The two-step delete button as a shopper taps and presses it: arming, confirming, the input
// lock, the long-press variant, the host's scaling and the app-wide reset.
#include "kartova/elements/widgets/DoubleVerificationButton.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "haptics/Feedback.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "support/ScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kartova {
namespace {

class RecordingButtonDelegate : public DoubleVerificationButtonDelegate {
public:
    std::vector<std::string> log;
    void tappedOnShortStateButton() override { log.push_back("armed"); }
    void tappedOnLongStateButton() override { log.push_back("confirmed"); }
    void didLongPressedLongStateButton() override { log.push_back("confirmed long"); }
    void didFinishAnimatingToLongState() override { log.push_back("long"); }
    void didFinishAnimatingToShortState() override { log.push_back("short"); }
};

constexpr double kButtonSide = 44;

class DoubleVerificationButtonTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = show(std::make_shared<ui::ViewController>());
        Manager::setRoughFeedbackTurnOff(false);
        foundation::UserDefaults::standard().setBool("hapticEnabled", true);
    }

    std::shared_ptr<DoubleVerificationButton> make(bool longPress = true, bool longPressOnArmed = false,
                                                   std::string tapText = "Delete") {
        auto button = std::make_shared<DoubleVerificationButton>(
            ui::Rect{20, 200, kButtonSide, kButtonSide}, nullptr, nullptr, std::move(tapText), std::string("Delete all"),
            ui::Color::redColor(), ui::Font::system(15), ui::Color::white(), "", 0.25, longPress, longPressOnArmed);
        button->delegate = &delegate;
        screen->view().addSubview(button);
        return button;
    }

    long played(const std::string& line) {
        const auto all = haptics::playedFeedback();
        return std::count(all.begin(), all.end(), line) - before_[line];
    }
    void markFeedback() {
        before_.clear();
        for (const auto& line : haptics::playedFeedback()) ++before_[line];
    }

    std::shared_ptr<ui::ViewController> screen;
    RecordingButtonDelegate delegate;
    std::map<std::string, long> before_;
};

using State = DoubleVerificationButtonState;

TEST_F(DoubleVerificationButtonTest, ATapArmsASecondTapConfirmsAndTapsWithinTheLockAreDropped) {
    auto button = make();
    touch().tap(*button);
    EXPECT_EQ(button->state(), State::longState);
    EXPECT_EQ(button->label->text(), "Delete");
    EXPECT_DOUBLE_EQ(button->frame().width(), kButtonSide * button->tapScaleFactor());
    EXPECT_DOUBLE_EQ(button->frame().minX(), 20) << "it grows on its right side";
    touch().tap(*button);  // still within 0.25 s of arming
    EXPECT_EQ(button->state(), State::longState);
    settle(0.3);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"armed", "long"}));
    touch().tap(*button);
    EXPECT_EQ(button->state(), State::shortState);
    EXPECT_EQ(button->label->text(), "");
    settle(0.3);
    EXPECT_DOUBLE_EQ(button->frame().width(), kButtonSide);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"armed", "long", "confirmed", "short"}));
}

TEST_F(DoubleVerificationButtonTest, ALongPressArmsTheSecondActionWhichTheNextTapConfirms) {
    auto button = make();
    touch().longPress(*button);
    EXPECT_EQ(button->state(), State::longState);
    EXPECT_EQ(button->label->text(), "Delete all");
    settle(0.3);
    touch().tap(*button);
    settle(0.3);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"long", "confirmed long", "short"}));
    // The next arming by tap is a plain tap again.
    delegate.log.clear();
    touch().tap(*button);
    settle(0.3);
    touch().tap(*button);
    settle(0.3);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"armed", "long", "confirmed", "short"}));
}

TEST_F(DoubleVerificationButtonTest, WithoutLongPressSupportALongPressActsAsATapEvenWithinTheLock) {
    auto button = make(false);
    touch().tap(*button);
    ASSERT_TRUE(button->wasTapped());
    touch().longPress(*button, 0.6);
    EXPECT_EQ(button->state(), State::shortState);
    EXPECT_EQ(delegate.log.front(), "armed");
    EXPECT_NE(std::find(delegate.log.begin(), delegate.log.end(), "confirmed"), delegate.log.end());
}

TEST_F(DoubleVerificationButtonTest, ALongPressOnTheArmedButtonDisarmsItOnlyWhereSupported) {
    for (const bool supported : {false, true}) {
        SCOPED_TRACE(supported ? "supported" : "not supported");
        delegate.log.clear();
        auto button = make(true, supported);
        touch().tap(*button);
        settle(0.3);
        markFeedback();
        touch().longPress(*button);
        EXPECT_EQ(button->state(), supported ? State::shortState : State::longState);
        EXPECT_GE(played("impact medium"), 1) << "the touch-down is felt either way";
        EXPECT_EQ(std::count(delegate.log.begin(), delegate.log.end(), "confirmed"), 0);
        button->removeFromSuperview();
    }
}

TEST_F(DoubleVerificationButtonTest, TapsChangeNothingWhileTheHostScalesTheButton) {
    auto button = make();
    button->setTransform(ui::AffineTransform::scale(0.5, 0.5));
    button->handleSingleTap();
    EXPECT_EQ(button->state(), State::shortState);
    EXPECT_TRUE(delegate.log.empty());
}

TEST_F(DoubleVerificationButtonTest, DisablingOrTheResetNoticeCollapsesArmedButtonsWithALightImpact) {
    auto first = make();
    auto second = make();
    auto collapsed = make();
    first->handleSingleTap();
    second->handleSingleTap();
    settle(0.3);
    delegate.log.clear();
    markFeedback();
    foundation::NotificationCenter::defaultCenter().post(DoubleVerificationButton::returnToNormalStateNotification);
    EXPECT_EQ(first->state(), State::shortState);
    EXPECT_EQ(second->state(), State::shortState);
    EXPECT_EQ(collapsed->state(), State::shortState);
    EXPECT_EQ(played("impact light"), 2) << "only the armed ones move";
    settle(0.3);
    EXPECT_EQ(std::count(delegate.log.begin(), delegate.log.end(), "confirmed"), 0);

    second->removeFromSuperview();  // the three share one place on screen
    collapsed->removeFromSuperview();
    first->handleSingleTap();
    settle(0.3);
    markFeedback();
    first->setEnabled(false);
    EXPECT_EQ(first->state(), State::shortState);
    EXPECT_EQ(played("impact light"), 1);
    markFeedback();
    touch().tap(*first);
    EXPECT_EQ(first->state(), State::shortState);
    EXPECT_EQ(played("impact medium"), 0) << "a disabled button gives no feedback";
}

TEST_F(DoubleVerificationButtonTest, DisarmedBeforeTheWideningEndsItDoesNotReportTheLongState) {
    auto button = make();
    button->handleSingleTap();
    button->returnToShortState();
    settle(0.5);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"armed", "short"}));
}

TEST_F(DoubleVerificationButtonTest, TheArmedWidthIsAtLeastTwiceTheCollapsedOne) {
    const auto shortText = make(true, false, "X");
    EXPECT_DOUBLE_EQ(shortText->tapScaleFactor(), 2.0);
    const std::string longText = "Delete this card for good";
    const auto wide = make(true, false, longText);
    ui::Label measure;
    measure.setFont(ui::Font::system(15));
    measure.setText(longText);
    EXPECT_DOUBLE_EQ(wide->tapScaleFactor(), measure.sizeThatFits({1e6, 1e6}).width / (kButtonSide / 2));
    EXPECT_GT(wide->tapScaleFactor(), 2.0);
}

// Right to left, the host's checkRTL() mirrors the icon and the label; left to right nothing is.
TEST_F(DoubleVerificationButtonTest, CheckRTLMirrorsTheIconAndTheLabelOnlyRightToLeft) {
    const auto icon = std::make_shared<ui::Image>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    const auto mirrored = ui::AffineTransform::scale(-1, 1);
    struct Case {
        bool rtl;
        bool mirrors;
    };
    for (const auto& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.rtl ? "right to left" : "left to right");
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(c.rtl), "kartovaRTLNB", DataStorageIdentificators::data);
        auto button = std::make_shared<DoubleVerificationButton>(
            ui::Rect{20, 200, kButtonSide, kButtonSide}, icon, nullptr, std::string("Delete"),
            std::string("Delete all"), ui::Color::redColor(), ui::Font::system(15), ui::Color::white(), "", 0.25, true,
            false);
        screen->view().addSubview(button);
        button->checkRTL();
        ASSERT_TRUE(button->label && button->imageView);
        EXPECT_EQ(button->label->transform() == mirrored, c.mirrors);
        EXPECT_EQ(button->imageView->transform() == mirrored, c.mirrors);
        button->removeFromSuperview();
    }
    Manager::defaultsSave(Json(false), "kartovaSimulateRTL", DataStorageIdentificators::data);
}

}  // namespace
}  // namespace kartova
