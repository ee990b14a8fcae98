#pragma once

#include "dispatch/Timer.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// One page of a banner carousel: the banner's picture, filling the page.
class ImagePromoCell : public KovaPromoCell {
public:
    ImagePromoCell();
    const char* typeName() const override { return "ImagePromoCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::shared_ptr<ui::ImageView> backgroundImage;
    std::string imageURL;
    bool dataIsFetched = false;

    virtual void setupUI();
    /// Loads the item's picture once per use.
    virtual void setupCell(const SectionData& item);
};

/// The banners section: an endless-looking, paged carousel of full-width pictures with a page
/// control, stepping every 2.5 s when the section asks for it. The timer runs only while the
/// cell is on screen: it stops on a drag, on reuse, when the cell leaves the screen and when the
/// cell goes.
class BannerPromoCell : public KovaPromoCell,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kImageCellIdentifier = "ImagePromoCell";
    static constexpr long kInfiniteCount = 100000;

    BannerPromoCell();
    ~BannerPromoCell() override;
    const char* typeName() const override { return "BannerPromoCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::vector<std::shared_ptr<SectionData>> sectionData;
    bool isAutoscrolling = false;
    double scrollingInterval = 2.5;
    bool isScrollToForward = true;
    bool dataIsFetched = false;
    std::shared_ptr<HPBannerSectionSettings> bannerSettings;
    std::optional<ui::Color> pageIndicatorTintColor;
    std::optional<ui::Color> currentPageIndicatorTintColor;

    /// Binds the cell to its section. New settings refill it (banners and timer), so a tap
    /// always sends the settings its banner came with.
    virtual void setupCell(const std::shared_ptr<HPBannerSectionSettings>& settings);
    virtual void configureCell();
    virtual void autoScrolling();
    virtual void scrollForward();
    virtual void scrollBackward();
    virtual void activateAutoscrollTimer(double interval);
    virtual void deactivateAutoscrollTimer();
    virtual void updatePageControlPosition();
    virtual void updatePageControlDotsColor();
    /// The screen's calls as the cell comes on and goes off screen.
    void resumeAutoScroll();
    void pauseAutoScroll();
    bool isTimerRunning() const { return timer_ && timer_->isValid(); }

    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    /// The item in the middle of the carousel; -1 before it has a width.
    long centredItem() const;
    void cancelRestart();
    std::shared_ptr<dispatch::Timer> timer_;
    Utilities::CancelCallback timerDelay_;
};

}  // namespace kartova
