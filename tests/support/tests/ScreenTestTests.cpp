#include "support/ScreenTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova::test {
namespace {

/// A small screen: a title, a search field and a buy button that asks for confirmation.
class ProductScreen : public ui::ViewController {
public:
    explicit ProductScreen(ui::CallLog& calls) : calls_(calls) {}
    const char* typeName() const override { return "ProductScreen"; }

    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::white());
        titleLabel = ui::View::make<ui::Label>(ui::Rect{20, 100, 300, 60});
        titleLabel->setFont(ui::Font::named("DejaVu Sans", 40));
        titleLabel->setText(title.value_or("Apples"));
        searchField = ui::View::make<ui::TextField>(ui::Rect{20, 200, 300, 40});
        buyButton = ui::View::make<ui::Button>(ui::Rect{20, 300, 300, 50});
        buyButton->setTitle("Buy");
        buyButton->addTarget(this, [this](ui::Control&) { confirm(); }, ui::touchUpInside);
        for (const std::shared_ptr<ui::View>& v : {std::static_pointer_cast<ui::View>(titleLabel),
                                                  std::static_pointer_cast<ui::View>(searchField),
                                                  std::static_pointer_cast<ui::View>(buyButton)}) {
            view().addSubview(v);
        }
        KARTOVA_OUTLET(titleLabel);
        KARTOVA_OUTLET(searchField);
        KARTOVA_OUTLET(buyButton);
        ui::setAccessibilityIdentifiers(*this);
    }

    void confirm() {
        auto alert = ui::AlertController::make("Buy?", std::nullopt, ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make("OK", ui::AlertAction::Style::defaultStyle,
                                               [this](ui::AlertAction&) { calls_.record("bought"); }));
        present(alert, true);
    }

    std::optional<std::string> title;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextField> searchField;
    std::shared_ptr<ui::Button> buyButton;

private:
    ui::CallLog& calls_;
};

using ScreenHarnessTest = ScreenTest;

TEST_F(ScreenHarnessTest, DrivesAScreenInANavigationController) {
    auto screen = show(std::make_shared<ProductScreen>(calls()), Container::navigation);
    ASSERT_NE(navigation(), nullptr);
    EXPECT_EQ(navigation()->topViewController(), screen.get());
    EXPECT_TRUE(window().isKeyWindow());

    touch().tap(find("ProductScreen_searchField"));
    EXPECT_TRUE(keyboard().type("milk"));
    EXPECT_EQ(find<ui::TextField>("ProductScreen_searchField").text(), "milk");

    touch().tap(find<ui::Button>("ProductScreen_buyButton"));
    settle();
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().title(), "Buy?");
    EXPECT_TRUE(alerts().tap("OK"));
    EXPECT_EQ(calls().entries(), std::vector<std::string>{"bought"});
    EXPECT_EQ(&findText("Apples"), screen->titleLabel.get());
}

TEST_F(ScreenHarnessTest, FindFailsWithTheViewTree) {
    show(std::make_shared<ProductScreen>(calls()));
    try {
        find("ProductScreen_missing");
        FAIL() << "found";
    } catch (const ScreenTestFailure& failure) {
        const std::string text = failure.what();
        EXPECT_NE(text.find("no view \"ProductScreen_missing\""), std::string::npos) << text;
        EXPECT_NE(text.find("Label #ProductScreen_titleLabel"), std::string::npos) << text;
        EXPECT_NE(text.find("\"Apples\""), std::string::npos) << text;
    }
    try {
        find<ui::Button>("ProductScreen_titleLabel");
        FAIL() << "found";
    } catch (const ScreenTestFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("is a Label, not the type asked for"), std::string::npos);
    }
    EXPECT_THROW(findText("Pears"), ScreenTestFailure);
    EXPECT_TRUE(exists("ProductScreen_buyButton"));
    EXPECT_FALSE(exists("ProductScreen_missing"));
}

TEST_F(ScreenHarnessTest, PngDrawsTheWindowOnTheDevice) {
    useDevice(ui::DeviceProfile::compact());
    show(std::make_shared<ProductScreen>(calls()));
    const auto path = png("harness-product-screen");
    const auto image = ui::Image::fromFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    // The title's glyphs are drawn in black on the white screen, within the measured text width.
    const auto& label = find<ui::Label>("ProductScreen_titleLabel");
    const double textWidth = label.intrinsicContentSize().width;
    ASSERT_GT(textWidth, 60);
    int dark = 0, darkBeyondText = 0;
    for (int x = 40; x < 640; ++x) {
        for (int y = 200; y < 320; ++y) {
            if (image->pixel(x, y).red >= 0.5) continue;
            ++dark;
            if (x > (20 + textWidth) * 2 + 4) ++darkBeyondText;
        }
    }
    EXPECT_GT(dark, 200);
    EXPECT_EQ(darkBeyondText, 0);
    EXPECT_EQ(image->pixel(600, 1100), ui::Color::white());
}

TEST_F(ScreenHarnessTest, ShowsRegisteredScreensWithTheirFixture) {
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "ProductScreen", [this] { return std::make_shared<ProductScreen>(calls()); });
    registry.registerFixture("Shop", "ProductScreen", [](ui::ViewController& screen) {
        static_cast<ProductScreen&>(screen).title = "Pears";
    });
    auto screen = showRegistered("ProductScreen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(&findText("Pears"), static_cast<ProductScreen&>(*screen).titleLabel.get());
}

}  // namespace
}  // namespace kartova::test
