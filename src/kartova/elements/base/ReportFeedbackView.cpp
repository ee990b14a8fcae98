#include "kartova/elements/base/ReportFeedbackView.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/elements/widgets/ShapeUtility.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

namespace {

using Theme = keys::theme::HomePage::ReportFeedbackView;
using Text = keys::text::HomePage::ReportFeedbackView;

// Fixed layout of the form, in points.
struct UILocalConstrains {
    static constexpr ui::Size reportImageSize{134, 92};
    static constexpr ui::Float reportImageTopOffset = 45;
    static constexpr ui::Float betweenReportImageAndTitleLabelOffset = 16;
    static constexpr ui::Float titleLabelLeftAndRightSideOffset = 42;
    static constexpr ui::Float betweenTitleLabelAndTextViewOffset = 27;
    static constexpr ui::Float titleLabelHeight = 50;
    static constexpr ui::Float textViewLeftAndRightOffset = 42;
    static constexpr ui::Size confirmContactCheckboxSize{15, 15};
    static constexpr ui::Float confirmContactCheckboxBottomOffset = 35;
    static constexpr ui::Float betweenConfirmContactCheckboxAndConfirmContactLabelOffset = 10;
    static constexpr ui::Float confirmContactLabelHeight = 15;
    static constexpr ui::Float betweenTextViewAndConfirmContactCheckboxOffset = 20;
};

std::optional<ui::Color> themeColor(const char* keyPath) {
    const auto dict = ThemeManager::listDict();
    return ThemeManager::UIColorBy(keyPath, dict.get());
}

}  // namespace

ReportFeedbackView::ReportFeedbackView() : ReportFeedbackView(ui::Rect{}) {}

ReportFeedbackView::ReportFeedbackView(const ui::Rect& frame) : ui::View(frame) { setUp(); }

ReportFeedbackView::~ReportFeedbackView() { removeKeyboardObservers(); }

void ReportFeedbackView::setUp() {
    reportImage_ = std::make_shared<ui::ImageView>();
    titleLabel_ = std::make_shared<ui::Label>();
    textView_ = std::make_shared<ui::TextView>();
    confirmContactLabel_ = std::make_shared<ui::Label>();
    confirmContactCheckbox_ = std::make_shared<ui::View>();
    setupUI();
    setupKeyboardObservers();
}

bool ReportFeedbackView::isRightToLeft() const { return Utilities::isRTL(); }

void ReportFeedbackView::setupUI() {
    // Only read: building the form must not store a user record.
    const auto user = Manager::DBGetCurrentUser(false);
    showConfirmRow_ = user && !user->anonymous();
    confirmToContact_ = *showConfirmRow_;

    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(true);
    auto endEditingTap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) {
        ui::endEditing(*this, true);
    });
    addGestureRecognizer(endEditingTap);

    ThemeBindings::set_image(*reportImage_, std::string(Theme::reportImage));
    addSubview(reportImage_);

    ThemeBindings::set_text(*titleLabel_, std::string(Text::titleLabelText));
    ThemeBindings::set_textColor(*titleLabel_, std::string(Theme::titleLabelTextColor));
    titleLabel_->setTextAlignment(ui::TextAlignment::center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_font(*titleLabel_, std::string(Theme::titleLabelTextFont));
    addSubview(titleLabel_);

    showPlaceholder();
    ThemeBindings::set_font(*textView_, std::string(Theme::textViewTextFont));
    textView_->setTextContainerInset({textViewTextContainerInset_, textViewTextContainerInset_,
                                      textViewTextContainerInset_, textViewTextContainerInset_});
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->layer().setBorderWidth(1);
    if (auto border = themeColor(Theme::textViewBorderColor)) textView_->layer().setBorderColor(*border);
    textView_->setDelegate(static_cast<ui::TextViewDelegate*>(this));
    static_cast<ui::ScrollView&>(*textView_).setDelegate(static_cast<ui::ScrollViewDelegate*>(this));
    textView_->setTextAlignment(isRightToLeft() ? ui::TextAlignment::right : ui::TextAlignment::left);

    const ui::Float screenWidth = ui::Screen::main().bounds().size.width;
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, screenWidth, 50});
    std::weak_ptr<ui::TextView> weakText = textView_;
    auto done = ui::BarButtonItem::withTitle(
        ResourceManager::shared().LocalizedStringBy(keys::text::General::Alerts::doneButtonTitle),
        ui::BarButtonItem::Style::done, [weakText](ui::BarButtonItem&) {
            if (auto text = weakText.lock()) ui::endEditing(*text, true);
        });
    done->setWidth(screenWidth);
    toolbar->setItems({done});
    textView_->setInputAccessoryView(toolbar);
    addSubview(textView_);

    if (*showConfirmRow_) {
        confirmContactCheckbox_->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { confirmCheckboxTapped(); }));
        addSubview(confirmContactCheckbox_);
        if (!StoreLinks::isFromAppStore()) {
            confirmContactCheckbox_->setAccessibilityElement(true);
            confirmContactCheckbox_->setAccessibilityIdentifier("confirmContactCheckbox");
        }
        ThemeBindings::set_font(*confirmContactLabel_, std::string(Theme::confirmContactLabelTextFont));
        ThemeBindings::set_text(*confirmContactLabel_, std::string(Text::confirmContactLabelText));
        confirmContactLabel_->setAdjustsFontSizeToFitWidth(true);
        confirmContactLabel_->setTextColor(ui::Color::black());
        confirmContactLabel_->setBackgroundColor(ui::Color::clear());
        addSubview(confirmContactLabel_);
    }

    auto& table = ui::outletsOf(*this);
    table.add("ReportFeedbackView", "reportImage", reportImage_);
    table.add("ReportFeedbackView", "titleLabel", titleLabel_);
    table.add("ReportFeedbackView", "textView", textView_);
    table.add("ReportFeedbackView", "confirmContactLabel", confirmContactLabel_);
    ui::setAccessibilityIdentifiers(*this);
}

void ReportFeedbackView::showPlaceholder() {
    ThemeBindings::set_text(*textView_, std::string(Text::textViewPlaceholder));
    ThemeBindings::set_textColor(*textView_, std::string(Theme::textViewPlaceholderColor));
    placeholderShowing_ = true;
}

void ReportFeedbackView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (didViewLayout_) return;
    didViewLayout_ = true;
    layoutViews();
}

void ReportFeedbackView::layoutViews() {
    using C = UILocalConstrains;
    const ui::Float width = frame().size.width;
    const ui::Float height = frame().size.height;
    const bool rtl = isRightToLeft();

    reportImage_->setFrame({width * 0.5 - C::reportImageSize.width / 2, C::reportImageTopOffset,
                            C::reportImageSize.width, C::reportImageSize.height});
    titleLabel_->setFrame({C::titleLabelLeftAndRightSideOffset,
                           reportImage_->frame().maxY() + C::betweenReportImageAndTitleLabelOffset,
                           width - 2 * C::titleLabelLeftAndRightSideOffset, C::titleLabelHeight});

    if (showsConfirmRow()) {
        const ui::Size box = C::confirmContactCheckboxSize;
        const ui::Float y = height - C::confirmContactCheckboxBottomOffset - box.height;
        const ui::Float x = rtl ? width - C::textViewLeftAndRightOffset - box.width : C::textViewLeftAndRightOffset;
        confirmContactCheckbox_->setFrame({x, y, box.width, box.height});

        const ui::Color stroke = themeColor(Theme::textViewBorderColor).value_or(ui::Color::black());
        auto checked = ui::ShapeLayer::create();
        checked->addSublayer(ShapeUtility::createSquareLayer(box, 1.2, stroke));
        checked->addSublayer(ShapeUtility::createCheckmarkLayer(box, box.width * 0.2, 1.2, stroke));
        squareWithCheckmarkLayer_ = checked;
        squareLayer_ = ShapeUtility::createSquareLayer(box, 1, stroke);
        const auto sublayers = confirmContactCheckbox_->layer().sublayers();
        for (const auto& sublayer : sublayers) sublayer->removeFromSuperlayer();
        confirmContactCheckbox_->layer().addSublayer(confirmToContact() ? squareWithCheckmarkLayer_ : squareLayer_);

        const ui::Float labelY = height - C::confirmContactCheckboxBottomOffset - 0.1 - C::confirmContactLabelHeight;
        const ui::Rect boxFrame = confirmContactCheckbox_->frame();
        if (rtl) {
            const ui::Float labelX = C::textViewLeftAndRightOffset;
            confirmContactLabel_->setFrame(
                {labelX, labelY,
                 boxFrame.minX() - C::betweenConfirmContactCheckboxAndConfirmContactLabelOffset - labelX,
                 C::confirmContactLabelHeight});
        } else {
            const ui::Float labelX = boxFrame.maxX() + C::betweenConfirmContactCheckboxAndConfirmContactLabelOffset;
            confirmContactLabel_->setFrame(
                {labelX, labelY, width - C::textViewLeftAndRightOffset - labelX, C::confirmContactLabelHeight});
        }
    }

    const ui::Float textY = titleLabel_->frame().maxY() + C::betweenTitleLabelAndTextViewOffset;
    const ui::Float textBottom = showsConfirmRow()
                                     ? confirmContactCheckbox_->frame().minY() - C::betweenTextViewAndConfirmContactCheckboxOffset
                                     : height - C::confirmContactCheckboxBottomOffset;
    textView_->setFrame({C::textViewLeftAndRightOffset, textY, width - 2 * C::textViewLeftAndRightOffset,
                         textBottom - textY});
}

void ReportFeedbackView::confirmCheckboxTapped() {
    const auto& shown = confirmToContact() ? squareWithCheckmarkLayer_ : squareLayer_;
    if (shown) shown->removeFromSuperlayer();
    confirmToContact_ = !confirmToContact();
    const auto& next = confirmToContact() ? squareWithCheckmarkLayer_ : squareLayer_;
    if (next) confirmContactCheckbox_->layer().addSublayer(next);
}

void ReportFeedbackView::submit() {
    ui::endEditing(*this, true);
    if (onSubmit) onSubmit(feedbackText_, confirmToContact());
}

// --- Text box ---------------------------------------------------------------------------------

void ReportFeedbackView::textViewDidBeginEditing(ui::TextView& view) {
    if (!placeholderShowing_) return;
    // A text binding would put the placeholder back at the next language switch.
    ThemeBindings::set_text(view, std::nullopt);
    view.setText("");
    ThemeBindings::set_textColor(view, std::string(Theme::textViewTextColor));
    placeholderShowing_ = false;
}

// Typing moves the selection too; both keep the text the owner reads current.
void ReportFeedbackView::textViewDidChange(ui::TextView& view) { feedbackText_ = view.text(); }

void ReportFeedbackView::textViewDidChangeSelection(ui::TextView& view) { feedbackText_ = view.text(); }

void ReportFeedbackView::textViewDidEndEditing(ui::TextView& view) {
    if (!view.text().empty()) return;
    showPlaceholder();
    feedbackText_.reset();
}

void ReportFeedbackView::scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) { ui::endEditing(*this, true); }

// --- Keyboard ---------------------------------------------------------------------------------

void ReportFeedbackView::setupKeyboardObservers() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    willShowObserver_ = center.addObserver(ui::Keyboard::willShowNotification,
                                           [this](const foundation::Notification& note) { keyboardWillShow(note); });
    willHideObserver_ = center.addObserver(ui::Keyboard::willHideNotification,
                                           [this](const foundation::Notification& note) { keyboardWillHide(note); });
}

void ReportFeedbackView::removeKeyboardObservers() {
    willShowObserver_.remove();
    willHideObserver_.remove();
}

void ReportFeedbackView::keyboardWillShow(const foundation::Notification& notification) {
    const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.payload());
    if (!info) return;
    const ui::Rect textFrame = textView_->frame();
    const ui::View* parent = textView_->superview();
    const ui::Point bottomLeft{textFrame.minX(), textFrame.maxY()};
    const ui::Point inWindow = parent ? parent->convertPointTo(bottomLeft, nullptr) : bottomLeft;
    const ui::Float bottomInset = inWindow.y - info->frameEnd.origin.y + 10;
    std::weak_ptr<ui::TextView> weakText = textView_;
    dispatch::MainQueue::shared().async([weakText, bottomInset] {
        auto text = weakText.lock();
        if (!text) return;
        text->setContentInset({0, 0, bottomInset, 0});
        text->scrollRangeToVisible(text->selectedRange());
        text->setScrollIndicatorInsets(text->contentInset());
    });
}

void ReportFeedbackView::keyboardWillHide(const foundation::Notification& /*notification*/) {
    std::weak_ptr<ui::TextView> weakText = textView_;
    dispatch::MainQueue::shared().async([weakText] {
        auto text = weakText.lock();
        if (!text) return;
        text->setContentInset({});
        text->scrollRangeToVisible(text->selectedRange());
        text->setScrollIndicatorInsets(text->contentInset());
    });
}

}  // namespace kartova
