#include "kartova/home/HomePageCustomizationLayer.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/KartovaServiceProtocol.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "ui/app/Application.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageServiceView.hpp"
#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"

#include <cmath>

namespace kartova {

void DefaultHomePageActionProvider::performSectionAction(const std::shared_ptr<SectionSettings>&,
                                                         const std::shared_ptr<SectionData>& item) {
    if (!item) return;
    const auto link = item->link && !item->link->empty() ? item->link : item->externalURL;
    if (!link || link->empty()) return;
    auto& service = CustomizationLayer::current()->kartovaService();
    if (const auto params = urlParams(*link)) {
        if (const auto category = params->find("category"); category != params->end()) {
            service.showCategory(category->second, std::nullopt, {}, true);
            return;
        }
        if (const auto products = params->find("product"); products != params->end()) {
            const auto ids = linkPieces(products->second, ',');
            if (ids.size() == 1) service.showProduct(ids.front(), true, false);
            if (ids.size() > 1) service.showProducts(ids, true);
            return;
        }
    }
    if (link->starts_with("http://") || link->starts_with("https://")) ui::Application::shared().openURL(*link);
}

void DefaultHomePageActionProvider::performShelfSectionAction(const Product& product) {
    CustomizationLayer::current()->kartovaService().showProduct(product.productId(), true, false);
}

DefaultHomePageCustomizationLayer::DefaultHomePageCustomizationLayer()
    : homePageActionProvider_(std::make_shared<DefaultHomePageActionProvider>()),
      homePageViewModel_(std::make_shared<HomePageViewModel>()) {}

DefaultHomePageCustomizationLayer::~DefaultHomePageCustomizationLayer() = default;

std::shared_ptr<DefaultHomePageCustomizationLayer> DefaultHomePageCustomizationLayer::current() {
    const auto layer = CustomizationLayer::current();
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<DefaultHomePageCustomizationLayer>(layer->homePageCustomizationLayer());
}

std::shared_ptr<HomePageCustomizationLayerProtocol::DatabaseListener>
DefaultHomePageCustomizationLayer::homePageViewModel() const {
    return homePageViewModel_;
}

std::shared_ptr<HomePageCustomizationLayerProtocol::DatabaseListener>
DefaultHomePageCustomizationLayer::homePageController() const {
    return homePageController_.lock();
}

std::vector<SectionTypes> DefaultHomePageCustomizationLayer::supportedSections() const {
    std::vector<SectionTypes> types;
    for (const auto type : allSectionTypes())
        if (type != SectionTypes::unsupported) types.push_back(type);
    return types;
}

std::shared_ptr<ui::View> DefaultHomePageCustomizationLayer::getCustomRightViewForNavBar() {
    return ui::View::make<ui::View>();
}

std::shared_ptr<ui::View> DefaultHomePageCustomizationLayer::getCustomLeftViewForNavBar() {
    auto button = ui::View::make<ui::Button>(ui::Rect{5.5, 5.5, 33, 33});
    if (const auto image = Utilities::getImage("navigationBarBackBtn")) {
        button->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
    }
    ThemeBindings::set_tintColor(*button, std::string(keys::theme::HomePage::navigationControllerTintColor));
    ui::setTransitionModifiers(*button, {ui::TransitionModifier::whenAppearing({ui::TransitionModifier::scale(0)}),
                                         ui::TransitionModifier::whenDisappearing({ui::TransitionModifier::scale(0)})});
    return button;
}

void DefaultHomePageCustomizationLayer::performCustomActionOnRightViewTapped(ui::ViewController& vc,
                                                                            const HomePageActionParams& params) {
    auto& presenter = ui::BannerPresenter::shared();
    // Whatever shows (the menu or another message) closes instead of opening the menu.
    if (presenter.current()) {
        presenter.hide(true);
        return;
    }
    auto* delegate = dynamic_cast<HomePageServiceViewDelegate*>(&vc);
    if (!delegate) return;
    const auto found = params.find("data");
    if (found == params.end()) return;
    const auto settings = std::dynamic_pointer_cast<HPServiceSectionSettings>(found->second);
    if (!settings) return;
    auto menu = ui::View::make<HomePageServiceView>(ui::Rect{0, 0, vc.view().bounds().width(), 0});
    const auto rows = std::ceil(static_cast<double>(settings->serviceItemArray.size()) / 3.0);
    menu->setBackgroundHeight(rows * HomePageServiceView::serviceItemHeight);
    menu->delegate = delegate;
    ui::BannerPresenter::Config config;
    // Inside the screen, just under its navigation bar: over the top of the home page's list.
    const auto* home = dynamic_cast<HomePageController*>(&vc);
    config.context = home && home->collectionView
                         ? ui::BannerPresenter::Context::inView(home->collectionView)
                         : ui::BannerPresenter::Context::viewController(vc.shared_from_this());
    config.duration = ui::BannerPresenter::Duration::forever();
    config.preferredStatusBarStyle = ui::StatusBarStyle::lightContent;
    presenter.show(std::move(config), std::move(menu));
}

}  // namespace kartova
