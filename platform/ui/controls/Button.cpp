#include "ui/controls/Button.hpp"

#include <algorithm>

namespace kartova::ui {

Button::Button(ButtonType type) : Control(Rect{}), type_(type) { setup(); }

Button::Button(const Rect& frame) : Control(frame), type_(ButtonType::custom) { setup(); }

void Button::setup() {
    backgroundView_ = View::make<ImageView>();
    backgroundView_->setHidden(true);
    imageView_ = View::make<ImageView>();
    imageView_->setHidden(true);
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setHidden(true);
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    updateAppearance();
}

template <typename Field>
const Field* Button::lookup(unsigned state, Field StateValues::*field) const {
    for (unsigned s : {state, unsigned{controlStateNormal}}) {
        auto it = values_.find(s);
        if (it == values_.end()) continue;
        const Field& value = it->second.*field;
        if constexpr (std::is_same_v<Field, std::shared_ptr<const Image>>) {
            if (value) return &value;
        } else {
            if (value.has_value()) return &value;
        }
    }
    return nullptr;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    values_[state].title = std::move(title);
    updateAppearance();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    values_[state].attributedTitle = std::move(title);
    updateAppearance();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    values_[state].titleColor = color;
    updateAppearance();
}

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
    values_[state].image = std::move(image);
    updateAppearance();
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
    values_[state].backgroundImage = std::move(image);
    updateAppearance();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    const auto* v = lookup(state, &StateValues::title);
    return v ? *v : std::nullopt;
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    const auto* v = lookup(state, &StateValues::attributedTitle);
    return v ? *v : std::nullopt;
}

Color Button::titleColorForState(unsigned state) const {
    if (const auto* v = lookup(state, &StateValues::titleColor)) return **v;
    if (type_ == ButtonType::custom) return Color::white();
    if (state & controlStateDisabled) return Color::rgba(0.6, 0.6, 0.6, 1);
    const Color tint = tintColor();
    return state & controlStateHighlighted ? tint.withAlpha(tint.alpha * 0.2) : tint;
}

std::shared_ptr<const Image> Button::imageForState(unsigned state) const {
    const auto* v = lookup(state, &StateValues::image);
    return v ? *v : nullptr;
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned state) const {
    const auto* v = lookup(state, &StateValues::backgroundImage);
    return v ? *v : nullptr;
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::updateAppearance() {
    if (!titleLabel_) return;
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(std::move(*attributed));
    } else {
        titleLabel_->setText(currentTitle().value_or(""));
    }
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!imageView_->image());
    backgroundView_->setImage(currentBackgroundImage());
    backgroundView_->setHidden(!backgroundView_->image());
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

Size Button::titleSize() const {
    if (titleLabel_->text().empty()) return {};
    return titleLabel_->sizeThatFits({0, 0});
}

Size Button::imageSize() const {
    const auto image = currentImage();
    return image ? image->size() : Size{};
}

Rect Button::place(const Rect& content, Size size, Float offsetX, const EdgeInsets& insets, Float groupWidth) const {
    Float x = 0, y = 0;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::left: x = content.minX() + offsetX + insets.left; break;
        case ContentHorizontalAlignment::right:
            x = content.maxX() - groupWidth + offsetX - insets.right;
            break;
        default: x = content.midX() - groupWidth / 2 + offsetX + (insets.left - insets.right) / 2; break;
    }
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::top: y = content.minY() + insets.top; break;
        case ContentVerticalAlignment::bottom: y = content.maxY() - size.height - insets.bottom; break;
        case ContentVerticalAlignment::fill:
            y = content.minY() + insets.top;
            size.height = content.height() - insets.top - insets.bottom;
            break;
        default: y = content.midY() - size.height / 2 + (insets.top - insets.bottom) / 2; break;
    }
    return {x, y, size.width, size.height};
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
    const Size image = imageSize();
    Size title = titleSize();
    const Float room = std::max<Float>(0, contentRect.width() - image.width);
    if (titleLabel_->numberOfLines() != 1 && title.width > room && room > 0) {
        title = titleLabel_->sizeThatFits({room, 0});
    }
    title.width = std::min(title.width, room);
    // Right to left, the picture follows the title; the insets stay physical (left is left).
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    return place(contentRect, image, rtl ? title.width : 0, imageInsets_, image.width + title.width);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
    const Size image = imageSize();
    Size title = titleSize();
    const Float room = std::max<Float>(0, contentRect.width() - image.width);
    // A title allowed more than one line wraps within the room beside the picture, taller, instead
    // of running past the button's sides on one line.
    if (titleLabel_->numberOfLines() != 1 && title.width > room && room > 0) {
        title = titleLabel_->sizeThatFits({room, 0});
    }
    title.width = contentHorizontalAlignment() == ContentHorizontalAlignment::fill ? room : std::min(title.width, room);
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    return place(contentRect, title, rtl ? 0 : image.width, titleInsets_, image.width + title.width);
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const Rect b = bounds();
    backgroundView_->setFrame(backgroundRectForBounds(b));
    const Rect content = contentRectForBounds(b);
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

Size Button::intrinsicContentSize() const {
    const Size image = imageSize();
    const Size title = titleSize();
    Size size{image.width + title.width + contentInsets_.left + contentInsets_.right,
              std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom};
    if (const auto bg = currentBackgroundImage()) {
        size.width = std::max(size.width, bg->size().width);
        size.height = std::max(size.height, bg->size().height);
    }
    return size;
}

Size Button::sizeThatFits(const Size&) const { return intrinsicContentSize(); }

std::string Button::visibleText() const { return titleLabel_->text(); }

}  // namespace kartova::ui
