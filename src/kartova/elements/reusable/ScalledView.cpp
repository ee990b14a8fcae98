#include "kartova/elements/reusable/ScalledView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using ScalledViewTheme = ThemeManagerKeys;
using ScalledViewTexts = LocalizeManagerKeys::SupportingViews::ScalledCollectionView;


}  // namespace

ScalledView::ScalledView(const ui::Rect& frame, bool withButtons, bool buttonsStatic,
                         std::optional<ui::Rect> customScaleFrame, bool supportsLongPress)
    : ui::View(frame),
      labelText_(ResourceManager::shared().LocalizedStringBy(ScalledViewTexts::LabelText)) {
    const bool small = DeviceClass::screen() == DeviceTypes::iphone5;
    buttonsPaddingWidth = small ? 4 : 4 * ui::Screen::main().scale();
    buttonsPaddingHeight = buttonsPaddingWidth;
    buttonsEnabled_ = withButtons;
    buttonsStatic_ = buttonsStatic;
    supportsLongPress_ = supportsLongPress;

    const ui::Size size = customScaleFrame ? customScaleFrame->size : frame.size;
    collectionView = std::make_shared<ReusebleScrollView>(ui::Rect{{0, 0}, size}, scalledLayout, false);
    collectionView->dataSource = this;
    collectionView->scrollDelegate = this;
    collectionView->setCenter({bounds().size.width / 2, collectionView->center().y});
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setBackgroundColor(ui::Color::clear());
    addSubview(collectionView);

    // Cards, buttons and captions mirror themselves back.
    if (Utilities::isRTL()) setTransform(ui::AffineTransform::scale(-1, 1));
    if (withButtons) {
        initButtons();
        updateButtons(1.0);
        collectionView->registerCell<ReusebleCell>(std::string(Constants::kEmptyCell));
    }
}

ScalledView::~ScalledView() {
    *alive_ = false;
    if (collectionView) {
        collectionView->dataSource = nullptr;
        collectionView->scrollDelegate = nullptr;
    }
    if (leftButton) leftButton->delegate = nullptr;
}

void ScalledView::setLabelText(std::string text) {
    labelText_ = std::move(text);
    if (bottomLabel_) bottomLabel_->setText(labelText_);
}

void ScalledView::mirrorBack(ui::View& view) const {
    if (Utilities::isRTL()) view.setTransform(ui::AffineTransform::scale(-1, 1));
}

// --- Building ------------------------------------------------------------------------------

void ScalledView::initButtons() {
    if (!buttonsEnabled_) return;
    buttonsYposition_ = frame().size.height - buttonsPaddingHeight - buttonsSize - 10;
    initLeftButton();
    initRightButton();
    initBottomLabel();
    initAboveLabel();
    initBottomSubLabel();
    updateButtons(previusButtonValue_);
}

void ScalledView::initLeftButton() {
    const ui::Rect buttonFrame{buttonsPaddingWidth, buttonsYposition_, buttonsSize, buttonsSize};
    if (leftButton) {
        leftButton->setTransform(ui::AffineTransform::identity());
        leftButton->setFrame(buttonFrame);
    } else {
        using Keys = ScalledViewTheme::BasketView::CartPickerView;
        auto& resources = ResourceManager::shared();
        leftButton = std::make_shared<DoubleVerificationButton>(
            buttonFrame, resources.UIImageBy(Keys::minusButtonImage, true), resources.UIImageBy(Keys::deleteImage, true),
            resources.LocalizedStringBy(ScalledViewTexts::delete_), resources.LocalizedStringBy(ScalledViewTexts::deleteAll),
            resources.UIColorBy(Keys::minusButtonColor), resources.UIFontBy(Keys::deleteButtonTextFont),
            resources.UIColorBy(Keys::deleteButtonTextColor), Keys::minusImageTintColor, 0.25, supportsLongPress_, false);
        ElementCustomization::setCornerRadius(*leftButton, Keys::minusButton);
        ElementCustomization::setShadow(*leftButton, Keys::minusButton);
        leftButton->delegate = this;
        addSubview(leftButton);
        if (Utilities::isRTL()) leftButton->checkRTL();
    }
    leftButton->setAlpha(previusButtonValue_ == 0 ? 1 : 0);
    leftButton->setAccessibilityIdentifier(std::string(Constants::accessibility::leftButton));
    leftButton->setAccessibilityElement(true);
}

void ScalledView::initRightButton() {
    const ui::Float w = frame().size.width;
    const ui::Float h = frame().size.height;
    const ui::Rect buttonFrame = previusButtonValue_ == 0
                                     ? ui::Rect{w - buttonsPaddingWidth - buttonsSize, buttonsYposition_, buttonsSize, buttonsSize}
                                     : ui::Rect{w / 2 - buttonsSize / 2, h / 2 - buttonsSize / 2, buttonsSize, buttonsSize};
    if (!rightButton) {
        rightButton = std::make_shared<LPButton>(buttonFrame);
        rightButton->setCenter({bounds().size.width / 2, bounds().size.height / 2});
        rightButton->layer().setCornerRadius(buttonsSize / 2);
        rightButton->setClipsToBounds(true);
        rightButton->setImageEdgeInsets({});
        addSubview(rightButton);
        ElementCustomization::setCustomization(*rightButton, ScalledViewTheme::BasketView::CartPickerView::plusButton);
        auto alive = alive_;
        rightButton->addTarget(
            [this, alive](ui::GestureRecognizer&) {
                if (*alive) addBtnPress(*rightButton);
            },
            LPButton::GestureType::tap);
        rightButton->addTarget(
            [this, alive](ui::GestureRecognizer& recognizer) {
                if (*alive && recognizer.state() == ui::GestureRecognizer::State::began) addBtnLongPress(*rightButton);
            },
            LPButton::GestureType::longPress);
        mirrorBack(*rightButton);
    } else {
        rightButton->setTransform(ui::AffineTransform::identity());
        rightButton->setFrame(buttonFrame);
    }
    rightButton->setTransform(previusButtonValue_ == 0 ? ui::AffineTransform::identity()
                                                       : ui::AffineTransform::scale(2, 2));
}

void ScalledView::initBottomLabel() {
    const ui::Rect labelFrame{0, frame().size.height - 20 - 26, frame().size.width, 20};
    if (!bottomLabel_) {
        bottomLabel_ = std::make_shared<ui::Label>();
        bottomLabel_->setTextAlignment(ui::TextAlignment::center);
        bottomLabel_->setAlpha(0);
        bottomLabel_->setText(labelText_);
        ElementCustomization::setCustomization(*bottomLabel_, ProfileControllerTheme::plusButtonBottomLabel);
        addSubview(bottomLabel_);
    }
    // A frame is set on an untransformed view; the mirror comes after.
    bottomLabel_->setTransform(ui::AffineTransform::identity());
    bottomLabel_->setFrame(labelFrame);
    mirrorBack(*bottomLabel_);
}

void ScalledView::initAboveLabel() {
    const ui::Float height = DeviceClass::screen() == DeviceTypes::iphone5 ? 14 : 16;
    const ui::Rect labelFrame{0, 0, frame().size.width, height};
    if (!topLabel_) {
        topLabel_ = std::make_shared<ui::Label>();
        topLabel_->setTextAlignment(ui::TextAlignment::center);
        topLabel_->setAlpha(0);
        topLabel_->setText(labelText_);
        ThemeBindings::set_font(*topLabel_, ThemeManagerKeys::BottomCardViews::AddressCard::topLabelTextFont);
        ThemeBindings::set_textColor(*topLabel_, ThemeManagerKeys::BottomCardViews::AddressCard::topLabelTextColor);
        addSubview(topLabel_);
    }
    // A frame is set on an untransformed view; the mirror comes after.
    topLabel_->setTransform(ui::AffineTransform::identity());
    topLabel_->setFrame(labelFrame);
    mirrorBack(*topLabel_);
}

void ScalledView::initBottomSubLabel() {
    const ui::Rect labelFrame{0, frame().size.height - 20 - 8, frame().size.width, 16};
    if (!bottomSubLabel_) {
        bottomSubLabel_ = std::make_shared<ui::Label>();
        bottomSubLabel_->setTextAlignment(ui::TextAlignment::center);
        bottomSubLabel_->setAlpha(0);
        ThemeBindings::set_font(*bottomSubLabel_, ProfileControllerTheme::plusButtonBottomSubLabelFont);
        ThemeBindings::set_textColor(*bottomSubLabel_,
                                     ProfileControllerTheme::plusButtonBottomSubLabelTextColor);
        addSubview(bottomSubLabel_);
    }
    // A frame is set on an untransformed view; the mirror comes after.
    bottomSubLabel_->setTransform(ui::AffineTransform::identity());
    bottomSubLabel_->setFrame(labelFrame);
    mirrorBack(*bottomSubLabel_);
}

// --- Data source ----------------------------------------------------------------------------

int ScalledView::numberOfItems() {
    const int count = (delegate ? delegate->numberOfItems() : 0) + (movingButtons() ? 1 : 0);
    viewCount_ = count;
    return count;
}

std::shared_ptr<ReusebleCell> ScalledView::cellForItemAt(ReusebleScrollView& /*scaleView*/, int index) {
    std::shared_ptr<ReusebleCell> cell;
    if (movingButtons() && index == viewCount_ - 1) {
        cell = collectionView->dequeueReusableCell(std::string(Constants::kEmptyCell), index);
        cell->setBackgroundColor(ui::Color::clear());
    } else if (delegate) {
        cell = delegate->cellForItemAt(*collectionView, index);
    } else {
        cell = collectionView->dequeueReusableCell("cell", index);
    }
    if (!cell) return cell;
    cell->setAlpha(1);
    cell->setContentMode(ui::ContentMode::center);
    cell->setHidden(false);
    mirrorBack(*cell);
    return cell;
}

void ScalledView::didAddView(int atIndex) {
    if (delegate) delegate->scaledScrollDidAddViewAtIndex(atIndex);
}

void ScalledView::didRemoveView(int atIndex) {
    if (delegate) delegate->scaledScrollDidRemoveViewAtIndex(atIndex);
}

// --- Frame and loading -------------------------------------------------------------------------

void ScalledView::updateCollectionViewFrame() {
    const ui::Size size = frame().size;
    collectionView->setFrame({{0, 0}, size});
    collectionView->setCenter({size.width / 2, collectionView->center().y});
    collectionView->setContentSize({collectionView->contentSize().width, size.height});
    initButtons();
    updateLoadingViewFrame();
    updateButtons(previusButtonValue_);
    scalledLayout->layoutAttributesForElements(collectionView->bounds(), false);
    collectionView->updateAttributesInVisibleCells(false);
}

LoaderEvent ScalledView::loaderEvent(LoaderEvent::State state) const {
    std::optional<AnalyticsEvent::Screen> screen;
    if (analyticsContext) screen = analyticsContext->screen;
    return LoaderEvent(KovaEventInfo::make(screen), {LoaderEvent::Kind::preLoader, state},
                       std::make_shared<LoaderEvent::LoaderFinishedEventParams>(false));
}

void ScalledView::startLoading() {
    if (loadingView) return;
    const ui::Size size = frame().size;
    loadingView = std::make_shared<ui::View>(ui::Rect{{0, 0}, size});
    const auto behind = superview() ? superview()->backgroundColor() : std::nullopt;
    loadingView->setBackgroundColor(behind.value_or(ui::Color::white()).withAlpha(0.8));
    loadingView->setAlpha(0);
    addSubview(loadingView);
    loadingIndicatorView = std::make_shared<DotsIndicatorView>(ui::Rect{0, size.height / 2 - 22, size.width, 44});
    ThemeBindings::set_tintColor(*loadingIndicatorView, ProfileControllerTheme::scalledViewLoadingColor);
    loadingView->addSubview(loadingIndicatorView);
    loadingIndicatorView->startAnimating();
    // Without buttons there is no caption to say so.
    if (topLabel_) topLabel_->setText(ResourceManager::shared().LocalizedStringBy(ScalledViewTexts::loading));
    bringSubviewToFront(loadingView.get());
    setUserInteractionEnabled(false);
    auto event = loaderEvent(LoaderEvent::State::start);
    reportLoadingEvent(event);
    auto overlay = loadingView;
    ui::View::animate(0.3, [overlay] { overlay->setAlpha(1); });
}

void ScalledView::stopLoading() {
    if (!loadingView) return;
    auto overlay = loadingView;
    auto alive = alive_;
    ui::View::animate(0.3, [overlay] { overlay->setAlpha(0); }, [this, alive, overlay](bool) {
        if (!*alive || loadingView != overlay) return;
        for (const auto& subview : std::vector(overlay->subviews())) subview->removeFromSuperview();
        overlay->removeFromSuperview();
        loadingView.reset();
        loadingIndicatorView.reset();
        setUserInteractionEnabled(true);
        setTopLabelText(collectionView->centerIndex);
        auto event = loaderEvent(LoaderEvent::State::finish);
        reportLoadingEvent(event);
    });
}

void ScalledView::updateLoadingViewFrame() {
    if (!loadingView || !loadingIndicatorView) return;
    const ui::Size size = frame().size;
    loadingView->setFrame({{0, 0}, size});
    loadingIndicatorView->setFrame({0, size.height / 2 - 22, size.width, 44});
}

}  // namespace kartova
