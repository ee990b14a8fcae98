#include "kartova/home/cells/HomeCells.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/CollectionView.hpp"

namespace kartova {

void registerHomeSectionCells(ui::CollectionView& view) {
    const auto id = [](SectionTypes type) { return std::string(toString(type)); };
    view.registerClass<BannerPromoCell>(id(SectionTypes::banners));
    // The best-seller strip and the loyalty card serve retailer variants' screens.
    view.registerClass<BestSellerCell>(id(SectionTypes::carousel));
    view.registerClass<MembershipCell>(id(SectionTypes::loyalty));
    view.registerClass<SharePromoCell>(id(SectionTypes::share));
    view.registerClass<ShelfPromoCell>(id(SectionTypes::shelf));
    view.registerClass<LocationCell>(id(SectionTypes::store));
    view.registerClass<HomePageOrderHistoryCell>(id(SectionTypes::orders));
    view.registerClass<KovaDailyDealsCell>(id(SectionTypes::dailyDeals));
    view.registerClass<DeliveryOptionsCell>(id(SectionTypes::timeSlots));
    view.registerClass<ContentPlayCell>(id(SectionTypes::videoBanners));
    view.registerCell(id(SectionTypes::greetings), [] { return KovaGreetingsCell::fromNib(); });
    view.registerClass<ExternalUrlPromoCell>(id(SectionTypes::externalUrl));
}

namespace {

template <class Cell>
void registerHomeCellNib(ui::ScreenRegistry& registry, const char* name) {
    registry.registerNib(name, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<Cell>(); });
}

}  // namespace

void registerHomeCellNibs(ui::ScreenRegistry& registry) {
    registerHomeCellNib<BannerPromoCell>(registry, "BannerPromoCell");
    registerHomeCellNib<SharePromoCell>(registry, "SharePromoCell");
    registerHomeCellNib<ShelfPromoCell>(registry, "ShelfPromoCell");
    registerHomeCellNib<ContentPlayCell>(registry, "ContentPlayCell");
    registerHomeCellNib<MaintenanceModeCell>(registry, "MaintenanceModeCell");
    registerHomeCellNib<ExternalUrlPromoCell>(registry, "ExternalUrlPromoCell");
}

}  // namespace kartova
