#include "kartova/profile/ProfileAccountScreens.hpp"

#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/profile/BasicMembershipPopup.hpp"
#include "kartova/profile/KovaMembershipPopup.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/profile/MembershipViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/profile/PreferencesPopupView.hpp"
#include "kartova/profile/PreferencesViewController.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/FileSaveHelper.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace kartova {

namespace {

struct ClubSample {
    std::int64_t id;
    const char* name;
    const char* hebrewName;
    const char* login;
    const char* logo;
};

constexpr ClubSample kClubs[] = {
    {1, "Brenmoor Club", "\u05DE\u05D5\u05E2\u05D3\u05D5\u05DF \u05D1\u05E8\u05E0\u05DE\u05D5\u05E8", "noa.levi",
     kClubLogos[0]},
    {2, "Lior Pharm", "\u05DC\u05D9\u05D0\u05D5\u05E8 \u05E4\u05D0\u05E8\u05DD", "noa.l", kClubLogos[1]},
    {3, "Galil Bakery", "\u05DE\u05D0\u05E4\u05D9\u05D9\u05EA \u05D4\u05D2\u05DC\u05D9\u05DC", "noa", kClubLogos[2]},
};

// Makes the catalogue the screens read their clubs from; set by the gallery.
std::function<void()>& catalogueInstaller() {
    static std::function<void()> installer;
    return installer;
}

// The catalogue's clubs, named in the shopper's language.
void installClubs() {
    if (catalogueInstaller()) catalogueInstaller()();
    const auto catalogue = db::Database::open();
    if (!catalogue) return;
    const bool hebrew = Utilities::isRTL();
    catalogue->write([&] {
        for (const auto& club : kClubs) {
            catalogue->create("Retailer",
                              {{"retailerId", club.id},
                               {"retailerName", hebrew ? club.hebrewName : club.name},
                               {"retailerTopLogo", club.logo}},
                              db::UpdatePolicy::modified);
        }
    });
}

// The shopper's cards of the first `count` clubs.
std::vector<UserMemberShip> installCards(std::size_t count) {
    std::vector<UserMemberShip> cards;
    if (const auto user = Manager::DBGetCurrentUser(true); user && user->getUserMemberships().count() > 0) {
        for (const auto& card : user->getUserMemberships()) cards.push_back(card);
        return cards;
    }
    for (std::size_t i = 0; i < count && i < std::size(kClubs); ++i) {
        if (auto card = UserMemberShip::Sync(Json{{"source_id", kClubs[i].id}, {"login", kClubs[i].login},
                                                  {"uc_membership_id", 301 + static_cast<std::int64_t>(i)},
                                                  {"has_club_card", true}, {"cardNumber", "4580 1200 77" + std::to_string(i)}},
                                             -1)) {
            cards.push_back(*card);
        }
    }
    return cards;
}

// The bundle's preferences as a Hebrew-speaking shopper's device has them: named in Hebrew, switched alike.
void installHebrewPreferences() {
    if (!Utilities::isRTL()) return;
    const Json list = Json::parse(R"([
      {"categoryName": "תזונה", "preferences": [
        {"preference_key": "vegan", "preference_name": "טבעוני", "is_active": false},
        {"preference_key": "vegetarian", "preference_name": "צמחוני", "is_active": false},
        {"preference_key": "gluten_free", "preference_name": "ללא גלוטן", "is_active": false},
        {"preference_key": "lactose_free", "preference_name": "ללא לקטוז", "is_active": false},
        {"preference_key": "nut_free", "preference_name": "ללא אגוזים", "is_active": false},
        {"preference_key": "kosher", "preference_name": "כשר", "is_active": true},
        {"preference_key": "organic", "preference_name": "אורגני", "is_active": false}]},
      {"categoryName": "מבצעים ועדכונים", "preferences": [
        {"preference_key": "weekly_offers", "preference_name": "מבצעי השבוע בדוא\"ל", "is_active": true},
        {"preference_key": "order_sms", "preference_name": "עדכוני הזמנה במסרון", "is_active": true},
        {"preference_key": "nearby_deals", "preference_name": "מבצעים בחנויות שלי בהתראות", "is_active": false}]}
    ])");
    try {
        FileSaveHelper(PreferencesPopupView::kFileName, FileSaveHelper::FileExtension::json, "",
                       SearchPathDirectory::documentDirectory)
            .saveFile(list);
    } catch (const FileSaveHelper::Error&) {
    }
}

// A page in a page area of the profile's size (two thirds of the width high, above the tab bar),
// and optionally a popup over it.
class AccountPageHost : public ui::ViewController {
public:
    using Prepare = std::function<void(AccountPageHost&)>;

    AccountPageHost(const char* name, std::shared_ptr<KovaProfileViewController> page) : name_(name), page_(std::move(page)) {}
    const char* typeName() const override { return name_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // The profile's header is above the page area.
        view().setBackgroundColor(ui::Color::rgb255(242, 243, 245));
        addChild(page_);
        view().addSubview(page_->viewPtr());
        page_->didMoveToParent(this);
        placePage();
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        placePage();
    }

    /// Shows `content` in a popup container over the page.
    void showPopup(std::shared_ptr<ui::View> content) {
        popup = ui::View::make<PopUpContainerView>(nullptr, this, std::move(content));
        view().addSubview(popup);
        popup->animateIn();
    }

    const std::shared_ptr<KovaProfileViewController>& page() const { return page_; }
    std::shared_ptr<PopUpContainerView> popup;

private:
    void placePage() {
        const auto bounds = view().bounds();
        const ui::Float height = std::round(bounds.width() * 2 / 3);
        page_->view().setFrame({0, bounds.height() - 49 - height, bounds.width(), height});
    }

    const char* name_;
    std::shared_ptr<KovaProfileViewController> page_;
};

// Makes the screen the pages are shown on; set by the gallery.
AccountPageScreen& screenMaker() {
    static AccountPageScreen maker;
    return maker;
}

std::shared_ptr<ui::ViewController> makeAccountScreen(const char* hostName, std::shared_ptr<KovaProfileViewController> page,
                                                      const char* key) {
    if (screenMaker()) {
        if (auto screen = screenMaker()(page, key)) return screen;
    }
    return std::make_shared<AccountPageHost>(hostName, std::move(page));
}

// `content` in the popup container over `screen`, as the pages open their popups: over the
// navigation stack when there is one. Over a page standing alone at once; over a screen around
// the page half a second on, as the shopper's tap comes once the page is up.
void showPopup(ui::ViewController& screen, std::function<std::shared_ptr<ui::View>()> makeContent,
               std::function<void(ui::View&)> prepare = nullptr) {
    const auto show = [makeContent = std::move(makeContent), prepare = std::move(prepare)](ui::ViewController& shown) {
        auto content = makeContent();
        if (!content) return;
        if (auto* host = dynamic_cast<AccountPageHost*>(&shown)) {
            host->showPopup(content);
        } else {
            auto popup = ui::View::make<PopUpContainerView>(nullptr, &shown, content);
            auto* navigation = shown.navigationController();
            (navigation ? navigation->view() : shown.view()).addSubview(popup);
            popup->animateIn();
        }
        if (prepare) {
            content->layoutIfNeeded();
            prepare(*content);
        }
    };
    if (dynamic_cast<AccountPageHost*>(&screen)) {
        screen.view();
        show(screen);
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
    Utilities::delay(0.5, [weak, show] {
        if (const auto shown = weak.lock()) show(*shown);
    });
}

void registerMembershipPage(ui::ScreenRegistry& registry, const std::string& name, std::size_t cards) {
    registry.registerScreen("Profile", name, [] {
        return makeAccountScreen("MembershipPageHost", std::make_shared<MembershipViewController>(), ProfileTabKeys::membership);
    });
    // The page reads the shopper's cards as it loads.
    registry.registerFixture("Profile", name, [cards](ui::ViewController&) {
        installClubs();
        installCards(cards);
    });
}

// The membership popup over the page; `prepare` brings it to the state drawn.
void registerMembershipPopup(ui::ScreenRegistry& registry, const std::string& name, std::size_t cards, bool forOwnCard,
                             std::function<void(BasicMembershipPopup&)> prepare) {
    registry.registerScreen("Profile", name, [] {
        return makeAccountScreen("MembershipPopupHost", std::make_shared<MembershipViewController>(), ProfileTabKeys::membership);
    });
    registry.registerFixture("Profile", name, [cards, forOwnCard, prepare](ui::ViewController& screen) {
        installClubs();
        const auto own = installCards(cards);
        KovaMembershipPopup::Params params{{std::string(Constants::K_MEMBERSHIP_STATE), MembershipState::choose}};
        if (forOwnCard && !own.empty()) {
            params[std::string(Constants::K_DATA)] = own.back();
            params[std::string(Constants::K_MEMBERSHIP_STATE)] = MembershipState::alreadyVerified;
        }
        showPopup(
            screen, [params] { return std::shared_ptr<ui::View>(KovaMembershipPopup::initBasicMembershipView(params)); },
            [prepare](ui::View& content) {
                if (auto* basic = dynamic_cast<BasicMembershipPopup*>(&content); basic && prepare) prepare(*basic);
            });
    });
}

}  // namespace

void registerProfileAccountScreens(ui::ScreenRegistry& registry, std::function<void()> installCatalogue,
                                   AccountPageScreen makeScreen) {
    catalogueInstaller() = std::move(installCatalogue);
    screenMaker() = std::move(makeScreen);
    registerMembershipPage(registry, "MembershipViewController", 3);
    registerMembershipPage(registry, "MembershipViewController.Empty", 0);
    registerMembershipPopup(registry, "BasicMembershipPopup", 1, false, nullptr);
    registerMembershipPopup(registry, "BasicMembershipPopup.Edit", 1, false, [](BasicMembershipPopup& popup) {
        popup.didSelectItem(0);
        // A Hebrew-speaking shopper's club account is her phone number.
        popup.userNameField->setText(Utilities::isRTL() ? "0528463172" : "noa.levi");
    });
    registerMembershipPopup(registry, "BasicMembershipPopup.Verified", 3, true, nullptr);
    registerMembershipPopup(registry, "BasicMembershipPopup.AllCards", 3, false, nullptr);

    registry.registerScreen("Profile", "PreferencesViewController", [] {
        return makeAccountScreen("PreferencesPageHost", std::make_shared<PreferencesViewController>(),
                                 ProfileTabKeys::preferences);
    });
    registry.registerFixture("Profile", "PreferencesViewController", [](ui::ViewController&) {
        if (catalogueInstaller()) catalogueInstaller()();
    });
    registry.registerScreen("Profile", "PreferencesPopupView", [] {
        return makeAccountScreen("PreferencesPopupHost", std::make_shared<PreferencesViewController>(),
                                 ProfileTabKeys::preferences);
    });
    registry.registerFixture("Profile", "PreferencesPopupView", [](ui::ViewController& screen) {
        if (catalogueInstaller()) catalogueInstaller()();
        installHebrewPreferences();
        showPopup(screen, [] { return std::shared_ptr<ui::View>(PreferencesPopupView::initView()); });
    });
}

}  // namespace kartova
