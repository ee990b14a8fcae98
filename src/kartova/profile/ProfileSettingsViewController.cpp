#include "kartova/profile/ProfileSettingsViewController.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/app/Window.hpp"
#include "web/WebView.hpp"

namespace kartova {

namespace {

constexpr ui::Float kRowHeight = 52;
constexpr ui::Float kCellMargin = 16;

ui::ViewController* topScreen() {
    const auto shell = appDelegate();
    const auto window = shell ? shell->window() : nullptr;
    return window ? topViewController(*window) : nullptr;
}

}  // namespace

// --- Cell --------------------------------------------------------------------------------------

SettingCell::SettingCell() : label(ui::View::make<ui::Label>()) {
    // A white row on the table's ground, which shows in the gaps between the rows.
    setBackgroundColor(ui::Color::white());
    label->setNumberOfLines(1);
    contentView()->addSubview(label);
}

void SettingCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    label->setFrame({kCellMargin, 0, std::max<ui::Float>(0, size.width - 2 * kCellMargin), size.height});
    label->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
}

void SettingCell::setupCell(const SettingCellViewModel& model) {
    label->setText(model.title);
    ThemeBindings::set_font(*label, std::string("Profile.Settings.CellLabelFont"));
    ThemeBindings::set_textColor(*label, std::string("Profile.Settings.CellLabelTextColor"));
    if (StoreLinks::isFromAppStore()) return;
    const bool named = model.identifier && !model.identifier->empty();
    setAccessibilityElement(named);
    setAccessibilityIdentifier(named ? *model.identifier : std::string());
}

// --- Screen ------------------------------------------------------------------------------------

ProfileSettingsViewController::ProfileSettingsViewController() : settingDataArray(parseValidSettingsData()) {}

std::vector<SettingData> ProfileSettingsViewController::parseValidSettingsData() {
    std::vector<SettingData> rows;
    const auto section = Manager::defaultsGetAny("settingsData", DataStorageIdentificators::platform);
    if (!section || !section->is_array()) return rows;
    for (const auto& object : *section) {
        if (!object.is_object()) return {};
        auto data = SettingData::fromJSON(object);
        if (!data.type || !data.identifier || !SettingCellViewModel::make(data)) continue;
        rows.push_back(std::move(data));
    }
    return rows;
}

void ProfileSettingsViewController::loadView() {
    auto root = ui::View::make<ui::View>(ui::Screen::main().bounds());
    tableView = ui::View::make<ui::TableView>(root->bounds());
    tableView->setAccessibilityIdentifier("ProfileSettingsViewController_tableView");
    tableView->registerClass<SettingCell>(SettingCell::reuseIdentifier);
    root->addSubview(tableView);
    setView(root);
}

void ProfileSettingsViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    configureNavigationBar();
    configurateTableView();
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->reloadData();
}

void ProfileSettingsViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const ui::Float top = statusBarHeight() + 44;
    tableView->setFrame({0, top, bounds.width(), std::max<ui::Float>(0, bounds.height() - top)});
}

void ProfileSettingsViewController::configureNavigationBar() {
    // The screen's own bar holds its back button; the navigation bar's would be a second one.
    navigationItem().setHidesBackButton(true, false);
    initFakeNavigationBar(44, std::string("Profile.Settings.SettingsNavigationBarColor"), true);
    backButton = ui::View::make<ui::Button>(ui::Rect{82, 5.5, 33, 33});
    backButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::_setImage(*backButton, std::string("Profile.ValidateCardBackButtonImage"), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*backButton, std::string("Profile.BackButtonImageColor"));
    backButton->setAccessibilityIdentifier("ProfileSettingsViewController_backButton");
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The bar's right-hand view where the bar reads left to right; right to left it closes the
    // settings from the left end, as the profile under them is closed.
    initTrailingContainer([weakSelf] {
        if (const auto self = std::static_pointer_cast<ProfileSettingsViewController>(weakSelf.lock())) {
            self->closeSettings();
        }
    }, false, backButton, 10);
    const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    const ui::Float sides = DeviceClass::screen() == DeviceTypes::iphone5 ? 210 : 220;
    settingsTitle = ui::View::make<ui::Label>(ui::Rect{0, 0, std::max<ui::Float>(0, barWidth - sides), 44});
    settingsTitle->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*settingsTitle, std::string("Profile.NavigationMenuTitleTextColor"));
    ThemeBindings::set_font(*settingsTitle, std::string("Profile.NavigationMenuTitleTextFont"));
    ThemeBindings::set_text(*settingsTitle, std::string("Profile.SettingsScreen.SettingsTitle"));
    ThemeBindings::setT_backgroundColor(*settingsTitle, std::string("Profile.Settings.SettingsNavigationBarColor"));
    settingsTitle->setAccessibilityIdentifier("ProfileSettingsViewController_settingsTitle");
    initTitleContainer(nullptr, false, settingsTitle, true);
}

void ProfileSettingsViewController::configurateTableView() {
    ThemeBindings::setT_backgroundColor(*tableView, std::string("Profile.Settings.TableViewBackgroundColor"));
    ThemeBindings::setT_backgroundColor(view(), std::string("Profile.Settings.TableViewBackgroundColor"));
    view().setNeedsLayout();
}

void ProfileSettingsViewController::closeSettings() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// --- Table -------------------------------------------------------------------------------------

long ProfileSettingsViewController::numberOfSections(ui::TableView& /*table*/) {
    return static_cast<long>(settingDataArray.size());
}

long ProfileSettingsViewController::numberOfRowsInSection(ui::TableView& /*table*/, long /*section*/) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> ProfileSettingsViewController::cellForRowAt(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    auto cell = std::dynamic_pointer_cast<SettingCell>(table.dequeueReusableCell(SettingCell::reuseIdentifier, indexPath));
    const auto model = section < settingDataArray.size() ? SettingCellViewModel::make(settingDataArray[section])
                                                         : std::nullopt;
    if (!cell || !model) return std::make_shared<ui::TableViewCell>();
    cell->setupCell(*model);
    return cell;
}

std::optional<ui::Float> ProfileSettingsViewController::heightForFooterInSection(ui::TableView& /*table*/, long /*section*/) {
    return heightForFooterInSectionValue;
}

std::shared_ptr<ui::View> ProfileSettingsViewController::viewForFooterInSection(ui::TableView& table, long /*section*/) {
    auto gap = ui::View::make<ui::View>(ui::Rect{0, 0, table.bounds().width(), heightForFooterInSectionValue});
    ThemeBindings::setT_backgroundColor(*gap, std::string("Profile.Settings.TableViewBackgroundColor"));
    return gap;
}

std::optional<ui::Float> ProfileSettingsViewController::heightForRowAt(ui::TableView& /*table*/,
                                                                      const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void ProfileSettingsViewController::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= settingDataArray.size() || !settingDataArray[section].type) return;
    const auto& setting = settingDataArray[section];
    switch (*setting.type) {
        case SettingType::url: {
            const auto found = setting.params.find("data");
            openWebView(found != setting.params.end() && found->is_string() ? found->get<std::string>() : std::string());
            break;
        }
        case SettingType::changePassword: openChangePasswordView(); break;
        case SettingType::logout: logoutConfirmationDialog(); break;
        case SettingType::version: break;
    }
}

// --- Row actions -------------------------------------------------------------------------------

void ProfileSettingsViewController::openWebView(const std::string& url) {
    // A configured row may name anything; only web pages open in the web view.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        if (!url.empty()) Utilities::print("Settings row with an address that is not a web page");
        return;
    }
    auto* top = topScreen();
    if (!top) return;
    web::URLRequest request;
    request.url = url;
    request.cachePolicy = web::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData;
    request.timeoutInterval = 10;
    auto page = std::make_shared<SimpleWebViewController>();
    page->setup(std::move(request));
    page->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    top->present(page, true);
}

void ProfileSettingsViewController::openChangePasswordView() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasScreen(kChangePasswordStoryboard, kChangePasswordIdentifier)) return;
    auto screen = registry.instantiateViewController(kChangePasswordStoryboard, kChangePasswordIdentifier);
    if (!screen || std::string_view(screen->typeName()) != "ChangePasswordViewController") return;
    if (auto* top = topScreen()) top->present(screen, true);
}

void ProfileSettingsViewController::logoutConfirmationDialog() {
    Manager::generateFeedback(FeedbackType::warning);
    const auto signOut = [] {
        const auto root = CustomizationLayer::current();
        if (const auto layer = root ? root->profileCustomizationLayer() : nullptr) layer->logout();
    };
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        signOut();
        return;
    }
    const auto& texts = ResourceManager::shared();
    auto alert = ui::AlertController::make(texts.LocalizedStringBy("Profile.Logout.Title"),
                                           texts.LocalizedStringBy("Profile.Logout.Message") + " " + user->getFullName(),
                                           ui::AlertController::Style::alert);
    auto cancel = ui::AlertAction::make(texts.LocalizedStringBy("Profile.Logout.Cancel"), ui::AlertAction::Style::defaultStyle,
                                        [](ui::AlertAction&) { Manager::generateFeedback(FeedbackType::cancelled); });
    auto ok = ui::AlertAction::make(texts.LocalizedStringBy("Profile.Logout.Ok"), ui::AlertAction::Style::destructive,
                                    [signOut](ui::AlertAction&) {
                                        Manager::generateFeedback(FeedbackType::medium);
                                        signOut();
                                    });
    if (ShelfConstants::checkReversedNavigationBarItems()) {
        alert->addAction(cancel);
        alert->addAction(ok);
    } else {
        alert->addAction(ok);
        alert->addAction(cancel);
    }
    present(alert, true);
}

}  // namespace kartova
