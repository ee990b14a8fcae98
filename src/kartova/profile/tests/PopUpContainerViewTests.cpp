// The popup container as a shopper meets it: where its stack sits, dragging it down, its
// buttons, the keyboard-hiding tap and keeping the edited field above the keyboard.
#include "kartova/elements/base/PopUpContainerView.hpp"

#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Application.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextField.hpp"
#include "foundation/Device.hpp"
#include "foundation/NotificationCenter.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Blur = ui::VisualEffectView::BlurStyle;

/// The transparent style (insets 0, 0, 30, 0; 43 pt buttons) with a chosen blur and row order.
class TestPopupStyle : public TransparentBackgroundPopupCustomization {
public:
    TestPopupStyle(Blur blur = Blur::prominent, bool inverted = false) : blur_(blur), inverted_(inverted) {}
    ui::VisualEffectView::BlurStyle bluringStyle() const override { return blur_; }
    bool invertedButtons() const override { return inverted_; }

private:
    Blur blur_;
    bool inverted_;
};

class RecordingPopUpDelegate : public PopUpDelegate {
public:
    int closeAsked = 0;
    int ok = 0;
    int cancel = 0;
    void checkForChanges() override { ++closeAsked; }
    void didPressOk(LoadingButton&) override { ++ok; }
    void didPressCancel(ui::Button&) override { ++cancel; }
};

class PopUpContainerTest : public test::ScreenTest {
protected:
    /// A popup over a screen in a navigation controller, shown and settled.
    std::shared_ptr<PopUpContainerView> open(std::shared_ptr<const PopupCustomizationProtocol> style =
                                                 std::make_shared<TestPopupStyle>()) {
        screen = show(std::make_shared<ui::ViewController>(), Container::navigation);
        content = ui::View::make<ui::View>();
        field = ui::View::make<ui::TextField>();
        field->setFrame({20, 452, 200, 48});  // bottom at 500 in the stack
        content->addSubview(field);
        auto popup = ui::View::make<PopUpContainerView>(std::move(style), screen.get(), content);
        popup->delegate = &delegate;
        navigation()->view().addSubview(popup);
        popup->animateIn();
        settle();
        return popup;
    }

    /// A finger down on the content, moved `dy` down and lifted.
    void drag(PopUpContainerView& popup, double dy, bool fling = false) {
        const auto start = ui::TouchDriver::centerOf(*popup.viewInPopup);
        if (fling) {
            touch().fling(start, {start.x, start.y + dy});
        } else {
            touch().pan(start, {start.x, start.y + dy}, 0.5, 0.1);
        }
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> content;
    std::shared_ptr<ui::TextField> field;
    RecordingPopUpDelegate delegate;
};

TEST_F(PopUpContainerTest, TheStackFillsTheScreenBelowTheStatusBarAndTheContentLeavesRoomForTheButtons) {
    auto popup = open();
    EXPECT_EQ(popup->initialStackViewFrame, (ui::Rect{0, 20, 375, 607}));
    EXPECT_EQ(popup->stackView->frame(), popup->initialStackViewFrame);
    EXPECT_DOUBLE_EQ(popup->initialY, 20 + 607 / 2.0);
    // Content, one spacing and the row share the stack's height: the row ends inside it.
    const auto row = popup->buttonsStackView->frame();
    EXPECT_DOUBLE_EQ(row.height(), 43);
    EXPECT_LE(row.maxY(), popup->stackView->bounds().height() + 1e-6);
    EXPECT_DOUBLE_EQ(popup->viewInPopup->frame().height(), 607 - 43 - PopupCustomizationProtocol::kSpacing);
    EXPECT_DOUBLE_EQ(popup->viewInPopup->frame().width(), 375);
    // Shown: the blur is on, the stack in place, the navigation bar hidden.
    EXPECT_EQ(popup->visualEffectView->effect(), Blur::prominent);
    EXPECT_DOUBLE_EQ(popup->stackView->alpha(), 1);
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
}

TEST_F(PopUpContainerTest, ABuiltPopupWaitsOffScreenWithoutBlur) {
    screen = show(std::make_shared<ui::ViewController>());
    auto popup = ui::View::make<PopUpContainerView>(std::make_shared<TestPopupStyle>(), screen.get(), ui::View::make<ui::View>());
    EXPECT_EQ(popup->visualEffectView->effect(), std::nullopt);
    EXPECT_EQ(popup->blurEffectStorage, Blur::prominent);
    EXPECT_DOUBLE_EQ(popup->stackView->alpha(), 0);
    EXPECT_GE(popup->stackView->frame().minY(), 667);
    // Not shown, it does not follow the keyboard.
    foundation::NotificationCenter::defaultCenter().post(ui::Keyboard::willShowNotification);
    EXPECT_FALSE(popup->keyboardShown);
}

TEST_F(PopUpContainerTest, TheBlurFollowsTheStyle) {
    screen = show(std::make_shared<ui::ViewController>());
    const struct {
        Blur asked;
        Blur shown;
    } cases[] = {{Blur::extraLight, Blur::prominent}, {Blur::prominent, Blur::prominent}, {Blur::light, Blur::regular},
                 {Blur::regular, Blur::regular},      {Blur::dark, Blur::dark}};
    for (const auto& c : cases) {
        auto popup = ui::View::make<PopUpContainerView>(std::make_shared<TestPopupStyle>(c.asked), screen.get(),
                                                        ui::View::make<ui::View>());
        EXPECT_EQ(popup->blurEffectStorage, c.shown) << static_cast<int>(c.asked);
    }
}

// A drag follows the finger down and dims the blur; released past 15% of the stack's height it
// asks the delegate to close, below it goes back. Speed does not matter, only the distance.
TEST_F(PopUpContainerTest, DraggingDownAsksToCloseOnlyPastTheThreshold) {
    const double height = 607;
    const struct {
        double dy;
        bool fling;
        bool asksToClose;
    } cases[] = {
        {0.10 * height, false, false}, {0.15 * height - 1, false, false}, {0.15 * height + 1, false, true},
        {0.40 * height, false, true},  {0.15 * height - 1, true, false},  {0.15 * height + 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dy " << c.dy << (c.fling ? " fling" : ""));
        delegate = {};
        auto popup = open();
        const double rest = popup->initialY;
        drag(*popup, c.dy, c.fling);
        EXPECT_EQ(delegate.closeAsked, c.asksToClose ? 1 : 0);
        if (c.asksToClose) {
            // It stays where the finger left it until the delegate acts.
            EXPECT_NEAR(popup->stackView->center().y, rest + c.dy, 1e-6);
            EXPECT_NEAR(popup->visualEffectView->alpha(), 1 - c.dy / height, 1e-6);
            popup->backToInitialState();
        }
        advance(PopUpContainerView::returnDuration);
        settle();
        EXPECT_DOUBLE_EQ(popup->stackView->center().y, rest);
        EXPECT_DOUBLE_EQ(popup->visualEffectView->alpha(), 1);
        EXPECT_TRUE(navigation()->isNavigationBarHidden());
        popup->removeFromSuperview();
    }
}

TEST_F(PopUpContainerTest, TheNavigationBarComesBackDuringADragPastItsThresholdAndHidesBelowIt) {
    auto popup = open();
    const auto start = ui::TouchDriver::centerOf(*popup->viewInPopup);
    auto finger = touch().down(start);
    touch().move(finger, {start.x, start.y + 20});
    touch().move(finger, {start.x, start.y + 40});  // progress 0.066
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    touch().move(finger, {start.x, start.y + 60});  // 0.099
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
    EXPECT_NEAR(popup->stackView->center().y, popup->initialY + 60, 1e-6);
    touch().move(finger, {start.x, start.y + 30});
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    touch().up(finger);
    settle();
    EXPECT_EQ(delegate.closeAsked, 0);
}

TEST_F(PopUpContainerTest, WithoutThePanADragDoesNothing) {
    auto popup = open();
    popup->setPanEnabled(false);
    const double rest = popup->stackView->center().y;
    drag(*popup, 300);
    EXPECT_EQ(delegate.closeAsked, 0);
    EXPECT_DOUBLE_EQ(popup->stackView->center().y, rest);
}

TEST_F(PopUpContainerTest, CancelAsksToCloseAcceptReportsAndTheInvertedRowSwapsThem) {
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        delegate = {};
        auto popup = open(std::make_shared<TestPopupStyle>(Blur::prominent, inverted));
        ASSERT_NE(popup->acceptButton, nullptr);
        ASSERT_NE(popup->cancelButton, nullptr);
        const double acceptX = ui::TouchDriver::centerOf(*popup->acceptButton).x;
        const double cancelX = ui::TouchDriver::centerOf(*popup->cancelButton).x;
        EXPECT_EQ(acceptX < cancelX, inverted) << "accept on the right, or on the left when inverted";
        touch().tap(*popup->cancelButton);
        EXPECT_EQ(delegate.closeAsked, 1);
        EXPECT_EQ(delegate.cancel, 0) << "cancel goes through checkForChanges";
        touch().tap(*popup->acceptButton);
        EXPECT_EQ(delegate.ok, 1);
        EXPECT_NE(popup->superview(), nullptr) << "only the delegate closes it";
        popup->changeOkButtonTitle("Save address");
        EXPECT_EQ(popup->acceptButton->titleForState(ui::controlStateNormal).value_or(""), "Save address");
        popup->animateOut();
        settle();
        EXPECT_EQ(popup->superview(), nullptr);
        EXPECT_FALSE(navigation()->isNavigationBarHidden());
    }
}

TEST_F(PopUpContainerTest, CallerButtonsReplaceTheStandardPair) {
    screen = show(std::make_shared<ui::ViewController>());
    auto mine = ui::View::make<ui::Button>();
    auto popup = ui::View::make<PopUpContainerView>(std::make_shared<TestPopupStyle>(), screen.get(),
                                                    ui::View::make<ui::View>(),
                                                    std::vector<std::shared_ptr<ui::Button>>{mine});
    EXPECT_EQ(popup->acceptButton, nullptr);
    EXPECT_EQ(popup->cancelButton, nullptr);
    EXPECT_EQ(mine->superview(), popup->buttonsStackView.get());
    popup->showLoading();  // nothing to animate, nothing breaks
    popup->changeOkButtonTitle("x");
}

TEST_F(PopUpContainerTest, ATapAwayFromTheFieldHidesTheKeyboardAndLeavesThePopupOpen) {
    auto popup = open();
    touch().tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    touch().tap({300, 30});  // on the popup, above the keyboard, away from the field
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(delegate.closeAsked, 0);
    EXPECT_NE(popup->superview(), nullptr);
}

// The edited field's bottom (500 in the stack) would sit under a 260 pt keyboard: the stack
// rises until it is 4 pt above the keyboard, and comes back when the keyboard goes.
TEST_F(PopUpContainerTest, TheEditedFieldStaysFourPointsAboveTheKeyboard) {
    auto popup = open();
    touch().tap(*field);
    settle();
    ASSERT_TRUE(popup->keyboardShown);
    EXPECT_DOUBLE_EQ(popup->keyboardHeight, 260);
    EXPECT_DOUBLE_EQ(popup->responderMaxY, 500);
    EXPECT_DOUBLE_EQ(popup->stackView->frame().minY(), 667 - 500 - 260 - 4);
    const auto bottom = field->convertPointTo({0, field->bounds().height()}, nullptr);
    EXPECT_DOUBLE_EQ(bottom.y, 667 - 260 - 4);

    // However low the view to keep visible, the stack rises at most by the keyboard's height.
    auto low = ui::View::make<ui::View>();
    low->setFrame({0, 900, 10, 10});
    content->addSubview(low);
    foundation::NotificationCenter::defaultCenter().post(PopUpContainerView::setAdditionalOffsetNotification, low.get());
    settle();
    EXPECT_DOUBLE_EQ(popup->stackView->frame().minY(), -260);

    // A field elsewhere in the app, and a view that is not the popup's, move nothing.
    auto outside = ui::View::make<ui::TextField>();
    outside->setFrame({0, 0, 100, 30});
    screen->view().addSubview(outside);
    popup->responderMaxY = 100;
    outside->becomeFirstResponder();
    auto stranger = ui::View::make<ui::View>();
    foundation::NotificationCenter::defaultCenter().post(PopUpContainerView::setAdditionalOffsetNotification,
                                                         stranger.get());
    settle();
    EXPECT_DOUBLE_EQ(popup->responderMaxY, 100);

    ASSERT_TRUE(keyboard().dismiss());
    advance(PopUpContainerView::keyboardAnimationDuration);
    settle();
    EXPECT_FALSE(popup->keyboardShown);
    EXPECT_DOUBLE_EQ(popup->stackView->center().y, popup->initialY);
}

TEST_F(PopUpContainerTest, AFieldClearOfTheKeyboardLeavesThePopupAtRest) {
    auto popup = open();
    field->setFrame({20, 300, 200, 48});  // 348 ≤ 667 − 260 − 4 − 20
    touch().tap(*field);
    settle();
    ASSERT_TRUE(popup->keyboardShown);
    EXPECT_DOUBLE_EQ(popup->stackView->center().y, popup->initialY);
}

// Turning the device with the keyboard up measures the field against the popup again; turned
// without the keyboard, the popup stays where it is.
TEST_F(PopUpContainerTest, TurningTheDeviceRecentresOnlyWhileTheKeyboardIsUp) {
    auto popup = open();
    const auto rest = popup->stackView->frame();
    popup->stackView->setFrame({rest.minX(), rest.minY() - 30, rest.width(), rest.height()});
    foundation::Device::setOrientation(foundation::DeviceOrientation::landscapeLeft);
    settle();
    EXPECT_DOUBLE_EQ(popup->stackView->frame().minY(), rest.minY() - 30) << "no keyboard: nothing moves";
    popup->stackView->setFrame(rest);

    touch().tap(*field);
    settle();
    ASSERT_TRUE(popup->keyboardShown);
    ASSERT_DOUBLE_EQ(popup->stackView->frame().minY(), 667 - 500 - 260 - 4);
    // The field now ends clear of the keyboard: the turn brings the popup back to its centre.
    popup->responderMaxY = 300;
    foundation::Device::setOrientation(foundation::DeviceOrientation::portrait);
    advance(PopUpContainerView::keyboardAnimationDuration);
    settle();
    EXPECT_DOUBLE_EQ(popup->stackView->center().y, popup->initialY);
}

// The in-call status bar: a shown popup's stack moves down by half the bar and loses its height,
// and goes back to its resting frame when the call ends. A popup made during a call starts half
// the bar higher, remembers it, and takes its full frame once the call ends.
TEST_F(PopUpContainerTest, TheInCallStatusBarReframesTheStackAndTheCallsEndRestoresIt) {
    auto popup = open();
    const auto rest = popup->initialStackViewFrame;
    ASSERT_FALSE(popup->statusBarWasInitiallyInCall);
    // The bar grows: the notice comes while the bar still has its old height.
    const double before = ui::Application::shared().statusBarFrame().height();
    setStatusBarInCall(true);
    ui::Application::shared().setStatusBarHeight(40);
    settle();
    EXPECT_DOUBLE_EQ(popup->stackView->frame().minY(), rest.minY() + before / 2);
    EXPECT_DOUBLE_EQ(popup->stackView->frame().height(), rest.height() - before);
    setStatusBarInCall(false);
    ui::Application::shared().setStatusBarHeight(20);
    settle();
    EXPECT_EQ(popup->stackView->frame(), rest);

    // Made during a call.
    setStatusBarInCall(true);
    ui::Application::shared().setStatusBarHeight(40);
    auto during = ui::View::make<PopUpContainerView>(std::make_shared<TestPopupStyle>(), screen.get(), ui::View::make<ui::View>());
    EXPECT_TRUE(during->statusBarWasInitiallyInCall);
    EXPECT_DOUBLE_EQ(during->frame().minY(), screen->view().frame().minY() - 20);
    EXPECT_DOUBLE_EQ(during->maximumFrame.height(), during->frame().height() + 20);
    navigation()->view().addSubview(during);
    during->animateIn();
    settle();
    setStatusBarInCall(false);
    ui::Application::shared().setStatusBarHeight(20);
    settle();
    EXPECT_EQ(during->frame(), during->maximumFrame) << "the call ended: the full frame";
    EXPECT_EQ(during->stackView->frame(), during->maximumStackViewFrame);
}

// A popup listens for the status bar from when it is made, not from when it is shown: a call
// that starts or ends while it waits off screen leaves it off screen and invisible, but it slides
// in where it rests for the bar it then finds. A closed popup, and one whose host removed its
// observers, are left alone.
TEST_F(PopUpContainerTest, AStatusBarChangeBeforeThePopupIsShownFramesItWhereItWillRest) {
    auto closed = open();
    closed->animateOut();
    settle();
    ASSERT_EQ(closed->superview(), nullptr);
    const auto slidOut = closed->stackView->frame();
    const double screenBottom = screen->view().frame().maxY();
    auto make = [&] {
        return ui::View::make<PopUpContainerView>(std::make_shared<TestPopupStyle>(), screen.get(),
                                                  ui::View::make<ui::View>());
    };
    auto showIt = [&](PopUpContainerView& popup) {
        navigation()->view().addSubview(popup.shared_from_this());
        popup.animateIn();
        settle();
    };
    auto startCall = [] {
        setStatusBarInCall(true);
        ui::Application::shared().setStatusBarHeight(40);
    };
    auto endCall = [] {
        setStatusBarInCall(false);
        ui::Application::shared().setStatusBarHeight(20);
    };

    // Made before a call, shown during it: half the old bar lower and the bar's height shorter.
    auto waiting = make();
    auto deaf = make();
    deaf->removeObservers();
    const auto rest = waiting->initialStackViewFrame;
    startCall();
    settle();
    EXPECT_EQ(closed->stackView->frame(), slidOut) << "a closed popup is left alone";
    EXPECT_GE(waiting->stackView->frame().minY(), screenBottom) << "not shown yet: still off screen";
    EXPECT_DOUBLE_EQ(waiting->stackView->alpha(), 0);
    showIt(*waiting);
    EXPECT_EQ(waiting->stackView->frame(), (ui::Rect{rest.minX(), rest.minY() + 10, rest.width(), rest.height() - 20}));
    showIt(*deaf);
    EXPECT_EQ(deaf->stackView->frame(), rest) << "its host removed every observer";
    waiting->removeFromSuperview();
    deaf->removeFromSuperview();

    // Made before a call that starts and ends before it is shown: it opens at rest.
    endCall();
    auto between = make();
    startCall();
    endCall();
    settle();
    EXPECT_GE(between->stackView->frame().minY(), screenBottom);
    showIt(*between);
    EXPECT_EQ(between->stackView->frame(), rest);
    between->removeFromSuperview();

    // Made during a call that ends before it is shown: the full frame, as if made after it.
    startCall();
    auto during = make();
    ASSERT_TRUE(during->statusBarWasInitiallyInCall);
    endCall();
    settle();
    EXPECT_GE(during->stackView->frame().minY(), screenBottom);
    EXPECT_EQ(during->frame(), during->maximumFrame);
    showIt(*during);
    EXPECT_EQ(during->stackView->frame(), during->maximumStackViewFrame);
    EXPECT_DOUBLE_EQ(during->initialY, during->maximumStackViewFrame.midY());
    closed.reset();
}

}  // namespace
}  // namespace kartova
