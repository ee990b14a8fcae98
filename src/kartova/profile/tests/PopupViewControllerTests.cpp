// The popup screen around a child screen as a shopper meets it: over the page that opens it,
// its buttons named by the delegate, the keyboard put away by a tap or a drag, and the box kept
// above the keyboard.
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/common/AppearanceDirections.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysPopupViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

/// A child screen with one field near the bottom of its place.
class ChildForm : public ui::ViewController {
public:
    const char* typeName() const override { return "ChildForm"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        field = ui::View::make<ui::TextField>();
        field->setAccessibilityIdentifier("ChildForm_field");
        view().addSubview(field);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto size = view().bounds().size;
        field->setFrame({10, size.height - 50, size.width - 20, 40});
    }
    std::shared_ptr<ui::TextField> field;
};

class RecordingPopupDelegate : public PopupViewControllerDelegate {
public:
    void popupDidClickOn(PopupViewController& popup, LoadingButton& button, ui::ViewController& child) override {
        ++accepted;
        lastPopup = &popup;
        lastButton = &button;
        lastChild = &child;
        childStillEditing = static_cast<ChildForm&>(child).field->isFirstResponder();
    }
    void popupDidCancelFor(PopupViewController& popup, ui::ViewController& child) override {
        ++cancelled;
        lastPopup = &popup;
        lastChild = &child;
    }
    std::string acceptTitleKey() const override { return keys::text::PopupViewContoller::acceptButtonTitle; }
    std::string cancelTitleKey() const override { return keys::text::PopupViewContoller::cancelButtonTitle; }

    int accepted = 0;
    int cancelled = 0;
    PopupViewController* lastPopup = nullptr;
    LoadingButton* lastButton = nullptr;
    ui::ViewController* lastChild = nullptr;
    bool childStillEditing = true;
};

class PopupViewControllerTest : public test::BrenmoorScreenTest {
protected:
    /// The popup presented over a plain page, settled.
    std::shared_ptr<PopupViewController> open(PopupViewControllerDelegate* withDelegate, bool withChild = true) {
        host = show(std::make_shared<ui::ViewController>());
        child = withChild ? std::make_shared<ChildForm>() : nullptr;
        auto popup = std::make_shared<PopupViewController>(child, withDelegate);
        host->present(popup, true);
        settle();
        return popup;
    }
    static std::string titleOf(const ui::Button& button) { return button.titleForState(ui::controlStateNormal).value_or(""); }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ChildForm> child;
    RecordingPopupDelegate delegate;
};

TEST_F(PopupViewControllerTest, ItShowsItsChildInTheBoxOverTheOpenerWithTheDelegatesTitles) {
    auto popup = open(&delegate);
    EXPECT_EQ(host->presentedViewController(), popup.get());
    EXPECT_EQ(child->parent(), popup.get());
    const auto holder = popup->childVCContainer.lock();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(child->view().superview(), holder.get());
    EXPECT_EQ(child->view().frame(), holder->bounds());
    EXPECT_GT(holder->bounds().height(), 100);
    // The box sits in the middle of the screen, its buttons under the child.
    const auto box = popup->containerView.lock();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->frame().midY(), popup->view().bounds().midY(), 0.5);
    const auto accept = popup->acceptButton.lock();
    const auto cancel = popup->cancelButton.lock();
    ASSERT_TRUE(accept && cancel);
    EXPECT_GE(accept->frame().minY(), holder->frame().maxY());
    EXPECT_EQ(titleOf(*accept), "Save");
    EXPECT_EQ(titleOf(*cancel), "Cancel");
    EXPECT_LT(cancel->frame().minX(), accept->frame().minX()) << "cancel leads, accept trails";

    // A new size frames the child to its place again.
    popup->view().setFrame({0, 0, 320, 568});
    popup->view().layoutIfNeeded();
    EXPECT_EQ(child->view().frame(), holder->bounds());
}

// A child that asks for more room than the box's share of a short screen gets it, up to the
// screen less its margins, so its last field shows above the buttons; a short child keeps the
// box at its share.
TEST_F(PopupViewControllerTest, TheBoxGrowsToATallChildOnAShortScreen) {
    struct Case {
        const char* name;
        ui::Float preferred;
    };
    for (const auto& c : {Case{"short child", 100}, Case{"taller than the share", 420}, Case{"taller than the screen", 900}}) {
        SCOPED_TRACE(c.name);
        host = show(std::make_shared<ui::ViewController>());
        child = std::make_shared<ChildForm>();
        child->setPreferredContentSize({280, c.preferred});
        auto popup = std::make_shared<PopupViewController>(child, &delegate);
        host->present(popup, true);
        settle();
        popup->view().setFrame({0, 0, 320, 568});
        for (int pass = 0; pass < 3; ++pass) popup->view().layoutIfNeeded();
        const auto box = popup->containerView.lock();
        const auto holder = popup->childVCContainer.lock();
        const auto accept = popup->acceptButton.lock();
        ASSERT_TRUE(box && holder && accept);
        const auto insets = popup->view().safeAreaInsets();
        const ui::Float room = 568 - 2 * (std::max(insets.top, insets.bottom) + 20);
        const ui::Float share = 568 * 0.62;
        if (c.preferred + 16 + 16 + 12 + 44 <= share) {
            EXPECT_NEAR(box->frame().height(), share, 0.5);
        } else if (c.preferred + 88 <= room) {
            EXPECT_GE(holder->bounds().height(), c.preferred - 0.5) << "the child's last field above the buttons";
        } else {
            EXPECT_NEAR(box->frame().height(), room, 0.5) << "as tall as the screen allows, the child scrolls";
        }
        EXPECT_GE(box->frame().minY(), insets.top + 19.5) << "the box stays on the screen";
        EXPECT_LE(box->frame().maxY(), 568 - insets.bottom - 19.5);
        EXPECT_GE(accept->frame().minY(), holder->frame().maxY());
        EXPECT_EQ(child->view().frame(), holder->bounds());
        popup->dismiss(false);
        settle();
    }
}

TEST_F(PopupViewControllerTest, InHebrewTheButtonsReadRightToLeft) {
    speak("he");
    // As the window shell sets them for every screen it shows: plain views left to right.
    resetAppearanceDirections();
    auto popup = open(&delegate);
    const auto accept = popup->acceptButton.lock();
    const auto cancel = popup->cancelButton.lock();
    EXPECT_EQ(titleOf(*accept), "שמירה");
    EXPECT_EQ(titleOf(*cancel), "ביטול");
    EXPECT_GT(cancel->frame().minX(), accept->frame().minX()) << "cancel on the right, accept on the left";
}

TEST_F(PopupViewControllerTest, AcceptAndCancelOnlyTellTheDelegateWhichDismisses) {
    auto popup = open(&delegate);
    touch().tap(*popup->acceptButton.lock());
    EXPECT_EQ(delegate.accepted, 1);
    EXPECT_EQ(delegate.lastPopup, popup.get());
    EXPECT_EQ(delegate.lastButton, popup->acceptButton.lock().get());
    EXPECT_EQ(delegate.lastChild, child.get());
    EXPECT_EQ(host->presentedViewController(), popup.get()) << "the popup never closes itself";

    touch().tap(*popup->cancelButton.lock());
    EXPECT_EQ(delegate.cancelled, 1);
    EXPECT_EQ(delegate.lastChild, child.get());
    EXPECT_EQ(host->presentedViewController(), popup.get());
    popup->dismiss(true);
    settle();
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(PopupViewControllerTest, AcceptEndsEditingInTheChildBeforeTheDelegateHearsOfIt) {
    // While the keyboard is up it covers the buttons; the keyboard's own path to accept (or an
    // accessory bar) reaches the same handler.
    auto popup = open(&delegate);
    touch().tap(*child->field);
    ASSERT_TRUE(child->field->isFirstResponder());
    popup->acceptButtonWasPressed(*popup->acceptButton.lock());
    EXPECT_EQ(delegate.accepted, 1);
    EXPECT_FALSE(delegate.childStillEditing);
}

TEST_F(PopupViewControllerTest, WithoutADelegateTheButtonsHaveNoTitleAndDoNothing) {
    auto popup = open(nullptr);
    const auto accept = popup->acceptButton.lock();
    const auto cancel = popup->cancelButton.lock();
    EXPECT_EQ(titleOf(*accept), "");
    EXPECT_EQ(titleOf(*cancel), "");
    touch().tap(*child->field);
    touch().tap(*cancel);
    EXPECT_TRUE(child->field->isFirstResponder()) << "cancel without a delegate does nothing";
    touch().tap(*accept);
    EXPECT_EQ(host->presentedViewController(), popup.get());
}

TEST_F(PopupViewControllerTest, WithoutAChildNeitherButtonReachesTheDelegate) {
    auto popup = open(&delegate, false);
    touch().tap(*popup->acceptButton.lock());
    touch().tap(*popup->cancelButton.lock());
    EXPECT_EQ(delegate.accepted, 0);
    EXPECT_EQ(delegate.cancelled, 0);
}

TEST_F(PopupViewControllerTest, ATapOrADragOnThePopupPutsTheKeyboardAway) {
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag" : "tap");
        auto popup = open(&delegate);
        const auto box = popup->containerView.lock();
        // Above the box, on the dimmed page.
        const ui::Point outside{popup->view().bounds().midX(), box->frame().minY() / 2};
        touch().tap(*child->field);
        ASSERT_TRUE(child->field->isFirstResponder()) << "a tap on the field itself edits it";
        if (drag) {
            touch().pan(outside, {outside.x + 60, outside.y + 40});
        } else {
            touch().tap(outside);
        }
        EXPECT_FALSE(child->field->isFirstResponder());
    }
}

TEST_F(PopupViewControllerTest, TheBoxOffsetLeavesRoomForHalfTheInputAccessoryView) {
    auto popup = open(&delegate);
    const auto centerY = popup->centerYConstraint.lock();
    ASSERT_NE(centerY, nullptr);
    popup->setConstraintConstant(100);
    EXPECT_EQ(centerY->constant(), 100);
    EXPECT_EQ(popup->getConstraintConstant(), 100);

    popup->view().setInputAccessoryView(ui::View::make<ui::View>(ui::Rect{0, 0, 375, 44}));
    popup->setConstraintConstant(100);
    EXPECT_EQ(centerY->constant(), 78);
    EXPECT_EQ(popup->getConstraintConstant(), 100);
    popup->setConstraintConstant(-60);
    EXPECT_EQ(centerY->constant(), -82);
    EXPECT_EQ(popup->getConstraintConstant(), -60);
}

TEST_F(PopupViewControllerTest, TheEditedFieldRisesFourPointsAboveTheKeyboardAndTheBoxComesBack) {
    auto popup = open(&delegate);
    const auto box = popup->containerView.lock();
    const ui::Float restY = box->frame().minY();
    touch().tap(*child->field);
    settle();
    ASSERT_TRUE(popup->keyboardShown());
    ASSERT_TRUE(popup->keyboardSize());
    const ui::Float keyboardTop = popup->view().bounds().height() - popup->keyboardSize()->height;
    const ui::Float fieldBottom = child->field->convertPointTo({0, child->field->bounds().height()}, &popup->view()).y;
    EXPECT_NEAR(fieldBottom, keyboardTop - KeyboardManagedViewController::kOffsetFromKeyboard, 0.5);
    EXPECT_LT(box->frame().minY(), restY);

    ASSERT_TRUE(keyboard().dismiss());
    settle();
    EXPECT_EQ(popup->getConstraintConstant(), 0);
    EXPECT_NEAR(box->frame().minY(), restY, 0.5);
}

}  // namespace
}  // namespace kartova
