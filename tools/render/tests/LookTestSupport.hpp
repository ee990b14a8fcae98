#pragma once

// What the look tests of the screen check share: drawing with real text metrics, and a
// registered screen drawn on the demo backend's theme in each language.

#include "DemoTheme.hpp"
#include "ScreenCatalogue.hpp"
#include "ScreenGallery.hpp"

#include "render/PangoTextMeasurer.hpp"
#include "render/ScreenShots.hpp"
#include "support/KartovaTest.hpp"
#include "support/ShareFolder.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kartova::tools {

/// Texts measured by Pango, as the drawn pictures have them, and the measurer put back after.
class PangoLookTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        render::PangoTextMeasurer::install();
    }
    void TearDown() override {
        KartovaTest::TearDown();
        ui::setCurrentTextMeasurer(nullptr);
    }
};

/// A fixture (`Base`) that draws registered screens on the demo backend's theme. What the
/// screens' fixtures make once and share (the sample photo library, written catalogues) is kept
/// for every case of the test process, as a gallery keeps it for all its screens.
template <class Base>
class DemoScreenLook : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (const auto shared = test::shareFolder(); !shared.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(shared / "gallery", ec);
            setGallerySharedFolder(shared / "gallery");
        }
    }
    void TearDown() override {
        setGallerySharedFolder({});
        Base::TearDown();
    }

    /// The screen `name` drawn in English and then in Hebrew, each drawing handed to `check` and
    /// its window hidden after it.
    template <class Check>
    void drawInEachLanguage(const std::string& name, Check check) {
        const DemoThemeFiles theme(this->makeTempDir("theme"));
        ASSERT_TRUE(theme.ready());
        registerRenderableScreens(ui::ScreenRegistry::shared());
        for (const char* language : {"en", "he"}) {
            SCOPED_TRACE(language);
            ASSERT_TRUE(theme.install(this->root() / language, language));
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, {}, &error);
            ASSERT_TRUE(drawn) << error;
            check(*drawn);
            drawn->window->setHidden(true);
        }
    }
};

}  // namespace kartova::tools
