#include "kartova/launch/SelectPlatformViewController.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/api/PlatformAPILayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/TextKeysLaunch.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <nlohmann/json.hpp>

#include <cmath>

namespace kartova {

namespace {

using PickerTexts = keys::text::SelectPlatformScreenLocalization;
using PickerThemes = keys::theme::SelectPlatformScreenTheme;

std::string pickerText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

bool pickerIsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The stored id lives nested under "platformData", which removing the dotted key leaves in
// place (and a property list holds no null): it gets the store's "no value" number, which every
// reader takes for no platform.
void pickerForgetPlatformId() {
    constexpr std::int64_t kPickerNoPlatform = -999;
    Manager::defaultsSave(Json(kPickerNoPlatform), Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
}

std::string pickerLower(const std::string& text) {
    std::string lowered;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lowered);
    return lowered;
}

}  // namespace

// --- Card ----------------------------------------------------------------------------------

CellPlatform::CellPlatform() {
    ThemeBindings::setT_backgroundColor(*this, std::string(PickerThemes::cellColorBackground));
    layer().setCornerRadius(10);
}

void CellPlatform::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // Made on the first layout, at the card's size; later passes only place them.
    const auto size = bounds().size;
    if (!imageRetailer) {
        imageRetailer = ui::View::make<ui::ImageView>();
        imageRetailer->setContentMode(ui::ContentMode::scaleAspectFit);
        contentView()->addSubview(imageRetailer);
        labelNameRetailer = ui::View::make<ui::Label>();
        labelNameRetailer->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_font(*labelNameRetailer, std::string(PickerThemes::cellRetailerLabelTextFont));
        ThemeBindings::set_textColor(*labelNameRetailer, std::string(PickerThemes::cellRetailerLabelColor));
        labelNameRetailer->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        labelNameRetailer->setNumberOfLines(2);
        contentView()->addSubview(labelNameRetailer);
    }
    imageRetailer->setFrame({8, 16, size.width - 16, size.height - 96});
    labelNameRetailer->setFrame({0, imageRetailer->frame().maxY() + 16, size.width, 48});
}

void CellPlatform::setRetailerImage(const std::optional<std::string>& url) {
    if (!imageRetailer) layoutSubviews();
    if (!url || url->empty()) {
        Utilities::print(std::string("app image = empty"));
        setPlaceholder();
        return;
    }
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = Utilities::getImage("KartovaLogoImage");
    ImageViewExtensions::loadImage(imageRetailer, *url, options);
}

void CellPlatform::setPlaceholder() {
    if (!imageRetailer) layoutSubviews();
    ImageViewExtensions::cancelImageLoad(*imageRetailer);
    imageRetailer->setImage(Utilities::getImage("KartovaLogoImage"));
}

// --- Screen --------------------------------------------------------------------------------

SelectPlatformViewController::SelectPlatformViewController() = default;

SelectPlatformViewController::~SelectPlatformViewController() {
    for (const auto& request : {listRequest_, configRequest_}) {
        if (request) request->dispose();
    }
}

void SelectPlatformViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    requestPlatforms();
    ThemeBindings::setT_backgroundColor(view(), std::string(PickerThemes::backgroundColor));
    if (navigationController()) initTopBar();
    const ui::Float width = ui::Screen::main().bounds().width();
    flowLayout = std::make_shared<ui::CollectionViewFlowLayout>();
    flowLayout->setScrollDirection(ui::ScrollDirection::vertical);
    flowLayout->setSectionInset({0, 8, 0, 8});
    flowLayout->setMinimumInteritemSpacing(0);
    flowLayout->setMinimumLineSpacing(10);
    const ui::Float side = width / 2 - 16;
    flowLayout->setItemSize({side, side});
    initSearchView();
    initCollection();
}

void SelectPlatformViewController::initDelegates() {
    if (searchField) searchField->setDelegate(this);
    if (collectionView) {
        collectionView->setDelegate(this);
        collectionView->setDataSource(this);
    }
}

void SelectPlatformViewController::deinitDelegates() {
    if (searchField) searchField->setDelegate(nullptr);
    if (collectionView) {
        collectionView->setDelegate(nullptr);
        collectionView->setDataSource(nullptr);
    }
}

void SelectPlatformViewController::initTopBar() {
    initFakeNavigationBar(44, std::nullopt, true);
    backBtn = ui::View::make<ui::Button>(ui::Rect{5.5, 5.5, 33, 33});
    if (const auto arrow = Utilities::getImage("navigationBarBackBtn")) {
        backBtn->setBackgroundImage(arrow->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate), ui::controlStateNormal);
    }
    backBtn->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_tintColor(*backBtn, std::string(PickerThemes::navigationControllerTintColor));
    ui::setSharedElementId(*backBtn, "cityLabel");
    // The arrow points the way back in a right-to-left layout too.
    if (Utilities::isRTL()) backBtn->setTransform(ui::AffineTransform::rotation(M_PI));
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    initLeftContainer(
        [weak] {
            if (const auto picker = std::dynamic_pointer_cast<SelectPlatformViewController>(weak.lock())) {
                picker->closeSelectionPlatformsView();
            }
        },
        false, {backBtn}, 10);
    if (!navBarTitleLabel) {
        const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().width() : view().bounds().width();
        navBarTitleLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, barWidth - 200, 44});
        navBarTitleLabel->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_textColor(*navBarTitleLabel, std::string(ProfileControllerTheme::navigationMenuTitleTextColor));
        ThemeBindings::set_font(*navBarTitleLabel, std::string(ProfileControllerTheme::navigationMenuTitleTextFont));
        ThemeBindings::set_text(*navBarTitleLabel, std::string(PickerTexts::screenTitle));
        ui::setSharedElementId(*navBarTitleLabel, "platformButton");
    }
    initTitleContainer(nullptr, false, navBarTitleLabel, false);
}

void SelectPlatformViewController::initSearchView() {
    if (searchField) return;
    const ui::Float top = statusBarHeight() + (navigationController() ? 44 : 0);
    searchField = ui::View::make<ui::SearchBar>();
    searchField->setFrame({0, top, view().bounds().width(), 44});
    searchField->setBackgroundColor(ui::Color::white());
    searchField->setAlpha(0);
    searchField->setDelegate(this);
    searchField->setAccessibilityIdentifier("platformSearchBar");
    ThemeBindings::set_placeholder(*searchField, std::string(PickerTexts::searchPlaceholder));
    if (Utilities::isRTL()) searchField->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    view().addSubview(searchField);
}

void SelectPlatformViewController::initCollection() {
    const auto screen = ui::Screen::main().bounds();
    const ui::Float status = statusBarHeight();
    const bool pushed = navigationController() != nullptr;
    const ui::Rect frame = pushed ? ui::Rect{0, status + 96, screen.width(), screen.height() - (status + 44)}
                                  : ui::Rect{0, status + 52, screen.width(), screen.height() - (status + 52)};
    collectionView = ui::View::make<ui::CollectionView>(frame, flowLayout);
    collectionView->registerClass<CellPlatform>(CellPlatform::kReuseIdentifier);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setBounces(true);
    collectionView->setAlwaysBounceVertical(true);
    collectionView->setClipsToBounds(true);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    // The cards read as the language does: the backend's first platform at the leading edge.
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    initDelegates();
    view().addSubview(collectionView);
    collectionView->reloadData();
    collectionView->setContentInset({10, 0, pushed ? 44.0 : 0.0, 0});
    collectionView->setAccessibilityIdentifier("platformCollectionView");
}

void SelectPlatformViewController::requestPlatforms() {
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto platforms = api ? api->platformAPILayer() : nullptr;
    if (!platforms) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto picker = [weak] { return std::dynamic_pointer_cast<SelectPlatformViewController>(weak.lock()); };
    if (listRequest_) listRequest_->dispose();
    listRequest_ = platforms->getAllPlatforms()
                       .observeOn(rx::QueueScheduler::main())
                       .start(rx::Observer<std::vector<PlatformPreview>, KovaError>({
                           .value = [picker](const std::vector<PlatformPreview>& list) {
                               if (const auto self = picker()) self->platformsArrived(list);
                           },
                           .failed = [picker](const KovaError& error) {
                               if (const auto self = picker()) self->platformsFailed(error.message);
                           },
                       }));
}

void SelectPlatformViewController::platformsArrived(std::vector<PlatformPreview> platforms) {
    allPlatformsArray = std::move(platforms);
    platformsArray = allPlatformsArray;
    if (!collectionView) return;
    collectionView->reloadData();
    // One platform is no choice: it is taken at once.
    if (platformsArray.size() == 1) {
        selectPlatform(platformsArray.front());
        return;
    }
    if (searchField) searchField->setAlpha(1);
}

void SelectPlatformViewController::platformsFailed(const std::string& message) {
    auto alert = ui::AlertController::make(pickerText(PickerTexts::errorAlertTitle), message,
                                           ui::AlertController::Style::alert);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    alert->addAction(ui::AlertAction::make(pickerText(PickerTexts::errorAlertOk), ui::AlertAction::Style::defaultStyle,
                                           [weak](ui::AlertAction&) {
                                               if (const auto picker = std::dynamic_pointer_cast<SelectPlatformViewController>(
                                                       weak.lock())) {
                                                   picker->requestPlatforms();
                                               }
                                           }));
    Utilities::showAlert(alert);
}

long SelectPlatformViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(platformsArray.size());
}

std::shared_ptr<ui::CollectionViewCell> SelectPlatformViewController::cellForItemAt(ui::CollectionView& grid,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCell(CellPlatform::kReuseIdentifier, indexPath);
    auto* card = dynamic_cast<CellPlatform*>(cell.get());
    const auto row = static_cast<std::size_t>(indexPath.item);
    if (!card || row >= platformsArray.size()) return cell;
    const auto& platform = platformsArray[row];
    card->setRetailerImage(platform.logoUrl());
    if (const auto name = platform.platformName()) card->labelNameRetailer->setText(*name);
    if (!StoreLinks::isFromAppStore()) {
        const std::string id = "CellPlatform_" + platform.platformName().value_or("");
        card->setAccessibilityIdentifier(id);
        card->setAccessibilityElement(platform.platformName().has_value());
    }
    return cell;
}

void SelectPlatformViewController::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item);
    if (row >= platformsArray.size()) return;
    Manager::generateFeedback(FeedbackType::heavy);
    // One choice at a time.
    view().setUserInteractionEnabled(false);
    selectPlatform(platformsArray[row]);
}

void SelectPlatformViewController::scrollViewDidScroll(ui::ScrollView&) { ui::endEditing(view(), true); }

void SelectPlatformViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (pickerIsBlank(text)) {
        platformsArray = allPlatformsArray;
    } else {
        // Any letter case, anywhere in the name, the typed text as it is (spaces included).
        const std::string typed = pickerLower(text);
        platformsArray.clear();
        for (const auto& platform : allPlatformsArray) {
            const auto name = platform.platformName();
            if (name && pickerLower(*name).find(typed) != std::string::npos) platformsArray.push_back(platform);
        }
    }
    if (collectionView) collectionView->reloadData();
}

void SelectPlatformViewController::selectPlatform(const PlatformPreview& currentPlatform) {
    Manager::clearAppCache(false);
    Manager::clearLocalRealm();
    Manager::defaultsSave(Json(currentPlatform.platformId()), Platform::Data::K_Platform_ID,
                          DataStorageIdentificators::platform);
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) {
        choiceFailed();
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto platform = currentPlatform;
    auth->fetchKartovaToken(true, [weak, platform](bool success, const std::optional<KovaError>&) {
        dispatch::MainQueue::shared().async([weak, platform, success] {
            const auto picker = std::dynamic_pointer_cast<SelectPlatformViewController>(weak.lock());
            if (!picker) return;
            if (success) {
                picker->loadPlatform(platform);
            } else {
                picker->choiceFailed();
            }
        });
    });
}

void SelectPlatformViewController::loadPlatform(const PlatformPreview& currentPlatform) {
    Manager::clearPlatformDefaults(false);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Manager::getPlatform(currentPlatform.platformId(), [weak](bool success, const std::optional<KovaError>&) {
        dispatch::MainQueue::shared().async([weak, success] {
            const auto picker = std::dynamic_pointer_cast<SelectPlatformViewController>(weak.lock());
            if (!picker) return;
            const auto database = CustomizationLayer::current()->dataBaseManager();
            const bool ready = success && database && !pickerIsBlank(database->realmLink());
            if (!ready) {
                picker->choiceFailed();
                return;
            }
            picker->resourcesObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
                std::string(ResourceManager::RemoteResourcesLoaded), [weak](const foundation::Notification&) {
                    if (const auto self = std::dynamic_pointer_cast<SelectPlatformViewController>(weak.lock())) {
                        self->goToSplashScreen();
                    }
                });
            if (const auto resources = CustomizationLayer::current()->resourceManagerCustomizationLayer()) {
                resources->loadLanguagesFromRemoteResources(resources->getLangList());
                resources->loadThemesFromRemoteResources(resources->getThemeList());
            }
            picker->view().setUserInteractionEnabled(true);
        });
    });
}

void SelectPlatformViewController::choiceFailed() {
    // Nothing of the failed choice stays: a later start must not find a platform id without its
    // token or configuration.
    Manager::getKeychain().remove("userToken");
    pickerForgetPlatformId();
    Manager::clearPlatformDefaults(false);
    Manager::clearAppCache(false);
    Manager::clearLocalRealm();
    presentNotReadyAlert();
    view().setUserInteractionEnabled(true);
}

void SelectPlatformViewController::presentNotReadyAlert() {
    auto alert = ui::AlertController::make(pickerText(PickerTexts::notReadyAlertTitle),
                                           pickerText(PickerTexts::notReadyAlertMessage), ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(pickerText(PickerTexts::notReadyAlertOk), ui::AlertAction::Style::destructive));
    present(alert, true);
}

void SelectPlatformViewController::closeSelectionPlatformsView() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void SelectPlatformViewController::goToSplashScreen() {
    resourcesObserver_ = {};
    if (const auto launch = CustomizationLayer::current()->launchManager()) launch->openSplashScreen();
}

}  // namespace kartova
