#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/home/HomePageData.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

class MaintenanceMessageView;

/// Whether the active catalogue database is prepared.
bool isHomeCatalogueReady();

/// Hears taps inside a home cell: the tapped item's index (0 for a single-item cell).
class KovaPromoCellDelegate {
public:
    virtual ~KovaPromoCellDelegate() = default;
    virtual void homeCell(ui::CollectionViewCell& cell, long didSelectItemAt) = 0;
};

/// The recent-orders strip's tap report; the home screen answers both with one method.
using HomePageOrderHistoryCellDelegate = KovaPromoCellDelegate;
/// The video banner's tap report.
using ContentPlayCellDelegate = KovaPromoCellDelegate;

/// A cell that binds itself to its section's settings.
class HPSectionCellProtocol {
public:
    virtual ~HPSectionCellProtocol() = default;
    virtual void setupCell(const std::shared_ptr<SectionSettings>& settings) = 0;
    virtual void addTapGestureRecognizer() = 0;
    virtual void didTapOnSection() = 0;
};

/// The base of the home cells, and the empty fallback cell: a loading overlay while the
/// catalogue is not ready, the screen named in its analytics, and the tap delegate.
class KovaPromoCell : public ui::CollectionViewCell, public LoaderEventReporter {
public:
    KovaPromoCell();
    explicit KovaPromoCell(const ui::Rect& frame);
    ~KovaPromoCell() override;
    const char* typeName() const override { return "KovaPromoCell"; }

    std::shared_ptr<ui::View> loadingView;
    AnalyticsEvent::Screen analyticsContext = AnalyticsEvent::Screen::homepage;
    /// Held weakly: the screen owns its cells.
    KovaPromoCellDelegate* delegate = nullptr;

    /// The white veil with pulsing dots, until the catalogue download finishes. Once.
    virtual void startLoading();
    /// Fades the veil out and reports the loader's end.
    virtual void stopLoading();

private:
    void reportPreloader(LoaderEvent::State state);
    foundation::NotificationObserver downloadFinished_;
};

/// The maintenance section: the maintenance message over the whole cell.
class MaintenanceModeCell : public ui::CollectionViewCell {
public:
    MaintenanceModeCell();
    const char* typeName() const override { return "MaintenanceModeCell"; }
    void prepareForReuse() override;
    void layoutSubviews() override;

    std::shared_ptr<MaintenanceMessageView> maintenanceModeView;
    virtual void initMaintenanceModeView();
};

/// The delivery time-slots section; a retailer's cell shows the slots.
class DeliveryOptionsCell : public ui::CollectionViewCell {
public:
    const char* typeName() const override { return "DeliveryOptionsCell"; }
    virtual void setupUI() {}
    virtual void setupCell(const std::shared_ptr<HPTimeSlotsSectionSettings>& /*settings*/) {}
};

/// The recent-orders section; a retailer's cell shows the order cards.
/// The home page's recent orders: the order carousel filling the cell; a tap on a card is told
/// to the home page (the details open only from the profile screen).
class HomePageOrderHistoryCell : public ui::CollectionViewCell, public HPSectionCellProtocol, public OrderViewControllerDelegate {
public:
    HomePageOrderHistoryCell();
    ~HomePageOrderHistoryCell() override;
    const char* typeName() const override { return "HomePageOrderHistoryCell"; }
    HomePageOrderHistoryCellDelegate* delegate = nullptr;
    std::shared_ptr<OrderViewController> carousel;
    /// Where this cell's own layout holds the carousel: a band along the section's top, as tall
    /// as a card needs for its name, two rows of tiles and its progress.
    std::shared_ptr<ui::View> cardsBand;
    virtual void setupUI();
    void setupCell(const std::shared_ptr<SectionSettings>& settings) override;
    void addTapGestureRecognizer() override {}
    void didTapOnSection() override {}
    void didSelectOrder(int index) override;
    void layoutSubviews() override;

private:
    ui::Rect cardsBandFrame();
};

/// The daily deals section; no variant fills it.
class KovaDailyDealsCell : public ui::CollectionViewCell {
public:
    const char* typeName() const override { return "KovaDailyDealsCell"; }
    bool dataIsFetched = false;
};

/// The greeting line; a retailer's cell greets the shopper.
class KovaGreetingsCell : public KovaPromoCell, public HPSectionCellProtocol {
public:
    const char* typeName() const override { return "KovaGreetingsCell"; }
    virtual void setupUI() {}
    void setupCell(const std::shared_ptr<SectionSettings>& /*settings*/) override {}
    void addTapGestureRecognizer() override {}
    void didTapOnSection() override {}
    void layoutSubviews() override;

    /// The cell as its own nib lays it out, for a page without a retailer's greeting: the plain
    /// welcome, in the greeting's font and colour, on the reading side.
    static std::shared_ptr<KovaGreetingsCell> fromNib();
    /// The nib's welcome line; none in a retailer's cell, which lays out its own.
    std::shared_ptr<ui::Label> welcomeLabel;
};

}  // namespace kartova
