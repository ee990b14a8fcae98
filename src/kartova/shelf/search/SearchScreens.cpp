#include "kartova/shelf/search/SearchScreens.hpp"

#include "kartova/util/Utilities.hpp"

#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"
#include "kartova/shelf/search/VoicePermissionView.hpp"

#include "capture/CaptureDevice.hpp"
#include "media/Authorization.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <cstddef>
#include <memory>
#include <tuple>

namespace kartova {
namespace {

enum class SearchScreensReader { locked, scanning, message };

// The camera panel as the shelf opens it: the lower quarter of the screen over the theme's
// panel background, the shelf showing above it.
class SearchScreensReaderScreen : public ui::ViewController {
public:
    explicit SearchScreensReaderScreen(SearchScreensReader kind) : kind_(kind) {}
    const char* typeName() const override { return "BarcodeReaderScreen"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::clear());
        const auto size = view().bounds().size;
        const auto height = size.height * ShelfViewController::barcodeHeightFactor(DeviceTypes::iphoneX);
        auto container = ui::View::make<ui::View>(ui::Rect{0, size.height - height, size.width, height});
        ThemeBindings::setT_backgroundColor(*container, std::string(keys::theme::BarCode::backgroundColor));
        view().addSubview(container);
        reader_ = BarcodeReaderView::create(ui::Rect{0, 0, size.width, height});
        container->addSubview(reader_);
        if (kind_ == SearchScreensReader::locked) return;
        reader_->startScanning();
        // The camera looks at a product's printed code.
        if (const auto camera = capture::CaptureDevice::defaultDevice(media::MediaType::video)) {
            const auto scale = ui::Screen::main().scale();
            camera->show(capture::pictureOfPrintedCode("7290011498313", int(size.width * scale), int(height * scale)));
        }
        if (kind_ == SearchScreensReader::message) {
            reader_->setPanelMessage(ResourceManager::shared().LocalizedStringBy(keys::text::BarCodeView::didDetectErrorMessagePt1));
        }
    }

private:
    SearchScreensReader kind_;
    std::shared_ptr<BarcodeReaderView> reader_;
};

class SearchScreensVoicePermission : public ui::ViewController {
public:
    const char* typeName() const override { return "VoicePermissionScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // The shelf shows through: the prompt is a banner over the shelf's own page.
        view().setBackgroundColor(ui::Color::clear());
        prompt_ = VoicePermissionView::loadFromNib();
        // The shelf's own banner shadow sets it off from the white page.
        ui::BannerPresenter::configureDropShadow(*prompt_);
        auto frame = prompt_->frame();
        frame.origin.y = view().bounds().size.height - frame.size.height;
        prompt_->setFrame(frame);
        view().addSubview(prompt_);
    }

private:
    std::shared_ptr<VoicePermissionView> prompt_;
};

class SearchScreensVoiceButton : public ui::ViewController {
public:
    const char* typeName() const override { return "VoiceButtonScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        const auto width = view().bounds().size.width;
        // Captioned in the reader's language.
        const bool hebrew = Utilities::isRTL();
        const std::tuple<const char*, const char*, double> looks[] = {
            {"At rest", "במנוחה", -1}, {"Listening, quiet", "מקשיב, בשקט", 0}, {"Listening, loud", "מקשיב, בקול רם", 1.8}};
        // The two quiet looks side by side, the loud one under them with room for its rings,
        // so that all three fit a short phone too; the first look on the reading side.
        const ui::Float top = ui::Screen::main().bounds().size.height >= 800 ? 120 : 60;
        const ui::Point places[] = {{width / 4, top}, {3 * width / 4, top}, {width / 2, top + 170}};
        std::size_t index = 0;
        for (const auto& [name, hebrewName, level] : looks) {
            auto [x, y] = places[index++];
            if (hebrew && index <= 2) x = width - x;
            auto caption = ui::View::make<ui::Label>(ui::Rect{x - width / 4 + 8, y, width / 2 - 16, 24});
            caption->setText(hebrew ? hebrewName : name);
            caption->setTextAlignment(ui::TextAlignment::center);
            view().addSubview(caption);
            // The loud look's rings reach about 95 points round its middle.
            const ui::Float below = level > 1 ? 130 : 60;
            auto button = ui::View::make<ShelfVoiceButton>(ui::Rect{x - 30, y + below, 60, 60});
            view().addSubview(button);
            button->layoutIfNeeded();
            if (level >= 0) {
                button->activate();
                button->volumeLevel(level);
            }
            buttons_.push_back(button);
        }
    }

private:
    std::vector<std::shared_ptr<ShelfVoiceButton>> buttons_;
};

void searchScreensGrantCamera(ui::ViewController& /*screen*/) {
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
}

}  // namespace

void registerShelfSearchScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "BarcodeReader", [] {
        return std::make_shared<SearchScreensReaderScreen>(SearchScreensReader::locked);
    });
    registry.registerScreen("Shelf", "BarcodeReaderScanning", [] {
        return std::make_shared<SearchScreensReaderScreen>(SearchScreensReader::scanning);
    });
    registry.registerFixture("Shelf", "BarcodeReaderScanning", searchScreensGrantCamera);
    registry.registerScreen("Shelf", "BarcodeReaderMessage", [] {
        return std::make_shared<SearchScreensReaderScreen>(SearchScreensReader::message);
    });
    registry.registerFixture("Shelf", "BarcodeReaderMessage", searchScreensGrantCamera);
    registry.registerScreen("Shelf", "VoicePermission", ui::ScreenRegistry::factoryOf<SearchScreensVoicePermission>());
    registry.registerScreen("Shelf", "VoiceButton", ui::ScreenRegistry::factoryOf<SearchScreensVoiceButton>());
}

}  // namespace kartova
