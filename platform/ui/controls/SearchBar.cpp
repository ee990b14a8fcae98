#include "ui/controls/SearchBar.hpp"

#include "ui/controls/Button.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <numbers>
#include <utility>

namespace kartova::ui {

namespace {

// The field's own look, whatever the bar's ground: a rounded grey fill with a magnifying glass
// at its leading end, so an empty bar without a placeholder still reads as a search field.
constexpr Color kFieldFill = Color::rgba(118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12);
constexpr Color kGlassColour = Color::rgb255(142, 142, 147);
constexpr Float kFieldCornerRadius = 10;
constexpr Float kGlassWidth = 28;
constexpr Float kGlassHeight = 20;

std::shared_ptr<View> makeMagnifyingGlass() {
    auto glass = std::make_shared<View>(Rect{0, 0, kGlassWidth, kGlassHeight});
    glass->setUserInteractionEnabled(false);
    auto lens = std::make_shared<View>(Rect{8, 3, 11, 11});
    lens->layer().setCornerRadius(5.5);
    lens->layer().setBorderWidth(1.75);
    lens->layer().setBorderColor(kGlassColour);
    auto handle = std::make_shared<View>(Rect{0, 0, 6, 2});
    handle->setBackgroundColor(kGlassColour);
    handle->layer().setCornerRadius(1);
    handle->setCenter({19.5, 15.5});
    handle->setTransform(AffineTransform::rotation(std::numbers::pi / 4));
    glass->addSubview(lens);
    glass->addSubview(handle);
    return glass;
}

}  // namespace

class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar* bar) : bar_(bar) {}

    bool textFieldShouldBeginEditing(TextField&) override {
        return !bar_->delegate_ || bar_->delegate_->searchBarShouldBeginEditing(*bar_);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (bar_->delegate_) bar_->delegate_->searchBarTextDidBeginEditing(*bar_);
    }
    bool textFieldShouldEndEditing(TextField&) override {
        return !bar_->delegate_ || bar_->delegate_->searchBarShouldEndEditing(*bar_);
    }
    void textFieldDidEndEditing(TextField&, TextFieldDidEndEditingReason) override {
        if (bar_->delegate_) bar_->delegate_->searchBarTextDidEndEditing(*bar_);
    }
    bool shouldChangeCharacters(TextField&, TextRange range, const std::string& replacement) override {
        return !bar_->delegate_ || bar_->delegate_->searchBarShouldChangeText(*bar_, range, replacement);
    }
    bool textFieldShouldReturn(TextField&) override {
        if (bar_->delegate_) bar_->delegate_->searchBarSearchButtonClicked(*bar_);
        // The search key does not end editing by itself.
        return false;
    }

private:
    SearchBar* bar_;
};

SearchBar::SearchBar()
    : field_(std::make_shared<TextField>()), cancel_(std::make_shared<Button>()),
      fieldDelegate_(std::make_unique<FieldDelegate>(this)) {
    field_->setDelegate(fieldDelegate_.get());
    field_->setReturnKeyType(ReturnKeyType::search);
    field_->setClearButtonMode(TextFieldViewMode::whileEditing);
    field_->setBackgroundColor(kFieldFill);
    field_->layer().setCornerRadius(kFieldCornerRadius);
    auto glass = makeMagnifyingGlass();
    glass_ = glass;
    field_->setLeftView(std::move(glass));
    field_->setLeftViewMode(TextFieldViewMode::always);
    field_->addTarget(this, [this](Control&) {
        if (delegate_) delegate_->searchBarTextDidChange(*this, field_->text());
    }, editingChanged);
    cancel_->setTitle("Cancel");
    cancel_->setHidden(true);
    cancel_->addTarget(this, [this](Control&) {
        if (delegate_) delegate_->searchBarCancelButtonClicked(*this);
    }, touchUpInside);
    addSubview(field_);
    addSubview(cancel_);
}

SearchBar::~SearchBar() {
    field_->setDelegate(nullptr);
    field_->removeTarget(this);
    cancel_->removeTarget(this);
}

std::optional<std::string> SearchBar::placeholder() const { return field_->placeholder(); }

void SearchBar::setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }

const std::string& SearchBar::text() const { return field_->text(); }

void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }

void SearchBar::setShowsCancelButton(bool shows, bool animated) {
    if (shows == showsCancel_) return;
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    if (animated) {
        View::animate(0.25, [this] { layoutSubviews(); });
    } else {
        setNeedsLayout();
    }
}

bool SearchBar::canBecomeFirstResponder() const { return field_->canBecomeFirstResponder(); }

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }

bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds().inset({8, 8, 8, 8});
    if (showsCancel_) {
        area.size.width -= kCancelButtonWidth;
        cancel_->setFrame({area.maxX(), area.minY(), kCancelButtonWidth, area.height()});
    }
    field_->setFrame(area);
    // The glass leads the text: right to left it stands at the right end, its handle mirrored
    // toward the text.
    if (const auto& glass = field_->leftView(); glass && glass == glass_.lock()) {
        const bool mirrored = field_->effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
        glass->setTransform(mirrored ? AffineTransform::scale(-1, 1) : AffineTransform::identity());
    }
}

}  // namespace kartova::ui
