#include "kartova/elements/reusable/bubbles/UserReactionBubbleFrameCell.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {
constexpr double kUserReactionFadeDuration = 0.2;
}  // namespace

UserReactionBubbleFrameCell::UserReactionBubbleFrameCell() : UserReactionBubbleFrameCell(ui::Rect{}) {}

UserReactionBubbleFrameCell::UserReactionBubbleFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupBubble();
    if (imageView_) imageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    if (reactionImageView_) reactionImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    if (containerView) BubbleCellStyle::rasterize(*containerView);
    setClipsToBounds(false);
}

ui::Point UserReactionBubbleFrameCell::quarterOrigin() const {
    const double w = containerViewFrame.size.width;
    const double h = containerViewFrame.size.height;
    switch (bubble_ ? bubble_->reactionImagePosition : ReactionImagePosition::bottomRight) {
        case ReactionImagePosition::upperLeft:
            return {0, 0};
        case ReactionImagePosition::upperRight:
            return {w / 2, 0};
        case ReactionImagePosition::bottomRight:
            return {w / 2, h / 2};
        case ReactionImagePosition::bottomLeft:
            return {0, h / 2};
    }
    return {w / 2, h / 2};
}

void UserReactionBubbleFrameCell::setBubble(std::shared_ptr<UserReactionBubble> bubble) {
    if (!bubble) return;
    if (bubble_ && bubblesEqual(bubble_.get(), bubble.get())) {
        bubble_ = std::move(bubble);
        return;
    }
    bubble_ = std::move(bubble);
    setupBubble();
    const auto placeholder =
        bubble_->avatarPlaceholderImage ? bubble_->avatarPlaceholderImage : Utilities::getPlaceholderForUserPic(std::nullopt);
    if (!bubble_->avatarURL) {
        ImageViewExtensions::cancelImageLoad(*imageView_);
        imageView_->setImage(placeholder);
    } else if (!BubbleCellStyle::formsURL(*bubble_->avatarURL)) {
        ImageViewExtensions::cancelImageLoad(*imageView_);
        ImageViewExtensions::animateChangeOfImages(*imageView_, placeholder, kUserReactionFadeDuration);
    } else {
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        options.placeholderImage = placeholder;
        ImageViewExtensions::loadImage(imageView_, *bubble_->avatarURL, options);
    }
    if (reactionImageView_) reactionImageView_->setImage(Utilities::getImage(bubble_->userReactionImageName.value_or("")));
    // A reused label must not keep the previous shopper's rating.
    if (ratingLabel_) ratingLabel_->setText(bubble_->rating ? std::to_string(*bubble_->rating) : std::string());
}

void UserReactionBubbleFrameCell::setupBubble() {
    initImageView();
    initReactionImageView();
    if (Manager::defaultsGetBool(Platform::Modules::K_Rating_Support, DataStorageIdentificators::platform, false)) {
        initRatingLabel();
    }
    if (bubble_) {
        setupImageView(*imageView_, *bubble_);
        if (reactionImageView_) setupImageView(*reactionImageView_, *bubble_);
    }
}

void UserReactionBubbleFrameCell::initImageView() {
    const ui::Rect rect{0, 0, containerViewFrame.size.width, containerViewFrame.size.height};
    if (!imageView_) {
        imageView_ = ui::View::make<ui::ImageView>(rect);
        if (containerView) containerView->addSubview(imageView_);
        return;
    }
    imageView_->setFrame(rect);
}

void UserReactionBubbleFrameCell::initReactionImageView() {
    if (!bubble_) return;
    const ui::Rect rect{quarterOrigin(), {containerViewFrame.size.width / 2, containerViewFrame.size.height / 2}};
    if (!reactionImageView_) {
        reactionImageView_ = ui::View::make<ui::ImageView>(rect);
        reactionImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
        if (containerView) containerView->addSubview(reactionImageView_);
        return;
    }
    reactionImageView_->setFrame(rect);
}

void UserReactionBubbleFrameCell::initRatingLabel() {
    if (!reactionImageView_ || !bubble_ || !bubble_->rating) return;
    const ui::Rect rect{quarterOrigin(), reactionImageView_->bounds().size};
    if (ratingLabel_) {
        ratingLabel_->setFrame(rect);
        return;
    }
    ratingLabel_ = ui::View::make<ui::Label>(rect);
    ThemeBindings::set_font(*ratingLabel_, std::string(keys::theme::BubblesView::ratingLabelTextFont));
    ThemeBindings::set_textColor(*ratingLabel_, std::string(keys::theme::BubblesView::ratingLabelTextColor));
    ratingLabel_->setTextAlignment(ui::TextAlignment::center);
    ratingLabel_->setText(std::to_string(*bubble_->rating));
    ratingLabel_->setHidden(true);
    if (containerView) containerView->addSubview(ratingLabel_);
}

void UserReactionBubbleFrameCell::setupImageView(ui::ImageView& view, const UserReactionBubble& bubble) {
    BubbleCellStyle::applyRoundness(view, bubble, view.frame().size.width);
    view.setClipsToBounds(true);
    BubbleCellStyle::applyBorder(view, bubble);
}

void UserReactionBubbleFrameCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupBubble();
}

void UserReactionBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    // The reaction picture may stand out of the round avatar.
    setClipsToBounds(false);
    if (containerView) containerView->setClipsToBounds(false);
    setupBubble();
}

void UserReactionBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
    if (imageView_) {
        ImageViewExtensions::cancelImageLoad(*imageView_);
        imageView_->setImage(nullptr);
    }
    if (reactionImageView_) reactionImageView_->setImage(nullptr);
    if (ratingLabel_) ratingLabel_->setText("");
}

}  // namespace kartova
