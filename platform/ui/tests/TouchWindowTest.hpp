#pragma once

#include "UiTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <memory>

namespace kartova::ui::test {

/// A key window of a standard phone's size and a finger on it.
class TouchWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
        driver = std::make_unique<TouchDriver>(window);
    }

public:  // case tables outside the fixtures reach them
    std::shared_ptr<Window> window;
    std::unique_ptr<TouchDriver> driver;
};

}  // namespace kartova::ui::test
