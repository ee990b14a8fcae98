#include "kartova/elements/widgets/PinCodeTextField.hpp"

#include "ui/core/AttributedString.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

std::string pinCodeDigitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

}  // namespace

PinCodeTextField::PinCodeTextField() : PinCodeTextField(ui::Rect{}) {}

PinCodeTextField::PinCodeTextField(const ui::Rect& frame) : ui::TextField(frame) { configure(); }

PinCodeTextField::~PinCodeTextField() = default;

void PinCodeTextField::configure() {
    setDigitsNumber(4);
    setTextColor(ui::Color::black());
    setBackgroundColor(ui::Color::clear());
    setDashesColor(ui::Color::redColor());
    setFont(ui::Font::system(14));
    setKeyboardType(ui::KeyboardType::numberPad);
    setClearsOnBeginEditing(true);
    setBorderStyle(ui::TextFieldBorderStyle::none);
    // A code is typed and read left to right in every language: digit by digit over its dashes.
    setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    textLabel().setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    changeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        textDidChangeNotification, static_cast<const ui::TextField*>(this), nullptr,
        [this](const foundation::Notification&) { textFieldDidChange(); });
    setupDashLine();
}

// --- Settings ------------------------------------------------------------------------------

void PinCodeTextField::setDashLineThick(double thickness) {
    dashLineThick_ = thickness;
    if (shapeLayer_) shapeLayer_->setLineWidth(thickness);
}

void PinCodeTextField::setDigitsNumber(int digits) {
    digitsNumber_ = digits;
    updateDashLinePath();
}

void PinCodeTextField::setDashesColor(ui::Color color) {
    dashesColor_ = color;
    if (shapeLayer_) shapeLayer_->setStrokeColor(color);
}

double PinCodeTextField::fontWidth() const {
    const double width = ui::currentTextMeasurer()->width("1", font());
    return std::round(width * 100) / 100;
}

double PinCodeTextField::spacesBetweenNumbers() const {
    // One digit has nothing to space from; the layout of fewer than two digits is its own.
    if (digitsNumber_ < 2) return 0;
    const double f = fontWidth();
    const double n = digitsNumber_;
    return (frame().width() - f * n - (f * multiplier_ - f)) / (n - 1);
}

// --- Font and text -------------------------------------------------------------------------

void PinCodeTextField::setFont(ui::Font font) {
    ui::TextField::setFont(std::move(font));
    updateFont();
}

void PinCodeTextField::updateFont() {
    const double size = font().pointSize > 0 ? font().pointSize : 14;
    const ui::Font target = ui::Font::system(size, fontWeight_);
    if (font() == target) return;
    setFont(target);
    updateAttributedText();
    updateDashLinePath();
}

void PinCodeTextField::updateAttributedText() {
    if (text().empty()) {
        setAttributedText(std::nullopt);
        return;
    }
    ui::TextAttributes attributes;
    attributes.font = font();
    ui::AttributedString string(text(), attributes);
    const std::size_t length = ui::utf16Length(text());
    ui::TextAttributes kern;
    kern.kern = spacesBetweenNumbers();
    if (length > 1) string.addAttributes(kern, {0, length - 1});
    setAttributedText(std::move(string));
}

ui::Rect PinCodeTextField::textRectForBounds(const ui::Rect& bounds) const {
    const double f = fontWidth();
    ui::Rect rect = bounds;
    rect.origin.x += (f * multiplier_ - f) / 2;
    // Room past the edge keeps the kerned digits on one line.
    rect.size.width += 100;
    return rect.integral();
}

ui::Rect PinCodeTextField::editingRectForBounds(const ui::Rect& bounds) const { return textRectForBounds(bounds); }

void PinCodeTextField::layoutSubviews() {
    ui::TextField::layoutSubviews();
    if (const ui::Size size = bounds().size; size != laidOutSize_) {
        laidOutSize_ = size;
        updateAttributedText();
    }
    updateDashLinePath();
}

// --- Dash line -----------------------------------------------------------------------------

void PinCodeTextField::setupDashLine() {
    if (dashLayer_) return;
    dashLayer_ = std::make_shared<ui::Layer>();
    shapeLayer_ = std::make_shared<ui::ShapeLayer>();
    shapeLayer_->setStrokeColor(dashesColor_);
    shapeLayer_->setLineWidth(dashLineThick_);
    dashLayer_->addSublayer(shapeLayer_);
    layer().addSublayer(dashLayer_);
    updateDashLinePath();
}

void PinCodeTextField::updateDashLinePath() {
    if (!dashLayer_) {
        setupDashLine();
        return;
    }
    const ui::Rect b = bounds();
    if (digitsNumber_ < 1) {
        shapeLayer_->setPath(std::nullopt);
        return;
    }
    const double f = fontWidth();
    const double dash = f * multiplier_;
    // With one digit the gap runs past the edge: a single dash.
    double gap = digitsNumber_ == 1 ? b.width() : spacesBetweenNumbers() - (dash - f);
    if (gap <= 0) gap = 0;
    ui::Path path;
    path.moveTo({0, b.height()});
    path.lineTo({b.width(), b.height()});
    shapeLayer_->setPath(std::move(path));
    shapeLayer_->setLineDashPattern({static_cast<float>(dash), static_cast<float>(gap)});
}

// --- Input ---------------------------------------------------------------------------------

void PinCodeTextField::editThenReport(const std::function<void()>& edit) {
    textBeforeEdit_ = text();
    edit();
    textBeforeEdit_.reset();
}

void PinCodeTextField::insertText(std::string_view text) {
    editThenReport([&] { ui::TextField::insertText(text); });
}

void PinCodeTextField::deleteBackward() {
    editThenReport([this] { ui::TextField::deleteBackward(); });
}

void PinCodeTextField::textFieldDidChange() {
    const std::size_t capacity = static_cast<std::size_t>(std::max(digitsNumber_, 0));
    std::string code = pinCodeDigitsOf(text());
    if (code.size() > capacity) code.resize(capacity);
    if (code != text()) ui::TextField::setText(code);
    // A digit too many or a letter leaves the code as it was: nothing to report.
    if (textBeforeEdit_ && *textBeforeEdit_ == code) {
        updateAttributedText();
        return;
    }
    auto delegate = delegate_.lock();
    if (delegate) delegate->pinCodeDidChangeWithCode(code);
    if (delegate && code.size() == capacity) delegate->pinCodeDidFillWithCode(code);
    updateAttributedText();
}

}  // namespace kartova
