#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/ReportFeedbackView.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Rect = ui::Rect;

class ReportFeedbackViewTest : public test::BrenmoorScreenTest {
protected:
    void signIn() {
        ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& database) {
            database.create("KartovaUser",
                            Json{{"userID", 7}, {"profile", {{"externalId", "e-7"}, {"firstName", "Dana"}}},
                                 {"active", Json::object()}},
                            db::UpdatePolicy::all);
        }));
        ASSERT_TRUE(Manager::DBGetCurrentUser(false));
        ASSERT_FALSE(Manager::DBGetCurrentUser(false)->anonymous());
    }
    std::shared_ptr<ReportFeedbackView> showForm(Rect frame = {0, 0, 375, 500}) {
        auto form = std::make_shared<ReportFeedbackView>(frame);
        window().addSubview(form);
        form->layoutIfNeeded();
        return form;
    }
    ui::View& checkbox(ReportFeedbackView& form) {
        for (const auto& view : form.subviews()) {
            if (view->accessibilityIdentifier() == "confirmContactCheckbox") return *view;
        }
        throw test::ScreenTestFailure("no check box");
    }
    // Which drawing the check box shows: true for the ticked one (two strokes).
    static bool showsTick(ui::View& box) {
        return box.layer().sublayers().size() == 1 && box.layer().sublayers()[0]->sublayers().size() == 2;
    }
};

TEST_F(ReportFeedbackViewTest, AGuestGetsNoCheckBoxAndNoUserIsCreated) {
    auto form = showForm();
    EXPECT_FALSE(form->showsConfirmRow());
    EXPECT_FALSE(form->confirmToContact());
    EXPECT_FALSE(Manager::DBGetCurrentUser(false)) << "building the form stores no user";
    EXPECT_EQ(form->textView().frame(), (Rect{42, 230, 291, 500 - 35 - 230}));
    EXPECT_FALSE(exists("confirmContactCheckbox"));
}

TEST_F(ReportFeedbackViewTest, LaidOutOnceFromTheFixedConstants) {
    signIn();
    auto form = showForm();
    ASSERT_TRUE(form->showsConfirmRow());
    EXPECT_TRUE(form->confirmToContact());
    EXPECT_EQ(find("ReportFeedbackView_reportImage").frame(), (Rect{120.5, 45, 134, 92}));
    EXPECT_EQ(find("ReportFeedbackView_titleLabel").frame(), (Rect{42, 153, 291, 50}));
    EXPECT_EQ(checkbox(*form).frame(), (Rect{42, 450, 15, 15}));
    const Rect label = find("ReportFeedbackView_confirmContactLabel").frame();
    EXPECT_EQ(label.origin.x, 67);
    EXPECT_NEAR(label.origin.y, 449.9, 1e-9);
    EXPECT_EQ(label.size, (ui::Size{266, 15}));
    EXPECT_EQ(form->textView().frame(), (Rect{42, 230, 291, 200}));
    EXPECT_TRUE(showsTick(checkbox(*form)));
    const auto border = ThemeManager::UIColorBy(keys::theme::HomePage::ReportFeedbackView::textViewBorderColor,
                                                ThemeManager::listDict().get());
    EXPECT_EQ(form->textView().layer().borderColor(), *border);
    EXPECT_EQ(form->textView().layer().borderWidth(), 1);

    form->setFrame({0, 0, 320, 700});
    form->layoutIfNeeded();
    EXPECT_EQ(form->textView().frame(), (Rect{42, 230, 291, 200})) << "later passes move nothing";
}

TEST_F(ReportFeedbackViewTest, InHebrewTheCheckBoxRowIsMirrored) {
    signIn();
    speak("he");
    ASSERT_TRUE(Utilities::isRTL());
    auto form = showForm();
    EXPECT_EQ(checkbox(*form).frame(), (Rect{318, 450, 15, 15}));
    const Rect label = find("ReportFeedbackView_confirmContactLabel").frame();
    EXPECT_EQ(label.origin.x, 42);
    EXPECT_EQ(label.size.width, 318 - 10 - 42);
    EXPECT_EQ(form->textView().textAlignment(), ui::TextAlignment::right);
    png("report-feedback-he");
}

TEST_F(ReportFeedbackViewTest, TappingTheCheckBoxFlipsTheConsent) {
    signIn();
    auto form = showForm();
    touch().tap(checkbox(*form));
    EXPECT_FALSE(form->confirmToContact());
    EXPECT_FALSE(showsTick(checkbox(*form)));
    touch().tap(checkbox(*form));
    EXPECT_TRUE(form->confirmToContact());
    EXPECT_TRUE(showsTick(checkbox(*form)));
}

TEST_F(ReportFeedbackViewTest, ThePlaceholderMakesWayForTheShoppersTextAndComesBackWhenEmpty) {
    auto form = showForm();
    auto& text = form->textView();
    const std::string placeholder = text.text();
    ASSERT_FALSE(placeholder.empty());
    text.becomeFirstResponder();
    EXPECT_EQ(text.text(), "") << "editing clears the placeholder";
    keyboard().type("abc");
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    settle();
    EXPECT_EQ(form->feedbackText(), "abc");

    // The Done bar above the keyboard ends editing.
    auto* toolbar = dynamic_cast<ui::Toolbar*>(text.inputAccessoryView().get());
    ASSERT_TRUE(toolbar);
    ASSERT_EQ(toolbar->items().size(), 1u);
    EXPECT_EQ(toolbar->items()[0]->title(),
              ResourceManager::shared().LocalizedStringBy(keys::text::General::Alerts::doneButtonTitle));
    toolbar->items()[0]->perform();
    settle();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(form->feedbackText(), "abc");

    text.becomeFirstResponder();
    keyboard().deleteBackward(3);
    toolbar->items()[0]->perform();
    settle();
    EXPECT_EQ(text.text(), placeholder);
    EXPECT_FALSE(form->feedbackText());
}

TEST_F(ReportFeedbackViewTest, SubmitHandsTheTextAndConsentToTheOwner) {
    signIn();
    auto form = showForm();
    std::optional<std::string> sent;
    std::optional<bool> consent;
    form->onSubmit = [&](std::optional<std::string> text, bool confirm) {
        sent = std::move(text);
        consent = confirm;
    };
    touch().tap(checkbox(*form));
    form->textView().becomeFirstResponder();
    keyboard().type("The app is great");
    form->submit();
    EXPECT_EQ(sent, "The app is great");
    EXPECT_EQ(consent, false);
    EXPECT_FALSE(form->textView().isFirstResponder()) << "the last typing was taken";
}

TEST_F(ReportFeedbackViewTest, TheKeyboardInsetKeepsTheTextBoxClear) {
    auto form = showForm({0, 0, 375, 667});
    auto& text = form->textView();
    text.becomeFirstResponder();
    settle();
    const ui::Rect keyboardFrame = ui::Keyboard::shared().frame();
    const ui::Float expected = text.frame().maxY() - keyboardFrame.origin.y + 10;
    EXPECT_EQ(text.contentInset().bottom, expected);
    EXPECT_EQ(text.scrollIndicatorInsets().bottom, expected);
    ui::endEditing(*form, true);
    settle();
    EXPECT_EQ(text.contentInset().bottom, 0);
}

}  // namespace
}  // namespace kartova
