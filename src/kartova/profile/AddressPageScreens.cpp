// The delivery addresses page as the gallery and the screen check draw it, where the shopper
// meets it: the profile's page with the sample addresses (the first one active), the same page
// without addresses, its popup, and the checkout's picking form of it.
#include "kartova/profile/AddressViewController.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/profile/ProfileCardScreens.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

namespace {

/// The page where the profile screen shows it: the lower part of the screen, between the
/// profile's header and its tab bar, as high as the profile makes it (no height given), or in
/// the checkout the address popup's height.
constexpr ui::Float kProfilePageHeight = 0;

class AddressPageHost : public ui::ViewController {
public:
    AddressPageHost(bool selectMode, ui::Float height) : height_(height) {
        page = std::make_shared<AddressViewController>();
        page->isSelectMode = selectMode;
        page->showWithStoreOnly = selectMode;
    }
    const char* typeName() const override { return "AddressPageHost"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
        addChild(page);
        page->view().setFrame(pageFrame());
        view().addSubview(page->view().shared_from_this());
        page->didMoveToParent(this);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        page->view().setFrame(pageFrame());
        page->view().layoutIfNeeded();
    }
    ui::Rect pageFrame() {
        const auto size = view().bounds().size;
        // The profile gives its pages two thirds of the screen's width in height.
        const ui::Float height = height_ > 0 ? height_ : size.width * 2 / 3;
        return {0, size.height - height - 60, size.width, height};
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        // The popup needs the window the page is shown in.
        if (!openPopupOnAppear || !page->addressesList) return;
        openPopupOnAppear = false;
        if (const auto address = page->addressesList->first()) page->addNewPopup(*address);
    }
    void reload() {
        view();
        view().layoutIfNeeded();
        page->loadAddressCards(true, false);
    }

    std::shared_ptr<AddressViewController> page;
    bool openPopupOnAppear = false;

private:
    ui::Float height_;
};

void reloadPage(ui::ViewController& screen) {
    if (auto* host = dynamic_cast<AddressPageHost*>(&screen)) host->reload();
}

}  // namespace

void AddressViewController::registerScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    registry.registerScreen("Profile", "AddressViewController", [] { return std::make_shared<AddressPageHost>(false, kProfilePageHeight); });
    registry.registerFixture("Profile", "AddressViewController", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadPage(screen);
    });
    registry.registerScreen("Profile", "AddressViewController.Empty",
                            [] { return std::make_shared<AddressPageHost>(false, kProfilePageHeight); });
    registry.registerFixture("Profile", "AddressViewController.Empty", [](ui::ViewController& screen) {
        Manager::DBGetCurrentUser(true);
        localRealmWriterWithRealm([](db::Database& database) { database.objects<UserAddress>().deleteAll(); });
        reloadPage(screen);
    });
    // The popup opened on the centred card, as a tap opens it (over the profile's navigation).
    registry.registerScreen("Profile", "AddressViewController.Popup", [] {
        auto navigation = ui::ViewController::make<ui::NavigationController>(std::make_shared<AddressPageHost>(false, kProfilePageHeight));
        navigation->setNavigationBarHidden(true, false);
        return navigation;
    });
    registry.registerFixture("Profile", "AddressViewController.Popup", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        auto* navigation = dynamic_cast<ui::NavigationController*>(&screen);
        auto* host = navigation ? dynamic_cast<AddressPageHost*>(navigation->topViewController()) : nullptr;
        if (!host) return;
        screen.view();
        host->reload();
        host->openPopupOnAppear = true;
    });
    registry.registerScreen("Profile", "AddressViewController.Select",
                            [] { return std::make_shared<AddressPageHost>(true, 240); });
    registry.registerFixture("Profile", "AddressViewController.Select", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadPage(screen);
    });
}

}  // namespace kartova
