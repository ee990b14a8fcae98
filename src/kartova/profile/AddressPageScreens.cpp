// The delivery addresses page as the gallery and the screen check draw it, where the shopper
// meets it: the profile's page with the sample addresses (the first one active), the same page
// without addresses, and the checkout's picking form of it.
#include "kartova/profile/AddressViewController.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/profile/ProfileCardScreens.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

namespace {

/// The page where the profile screen shows it: the lower part of the screen, between the
/// profile's header and its tab bar (in the checkout: the address popup's height).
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
        return {0, size.height - height_ - 60, size.width, height_};
    }
    void reload() {
        view();
        view().layoutIfNeeded();
        page->loadAddressCards(true, false);
    }

    std::shared_ptr<AddressViewController> page;

private:
    ui::Float height_;
};

void reloadPage(ui::ViewController& screen) {
    if (auto* host = dynamic_cast<AddressPageHost*>(&screen)) host->reload();
}

}  // namespace

void AddressViewController::registerScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    registry.registerScreen("Profile", "AddressViewController", [] { return std::make_shared<AddressPageHost>(false, 420); });
    registry.registerFixture("Profile", "AddressViewController", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadPage(screen);
    });
    registry.registerScreen("Profile", "AddressViewController.Empty",
                            [] { return std::make_shared<AddressPageHost>(false, 420); });
    registry.registerFixture("Profile", "AddressViewController.Empty", [](ui::ViewController& screen) {
        Manager::DBGetCurrentUser(true);
        localRealmWriterWithRealm([](db::Database& database) { database.objects<UserAddress>().deleteAll(); });
        reloadPage(screen);
    });
    registry.registerScreen("Profile", "AddressViewController.Select",
                            [] { return std::make_shared<AddressPageHost>(true, 240); });
    registry.registerFixture("Profile", "AddressViewController.Select", [](ui::ViewController& screen) {
        installProfileAddressSamples();
        reloadPage(screen);
    });
}

}  // namespace kartova
