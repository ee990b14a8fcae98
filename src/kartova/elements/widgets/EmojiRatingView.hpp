#pragma once

#include "ui/controls/Button.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class EmojiRatingView;
using RatingImage = std::shared_ptr<const ui::Image>;

/// Where a rating button reads how far it grows when selected.
class RatingAnimationSettingsDelegate {
public:
    virtual ~RatingAnimationSettingsDelegate() = default;
    virtual double selectedButtonScale() const = 0;
};

/// The owner of a rating row: the finish view, the product rating cell and the rate-the-app prompt.
class EmojiRatingViewDelegate {
public:
    virtual ~EmojiRatingViewDelegate() = default;
    /// `rating` counts the buttons from 1; 0 withdraws the rating.
    virtual void saveRating(EmojiRatingView& ratingView, int rating) = 0;
    /// True while a finger drags over the buttons, so the container stops scrolling.
    virtual void setScrollingBlock(bool block) = 0;
};

/// Turns a reported rating into a rating bubble.
class UpdateBubblesWithRatingDelegate {
public:
    virtual ~UpdateBubblesWithRatingDelegate() = default;
    /// The selected image of the reported rating; nullptr when there is no rating.
    virtual void updateBubbleWithRating(const RatingImage& image) = 0;
};

/// One button of the row. It takes no touches; it grows to the settings' scale when selected
/// and shrinks back when deselected.
class RatingButton : public ui::Button {
public:
    RatingButton();
    const char* typeName() const override { return "RatingButton"; }

    /// The control that made the button (it outlives its buttons).
    RatingAnimationSettingsDelegate* ratingAnimationSettingsDelegate = nullptr;

    /// A 0.3 s cross-dissolve to the given selection.
    virtual void animateSelection(bool isSelected);
    void setSelected(bool selected) override;
};

/// A row of image buttons for giving a rating by tap or by dragging along it. Single mode
/// selects the chosen button alone (tapping it again withdraws the rating); range mode selects
/// every button up to the chosen one (touching before the first withdraws it). The chosen rating
/// is reported when the touch ends. Main thread only.
class EmojiRatingView : public ui::View, public RatingAnimationSettingsDelegate {
public:
    EmojiRatingView();
    explicit EmojiRatingView(const ui::Rect& frame);

    const char* typeName() const override { return "EmojiRatingView"; }

    double selectedScale = 1.3;
    bool isRTL = false;
    /// Automatic sizing (true) or sizing with `spacing` (false).
    bool automiticSize = true;
    double spacing = 12;
    bool rangeFromFirstSelection = false;
    std::weak_ptr<EmojiRatingViewDelegate> delegate;
    std::weak_ptr<UpdateBubblesWithRatingDelegate> bubbleDelegate;

    /// Selected images: a present image is appended to `emoji` in the order of assignment.
    void setImage1(RatingImage image) { appendImage(image1_, std::move(image), false); }
    void setImage2(RatingImage image) { appendImage(image2_, std::move(image), false); }
    void setImage3(RatingImage image) { appendImage(image3_, std::move(image), false); }
    void setImage4(RatingImage image) { appendImage(image4_, std::move(image), false); }
    void setImage5(RatingImage image) { appendImage(image5_, std::move(image), false); }
    /// Deselected images, appended to `deselectedEmoji` the same way.
    void setDeselectedImage1(RatingImage image) { appendImage(deselected1_, std::move(image), true); }
    void setDeselectedImage2(RatingImage image) { appendImage(deselected2_, std::move(image), true); }
    void setDeselectedImage3(RatingImage image) { appendImage(deselected3_, std::move(image), true); }
    void setDeselectedImage4(RatingImage image) { appendImage(deselected4_, std::move(image), true); }
    void setDeselectedImage5(RatingImage image) { appendImage(deselected5_, std::move(image), true); }

    const std::vector<RatingImage>& emoji() const { return emoji_; }
    void setEmoji(std::vector<RatingImage> images);
    /// Empty: the row makes faded grey copies of the selected images.
    const std::vector<RatingImage>& deselectedEmoji() const { return deselectedEmoji_; }
    void setDeselectedEmoji(std::vector<RatingImage> images);

    /// The chosen button's index, -1 for none. Assigning shows it at the next layout pass
    /// without a report; a value past the last image is held at the last image.
    int rating() const { return rating_; }
    void setRating(int rating);

    const std::vector<std::shared_ptr<RatingButton>>& ratingButtons() const { return ratingButtons_; }
    /// Shows every button not selected; the rating and the reports stay as they are.
    void deselectButtons(int forRating);
    /// Reports the rating to the delegates now.
    void sendRating();

    double buttonsWidth() const;
    double autoButtonsWidth() const;
    double selectedButtonScale() const override { return selectedScale; }

    ui::Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    enum class TouchPhase { began = 0, ended = 1, moved = 2, cancelled = 3 };

    void appendImage(RatingImage& slot, RatingImage image, bool deselected);
    void emojiDidChange();
    void deselectedEmojiDidChange();
    void createButtons();
    void updateButtonsSelectedState();
    void setSelectedFromFirstTo(int rating);
    void deselectAllAtOnce();
    void storeRating(int rating);
    void handleTouchEvent(const ui::TouchSet& touches, TouchPhase phase);

    RatingImage image1_, image2_, image3_, image4_, image5_;
    RatingImage deselected1_, deselected2_, deselected3_, deselected4_, deselected5_;
    std::vector<RatingImage> emoji_;
    std::vector<RatingImage> deselectedEmoji_;
    std::vector<std::shared_ptr<RatingButton>> ratingButtons_;
    int rating_ = -1;
    int oldRating_ = -1;
    bool didMoved_ = false;
    // The rating the buttons showed at the last layout pass: the haptic plays only when it changes.
    int shownRating_ = -1;
};

}  // namespace kartova
