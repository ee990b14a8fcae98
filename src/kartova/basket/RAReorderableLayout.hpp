#pragma once

#include "kartova/basket/BasketGridLayout.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>

namespace kartova {

namespace dispatch {
class DisplayLink;
}
class RAReorderableLayout;

/// What the grid's owner decides about a drag; every operation has a default.
class RAReorderableLayoutDelegate {
public:
    virtual ~RAReorderableLayoutDelegate() = default;
    virtual bool allowMoveAt(ui::CollectionView& /*cv*/, const ui::IndexPath& /*at*/) { return true; }
    virtual bool mayShiftItem(ui::CollectionView& /*cv*/, const ui::IndexPath& /*from*/, const ui::IndexPath& /*to*/) {
        return false;
    }
    virtual void willShiftItem(ui::CollectionView&, const ui::IndexPath&, const ui::IndexPath&) {}
    virtual void didShiftItem(ui::CollectionView&, const ui::IndexPath&, const ui::IndexPath&) {}
    virtual void willBeginDraggingItemAt(ui::CollectionView&, RAReorderableLayout&, const ui::IndexPath&) {}
    virtual void didLiftItemAt(ui::CollectionView&, RAReorderableLayout&, const ui::IndexPath&) {}
    virtual void willDropItemAt(ui::CollectionView&, RAReorderableLayout&, const ui::IndexPath&) {}
    virtual void didDropItemAt(ui::CollectionView&, RAReorderableLayout&, const ui::IndexPath&) {}
    /// The drag ended as a throw out of the grid: the item is to be removed.
    virtual void didRemoveItemAtIndex(ui::CollectionView&, RAReorderableLayout&, const ui::IndexPath&) {}
};

/// The grid's data source's say in how a drag looks.
class RAReorderableLayoutDataSource {
public:
    virtual ~RAReorderableLayoutDataSource() = default;
    virtual double liftedItemAlphaInSection(ui::CollectionView& /*cv*/, long /*section*/) { return 0; }
    virtual ui::EdgeInsets edgeTriggerInsets(ui::CollectionView& /*cv*/) { return {100, 100, 100, 100}; }
    virtual ui::EdgeInsets edgeTriggerPadding(ui::CollectionView& /*cv*/) { return {0, 0, 0, 0}; }
    virtual double edgeScrollSpeed(ui::CollectionView& /*cv*/) { return 10; }
};

/// A picture of one tile that follows the finger.
class RACellFakeView : public ui::View {
public:
    explicit RACellFakeView(ui::CollectionViewCell& cell);
    const char* typeName() const override { return "RACellFakeView"; }

    std::weak_ptr<ui::View> cell;
    std::shared_ptr<ui::ImageView> cellFakeImageView;
    std::shared_ptr<ui::ImageView> cellFakeHightedView;
    std::optional<ui::IndexPath> indexPath;
    std::optional<ui::Point> originalCenter;
    std::optional<ui::Rect> cellFrame;

    void changeBoundsIfNeeded(const ui::Rect& bounds);
    void pushFowardView();
    void pushBackView(bool animated, std::function<void()> completion);
    std::shared_ptr<const ui::Image> getCellImage() const;
};

/// The layout of a basket page's grid (tiles keep their columns): press and hold a tile to lift a picture of it,
/// drag it anywhere on screen, and release it to fly it back, or throw it out of the grid (to
/// the right, upwards, above the grid or against the screen's right edge) to have it removed.
/// The grid never scrolls because of a drag. Main thread only.
class RAReorderableLayout : public BasketGridLayout, public ui::GestureRecognizerDelegate {
public:
    static constexpr double minimumVectorSpeed = 5.0;

    RAReorderableLayout();
    ~RAReorderableLayout() override;

    std::shared_ptr<dispatch::DisplayLink> displayLink;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<RACellFakeView> cellFakeView;
    std::shared_ptr<RACellFakeView> visibleFakeView;
    std::optional<ui::Point> fakeCellCenter;
    std::optional<ui::Point> fakeVisibleCellCenter;
    ui::EdgeInsets trigerInsets{100, 100, 100, 100};
    ui::EdgeInsets trigerPadding{0, 0, 0, 0};
    double scrollSpeedValue = 10;
    bool needDeleteItem = false;

    RAReorderableLayoutDelegate* delegate() const;
    RAReorderableLayoutDataSource* dataSource() const;

    void prepare() override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const ui::IndexPath& indexPath) const override;
    std::optional<ui::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const ui::IndexPath& indexPath) const override;

    void handleLongPress(ui::GestureRecognizer& recognizer);
    void handlePanGesture(ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

protected:
    void collectionViewDidChange() override;

private:
    void setUpGestureRecognizers();
    void setUpDisplayLink();
    void invalidateDisplayLink();
    void beginScrollIfNeeded();
    void moveItemIfNeeded();
    void continuousScroll();
    void cancelDrag(const std::optional<ui::IndexPath>& indexPath);
    ui::View* getSuperview(ui::View* forView) const;
    /// Animation completions that outlive the layout find it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
