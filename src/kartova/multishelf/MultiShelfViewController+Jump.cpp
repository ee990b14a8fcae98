// The jump button (idle bounce, the drag that picks a department, the tap back to the shelf) and
// the table's vertical scrolling with its snap, title and analytics.
#include "kartova/multishelf/MultiShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/ThemeKeysMultiShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/TapticEngine.hpp"

#include "foundation/UserDefaults.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <chrono>
#include <cmath>
#include <numbers>

namespace kartova {

using TM = ui::TransitionModifier;

namespace {

constexpr double kBounceTop = 32;
constexpr double kNotchInset = 34;

}  // namespace

void MultiShelfViewController::setMultiShelfButton() {
    if (!multiShelfButton) {
        multiShelfButton = ui::View::make<ui::Button>(ui::Rect{});
        multiShelfButton->setAccessibilityIdentifier("multiShelfButton");
        view().addSubview(multiShelfButton);
        std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
        multiShelfButton->addTarget(
            this,
            [weakSelf](ui::Control&) {
                if (const auto self = weakSelf.lock()) self->didPressMultishelfButton();
            },
            ui::touchUpInside);
    }
    auto& button = *multiShelfButton;
    ElementCustomization::setCustomization(button, keys::theme::ShelfView::multiShelfButton, ui::controlStateNormal);
    button.imageView().setClipsToBounds(true);
    const double side = ShelfConstants::multiShelfButtonHeight();
    button.layer().setCornerRadius(side * 0.5);
    button.layer().setBorderColor(ui::Color::white().withAlpha(0.5));
    button.imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    button.setContentMode(ui::ContentMode::scaleAspectFit);
    button.setClipsToBounds(true);
    button.setImageEdgeInsets({});
    button.layer().setMasksToBounds(false);
    button.setBounds({0, 0, side, side});
    ui::setSharedElementId(button, "multishelfButton");
    ui::setTransitionModifiers(button, {TM::easeOut(), TM::arc(), TM::durationMatchLongest()});
}

void MultiShelfViewController::setPanGesture() {
    if (!multiShelfButton) return;
    // One drag recogniser for the screen's life: a reused screen calls this again.
    if (multishelfButtonPanGesture) return;
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    multishelfButtonPanGesture = std::make_shared<ui::PanGestureRecognizer>([weakSelf](ui::GestureRecognizer& gesture) {
        const auto self = weakSelf.lock();
        if (auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gesture); self && pan) self->multiShelfButtonHandler(*pan);
    });
    multiShelfButton->addGestureRecognizer(multishelfButtonPanGesture);
}

void MultiShelfViewController::setupDynamicTitle() {
    if (!dynamicLabel) {
        dynamicLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, 200, 40});
        dynamicLabel->setAccessibilityIdentifier("multiShelfDepartmentLabel");
        view().addSubview(dynamicLabel);
    }
    auto& label = *dynamicLabel;
    label.setAlpha(0);
    ThemeBindings::setT_backgroundColor(label, std::string(keys::theme::MultiShelf::slidedCatNameLabelBackgroundColor));
    label.layer().setCornerRadius(label.frame().size.height / 3);
    label.setClipsToBounds(true);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(label, std::string(keys::theme::MultiShelf::slidedCatNameLabelTextColor));
    ThemeBindings::set_font(label, std::string(keys::theme::MultiShelf::slidedCatNameLabelTextFont));
}

void MultiShelfViewController::layoutJumpButton() {
    if (!multiShelfButton) return;
    const auto bounds = view().bounds();
    const double side = ShelfConstants::multiShelfButtonHeight();
    const double x = Utilities::isRTL() ? bounds.size.width - ShelfConstants::multiShelfButtonPadding - side / 2
                                        : ShelfConstants::multiShelfButtonPadding + side / 2;
    const double y = bounds.size.height - view().safeAreaInsets().bottom - lift_ - side / 2;
    multiShelfButton->setCenter({x, y});
}

void MultiShelfViewController::setLift(double lift) {
    lift_ = lift;
    layoutJumpButton();
}

double MultiShelfViewController::maximumLift() const {
    const double inset = DeviceClass::screen() == DeviceTypes::iphoneX ? kNotchInset : 0;
    return LayoutConstants::mainScreenHeight() - LayoutConstants::navigationBarHeight() -
           ShelfConstants::multiShelfButtonHeight() - inset;
}

void MultiShelfViewController::multiShelfButtonStartJump() {
    if (buttonJump || !multiShelfButton) return;
    buttonJump = true;
    ButtonExtensions::changeImageAnimated(*multiShelfButton, std::string(keys::theme::MultiShelf::multishelfArrowButtonImage));
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    ui::View::animate(
        0.3, 0, ui::animationCurveEaseInOut | ui::animationAllowUserInteraction,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->multiShelfButton->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->multiShelfButton->imageView().setImage(Utilities::getImage("MultishelfArrowVertical"));
        });
    ui::View::animate(
        0.45, 0.15, ui::animationAllowUserInteraction,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->setLift(kBounceTop);
        },
        [weakSelf](bool finished) {
            const auto self = weakSelf.lock();
            // A drag that stopped the bounce keeps the button where the finger put it.
            if (!self || !finished || !self->buttonJump) return;
            ui::View::animateWithSpring(1.3, 0, 0.6, 0.6,
                                        ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationRepeat |
                                            ui::animationAutoreverse | ui::animationCurveEaseOut,
                                        [weakSelf] {
                                            if (const auto shown = weakSelf.lock()) shown->setLift(MultiShelfHelper::multiShelfButtonToBottomBar);
                                        });
        });
}

void MultiShelfViewController::multishelfSwitchImageWithRotation() {
    ButtonExtensions::changeImageAnimated(*multiShelfButton, std::string(keys::theme::MultiShelf::multishelfArrowButtonImage));
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    ui::View::animate(
        0.3, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->multiShelfButton->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->multiShelfButton->imageView().setImage(Utilities::getImage("MultishelfArrowVertical"));
        });
}

bool MultiShelfViewController::hapticsAllowed() const {
    return !Manager::roughFeedbackTurnOff() && foundation::UserDefaults::standard().boolForKey("hapticEnabled");
}

void MultiShelfViewController::handleFeedbackForBeganState() {
    if (!hapticsAllowed()) return;
    feedbackActive_ = true;
}

void MultiShelfViewController::handleFeedbackForChangedState() {
    if (!hapticsAllowed() || !feedbackActive_) return;
    TapticEngine::selection().feedback();
}

void MultiShelfViewController::multiShelfButtonHandler(ui::PanGestureRecognizer& gesture) {
    if (!multiShelfButton) return;
    // The finger's movement on screen: up raises the button, across only plays the haptic.
    const auto t = gesture.translationIn(&view());
    const double lift = std::clamp(lift_ - t.y, MultiShelfHelper::multiShelfButtonToBottomBar, maximumLift());
    const auto& departments = MultiShelfHelper::depth1Categories();
    const long m = static_cast<long>(departments.size());
    long d = previousCategoryIndex_;
    if (m > 0) {
        const double buttonHeight = multiShelfButton->frame().size.height;
        const double step = (view().frame().size.height - LayoutConstants::navigationBarHeight() - buttonHeight) / static_cast<double>(m);
        const long k = step > 0 ? static_cast<long>(std::trunc((lift - buttonHeight / 2) / step)) : 0;
        d = MultiShelfHelper::departmentIndex(k, previousCategoryIndex_, m);
        const auto& department = departments[static_cast<std::size_t>(d)];
        if (dynamicLabel) dynamicLabel->setText(department.categoryName());
        if (MultiShelfHelper::currentDepth1Cat() != d) {
            MultiShelfHelper::currentDepth1Cat() = d;
            const auto started = std::chrono::steady_clock::now();
            // The department's first row that the table shows.
            const auto departmentId = department.categoryId();
            const auto& rows = MultiShelfHelper::platformCategories();
            std::optional<long> index;
            for (std::size_t i = 0; i < rows.size() && !index; ++i) {
                const auto parents = rows[i].categoryParents();
                for (std::size_t p = 0; p < parents.count(); ++p) {
                    if (parents[p].categoryId() == departmentId) {
                        index = static_cast<long>(i);
                        break;
                    }
                }
            }
            Utilities::print("time to find in: " +
                             std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
            const long n = rowCount();
            if (index && n > 0 && tableView) {
                const long row = MultiShelfHelper::anchoredRow(*index, n);
                tableView->scrollToRow(ui::IndexPath::forRow(row, 0), ui::scrollPositionCenteredVertically, false);
                MultiShelfHelper::centerCellIndexPath() = ui::IndexPath::forRow(row, 0);
                recalculateIdentifiers();
            }
        }
    }
    setLift(lift);
    view().layoutIfNeeded();
    gesture.setTranslation({0, 0}, &view());
    using State = ui::GestureRecognizer::State;
    switch (gesture.state()) {
        case State::began:
            Utilities::print("Begine at index " + std::to_string(d));
            handleFeedbackForBeganState();
            buttonJump = false;
            multiShelfButton->layer().removeAllAnimations();
            if (dynamicLabel) {
                dynamicLabel->layer().removeAllAnimations();
                dynamicLabel->setAlpha(1);
            }
            hideMultiShelfTitle();
            break;
        case State::changed:
            buttonJump = false;
            multiShelfButton->layer().removeAllAnimations();
            if (dynamicLabel) dynamicLabel->layer().removeAllAnimations();
            if (std::abs(t.x) > 0.5) handleFeedbackForChangedState();
            multishelfSwitchImageWithRotation();
            hideMultiShelfTitle();
            break;
        case State::ended:
        case State::cancelled:
        case State::failed: {
            if (hapticsAllowed()) feedbackActive_ = false;
            ButtonExtensions::changeImageAnimated(*multiShelfButton, std::string(keys::theme::MultiShelf::multishelfOpenedButtonImage));
            std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
            ui::View::animate(0.3, 0, ui::animationBeginFromCurrentState | ui::animationCurveLinear, [weakSelf] {
                if (const auto self = weakSelf.lock()) self->multiShelfButton->setTransform(ui::AffineTransform::identity());
            });
            ui::View::animateWithSpring(1.0, 0, 0.6, 0.6,
                                        ui::animationBeginFromCurrentState | ui::animationCurveEaseInOut |
                                            ui::animationAllowUserInteraction,
                                        [weakSelf] {
                                            const auto self = weakSelf.lock();
                                            if (!self) return;
                                            if (self->dynamicLabel) self->dynamicLabel->setAlpha(0);
                                            self->setLift(MultiShelfHelper::multiShelfButtonToBottomBar);
                                        });
            previousCategoryIndex_ = d;
            Utilities::print("End at index " + std::to_string(d));
            showCentredTitle();
            showMultiShelfTitle();
            break;
        }
        default: break;
    }
}

void MultiShelfViewController::rowWillMoveByItself() {
    view().setUserInteractionEnabled(false);
    if (multiShelfButton) multiShelfButton->setUserInteractionEnabled(false);
}

void MultiShelfViewController::didPressMultishelfButton() {
    if (!tableView) return;
    // Only the screen on top goes back: a scroll that ends after the pop does nothing.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() != this) return;
    // One way back per opening: the end of an automatic move and a tap must not leave twice.
    if (transitionState_ == MultiShelfViewControllerTransitionState::shelfTransition) return;
    for (auto* cell : tableView->visibleCells()) {
        auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (!row) continue;
        for (auto* tile : row->collectionView->visibleCells()) {
            if (auto* product = dynamic_cast<MultiShelfCollectionViewCell*>(tile); product && product->productView) {
                product->productView->clearHeroIds();
            }
        }
    }
    Manager::generateFeedback(FeedbackType::medium);
    const auto state = MultiShelfScrollStates::current();
    if (state == MultiShelfScrollState::vertical || state == MultiShelfScrollState::verticalAutoMove) scrollToCenter();
    MultiShelfHelper::isHeroEnabled() = true;
    MultiShelfHelper::centerCellIndexPath() = getCenterIndex(tableView->contentOffset());
    recalculateIdentifiers();
    const auto takeTouches = [this] {
        view().setUserInteractionEnabled(true);
        if (multiShelfButton) multiShelfButton->setUserInteractionEnabled(true);
    };
    const auto& centre = MultiShelfHelper::centerCellIndexPath();
    auto* row = centre ? dynamic_cast<MultiShelfTableViewCell*>(tableView->cellForRow(*centre)) : nullptr;
    const long n = rowCount();
    if (!row || n == 0) {
        takeTouches();
        return;
    }
    const auto category = MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(centre->row(), n))];
    const auto categoryId = category.categoryId();
    auto& targets = MultiShelfHelper::catToProdTarget();
    if (!row->prds().empty()) {
        const auto prds = row->prds();
        row->isIgnoreReloadOnSet = true;
        row->forseStop(false);
        row->setFocusedProducts();
        std::string focused = prds.size() == 1 ? prds[0] : prds[1];
        if (const auto found = targets.find(categoryId); found != targets.end()) focused = found->second.centerProduct;
        if (const auto shelf = delegate.lock()) shelf->prepareShelfFromMultishelf(focused, prds, categoryId);
        targets.clear();
        if (focused == emptyStringID) {
            Utilities::print("prdID is -999");
            // The row keeps refreshing: nothing froze it for a way back that does not happen.
            row->isIgnoreReloadOnSet = false;
            takeTouches();
            return;
        }
        const auto at = std::find(prds.begin(), prds.end(), focused);
        const long i = at == prds.end() ? 0 : static_cast<long>(at - prds.begin());
        const long last = static_cast<long>(prds.size()) - 1;
        targets[categoryId] = MultiShelfHeroTargets{prds[static_cast<std::size_t>(std::max(i - 1, 0L))],
                                                    prds[static_cast<std::size_t>(std::min(i + 1, last))], focused};
        row->collectionView->reloadData();
        if (const auto shelf = delegate.lock()) shelf->setTitleText(category.categoryName());
    }
    setCurrentTransitionState(MultiShelfViewControllerTransitionState::shelfTransition);
    row->isIgnoreReloadOnSet = false;
    takeTouches();
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    pushDelay_ = Utilities::delay(0.01, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (auto* navigation = self->navigationController()) navigation->popViewController(true);
        MultiShelfHelper::isHeroEnabled() = false;
    });
}

// --- Vertical scrolling ------------------------------------------------------------------------

void MultiShelfViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != tableView.get()) return;
    MultiShelfScrollStates::current() = MultiShelfScrollState::vertical;
    tableView->setScrollEnabled(true);
    switchStrips(false);
    scrollState = MultiShelfScrollState::vertical;
    currentScrollViewContentOffset = tableView->contentOffset().y;
    hideMultiShelfTitle();
}

ui::IndexPath MultiShelfViewController::getCenterIndex(const ui::Point& centerPoint) {
    const auto centre = tableView->center();
    const ui::Point probe{centre.x + centerPoint.x, centre.y + centerPoint.y - MultiShelfHelper::multiShelfCellHeight() * 0.5};
    if (const auto found = tableView->indexPathForRow(probe)) return *found;
    Utilities::print("scrollViewWillEndDragging Return");
    return MultiShelfHelper::centerCellIndexPath().value_or(ui::IndexPath::forRow(0, 0));
}

void MultiShelfViewController::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point, ui::Point& targetOffset) {
    if (&scrollView != tableView.get()) return;
    const auto row = getCenterIndex(targetOffset);
    MultiShelfHelper::centerCellIndexPath() = row;
    recalculateIdentifiers();
    const auto rect = tableView->rectForRow(row);
    targetOffset.y = rect.origin.y - 1.5 * rect.size.height;
}

void MultiShelfViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (&scrollView != tableView.get() || willDecelerate) return;
    resetScrollState();
}

void MultiShelfViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != tableView.get()) return;
    resetScrollState();
    MultiShelfHelper::centerCellIndexPath() = getCenterIndex(tableView->contentOffset());
    recalculateIdentifiers();
    const long n = rowCount();
    const double offset = tableView->contentOffset().y;
    if (n > 0) {
        const auto& category =
            MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(MultiShelfHelper::centerCellIndexPath()->row(), n))];
        if (titleLabel) titleLabel->setText(category.categoryName());
        showMultiShelfTitle();
        if (const auto events = KovaEventManager::current()) {
            events->shelvesVerticalScroll(Json{{"scroll_type", offset < currentScrollViewContentOffset ? "up" : "down"},
                                               {"category_id", category.categoryId()},
                                               {"category_name", category.categoryName()}});
        }
    }
    currentScrollViewContentOffset = offset;
}

void MultiShelfViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    if (&scrollView != tableView.get()) return;
    if (scrollState == MultiShelfScrollState::verticalAutoMove) didPressMultishelfButton();
    resetScrollState();
}

void MultiShelfViewController::autoscrollingInCollectionViewDidStarted(const std::string& catId) {
    if (!tableView) return;
    const auto& centre = MultiShelfHelper::centerCellIndexPath();
    std::optional<ui::IndexPath> other;
    bool centred = false;
    for (auto* cell : tableView->visibleCells()) {
        auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (!row || row->categoryID != catId) continue;
        const auto path = tableView->indexPathForCell(*row);
        if (!path) continue;
        if (centre && *path == *centre) {
            centred = true;
        } else if (!other) {
            other = path;
        }
    }
    if (centred) {
        std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
        pushDelay_ = Utilities::delay(0.25, [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->didPressMultishelfButton();
            self->resetScrollState();
        });
        return;
    }
    if (!other) return;
    tableView->scrollToRow(*other, ui::scrollPositionCenteredVertically, true);
    MultiShelfScrollStates::current() = MultiShelfScrollState::verticalAutoMove;
    tableView->setScrollEnabled(false);
    switchStrips(false);
    scrollState = MultiShelfScrollState::verticalAutoMove;
}

}  // namespace kartova
