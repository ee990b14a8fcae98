#pragma once

#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCellViewModel.hpp"

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <string>

namespace kartova {

/// The slot strip's layout: horizontal, mirrored by the collection view in a right-to-left
/// language so that the first slot sits at the right.
class BrenmoorDeliveryTimeSlotsCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
public:
    bool flipsHorizontallyInOppositeLayoutDirection() const override;
};

/// The Brenmoor home page's time-slots section: a title with a truck over a strip of the next
/// home-delivery slots, five pulsing capsules while they load and an error veil over the strip
/// when they cannot be shown. Loads once per cell: after a load with slots, configuring the
/// cell again asks nothing.
class BrenmoorDeliveryOptionsCell : public DeliveryOptionsCell,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kNibName = "BrenmoorDeliveryOptionsCell";
    /// The capsules shown while the slots load.
    static constexpr long kLoadingItems = 5;
    /// The gap between two capsules.
    static constexpr double kCapsuleSpacing = 24;
    /// The fade of the error veil, in seconds.
    static constexpr double kErrorFadeDuration = 0.25;

    const char* typeName() const override { return "BrenmoorDeliveryOptionsCell"; }
    ~BrenmoorDeliveryOptionsCell() override;

    // Outlets, connected by the nib.
    std::shared_ptr<ui::CollectionView> deliveryCollectionView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> truckImageView;
    std::shared_ptr<ui::View> errorContainerView;
    std::shared_ptr<ui::Label> errorLabel;

    std::string cellNibName = "BrenmoorDeliveryOptionsInnerCell";
    std::string cellId = "DeliveryCell";
    bool dataIsFetched = false;
    bool isLoading = true;
    std::shared_ptr<BrenmoorDeliveryOptionsCellViewModel> model = std::make_shared<BrenmoorDeliveryOptionsCellViewModel>();

    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    void setupUI() override;
    /// Starts the model's load unless the slots were fetched; the settings are not read.
    void setupCell(const std::shared_ptr<HPTimeSlotsSectionSettings>& settings) override;

    /// Follows one load of `timeSlots` (the model's load, or its parse step over slots at hand)
    /// on the main queue until it ends or the cell is prepared for reuse.
    void observeLoad(rx::SignalProducer<rx::Unit, KovaError> timeSlots);

    /// Fades the error veil in (out).
    void moveToErrorFetchDataState();
    void moveToErrorFreeState();

    // Strip data source and delegate.
    long numberOfSections(ui::CollectionView& collectionView) override;
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void didDeselectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView& collectionView,
                                                            ui::CollectionViewLayout& layout, long section) override;

    /// The width of a capsule in a strip `stripWidth` wide: as many capsules of at least the
    /// nib's width as the strip shows whole between its insets, widened to fill it, so that the
    /// capsule at the strip's far side is never cut by the screen's edge.
    static double capsuleWidth(double stripWidth);

    /// The nibs of the cell and of its capsule.
    static void registerNib(ui::ScreenRegistry& registry);

private:
    void setupTitleLabel();
    void setupCollectionView();
    void setupErrorLabel();

    rx::DisposablePtr loading_;
    /// True while the current load runs; its handlers do nothing once it is false.
    std::shared_ptr<bool> run_;
};

}  // namespace kartova
