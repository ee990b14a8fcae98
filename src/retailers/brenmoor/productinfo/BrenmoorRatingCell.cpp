#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "reactive/Scheduler.hpp"

#include <cmath>
#include <cstdio>

namespace kartova {
namespace {

using BrenmoorRatingTexts = keys::text::ProductInfoView::RatingCell;
using BrenmoorRatingTheme = keys::theme::ProductInfoView;

std::shared_ptr<RatingAPILayerProtocol> brenmoorRatingAPI() {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    return api ? api->ratingAPILayer() : nullptr;
}

bool brenmoorRatingSignedIn() {
    const auto user = Manager::DBGetCurrentUser(true);
    return user && !user->anonymous();
}

void brenmoorRatingGoToLogin() {
    const auto layer = ShelfCustomizationLayer::current();
    if (const auto shelf = layer ? layer->shelf() : nullptr) shelf->goToLogin();
}

/// r rounded half away from zero to one decimal, with at least one fractional digit.
std::string brenmoorRatingRate(double rate) {
    const double rounded = std::round(rate * 10) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

}  // namespace

BrenmoorRatingCell::~BrenmoorRatingCell() {
    if (ratingRetry_) ratingRetry_(true);
}

std::shared_ptr<BrenmoorRatingCell> BrenmoorRatingCell::self() {
    return std::static_pointer_cast<BrenmoorRatingCell>(shared_from_this());
}

void BrenmoorRatingCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    topLabel = ui::View::make<ui::Label>();
    ratingLabel = ui::View::make<ui::Label>();
    ratingViewHolder = ui::View::make<ui::View>();
    for (const auto& label : {topLabel, ratingLabel}) {
        label->setTextAlignment(ui::TextAlignment::center);
        contentView()->addSubview(label);
    }
    contentView()->addSubview(ratingViewHolder);
    setUpLabels();
    topLabel->setAccessibilityIdentifier("BrenmoorRatingCell_topLabel");
    ratingLabel->setAccessibilityIdentifier("BrenmoorRatingCell_ratingLabel");
}

void BrenmoorRatingCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    setUpLabels();
    setBackgroundColor(ui::Color::clear());
}

void BrenmoorRatingCell::setUpLabels() {
    ThemeBindings::set_font(*ratingLabel, std::string(BrenmoorRatingTheme::productRatingLabelTextFont));
    ThemeBindings::set_textColor(*ratingLabel, std::string(BrenmoorRatingTheme::productRatingLabelTextColor));
    initTopLabel();
    initReactionsView();
}

void BrenmoorRatingCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double top = topLabel->isHidden() ? 0 : 28;
    const double line = 22;
    topLabel->setFrame({0, 0, bounds.size.width, top});
    ratingViewHolder->setFrame({0, top, bounds.size.width, std::max(0.0, bounds.size.height - top - line)});
    ratingLabel->setFrame({0, bounds.size.height - line, bounds.size.width, line});
    if (ratingView) ratingView->setFrame(ratingViewHolder->bounds());
}

void BrenmoorRatingCell::initTopLabel() {
    ThemeBindings::set_font(*topLabel, std::string(BrenmoorRatingTheme::productRatingTopTextFont));
    ThemeBindings::set_textColor(*topLabel, std::string(BrenmoorRatingTheme::productRatingTopTextColor));
    if (brenmoorRatingSignedIn()) {
        topLabel->setHidden(true);
        topLabel->setText(std::string());
    } else {
        topLabel->setHidden(false);
        ThemeBindings::set_text(*topLabel, std::string(BrenmoorRatingTexts::anonymousText));
    }
}

void BrenmoorRatingCell::initReactionsView() {
    if (ratingView) ratingView->removeFromSuperview();
    ratingView.reset();
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    // On the next turn, once the holder has its final frame.
    dispatch::DispatchQueue::main().async([weakSelf] {
        const auto cell = std::static_pointer_cast<BrenmoorRatingCell>(weakSelf.lock());
        if (!cell || cell->ratingView) return;
        auto view = ui::View::make<EmojiRatingView>(ui::Rect{{}, cell->ratingViewHolder->bounds().size});
        view->delegate = std::shared_ptr<EmojiRatingViewDelegate>(cell, static_cast<EmojiRatingViewDelegate*>(cell.get()));
        view->bubbleDelegate =
            std::shared_ptr<UpdateBubblesWithRatingDelegate>(cell, static_cast<UpdateBubblesWithRatingDelegate*>(cell.get()));
        view->selectedScale = 1.0;
        view->deselectButtons(-1);
        auto& resources = ResourceManager::shared();
        using Images = keys::theme::ShelfView::RatingImages;
        const auto full = resources.UIImageBy(Images::full, true);
        view->setEmoji({full, full, full, full, full});
        view->setDeselectedEmoji({resources.UIImageBy(Images::empty1, true), resources.UIImageBy(Images::empty2, true),
                                  resources.UIImageBy(Images::empty3, true), resources.UIImageBy(Images::empty4, true),
                                  resources.UIImageBy(Images::empty5, true)});
        view->rangeFromFirstSelection = true;
        cell->ratingView = view;
        cell->ratingViewHolder->addSubview(view);
    });
}

void BrenmoorRatingCell::setUserRating() {
    if (!ratingView) {
        const std::weak_ptr<ui::View> weakSelf = shared_from_this();
        if (ratingRetry_) ratingRetry_(true);
        ratingRetry_ = Utilities::delay(0.2, [weakSelf] {
            if (const auto cell = std::static_pointer_cast<BrenmoorRatingCell>(weakSelf.lock())) cell->setUserRating();
        });
        return;
    }
    const auto info = Manager::getUserRelatedInfo(prdID);
    const auto stored = info ? info->rating() : std::nullopt;
    if (stored && stored->rate() >= 1) {
        ratingView->setRating(static_cast<int>(std::min<std::int64_t>(stored->rate() - 1, 5)));
        ratingView->setNeedsLayout();
    } else {
        ratingView->setRating(-1);
        ratingView->setNeedsLayout();
        ratingView->deselectButtons(-1);
    }
}

void BrenmoorRatingCell::resetRating() {
    if (ratingView) ratingView->deselectButtons(-1);
}

void BrenmoorRatingCell::setAverageRating() {
    ratingLabel->setAlpha(1);
    ratingLabel->setHidden(true);
    const auto api = brenmoorRatingAPI();
    if (!api) return;
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    api->getRating(prdID).observeOn(rx::QueueScheduler::main()).startWithCompleted([weakSelf] {
        const auto cell = std::static_pointer_cast<BrenmoorRatingCell>(weakSelf.lock());
        if (!cell) return;
        cell->setRatingLabelText();
        cell->ratingLabel->setHidden(false);
    });
}

void BrenmoorRatingCell::setRatingLabelText() {
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) return;
    auto& resources = ResourceManager::shared();
    const double rate = product->productRate();
    const auto count = product->productRateCount();
    if (rate > 0 && count >= 1) {
        ratingLabel->setText(resources.LocalizedStringBy(BrenmoorRatingTexts::ratingLabelWIthRatesPt1) + brenmoorRatingRate(rate) +
                             " (" + resources.LocalizedStringBy(BrenmoorRatingTexts::ratingLabelWithRatesPt2) +
                             std::to_string(count) + resources.LocalizedStringBy(BrenmoorRatingTexts::ratingLabelWithRatesPt3) +
                             ")");
    } else {
        ratingLabel->setText(resources.LocalizedStringBy(BrenmoorRatingTexts::ratingLabelForNotRates));
    }
}

void BrenmoorRatingCell::saveRating(EmojiRatingView&, int rating) {
    lastRatingSaved_ = false;
    if (!brenmoorRatingSignedIn()) {
        brenmoorRatingGoToLogin();
        return;
    }
    if (prdID == "-999") {
        Utilities::print("Product id is " + prdID);
        return;
    }
    userRatingHandler(rating);
    lastRatingSaved_ = true;
}

void BrenmoorRatingCell::userRatingHandler(int newRating) {
    Manager::saveUserRating(prdID, newRating, true);
    setUserRating();
    ratingLabel->setAlpha(0.5);
    const auto api = brenmoorRatingAPI();
    if (!api) return;
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    api->updateRating(newRating, prdID).observeOn(rx::QueueScheduler::main()).startWithCompleted([weakSelf] {
        const auto cell = std::static_pointer_cast<BrenmoorRatingCell>(weakSelf.lock());
        if (!cell) return;
        cell->setRatingLabelText();
        cell->ratingLabel->setAlpha(1);
    });
}

void BrenmoorRatingCell::setScrollingBlock(bool block) {
    // The drawer stops scrolling while a finger moves over the faces.
    for (auto* view = superview(); view; view = view->superview()) {
        if (auto* drawer = dynamic_cast<ProductInfoView*>(view)) {
            if (drawer->collectionView) drawer->collectionView->setScrollEnabled(!block);
            return;
        }
    }
}

void BrenmoorRatingCell::updateBubbleWithRating(const RatingImage& image) {
    ratingBubble = image ? std::make_shared<RatingBubble>(image, std::nullopt) : nullptr;
    // Only a stored rating changes what the shelf shows.
    if (!lastRatingSaved_) return;
    foundation::NotificationCenter::defaultCenter().post(std::string(ratingBubbleNotification), ratingBubble.get());
}

}  // namespace kartova
