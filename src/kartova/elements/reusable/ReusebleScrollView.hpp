#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/elements/reusable/ReusebleScrollLayout.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/ScrollView.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kartova {

class ReusebleScrollView;

/// Supplies the cells of a reusable scroll view and learns of its insertions and removals.
class ReusebleScrollViewDataSource {
public:
    virtual ~ReusebleScrollViewDataSource() = default;
    /// Asked by the layout whenever it prepares.
    virtual int numberOfItems() = 0;
    /// A cell from `scaleView.dequeueReusableCell(...)` for the index, filled with its item.
    virtual std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) = 0;
    /// Told once an insertion has changed the structure (also when its animation was cut).
    virtual void didAddView(int atIndex) = 0;
    /// Told once a removal has changed the structure (also when its animation was cut).
    virtual void didRemoveView(int atIndex) = 0;
};

/// Scroll, touch and centre events of a reusable scroll view; every member is optional.
class ReusebleScrollViewDelegate {
public:
    virtual ~ReusebleScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ReusebleScrollView& /*view*/) {}
    virtual void scrollViewWillBeginDragging(ReusebleScrollView& /*view*/) {}
    /// Sent after the view set the target, so the delegate sees the adjusted one.
    virtual void scrollViewWillEndDragging(ReusebleScrollView& /*view*/, ui::Point /*velocity*/,
                                           ui::Point& /*targetContentOffset*/) {}
    virtual void scrollViewWillBeginDecelerating(ReusebleScrollView& /*view*/) {}
    virtual void scrollViewDidEndDecelerating(ReusebleScrollView& /*view*/) {}
    virtual void scrollViewDidEndScrollingAnimation(ReusebleScrollView& /*view*/) {}
    virtual void scrollViewDidEndDragging(ReusebleScrollView& /*view*/, bool /*willDecelerate*/) {}
    virtual void reusebleViewDidLongPress(ReusebleScrollView& /*view*/, ui::GestureRecognizer& /*longPressGesture*/) {}
    virtual void reusebleViewDidTap(ReusebleScrollView& /*view*/, ui::GestureRecognizer& /*tapGesture*/) {}
    virtual void reusebleViewDidChangeCenter(ReusebleScrollView& /*view*/, int /*center*/) {}
    virtual void reusebleViewDidSelect(ReusebleScrollView& /*view*/, int /*atIndex*/) {}
    virtual void reusebleViewDidLongPressAtIndex(ReusebleScrollView& /*view*/, int /*atIndex*/) {}
};

/// The system's horizontally scrolling carousel with cell reuse, on the platform scroll view's
/// physics. A layout gives one attribute per item; the view keeps as subviews only the cells of
/// a small window around the centre item and recycles the others by reuse identifier.
///
/// The view is its own scroll-view delegate; owners listen through `scrollDelegate`. The data
/// source and delegate are not owned: the owner that sets them outlives the view (or clears
/// them). Main thread only.
class ReusebleScrollView : public ui::ScrollView, private ui::ScrollViewDelegate {
public:
    static constexpr double kPressedScale = 0.7;
    static constexpr ui::Float kStepDistance = 500;
    static constexpr ui::Float kHiddenMargin = 32;

    ReusebleScrollView(const ui::Rect& frame, std::shared_ptr<ReusebleScrollLayout> viewLayout, bool isManagingRTL = true);
    /// Without a layout the view takes a plain one.
    explicit ReusebleScrollView(const ui::Rect& frame);
    ~ReusebleScrollView() override;

    const char* typeName() const override { return "ReusebleScrollView"; }

    ReusebleScrollViewDataSource* dataSource = nullptr;
    ReusebleScrollViewDelegate* scrollDelegate = nullptr;
    std::shared_ptr<ReusebleScrollLayout> layout;
    int itemsCount = 0;
    int centerIndex = 0;
    std::vector<std::shared_ptr<ReusebleCell>> visibleCells;
    std::vector<std::shared_ptr<ReusebleCell>> recycleCells;
    bool longPressScalling = true;
    bool isScrolling = false;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture;
    bool isAnimateAction = true;
    bool isDecelerateWithAnimation = false;
    bool scrollWithOutAnimation = false;
    bool ignoreConfigureView = false;
    bool isManagingRTL = true;

    bool isMega() const { return layout && layout->isMega(); }
    bool isRTL() const;

    void awakeFromNib() override;
    void initGestures();

    // --- Registration and cells ----------------------------------------------------------
    using CellFactory = std::function<std::shared_ptr<ReusebleCell>()>;
    /// Registers a cell class under a reuse identifier (a later registration replaces it).
    template <typename Cell>
    void registerCell(const std::string& withReuseIdentifier) {
        registerCellFactory(
            withReuseIdentifier, [] { return std::make_shared<Cell>(); },
            [](const ReusebleCell& cell) {
                // Every cell is a ReusebleCell (a cast to it would compare a reference's address to null).
                if constexpr (std::is_base_of_v<Cell, ReusebleCell>) {
                    return true;
                } else {
                    return dynamic_cast<const Cell*>(&cell) != nullptr;
                }
            });
    }
    void registerCellFactory(const std::string& identifier, CellFactory make,
                             std::function<bool(const ReusebleCell&)> isInstance);
    /// Registers the nib (by name in the screen registry) whose first view is the cell.
    void registerNib(const std::string& nibName, const std::string& withReuseIdentifier);
    bool isRegistered(const std::string& identifier) const { return registeredCells_.count(identifier) != 0; }
    std::shared_ptr<ReusebleCell> dequeueReusableCell(const std::string& withReuseIdentifier, int forIndex);

    // --- Data ----------------------------------------------------------------------------
    /// Drops every cell and lays the items out again (leaving a mega state first when asked).
    void reloadData(bool updateUI);
    /// Re-reads the items and keeps the cells.
    void updateData(bool animated);

    // --- Layout and refresh --------------------------------------------------------------
    /// The layout pass; `notify` reports a centre change.
    void configureViews(bool notify);
    void configureVisibleViews();
    void updateVisibleCells(bool needHide);
    void updateAttributesInVisibleCells(bool recalculate);

    // --- Lookups -------------------------------------------------------------------------
    std::shared_ptr<ReusebleCell> cell(int withIndex, std::optional<std::string_view> identifier = std::nullopt) const;
    std::shared_ptr<ReusebleCell> cell(const ui::Point& withPoint) const;
    std::shared_ptr<ReusebleCell> findReusebleCell(std::string_view byIdentificator) const;
    bool isDisplayingView(int forIndex) const;

    // --- Insertion, removal and scrolling --------------------------------------------------
    using RemoveCompletion = std::function<void(bool done)>;
    void insertCell(int atIndex, bool animated);
    /// Always animates. The completion gets true once the removal is laid out, false for an
    /// index without item or when an animation was cut short.
    void removeCell(int atIndex, bool animated, RemoveCompletion completion = nullptr);
    void scrollToIndex(int index, bool animated, bool needReload, bool needBySteps);

    // --- Touches and scaling ----------------------------------------------------------------
    void tapHandler(ui::GestureRecognizer& gestureRecognizer);
    void longPressHandler(ui::GestureRecognizer& gestureRecognizer);
    void makeMega(double withDuration, int index);
    void makeSmall(double withDuration, int index, std::function<void()> completion = nullptr);
    void makeNormal(double withDuration, std::function<void()> completion = nullptr);

    // --- Scroll events (the view is its own platform delegate) ------------------------------
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    struct Registration {
        CellFactory make;
        std::function<bool(const ReusebleCell&)> isInstance;
    };
    std::shared_ptr<ReusebleCell> getReusebleView(const std::string& identifier);
    void applyAttributeWithoutAnimation(ReusebleCell& cell, int index);
    void showIndex(int index);
    void applyMirror(ReusebleCell& cell) const;
    void insertVisible(const std::shared_ptr<ReusebleCell>& cell);
    static void eraseFrom(std::vector<std::shared_ptr<ReusebleCell>>& cells, const ReusebleCell* cell);
    void recomputeContentSize();
    void attributesForBounds(bool calculateAll);
    // Insertion and removal steps.
    void addCell(int index);
    void prepareToInsert();
    void removeCellAtIndex(int index);
    void prepareToRemove();
    void updateAttributesAfterRemove(int index);
    void finishPendingRemoval();
    void restoreMegaScale();
    void endPress(int index);
    void scrollBySteps(double total, ui::Float offsetStep, bool animated, int index);
    void performScrollToIndex(int index, bool animated, bool needReload, bool needBySteps);

    std::map<std::string, Registration, std::less<>> registeredCells_;
    std::map<std::string, std::string, std::less<>> registeredCellsWithNib_;
    std::map<int, std::string> cellIdentForIndex_;
    /// The configurator's mega scale before a press shrank the card; put back on release.
    std::optional<ui::Float> megaScaleBeforePress_;
    /// The interface direction, read once per layout pass (it is a settings look-up).
    bool passIsRTL_ = false;
    /// Survives the view for delayed steps.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
