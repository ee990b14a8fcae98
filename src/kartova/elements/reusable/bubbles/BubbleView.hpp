#pragma once

#include "kartova/elements/reusable/bubbles/BubbleLayout.hpp"
#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Told when the shopper taps a bubble.
class BubbleViewDelegate {
public:
    virtual ~BubbleViewDelegate() = default;
    /// `atIndex` is the bubble's index in BubbleView::bubbles.
    virtual void bubbleViewDidSelectBubble(int atIndex) = 0;
};

enum class BubblesViewState { shown, hidden, showing, hiding };

/// Accepted by showBubbles(withNewBubbles:); bubbles always show one after another.
enum class BubblesViewAnimation { none, oneByOne };

/// The strip of product bubbles by the centred product of the shelf. It runs a reusable scroll
/// view with a BubbleLayout, one reusable cell per visible bubble, and reveals and hides the
/// bubbles one after another with short fades.
///
/// Only one show or hide sequence runs at a time: starting one cancels the pending steps of the
/// other, so a show during an animated hide ends shown with its cells, and a hide during a show
/// ends hidden. Bubbles hidden with animation stay hidden through later layout passes until the
/// next show. Main thread only.
class BubbleView : public ui::View, public ReusebleScrollViewDataSource, public ReusebleScrollViewDelegate {
public:
    BubbleView();
    explicit BubbleView(const ui::Rect& frame);
    ~BubbleView() override;
    const char* typeName() const override { return "BubbleView"; }

    /// Made with the view (and re-framed by every layout pass).
    std::shared_ptr<ReusebleScrollView> bubbleEngine;
    std::shared_ptr<BubbleLayout> bubbleLayout = std::make_shared<BubbleLayout>();
    /// One bubble's show or hide animation, in seconds.
    double bubbleAnimateTime = 0.075;
    /// Between the starts of two bubbles' animations, in seconds.
    double bubbleAnimateDelayTime = 0.0375;
    /// The product whose bubbles are shown; written and read by the shelf.
    std::string productID;
    /// Not owned: the shelf that sets it outlives the view or clears it.
    BubbleViewDelegate* delegate = nullptr;
    /// The models in display order; writing them shows nothing until the next show.
    std::vector<KovaBubblePtr> bubbles;

    BubblesViewState state() const { return state_; }
    bool isShown() const { return state_ == BubblesViewState::shown; }
    /// True when at least one visible bubble cell is not hidden.
    bool isShownAndVisible() const;

    /// Replaces the list (unless it equals the shown one while shown) and shows it. The strip
    /// scrolls back to its start either way.
    void showBubbles(const std::optional<std::vector<KovaBubblePtr>>& withNewBubbles,
                     BubblesViewAnimation withAnimation = BubblesViewAnimation::oneByOne);
    /// Shows the current list one bubble after another (`animated` is accepted for callers: the
    /// show always animates). Ignored while a show runs.
    void showBubbles(bool animated = true);
    /// Hides the bubbles one after another from the left-most, or at once, then calls the
    /// completion. Already hidden without a completion: nothing happens.
    void hideBubbles(bool animated, std::function<void()> completion = nullptr);

    void layoutSubviews() override;

    // --- The engine's data source and delegate ----------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void didAddView(int atIndex) override;
    void didRemoveView(int atIndex) override;
    void reusebleViewDidSelect(ReusebleScrollView& view, int atIndex) override;

    /// Reuse identifier of the rating bubble cell.
    static constexpr const char* ratingBubbleCellName = "KovaRatingBubbleFrameCell";

private:
    void initBubbleEngineView();
    void setState(BubblesViewState state);
    /// Starts a new show or hide sequence: the pending steps of any earlier one are dropped.
    std::uint64_t beginSequence();
    bool isCurrent(std::uint64_t sequence) const { return sequence == sequence_; }
    std::vector<std::shared_ptr<ReusebleCell>> sortedVisibleCells() const;
    void refreshVisibleCells();
    void showBubble(std::uint64_t sequence, std::size_t position);
    void continueShowing(std::uint64_t sequence, std::size_t position, std::size_t count);
    void hideBubble(std::uint64_t sequence, std::size_t position, std::function<void()> completion);
    void continueHiding(std::uint64_t sequence, std::size_t position, std::size_t count,
                        std::function<void()> completion);
    void deleteAll();
    void cancelPendingSteps();

    BubblesViewState state_ = BubblesViewState::hidden;
    /// The pending step of the running sequence.
    Utilities::CancelCallback animationDelay_;
    std::uint64_t sequence_ = 0;
};

}  // namespace kartova
