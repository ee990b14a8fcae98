#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/Feedback.hpp"
#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/analytics/ReviewAppManager.hpp"

#include "foundation/Date.hpp"
#include "recorders/EventStore.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextInput.hpp"

#include <memory>
#include <string>

// After the first successful purchase, and once more after the second, the shelf asks the
// shopper to rate the application on a card of its own over the dimmed shelf. A good rating
// offers the store's review; a low one asks what went wrong and sends it as feedback. Whether
// to ask is the review counters' decision; the attempt counts when the card shows.

namespace kartova {

namespace {

using ReviewTexts = keys::text::HomePage::RateTheApp;
using ReviewTheme = keys::theme::HomePage::RateTheAppPopup;
using ReviewRatingImages = keys::theme::ShelfView::RatingImages;

// Seconds between the checks while the shelf is not laid out, and before asking.
constexpr double kReviewAskDelay = 1.0;
// Seconds between a rating and its follow-up.
constexpr double kReviewFollowUpDelay = 0.3;
constexpr double kReviewDimAlpha = 0.68;
constexpr double kReviewCornerRadius = 12;
constexpr double kReviewImageSide = 60;
// Ratings up to this one ask what went wrong; better ones offer the store's review.
constexpr int kReviewLowRating = 3;

std::string reviewText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

void reviewRemove(const std::shared_ptr<ui::View>& view) {
    if (view) view->removeFromSuperview();
}

std::shared_ptr<ui::View> reviewBorder(double y, double width) {
    auto line = ui::View::make<ui::View>(ui::Rect{0, y, width, 1});
    line->setBackgroundColor(ResourceManager::shared().UIColorBy(ReviewTheme::borderColor));
    return line;
}

}  // namespace

// The rating row's and the feedback field's answers, handed to the shelf that owns them.
class ShelfReviewDelegates final : public EmojiRatingViewDelegate, public ui::TextFieldDelegate {
public:
    explicit ShelfReviewDelegates(std::weak_ptr<ShelfViewController> shelf) : shelf_(std::move(shelf)) {}
    void saveRating(EmojiRatingView& ratingView, int rating) override {
        if (const auto shelf = shelf_.lock()) shelf->saveRating(ratingView, rating);
    }
    void setScrollingBlock(bool /*block*/) override {}
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override {
        const auto shelf = shelf_.lock();
        return !shelf || shelf->reviewFeedbackShouldChange(field, range, replacement);
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

std::shared_ptr<ShelfReviewDelegates> ShelfViewController::reviewDelegates() {
    if (!reviewDelegates_) {
        reviewDelegates_ =
            std::make_shared<ShelfReviewDelegates>(std::static_pointer_cast<ShelfViewController>(shared_from_this()));
    }
    return reviewDelegates_;
}

// ---- Asking -----------------------------------------------------------------------------------

void ShelfViewController::tryToShowReviewAppPopup() {
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    if (!shelfView.lock()) {
        Utilities::delay(kReviewAskDelay, [weak] {
            if (const auto self = weak.lock()) self->tryToShowReviewAppPopup();
        });
        return;
    }
    Utilities::delay(kReviewAskDelay, [weak] {
        const auto self = weak.lock();
        if (!self || !ReviewAppManager::shouldShowRequest()) return;
        self->showRateView();
        KovaEventManager::current()->ratePopupAppeard();
        Manager::defaultsSave(Json(foundation::Date::now().secondsSince1970),
                              ReviewAppManager::lastReviewRequestTimestampKey, ReviewAppManager::informationStorange);
        ReviewAppManager::addOneToAttemps();
    });
}

// ---- The card ---------------------------------------------------------------------------------

void ShelfViewController::showRateView() {
    const auto bounds = view().bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    mainView = ui::View::make<ui::View>(bounds);
    mainView->setBackgroundColor(ui::Color::black().withAlpha(kReviewDimAlpha));
    mainView->setAccessibilityIdentifier("ShelfViewController_reviewDimmingView");

    const double w = 0.75 * width;
    const double h = 0.4 * height;
    rateView = ui::View::make<ui::View>(ui::Rect{(width - w) * 0.5, (height - h) * 0.5, w, h});
    ThemeBindings::setT_backgroundColor(*rateView, std::string(ReviewTheme::popupBackgroundColor));
    rateView->layer().setCornerRadius(kReviewCornerRadius);
    rateView->setClipsToBounds(true);
    rateView->setAccessibilityIdentifier("ShelfViewController_rateView");

    topView = ui::View::make<ui::View>(ui::Rect{0, 0, w, 0.6 * h});
    middleView = setupMiddleView();
    bottomView = setupBottomView();
    configurateTopView();
    configurateMiddleView();
    configurateBottomView();
    rateView->addSubview(topView);
    rateView->addSubview(middleView);
    rateView->addSubview(bottomView);
    mainView->addSubview(rateView);
    view().addSubview(mainView);
}

std::shared_ptr<ui::View> ShelfViewController::setupMiddleView() {
    const auto card = rateView->bounds().size;
    return ui::View::make<ui::View>(ui::Rect{0, topView->frame().maxY(), card.width, 0.2 * card.height});
}

std::shared_ptr<ui::View> ShelfViewController::setupBottomView() {
    const auto card = rateView->bounds().size;
    const double top = middleView->frame().maxY();
    return ui::View::make<ui::View>(ui::Rect{0, top, card.width, card.height - top});
}

void ShelfViewController::configurateTopView() {
    const auto card = rateView->bounds().size;
    const double w = card.width;
    const double h = card.height;
    auto title = ui::View::make<ui::Label>(ui::Rect{0, 0.3 * h + 8, w, 20});
    ThemeBindings::set_font(*title, std::string(ReviewTheme::titleFont));
    ThemeBindings::set_textColor(*title, std::string(ReviewTheme::titleTextColor));
    title->setText(reviewText(ReviewTexts::popupTitleText));
    title->setTextAlignment(ui::TextAlignment::center);
    title->setAccessibilityIdentifier("ShelfViewController_rateTitleLabel");

    auto message = ui::View::make<ui::Label>(ui::Rect{0.05 * w, title->frame().maxY() + 6, 0.9 * w, 0.12 * h});
    message->setText(reviewText(ReviewTexts::popupMessageText));
    ThemeBindings::set_font(*message, std::string(ReviewTheme::messageFont));
    ThemeBindings::set_textColor(*message, std::string(ReviewTheme::messageTextColor));
    message->setTextAlignment(ui::TextAlignment::center);
    message->setNumberOfLines(0);
    message->setAdjustsFontSizeToFitWidth(true);
    message->setAccessibilityIdentifier("ShelfViewController_rateMessageLabel");

    topView->addSubview(title);
    topView->addSubview(message);
    configurateTopImage();
}

void ShelfViewController::configurateTopImage() {
    const double w = topView->bounds().size.width;
    auto image = ui::View::make<ui::ImageView>(
        ui::Rect{(w - kReviewImageSide) * 0.5, 0.08 * topView->bounds().size.height, kReviewImageSide, kReviewImageSide});
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*image, std::string(ReviewTheme::rateAppTopImage));
    topView->addSubview(image);
}

void ShelfViewController::configurateMiddleView() {
    const auto size = middleView->bounds().size;
    starsView = ui::View::make<EmojiRatingView>(ui::Rect{10, 10, size.width - 20, size.height - 20});
    starsView->setBackgroundColor(ui::Color::clear());
    starsView->delegate = reviewDelegates();
    starsView->selectedScale = 1.0;
    const auto image = [](const char* key) { return ResourceManager::shared().UIImageBy(key, false); };
    const auto full = image(ReviewRatingImages::full);
    starsView->setImage1(full);
    starsView->setImage2(full);
    starsView->setImage3(full);
    starsView->setImage4(full);
    starsView->setImage5(full);
    starsView->setDeselectedImage1(image(ReviewRatingImages::empty1));
    starsView->setDeselectedImage2(image(ReviewRatingImages::empty2));
    starsView->setDeselectedImage3(image(ReviewRatingImages::empty3));
    starsView->setDeselectedImage4(image(ReviewRatingImages::empty4));
    starsView->setDeselectedImage5(image(ReviewRatingImages::empty5));
    starsView->rangeFromFirstSelection = true;
    starsView->deselectButtons(0);
    starsView->setAccessibilityIdentifier("ShelfViewController_starsView");
    middleView->addSubview(reviewBorder(0, size.width));
    middleView->addSubview(reviewBorder(size.height - 1, size.width));
    middleView->addSubview(starsView);
}

void ShelfViewController::configurateBottomView() {
    const auto size = bottomView->bounds().size;
    auto button = ui::View::make<ui::Button>();
    button->setFrame({0, 0, size.width, size.height});
    button->setAccessibilityIdentifier("ShelfViewController_notNowButton");
    auto label = ui::View::make<ui::Label>(ui::Rect{0, 0, size.width, size.height});
    label->setText(reviewText(ReviewTexts::notNow));
    ThemeBindings::set_textColor(*label, std::string(ReviewTheme::buttonTextColor));
    ThemeBindings::set_font(*label, std::string(ReviewTheme::buttonTextFont));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setUserInteractionEnabled(false);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    button->addTarget(
        this,
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->closePopup();
        },
        ui::touchUpInside);
    bottomView->addSubview(button);
    bottomView->addSubview(label);
}

void ShelfViewController::closePopup() {
    // The attempt was counted when the card showed; closing records nothing.
    reviewRemove(mainView);
}

// ---- The answers ------------------------------------------------------------------------------

void ShelfViewController::saveRating(EmojiRatingView& /*ratingView*/, int chosen) {
    // A touch before the first button withdraws the rating: nothing to follow up.
    if (chosen < 1) return;
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(kReviewFollowUpDelay, [weak, chosen] {
        const auto self = weak.lock();
        if (!self) return;
        // The dimming stays until the follow-up is answered.
        reviewRemove(self->rateView);
        self->rating = chosen;
        if (chosen <= kReviewLowRating) {
            self->alertViewWithTextField();
        } else {
            self->rateAppOffer();
        }
    });
}

void ShelfViewController::rateAppOffer() {
    auto alert = ui::AlertController::make(reviewText(ReviewTexts::secondPopupTitle), reviewText(ReviewTexts::secondPopupMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    alert->addAction(ui::AlertAction::make(reviewText(ReviewTexts::no), ui::AlertAction::Style::cancel, [weak](auto&) {
        if (const auto self = weak.lock()) reviewRemove(self->mainView);
    }));
    alert->addAction(ui::AlertAction::make(reviewText(ReviewTexts::sure), ui::AlertAction::Style::defaultStyle, [weak](auto&) {
        if (const auto self = weak.lock()) reviewRemove(self->mainView);
        recorders::StoreReviewController::requestReview();
    }));
    present(alert, true);
}

void ShelfViewController::alertViewWithTextField() {
    auto alert = ui::AlertController::make(reviewText(ReviewTexts::firstPopupTitle), reviewText(ReviewTexts::firstPopupMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    alert->addAction(ui::AlertAction::make(reviewText(ReviewTexts::exit), ui::AlertAction::Style::cancel, [weak](auto&) {
        if (const auto self = weak.lock()) reviewRemove(self->mainView);
    }));
    alertAction = ui::AlertAction::make(
        reviewText(ReviewTexts::send), ui::AlertAction::Style::defaultStyle, [weak, weakAlert](auto&) {
            const auto self = weak.lock();
            if (!self) return;
            const auto shown = weakAlert.lock();
            const std::string text = shown && !shown->textFields().empty() ? shown->textFields().front()->text() : "";
            if (!text.empty()) {
                self->userMessage = text;
                const auto layer = CustomizationLayer::current();
                const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
                const auto report = api ? api->reportAPILayer() : nullptr;
                // Sent once; a failure is not kept for another attempt.
                if (report) report->sendFeedback(Feedback{self->rating.value_or(0), text}).start();
            }
            reviewRemove(self->mainView);
        });
    alertAction->setEnabled(false);
    alert->addAction(alertAction);
    const auto delegates = reviewDelegates();
    alert->addTextField([delegates](ui::TextField& field) {
        field.setDelegate(delegates.get());
        field.setPlaceholder(reviewText(ReviewTexts::textFieldPlaceholder));
    });
    present(alert, true);
}

bool ShelfViewController::reviewFeedbackShouldChange(ui::TextField& field, ui::TextRange range,
                                                     const std::string& replacement) {
    const std::string after = ui::replacingRange(field.text(), range, replacement);
    if (alertAction) alertAction->setEnabled(!after.empty());
    return true;
}

}  // namespace kartova
