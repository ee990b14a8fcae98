#pragma once

#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/home/HomePageData.hpp"
#include "ui/core/UiForward.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class HomePageController;
class HomePageViewModel;
class Product;

/// What a tapped section item or shelf-strip product leads to.
class HomePageActionProvider {
public:
    virtual ~HomePageActionProvider() = default;
    virtual void performSectionAction(const std::shared_ptr<SectionSettings>& settings,
                                      const std::shared_ptr<SectionData>& item) = 0;
    virtual void performShelfSectionAction(const Product& product) = 0;
};

/// The generic provider: a tapped item's shelf link ("...?category=<id>" or "...?product=<ids>")
/// opens that category or those products on the shelf, a web link opens outside the app, and a
/// tapped strip product opens on the shelf.
///
/// A retailer with its own provider (Brenmoor's) replaces it. The Velmstad, Pastiel and Merivane
/// variants have none and keep this one: without these roads every banner and strip of their home
/// pages would lead nowhere.
class DefaultHomePageActionProvider : public HomePageActionProvider {
public:
    void performSectionAction(const std::shared_ptr<SectionSettings>& settings,
                              const std::shared_ptr<SectionData>& item) override;
    void performShelfSectionAction(const Product& product) override;
};

/// Values handed to the navigation bar's custom actions ("data": the service settings).
using HomePageActionParams = std::map<std::string, std::shared_ptr<SectionSettings>>;

/// The retailer's handle on the home page: which sections may show, the navigation bar's side
/// views and their actions, the one view model, the action provider and the current screen.
/// Main thread only.
class DefaultHomePageCustomizationLayer : public HomePageCustomizationLayerProtocol {
public:
    DefaultHomePageCustomizationLayer();
    ~DefaultHomePageCustomizationLayer() override;

    /// The active customization layer's home layer when it is one of these; none otherwise.
    static std::shared_ptr<DefaultHomePageCustomizationLayer> current();

    // The launcher's view of the slot.
    std::shared_ptr<DatabaseListener> homePageViewModel() const override;
    std::shared_ptr<DatabaseListener> homePageController() const override;

    const std::shared_ptr<HomePageViewModel>& viewModel() const { return homePageViewModel_; }
    /// The last home screen that loaded its view, while it exists (held weakly: a screen that
    /// has gone must not be kept alive by its layer).
    std::shared_ptr<HomePageController> controller() const { return homePageController_.lock(); }
    void setHomePageController(const std::shared_ptr<HomePageController>& controller) { homePageController_ = controller; }
    const std::shared_ptr<HomePageActionProvider>& homePageActionProvider() const { return homePageActionProvider_; }
    void setHomePageActionProvider(std::shared_ptr<HomePageActionProvider> provider) {
        homePageActionProvider_ = std::move(provider);
    }

    /// Every section type but `unsupported`, in declaration order.
    virtual std::vector<SectionTypes> supportedSections() const;
    /// An empty view.
    virtual std::shared_ptr<ui::View> getCustomRightViewForNavBar();
    /// No retailer nib for the best-seller strip.
    virtual std::optional<std::string> getCustomCellForBestSellerCell() { return std::nullopt; }
    /// The back-style button in the navigation tint, growing in and shrinking out in transitions.
    virtual std::shared_ptr<ui::View> getCustomLeftViewForNavBar();
    /// Toggles the service menu over `vc` (params "data": the header's service settings).
    virtual void performCustomActionOnRightViewTapped(ui::ViewController& vc, const HomePageActionParams& params);
    virtual void performCustomActionOnLeftViewTapped(ui::ViewController& /*vc*/, const HomePageActionParams& /*params*/) {}
    virtual void performCustomActionOnViewWillAppear(ui::ViewController& /*vc*/, const HomePageActionParams& /*params*/) {}

protected:
    std::weak_ptr<HomePageController> homePageController_;
    std::shared_ptr<HomePageActionProvider> homePageActionProvider_;
    std::shared_ptr<HomePageViewModel> homePageViewModel_;
};

}  // namespace kartova
