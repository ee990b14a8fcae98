#include "foundation/FileLocations.hpp"
#include "kartova/elements/extensions/LanguagePickerPopup.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

struct Recorder : KovaLanguagePickerPopupDelegate {
    void didChooseLanguage(const std::string& lang) override { chosen.push_back(lang); }
    std::vector<std::string> chosen;
};

class LanguagePicker : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        const auto png = ui::Image::filled({4, 4}, ui::Color::white(), 1)->pngData();
        ASSERT_FALSE(foundation::writeFileAtomically(foundation::FileLocations::bundleResources() / "en.png",
                                                     std::string(png.begin(), png.end())));
        popup = DefaultLocalizationPopupView::initFromNib({0, 0, 375, 667});
        popup->layoutIfNeeded();
        popup->collectionView().layoutIfNeeded();
    }
    std::shared_ptr<DefaultLocalizationPopupView> popup;
};

TEST_F(LanguagePicker, ShowsTheLiteralTitleAndOneFlagPerCode) {
    EXPECT_EQ(popup->chooseLanguageLabel().text(), "Choose Language");
    EXPECT_EQ(popup->chooseLanguageLabel().font(), ui::Font::system(40));
    EXPECT_EQ(popup->backgroundColor(), ui::Color::white(0, 0.65));
    auto& collection = popup->collectionView();
    EXPECT_EQ(collection.numberOfItems(0), 5);
    const auto first = collection.layoutAttributesForItem(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame.size, (ui::Size{150, 150}));
    auto* cell = dynamic_cast<DefaultLocalizationPopupCell*>(collection.cellForItem(ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->langImageView().image()) << "en has a flag";
    auto* second = dynamic_cast<DefaultLocalizationPopupCell*>(collection.cellForItem(ui::IndexPath::forItem(1, 0)));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->langImageView().image()) << "a code without an image shows none";
}

TEST_F(LanguagePicker, SelectionReportsTheCodeToALiveDelegateOnly) {
    auto recorder = std::make_shared<Recorder>();
    popup->didSelectItemAt(popup->collectionView(), ui::IndexPath::forItem(0, 0));
    popup->delegate = recorder;
    popup->didSelectItemAt(popup->collectionView(), ui::IndexPath::forItem(0, 0));
    popup->didSelectItemAt(popup->collectionView(), ui::IndexPath::forItem(2, 0));
    EXPECT_EQ(recorder->chosen, (std::vector<std::string>{"en", "fr"}));
    recorder.reset();
    popup->didSelectItemAt(popup->collectionView(), ui::IndexPath::forItem(1, 0));  // released: ignored
}

TEST_F(LanguagePicker, BasicManagerSlidesThePopupBelowTheController) {
    auto manager = std::make_shared<BasicLocalizationManager>();
    manager->vc = std::make_shared<ui::ViewController>();
    manager->vc->view().setFrame({0, 0, 375, 667});
    manager->popupView = popup;
    popup->delegate = manager;
    popup->didSelectItemAt(popup->collectionView(), ui::IndexPath::forItem(0, 0));
    advance(2.0);
    drain();
    EXPECT_EQ(popup->frame().origin.y, 667);
}

}  // namespace
}  // namespace kartova
