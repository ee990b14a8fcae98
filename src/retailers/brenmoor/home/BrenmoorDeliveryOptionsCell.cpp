#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"

#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsInnerCell.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace kartova {
namespace {

using BrenmoorDeliveryTheme = keys::theme::HomePage::DeliveryOptionsCell;
using BrenmoorDeliveryText = keys::text::HomePage::DeliveryOptionsCell;

// Private constants of the cell.
struct BrenmoorDeliveryCellConstants {
    static constexpr ui::Size estimatedSize{BrenmoorDeliveryOptionsInnerCell::kWidth,
                                            BrenmoorDeliveryOptionsInnerCell::kHeight};
    static constexpr double sideInset = 24;
    static constexpr double titleHeight = 32;
    static constexpr double truckSide = 24;
    static constexpr double stripTop = 36;
};

}  // namespace

bool BrenmoorDeliveryTimeSlotsCollectionViewFlowLayout::flipsHorizontallyInOppositeLayoutDirection() const {
    return Utilities::isRTL();
}

BrenmoorDeliveryOptionsCell::~BrenmoorDeliveryOptionsCell() {
    if (loading_) loading_->dispose();
    if (deliveryCollectionView) {
        deliveryCollectionView->setDataSource(nullptr);
        deliveryCollectionView->setDelegate(nullptr);
    }
}

void BrenmoorDeliveryOptionsCell::awakeFromNib() {
    DeliveryOptionsCell::awakeFromNib();
    setupUI();
}

void BrenmoorDeliveryOptionsCell::setupUI() {
    ThemeBindings::set_image(*truckImageView, std::string(BrenmoorDeliveryTheme::truckImage));
    setupTitleLabel();
    setupCollectionView();
    DeviceExtensions::setAccessibilityIdentifiers(*this);
    ThemeBindings::setT_backgroundColor(*errorContainerView,
                                        std::string(BrenmoorDeliveryTheme::errorContainerViewBackgroundColor));
    errorContainerView->setAlpha(0);
    setupErrorLabel();
}

void BrenmoorDeliveryOptionsCell::setupTitleLabel() {
    titleLabel->setTextAlignment(ui::TextAlignment::right);
    ThemeBindings::set_textColor(*titleLabel, std::string(BrenmoorDeliveryTheme::titleLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(BrenmoorDeliveryTheme::titleLabelTextFont));
    ThemeBindings::set_text(*titleLabel, std::string(BrenmoorDeliveryText::titleLabelText));
}

void BrenmoorDeliveryOptionsCell::setupCollectionView() {
    auto& strip = *deliveryCollectionView;
    // Registered first: a strip given its data source may lay out at once.
    BrenmoorDeliveryOptionsInnerCell::registerNib(ui::ScreenRegistry::shared());
    strip.registerNib(cellId, cellNibName);
    strip.setDelegate(this);
    strip.setDataSource(this);
    strip.setShowsVerticalScrollIndicator(false);
    strip.setShowsHorizontalScrollIndicator(false);
    strip.setBackgroundColor(ui::Color::clear());
    strip.setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                         : ui::SemanticContentAttribute::forceLeftToRight);
    strip.setAllowsMultipleSelection(false);
    strip.setContentInset({0, BrenmoorDeliveryCellConstants::sideInset, 0, BrenmoorDeliveryCellConstants::sideInset});
    // At rest at the start of the insets, as a strip scrolled nowhere yet.
    strip.setContentOffset({-BrenmoorDeliveryCellConstants::sideInset, 0});
    auto layout = std::make_shared<BrenmoorDeliveryTimeSlotsCollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    // The nib's size until the strip's width is known (layoutSubviews).
    layout->setItemSize(BrenmoorDeliveryCellConstants::estimatedSize);
    strip.setCollectionViewLayout(layout);
}

void BrenmoorDeliveryOptionsCell::setupErrorLabel() {
    ThemeBindings::set_font(*errorLabel, std::string(BrenmoorDeliveryTheme::errorLabelTextFont));
    ThemeBindings::set_textColor(*errorLabel, std::string(BrenmoorDeliveryTheme::errorLabelTextColor));
    errorLabel->setNumberOfLines(0);
    errorLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    errorLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_text(*errorLabel, std::string(BrenmoorDeliveryText::errorLabelText));
}

void BrenmoorDeliveryOptionsCell::layoutSubviews() {
    DeliveryOptionsCell::layoutSubviews();
    using C = BrenmoorDeliveryCellConstants;
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const bool rtl = Utilities::isRTL();
    // The truck leads the title.
    const double truckX = rtl ? width - C::sideInset - C::truckSide : C::sideInset;
    truckImageView->setFrame({truckX, (C::titleHeight - C::truckSide) / 2, C::truckSide, C::truckSide});
    const double room = std::max(0.0, width - 2 * C::sideInset - C::truckSide - 8);
    // Right-aligned in every language; in English the label is only as wide as its text, so the
    // title stays beside the truck instead of running off to the far edge.
    double titleWidth = room;
    if (!rtl && !titleLabel->text().empty()) {
        const auto measured = ui::currentTextMeasurer()->measure(ui::AttributedString(titleLabel->text()),
                                                                 titleLabel->font());
        titleWidth = std::min(room, std::ceil(measured.width) + 1);
    }
    titleLabel->setFrame({rtl ? C::sideInset : C::sideInset + C::truckSide + 8, 0, titleWidth, C::titleHeight});
    const double stripHeight = C::estimatedSize.height;
    deliveryCollectionView->setFrame({0, C::stripTop, width, stripHeight});
    if (auto* layout = dynamic_cast<ui::CollectionViewFlowLayout*>(deliveryCollectionView->collectionViewLayout().get())) {
        const ui::Size item{capsuleWidth(width), stripHeight};
        if (layout->itemSize().width != item.width || layout->itemSize().height != item.height) layout->setItemSize(item);
    }
    // The veil hides the whole strip, the capsules scrolled in from the sides too.
    errorContainerView->setFrame({0, C::stripTop, width, stripHeight});
    errorLabel->setFrame(errorContainerView->bounds().inset({4, C::sideInset, 4, C::sideInset}));
}

double BrenmoorDeliveryOptionsCell::capsuleWidth(double stripWidth) {
    using C = BrenmoorDeliveryCellConstants;
    const double room = stripWidth - 2 * C::sideInset;
    if (room <= C::estimatedSize.width) return C::estimatedSize.width;
    const double whole = std::max(1.0, std::floor((room + kCapsuleSpacing) / (C::estimatedSize.width + kCapsuleSpacing)));
    return std::floor((room - (whole - 1) * kCapsuleSpacing) / whole);
}

void BrenmoorDeliveryOptionsCell::prepareForReuse() {
    DeliveryOptionsCell::prepareForReuse();
    // The load belonged to the cell's previous use: it is dropped without a word.
    if (run_) *run_ = false;
    if (loading_) loading_->dispose();
    loading_.reset();
    run_.reset();
}

void BrenmoorDeliveryOptionsCell::setupCell(const std::shared_ptr<HPTimeSlotsSectionSettings>& /*settings*/) {
    if (dataIsFetched) return;
    // The home screen configures the cell each time it hands it out; one load at a time.
    if (run_ && *run_) return;
    observeLoad(model->loadTimeSlots());
}

void BrenmoorDeliveryOptionsCell::observeLoad(rx::SignalProducer<rx::Unit, KovaError> timeSlots) {
    if (run_) *run_ = false;
    if (loading_) loading_->dispose();
    auto run = std::make_shared<bool>(true);
    run_ = run;
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    // Each handler acts only for the cell's current run, and only while the cell lives.
    const auto current = [weakSelf, run]() -> std::shared_ptr<BrenmoorDeliveryOptionsCell> {
        if (!*run) return nullptr;
        return std::static_pointer_cast<BrenmoorDeliveryOptionsCell>(weakSelf.lock());
    };
    isLoading = true;
    loading_ = timeSlots.observeOn(rx::QueueScheduler::main())
                   .start(rx::Observer<rx::Unit, KovaError>({
                       .failed =
                           [current, run](const KovaError&) {
                               const auto self = current();
                               *run = false;
                               if (self) self->moveToErrorFetchDataState();
                           },
                       .completed =
                           [current, run] {
                               const auto self = current();
                               *run = false;
                               if (!self) return;
                               self->isLoading = false;
                               if (self->model->timeSlotsData.empty()) {
                                   self->moveToErrorFetchDataState();
                                   return;
                               }
                               self->moveToErrorFreeState();
                               self->deliveryCollectionView->reloadData();
                               self->dataIsFetched = true;
                           },
                       .interrupted =
                           [current, run] {
                               const auto self = current();
                               *run = false;
                               if (self) self->moveToErrorFetchDataState();
                           },
                   }));
}

void BrenmoorDeliveryOptionsCell::moveToErrorFetchDataState() {
    ui::View::animate(kErrorFadeDuration, [view = errorContainerView] { view->setAlpha(1); });
}

void BrenmoorDeliveryOptionsCell::moveToErrorFreeState() {
    ui::View::animate(kErrorFadeDuration, [view = errorContainerView] { view->setAlpha(0); });
}

long BrenmoorDeliveryOptionsCell::numberOfSections(ui::CollectionView&) { return 1; }

long BrenmoorDeliveryOptionsCell::numberOfItemsInSection(ui::CollectionView&, long) {
    return isLoading ? kLoadingItems : static_cast<long>(model->timeSlotsData.size());
}

std::shared_ptr<ui::CollectionViewCell> BrenmoorDeliveryOptionsCell::cellForItemAt(ui::CollectionView& collectionView,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<BrenmoorDeliveryOptionsInnerCell>(
        collectionView.dequeueReusableCell(cellId, indexPath));
    cell->setupCellContainer();
    ThemeBindings::setT_backgroundColor(*cell->separatorView,
                                        std::string(BrenmoorDeliveryTheme::separatorDeselectedBackgroundColor));
    cell->setupDayLabel();
    cell->setupMonthLabel();
    cell->setupDayOfWeekLabel();
    cell->setupDeliveryTimeLabel();
    cell->setupActivityIndicator();
    const auto index = static_cast<std::size_t>(indexPath.item);
    if (isLoading || index >= model->timeSlotsData.size()) {
        // A reused cell waits for its slot: no slot of an earlier load stays under the dots.
        for (const auto& label : {cell->dayOfWeekLabel, cell->deliveryTimeLabel, cell->dayLabel, cell->monthLabel}) {
            if (label) label->setText(std::string());
        }
        cell->dotsIndicatorView->startAnimating();
    } else {
        cell->dotsIndicatorView->stopAnimating();
        cell->setup(model->timeSlotsData[index]);
    }
    return cell;
}

void BrenmoorDeliveryOptionsCell::didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    if (auto* cell = collectionView.cellForItem(indexPath)) cell->setSelected(true);
}

void BrenmoorDeliveryOptionsCell::didDeselectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    if (auto* cell = collectionView.cellForItem(indexPath)) cell->setSelected(false);
}

std::optional<ui::Float> BrenmoorDeliveryOptionsCell::minimumLineSpacingForSectionAt(ui::CollectionView&,
                                                                                     ui::CollectionViewLayout&, long) {
    return kCapsuleSpacing;
}

void BrenmoorDeliveryOptionsCell::registerNib(ui::ScreenRegistry& registry) {
    BrenmoorDeliveryOptionsInnerCell::registerNib(registry);
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        const ui::Rect frame{0, 0, 375, 98};
        auto cell = ui::View::make<BrenmoorDeliveryOptionsCell>();
        cell->setFrame(frame);
        cell->titleLabel = ui::View::make<ui::Label>();
        cell->truckImageView = ui::View::make<ui::ImageView>();
        cell->truckImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        cell->deliveryCollectionView = ui::View::make<ui::CollectionView>(
            ui::Rect{0, 36, 375, 60}, std::make_shared<ui::CollectionViewFlowLayout>());
        cell->errorContainerView = ui::View::make<ui::View>();
        cell->errorContainerView->setClipsToBounds(true);
        cell->errorLabel = ui::View::make<ui::Label>();
        cell->errorContainerView->addSubview(cell->errorLabel);
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 cell->titleLabel, cell->truckImageView, cell->deliveryCollectionView, cell->errorContainerView}) {
            cell->contentView()->addSubview(view);
        }
        auto& outlets = ui::outletsOf(*cell);
        outlets.add(kNibName, "deliveryCollectionView", cell->deliveryCollectionView);
        outlets.add(kNibName, "titleLabel", cell->titleLabel);
        outlets.add(kNibName, "truckImageView", cell->truckImageView);
        outlets.add(kNibName, "errorContainerView", cell->errorContainerView);
        outlets.add(kNibName, "errorLabel", cell->errorLabel);
        return cell;
    });
}

}  // namespace kartova
