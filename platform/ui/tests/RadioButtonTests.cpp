#include "TouchWindowTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/components/RadioButton.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {
namespace {

class RadioButtonTest : public test::TouchWindowTest {
public:
    void SetUp() override {
        TouchWindowTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto button = View::make<RadioButton>();
            button->setFrame({20, 40.0 + 50 * i, 300, 40});
            button->setTitle("Option " + std::to_string(i + 1));
            button->setIcons(off, on);
            window->addSubview(button);
            buttons.push_back(button);
        }
        RadioButton::group(buttons);
        window->layoutIfNeeded();
    }
    std::vector<bool> chosen() const {
        std::vector<bool> states;
        for (const auto& button : buttons) states.push_back(button->isSelected());
        return states;
    }

    std::shared_ptr<Image> off = Image::filled({20, 20}, Color::white());
    std::shared_ptr<Image> on = Image::filled({20, 20}, Color::black());
    std::vector<std::shared_ptr<RadioButton>> buttons;
};

TEST_F(RadioButtonTest, ATapChoosesOneOptionOfTheGroup) {
    struct Case {
        std::vector<int> taps;
        std::vector<bool> chosen;
    };
    const std::vector<Case> cases = {
        {{0}, {true, false, false}},
        {{0, 2}, {false, false, true}},
        {{1, 1}, {false, true, false}},  // the chosen one stays chosen
        {{2, 0, 1}, {false, true, false}},
    };
    for (const auto& c : cases) {
        for (const auto& button : buttons) button->setSelected(false);
        for (const int tap : c.taps) driver->tap(*buttons[static_cast<std::size_t>(tap)]);
        EXPECT_EQ(chosen(), c.chosen) << "after " << c.taps.size() << " taps";
    }
}

TEST_F(RadioButtonTest, SelectingInCodeDeselectsTheOthersAndDeselectionCanBeAllowed) {
    buttons[0]->setSelected(true);
    buttons[2]->setSelected(true);
    EXPECT_EQ(chosen(), (std::vector<bool>{false, false, true}));
    driver->tap(*buttons[2]);
    EXPECT_EQ(chosen(), (std::vector<bool>{false, false, true}));
    buttons[2]->allowsDeselection = true;
    driver->tap(*buttons[2]);
    EXPECT_EQ(chosen(), (std::vector<bool>{false, false, false}));
}

TEST_F(RadioButtonTest, TheIconFollowsTheStateAndSitsRightOfTheTitleWhenAsked) {
    auto& button = *buttons[0];
    EXPECT_EQ(button.currentImage(), off);
    button.setSelected(true);
    EXPECT_EQ(button.currentImage(), on);
    button.setContentHorizontalAlignment(ContentHorizontalAlignment::left);
    button.layoutIfNeeded();
    EXPECT_LT(button.imageView().frame().maxX(), button.titleLabel().frame().minX() + 0.5);
    button.setIconOnRight(true);
    button.setContentHorizontalAlignment(ContentHorizontalAlignment::right);
    button.layoutIfNeeded();
    EXPECT_GT(button.imageView().frame().minX(), button.titleLabel().frame().maxX() - 0.5);
    EXPECT_NEAR(button.imageView().frame().maxX(), button.bounds().maxX(), 0.5);
}

}  // namespace
}  // namespace kartova::ui
