#include "kartova/elements/extensions/DatePickerExtensions.hpp"

#include "foundation/PreferredLanguages.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/DatePicker.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/text/TextField.hpp"

namespace kartova {
namespace {

using foundation::Date;
namespace Picker = TextFieldDatePicker;

class DatePickerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
        foundation::setPreferredLanguages(std::vector<std::string>{"en-US"});
        window->makeKeyAndVisible();
        window->addSubview(field);
        window->addSubview(other);
    }
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        foundation::setPreferredLanguages(std::nullopt);
        KartovaTest::TearDown();
    }
    static Date day(int year, int month, int dayOfMonth) {
        foundation::DateComponents parts;
        parts.year = year;
        parts.month = month;
        parts.day = dayOfMonth;
        return *foundation::Calendar(foundation::TimeZone::utc()).date(parts);
    }
    ui::DatePicker& datePicker() { return dynamic_cast<ui::DatePicker&>(*field->inputView()); }
    ui::BarButtonItem& toolbarItem(std::size_t index) {
        return *dynamic_cast<ui::Toolbar&>(*field->inputAccessoryView()).items().at(index);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::TextField> field = ui::View::make<ui::TextField>(ui::Rect{0, 0, 200, 30});
    std::shared_ptr<ui::TextField> other = ui::View::make<ui::TextField>(ui::Rect{0, 40, 200, 30});
    std::vector<std::optional<Date>> completions;
};

TEST_F(DatePickerTest, AgeLimitsCountCalendarYears) {
    // From 2026-01-01: 120 calendar years back is 1906-01-01, not 120 x 365 days (29 leap days later).
    EXPECT_EQ(Picker::addingYears(day(2026, 1, 1), -120), day(1906, 1, 1));
    EXPECT_EQ(Picker::addingYears(day(2026, 1, 1), 18), day(2044, 1, 1));
    EXPECT_EQ(Picker::addingYears(day(2024, 2, 29), -18), day(2006, 2, 28));  // no 29 February then
    EXPECT_EQ(Picker::addingYears(day(2024, 2, 29), 4), day(2028, 2, 29));
    EXPECT_EQ(Picker::addingYears(day(2026, 1, 31), 0.5), day(2026, 7, 31));

    Picker::showDatePicker(field, -120, 0, std::nullopt, "dd.MM.yyyy", nullptr);
    const auto now = Date::now();
    EXPECT_EQ(datePicker().maximumDate(), now);
    EXPECT_EQ(datePicker().minimumDate(), Picker::addingYears(now, -120));
    EXPECT_EQ(datePicker().date(), now);  // starts at the maximum when the field is empty
    datePicker().selectDate(day(1800, 1, 1));
    EXPECT_EQ(field->text(), "01.01.1906");
    datePicker().selectDate(day(2030, 1, 1));
    EXPECT_EQ(field->text(), "01.01.2026");
}

TEST_F(DatePickerTest, DoneWithoutAPickKeepsTheFieldEmpty) {
    Picker::showDatePicker(field, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                           [&](std::optional<Date> date) { completions.push_back(date); });
    ASSERT_TRUE(field->becomeFirstResponder());
    toolbarItem(2).perform();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(Picker::isPicking());
}

TEST_F(DatePickerTest, OnlyItsOwnFieldEndsTheEntry) {
    Picker::showDatePicker(field, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                           [&](std::optional<Date> date) { completions.push_back(date); });
    // Another field of the form ends editing first: the entry on `field` goes on.
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_TRUE(other->resignFirstResponder());
    EXPECT_TRUE(Picker::isPicking());

    ASSERT_TRUE(field->becomeFirstResponder());
    datePicker().selectDate(day(1990, 5, 17));
    EXPECT_EQ(field->text(), "17.05.1990");
    toolbarItem(2).perform();  // Done
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], day(1990, 5, 17));
    EXPECT_FALSE(Picker::isPicking());
    datePicker().selectDate(day(1991, 1, 1));  // after the end the wheel writes nothing
    EXPECT_EQ(field->text(), "17.05.1990");
}

TEST_F(DatePickerTest, CancelRestoresThePreviousText) {
    field->setText("02.03.1980");
    Picker::showDatePicker(field, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                           [&](std::optional<Date> date) { completions.push_back(date); });
    EXPECT_EQ(datePicker().date(), day(1980, 3, 2));
    ASSERT_TRUE(field->becomeFirstResponder());
    datePicker().selectDate(day(1990, 5, 17));
    toolbarItem(0).perform();  // Cancel
    EXPECT_EQ(field->text(), "02.03.1980");
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], day(1980, 3, 2));

    field->setText("");
    Picker::showDatePicker(field, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                           [&](std::optional<Date> date) { completions.push_back(date); });
    ASSERT_TRUE(field->becomeFirstResponder());
    datePicker().selectDate(day(1990, 5, 17));
    toolbarItem(0).perform();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(completions.size(), 1u);
}

struct RefusingDelegate : ui::TextFieldDelegate {
    bool shouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string&) override { return false; }
    bool textFieldShouldReturn(ui::TextField&) override {
        ++returns;
        return true;
    }
    int returns = 0;
};

TEST_F(DatePickerTest, DelegateMayRefuseAndNextAsksTheDelegate) {
    RefusingDelegate delegate;
    field->setDelegate(&delegate);
    field->setReturnKeyType(ui::ReturnKeyType::next);
    Picker::showDatePicker(field, std::nullopt, 0, std::nullopt, "dd.MM.yyyy", nullptr);
    ASSERT_TRUE(field->becomeFirstResponder());
    datePicker().selectDate(day(1990, 5, 17));
    EXPECT_EQ(field->text(), "");
    toolbarItem(2).perform();  // Next
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_TRUE(field->isFirstResponder());  // the form moves on, not the picker
    field->setDelegate(nullptr);
}

TEST_F(DatePickerTest, MonthAndYearPickerStartsAtTheFieldsMonth) {
    field->setText("05/27");
    std::vector<std::pair<int, int>> picks;
    Picker::showCardExpiredDatePicker(field, "MM/yy", [&](int month, int year) { picks.emplace_back(month, year); });
    auto& picker = dynamic_cast<MonthYearPickerView&>(*field->inputView());
    ASSERT_EQ(picker.years.size(), 15u);
    EXPECT_EQ(picker.years.front(), 2026);
    EXPECT_EQ(picker.years.back(), 2040);
    ASSERT_EQ(picker.months.size(), 12u);
    EXPECT_EQ(picker.months[0], "January");
    EXPECT_EQ(picker.selectedRow(0), 4);
    EXPECT_EQ(picker.selectedRow(1), 1);
    EXPECT_EQ(picker.title(1, 1), "2027");
    EXPECT_EQ(field->text(), "05/27");  // nothing written until a wheel moves

    picker.pickRow(8, 0);
    EXPECT_EQ(field->text(), "09/27");
    EXPECT_EQ(picks, (std::vector<std::pair<int, int>>{{9, 2027}}));
    EXPECT_EQ(picker.month, 9);
    EXPECT_EQ(picker.year, 2027);
}

}  // namespace
}  // namespace kartova
