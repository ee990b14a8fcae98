#include "kartova/home/cells/KovaPromoCell.hpp"

#include "kartova/elements/base/MaintenanceMessageView.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <string>

namespace kartova {

bool isHomeCatalogueReady() {
    const auto layer = CustomizationLayer::current();
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    return database && database->dbState.load() == DefaultDataBaseManager::DataBaseState::prepared;
}

KovaPromoCell::KovaPromoCell() = default;
KovaPromoCell::KovaPromoCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
KovaPromoCell::~KovaPromoCell() = default;

void KovaPromoCell::startLoading() {
    if (loadingView) return;
    const auto size = bounds().size;
    loadingView = ui::View::make<ui::View>(ui::Rect{0, 0, size.width, size.height});
    loadingView->setBackgroundColor(ui::Color::white(1, 0.8));
    loadingView->setAlpha(0);
    addSubview(loadingView);
    auto dots = ui::View::make<DotsIndicatorView>(ui::Rect{0, size.height / 2 - 22, size.width, 44});
    ThemeBindings::set_tintColor(*dots, std::string(keys::theme::HomePage::goShoppingViewBackgroundColor));
    loadingView->addSubview(dots);
    dots->startAnimating();
    reportPreloader(LoaderEvent::State::start);
    const auto veil = loadingView;
    ui::View::animate(0.3, [veil] { veil->setAlpha(1); });
    // The veil goes once the catalogue is there.
    downloadFinished_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseDownloadFinished, [this](const foundation::Notification&) { stopLoading(); });
}

void KovaPromoCell::stopLoading() {
    if (!loadingView) return;
    const auto veil = loadingView;
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(0.3, [veil] { veil->setAlpha(0); }, [this, weakSelf, veil](bool) {
        if (!weakSelf.lock()) return;
        for (const auto& subview : std::vector(veil->subviews())) subview->removeFromSuperview();
        veil->removeFromSuperview();
        if (loadingView == veil) loadingView = nullptr;
        reportPreloader(LoaderEvent::State::finish);
    });
}

void KovaPromoCell::reportPreloader(LoaderEvent::State state) {
    LoaderEvent event(KovaEventInfo::make(analyticsContext), {LoaderEvent::Kind::preLoader, state});
    reportLoadingEvent(event);
}

MaintenanceModeCell::MaintenanceModeCell() {
    initMaintenanceModeView();
}

void MaintenanceModeCell::initMaintenanceModeView() {
    if (maintenanceModeView) return;
    const auto size = contentView()->bounds().size;
    maintenanceModeView = ui::View::make<MaintenanceMessageView>(ui::Rect{0, 0, size.width, size.height});
    contentView()->addSubview(maintenanceModeView);
}

void MaintenanceModeCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    // A reused cell shows the message of the moment.
    if (maintenanceModeView) maintenanceModeView->removeFromSuperview();
    maintenanceModeView = nullptr;
    initMaintenanceModeView();
}

void MaintenanceModeCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (maintenanceModeView) maintenanceModeView->setFrame(contentView()->bounds());
}


std::shared_ptr<KovaGreetingsCell> KovaGreetingsCell::fromNib() {
    auto cell = std::make_shared<KovaGreetingsCell>();
    auto label = ui::View::make<ui::Label>();
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.7);
    ThemeBindings::set_text(*label, std::string(keys::text::HomePage::GreetingsCell::greetingAnonymousLabelText));
    ThemeBindings::set_font(*label, std::string(keys::theme::HomePage::GreetingsCell::greetingsLabelTextFont));
    ThemeBindings::set_textColor(*label, std::string(keys::theme::HomePage::GreetingsCell::greetingsLabelTextColor));
    cell->contentView()->addSubview(label);
    cell->welcomeLabel = std::move(label);
    return cell;
}

void KovaGreetingsCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    if (!welcomeLabel) return;
    // The first row of the page, under its bar: centred on the cell and the gap below it.
    const auto bounds = contentView()->bounds();
    welcomeLabel->setFrame(ui::Rect{16, 2, std::max<ui::Float>(0, bounds.width() - 32), bounds.height()});
    welcomeLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
}

}  // namespace kartova
