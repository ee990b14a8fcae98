#include "ui/controls/BarButtonItem.hpp"

#include "ui/controls/Button.hpp"

namespace kartova::ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<const Image> image, Style style,
                                                        Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::system(SystemItem kind, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = kind;
    item->action_ = std::move(action);
    switch (kind) {
        case SystemItem::done: item->title_ = "Done"; item->style_ = Style::done; break;
        case SystemItem::cancel: item->title_ = "Cancel"; break;
        case SystemItem::edit: item->title_ = "Edit"; break;
        case SystemItem::save: item->title_ = "Save"; item->style_ = Style::done; break;
        case SystemItem::add: item->title_ = "+"; break;
        case SystemItem::close: item->title_ = "\u2715"; break;
        case SystemItem::flexibleSpace:
        case SystemItem::fixedSpace: break;
    }
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(Float width) {
    auto item = system(SystemItem::fixedSpace);
    item->width_ = width;
    return item;
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    update();
}

void BarButtonItem::setImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    update();
}

void BarButtonItem::setStyle(Style style) {
    style_ = style;
    update();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    button_.reset();
}

void BarButtonItem::setTintColor(std::optional<Color> color) {
    tint_ = color;
    update();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void BarButtonItem::setAccessibilityIdentifier(std::string id) {
    accessibilityIdentifier_ = std::move(id);
    update();
}

void BarButtonItem::perform() {
    if (!enabled_ || !action_) return;
    auto keepAlive = weak_from_this().lock();
    action_(*this);
}

void BarButtonItem::update() {
    if (!button_) return;
    button_->setTitle(title_);
    button_->titleLabel().setFont(style_ == Style::done ? Font::system(17, FontWeight::semibold) : Font::system(17));
    button_->setImage(image_ ? std::shared_ptr<const Image>(image_->renderingMode() == Image::RenderingMode::automatic
                                                                ? image_->withRenderingMode(Image::RenderingMode::alwaysTemplate)
                                                                : image_)
                             : nullptr);
    button_->setTintColor(tint_);
    button_->setEnabled(enabled_);
    if (!accessibilityIdentifier_.empty()) button_->setAccessibilityIdentifier(accessibilityIdentifier_);
    button_->sizeToFit();
}

std::shared_ptr<View> BarButtonItem::view() {
    if (customView_) return customView_;
    if (isSpace()) return nullptr;
    if (!button_) {
        button_ = View::make<Button>(Button::ButtonType::system);
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addTarget(this, [weak](Control&) {
            if (auto item = weak.lock()) item->perform();
        }, touchUpInside);
        update();
    }
    return button_;
}

}  // namespace kartova::ui
