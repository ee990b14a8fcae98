#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using test::writeDocument;
using test::kRed;
using test::kBlue;
using test::kGreen;
using test::kWhite;


// Two themes that colour the same keys differently; "Light" is active at the start.
class Bindings : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writeDocument(ResourceDirectories::themes, "Light", R"({"Card": {"Back": "#ff0000", "Tint": "#0000ff"}})");
        writeDocument(ResourceDirectories::themes, "Dark", R"({"Card": {"Back": "#0000ff", "Tint": "#ff0000"}})");
        writeDocument(ResourceDirectories::languages, "Acme-en", R"({"Titles": {"Home": "Home"}})");
        ResourceManager::shared().registerAndAddTheme("Light", 0, true);
        ResourceManager::shared().registerAndAddTheme("Dark", 1, true);
        ResourceManager::shared().registerAndAddLanguage("Acme-en", 0);
        ThemeManager::switchTheme(*RegisteredThemes::theme("Light"), true);
    }
    void switchTo(const char* theme) { ThemeManager::switchTheme(*RegisteredThemes::theme(theme), true); }
};

TEST_F(Bindings, ViewAppliesAtOnceAndAgainOneTurnAfterASwitch) {
    auto view = std::make_shared<ui::View>();
    ThemeBindings::setT_backgroundColor(*view, "Card.Back");
    ThemeBindings::set_tintColor(*view, "Card.Tint");
    EXPECT_EQ(view->backgroundColor(), kRed);
    EXPECT_EQ(view->tintColor(), kBlue);

    switchTo("Dark");
    EXPECT_EQ(view->backgroundColor(), kRed) << "re-applied on the next main-queue turn, not during the post";
    drain();
    EXPECT_EQ(view->backgroundColor(), kBlue);
    EXPECT_EQ(view->tintColor(), kRed);
}

TEST_F(Bindings, MissingKeyPaintsTheMissColour) {
    auto view = std::make_shared<ui::View>();
    ThemeBindings::setT_backgroundColor(*view, "Nobody.Has");
    EXPECT_EQ(view->backgroundColor(), kGreen);
}

TEST_F(Bindings, BlankAndNoneOnlyChangeWhatIsStored) {
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(kWhite);
    ThemeBindings::setT_backgroundColor(*view, "  \n");
    EXPECT_EQ(view->backgroundColor(), kWhite);
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*view), "  \n");
    switchTo("Dark");
    drain();
    EXPECT_EQ(view->backgroundColor(), kWhite) << "a blank binding registers nothing";

    // Registered through another binding, the stored blank text is resolved like any key path.
    ThemeBindings::set_tintColor(*view, "Card.Tint");
    switchTo("Light");
    drain();
    EXPECT_EQ(view->backgroundColor(), kGreen);

    // Removed: the last value stays and later switches leave it alone.
    ThemeBindings::setT_backgroundColor(*view, std::nullopt);
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*view), std::nullopt);
    switchTo("Dark");
    drain();
    EXPECT_EQ(view->backgroundColor(), kGreen);
    EXPECT_EQ(view->tintColor(), kRed);
}

TEST_F(Bindings, LayerReappliesItsBorderButNotItsBackground) {
    auto layer = std::make_shared<ui::Layer>();
    ThemeBindings::set_borderColor(*layer, "Card.Back");
    ThemeBindings::setT_backgroundColor(*layer, "Card.Tint");
    EXPECT_EQ(layer->borderColor(), kRed);
    EXPECT_EQ(layer->backgroundColor(), kBlue);
    switchTo("Dark");
    drain();
    EXPECT_EQ(layer->borderColor(), kBlue);
    EXPECT_EQ(layer->backgroundColor(), kBlue);
}

TEST_F(Bindings, ControllerTitleComesFromTheLanguages) {
    auto controller = std::make_shared<ui::ViewController>();
    ThemeBindings::set_title(*controller, "Titles.Home");
    EXPECT_EQ(controller->title(), "Home");
    controller->setTitle("changed");
    switchTo("Dark");
    drain();
    EXPECT_EQ(controller->title(), "Home");
}

TEST_F(Bindings, ReleasedObjectsAreForgottenAndNotKeptAlive) {
    std::weak_ptr<ui::View> weak;
    {
        auto view = std::make_shared<ui::View>();
        weak = view;
        ThemeBindings::setT_backgroundColor(*view, "Card.Back");
        switchTo("Dark");  // queues a re-application that holds the view until it runs
    }
    drain();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ThemeBindings::boundObjectCount(), 0u);
    switchTo("Light");
    drain();
}

}  // namespace
}  // namespace kartova
