#include "HomeCellSamples.hpp"

#include "ScreenGallery.hpp"

#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova::tools {

namespace {

// The real home page, holding one section, seen through a band as high as that section's cell:
// the cell is dequeued, bound and sized by the page as the shopper's home page does, and only
// the cell shows. The page keeps its place on the screen, so its layout is the page's own.
class HomeCellSample : public ui::ViewController {
public:
    explicit HomeCellSample(SectionTypes type) : type_(type), page_(std::make_shared<HomePageController>()) {
        page_->sectionFilter = type;
    }
    const char* typeName() const override { return "HomeCellSample"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        band_ = ui::View::make<ui::View>();
        band_->setClipsToBounds(true);
        view().addSubview(band_);
        addChild(page_);
        band_->addSubview(page_->view().shared_from_this());
        page_->didMoveToParent(this);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        band_->setFrame({0, 0, bounds.width(), bounds.height()});
        page_->view().setFrame(bounds);
        page_->view().layoutIfNeeded();
        ui::Float top = 0;
        if (const auto& list = page_->collectionView) {
            top = list->convertRectTo(list->bounds(), &page_->view()).minY() + list->contentInset().top;
        }
        band_->setFrame({0, top, bounds.width(), HomePageController::sectionHeight(type_, bounds.width())});
        page_->view().setFrame({0, -top, bounds.width(), bounds.height()});
        page_->view().layoutIfNeeded();
        hidePageChrome();
    }

    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        hidePageChrome();
    }

private:
    // The page's bar and button lie outside the band: the cell is drawn without them.
    void hidePageChrome() {
        for (const auto& sub : page_->view().subviews()) {
            if (sub != page_->collectionView) sub->setHidden(true);
        }
    }

    SectionTypes type_;
    std::shared_ptr<HomePageController> page_;
    std::shared_ptr<ui::View> band_;
};

}  // namespace

const std::vector<std::pair<SectionTypes, std::string>>& homeCellSampleCaptions() {
    static const std::vector<std::pair<SectionTypes, std::string>> captions{
        {SectionTypes::maintenance, "the home page's maintenance notice cell"},
        {SectionTypes::share, "the home page's share cell"},
        {SectionTypes::store, "the home page's nearest store cell"},
    };
    return captions;
}

void registerHomeCellSamples(ui::ScreenRegistry& registry) {
    for (const auto& [type, caption] : homeCellSampleCaptions()) {
        for (const auto& [cellType, name] : homePageCellScreens()) {
            if (cellType != type) continue;
            registry.registerScreen("Home", name, [type = type] { return std::make_shared<HomeCellSample>(type); });
            registerSingleView("Home/" + name, caption);
        }
    }
}

}  // namespace kartova::tools
