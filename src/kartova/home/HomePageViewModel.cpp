#include "kartova/home/HomePageViewModel.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/KartovaServiceProtocol.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/cells/HomeCells.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/views/CollectionView.hpp"

#include <algorithm>
#include <utility>

namespace kartova {

HomePageViewModel::HomePageViewModel() = default;

HomePageViewModel::~HomePageViewModel() {
    prepareToDeinit();
}

void HomePageViewModel::setupData(const std::shared_ptr<ui::CollectionView>& collectionView) {
    collectionView_ = collectionView;
    registerCellNibs();
    registerCellClasses();
    std::weak_ptr<HomePageViewModel> weak = weak_from_this();
    maintenanceObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(maintenanceModeChanged), [weak](const foundation::Notification&) {
            if (const auto self = weak.lock()) self->fetchHomePageElements();
        });
    // The service publishes on whatever queue its load ended on; the lists are handled on main.
    if (serviceSubscription_) serviceSubscription_->dispose();
    serviceSubscription_ = HomePageService::sharedInstance()
                               .requestSignal()
                               .observeOn(rx::QueueScheduler::main())
                               .observe(rx::Observer<HomePageServiceUpdate, rx::NoError>(
                                   {.value = [weak](const HomePageServiceUpdate& update) {
                                       if (const auto self = weak.lock()) self->handle(update);
                                   }}));
    HomePageService::sharedInstance().fetchStoredElements().start();
}

void HomePageViewModel::handle(const HomePageServiceUpdate& update) {
    if (update.failure) {
        // Only an unreadable document is news for the screen; other failures keep what it shows.
        if (update.failure->code == KovaError::badServerResponse().code) {
            elements_.input.sendValue(HomePageElementsUpdate{{}, HomePageDataError{kUnparsableReason}});
        }
        return;
    }
    handleHomePageElements(update.elements);
    handleServiceElement(update.elements);
}

void HomePageViewModel::handleHomePageElements(const std::vector<HomePageElement>& elements) {
    homePageElements_.clear();
    for (const auto& element : elements)
        if (element.sectionType != SectionTypes::header) homePageElements_.push_back(element);
    applyLimitations(homePageElements_);
    if (homePageElements_.empty()) {
        elements_.input.sendValue(HomePageElementsUpdate{{}, HomePageDataError{kNoElementsReason}});
        return;
    }
    elements_.input.sendValue(HomePageElementsUpdate{homePageElements_, std::nullopt});
}

void HomePageViewModel::handleServiceElement(const std::vector<HomePageElement>& elements) {
    const auto header = std::find_if(elements.begin(), elements.end(),
                                     [](const HomePageElement& e) { return e.sectionType == SectionTypes::header; });
    homePageServiceData_ = header == elements.end() ? nullptr : header->settingsAs<HPServiceSectionSettings>();
    if (!homePageServiceData_) {
        service_.input.sendValue(HomePageServiceDataUpdate{nullptr, HomePageDataError{kNoServiceReason}});
        return;
    }
    // Without a phone the order history must find no number rather than an empty one.
    auto& defaults = foundation::UserDefaults::standard();
    if (homePageServiceData_->phone && !homePageServiceData_->phone->empty()) {
        defaults.setString(kContactTelKey, *homePageServiceData_->phone);
    } else {
        defaults.removeObjectForKey(kContactTelKey);
    }
    service_.input.sendValue(HomePageServiceDataUpdate{homePageServiceData_, std::nullopt});
}

void HomePageViewModel::applyLimitations(std::vector<HomePageElement>& elements) {
    const auto layer = DefaultHomePageCustomizationLayer::current();
    const auto supported = layer ? layer->supportedSections() : std::vector<SectionTypes>{};
    std::erase_if(elements, [&supported](const HomePageElement& element) {
        return std::find(supported.begin(), supported.end(), element.sectionType) == supported.end();
    });
    if (Manager::defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false)) {
        elements.insert(elements.begin(), HomePageElement("0", SectionTypes::maintenance, nullptr));
    }
}

void HomePageViewModel::fetchHomePageElements() {
    // The list itself comes through the service's signal; this run only starts the load.
    HomePageService::sharedInstance().fetchHomePageElements().observeOn(rx::QueueScheduler::main()).start();
}

void HomePageViewModel::registerCellNibs() {
    const auto view = collectionView();
    if (!view) return;
    registerHomeSectionCells(*view);
}

void HomePageViewModel::registerCellClasses() {
    const auto view = collectionView();
    if (!view) return;
    view->registerClass<MaintenanceModeCell>(std::string(toString(SectionTypes::maintenance)));
    view->registerClass<KovaPromoCell>(kFallbackCellIdentifier);
}

void HomePageViewModel::databaseReady() {
    std::weak_ptr<HomePageViewModel> weak = weak_from_this();
    dispatch::runOnMain([weak] {
        if (weak.lock()) CustomizationLayer::current()->kartovaService().cacheShelfViewController();
    });
}

void HomePageViewModel::prepareToDeinit() {
    elements_.input.sendCompleted();
    service_.input.sendCompleted();
    maintenanceObserver_.remove();
    if (serviceSubscription_) serviceSubscription_->dispose();
    serviceSubscription_ = nullptr;
}

}  // namespace kartova
