#include "ui/controllers/NavigationBar.hpp"

#include "ui/images/Image.hpp"


#include <algorithm>

namespace kartova::ui {

NavigationBar::NavigationBar() : View(Rect{0, 0, 0, kHeight}) {
    backgroundView_ = View::make<ImageView>();
    backgroundView_->setContentMode(ContentMode::scaleToFill);
    backgroundView_->setHidden(true);  // shown only with a background image to draw
    shadowView_ = View::make<ImageView>();
    shadowView_->setBackgroundColor(Color::white(0, 0.3));
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::system(17, FontWeight::semibold));
    titleLabel_->setTextAlignment(TextAlignment::center);
    backButton_ = View::make<Button>(Button::ButtonType::system);
    backButton_->titleLabel().setFont(Font::system(17));
    backButton_->setAccessibilityIdentifier("navigationBar.back");
    backButton_->addTarget(this, [this](Control&) {
        if (backAction_) backAction_();
    }, touchUpInside);
    addSubview(backgroundView_);
    addSubview(shadowView_);
    addSubview(titleLabel_);
    addSubview(backButton_);
    setBarTintColor(std::nullopt);
}

void NavigationBar::setItems(std::vector<NavigationItem*> items) {
    if (auto* top = topItem()) top->setOnChange(nullptr);
    items_ = std::move(items);
    if (auto* top = topItem()) top->setOnChange([this] { refresh(); });
    refresh();
}

void NavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    setBarTintColor(barTint_);
}

void NavigationBar::setBarTintColor(std::optional<Color> color) {
    barTint_ = color;
    // A background image stands in for the bar's own colour: an empty one leaves the bar clear,
    // so a screen's own bar drawn under it shows as it is.
    if (backgroundView_->image()) {
        setBackgroundColor(Color::clear());
        return;
    }
    Color c = color.value_or(Color::white(0.97));
    if (translucent_) c = c.withAlpha(c.alpha * 0.85);
    setBackgroundColor(c);
}

void NavigationBar::setBackgroundImage(std::shared_ptr<const Image> image) {
    backgroundView_->setImage(std::move(image));
    // An empty image clears the bar; it has nothing to draw.
    const auto& shown = backgroundView_->image();
    backgroundView_->setHidden(!shown || shown->pixelWidth() == 0 || shown->pixelHeight() == 0);
    setBarTintColor(barTint_);
}

void NavigationBar::setShadowImage(std::shared_ptr<const Image> image) {
    const bool empty = image && (image->size().width == 0 || image->size().height == 0);
    shadowView_->setImage(empty ? nullptr : image);
    shadowView_->setBackgroundColor(image ? std::nullopt : std::optional<Color>(Color::white(0, 0.3)));
    shadowView_->setHidden(empty);
}

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleAttributes_ = std::move(attributes);
    refresh();
}

void NavigationBar::refresh() {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    if (titleView_) {
        titleView_->removeFromSuperview();
        titleView_.reset();
    }
    NavigationItem* top = topItem();
    NavigationItem* below = backItem();
    const auto addItems = [this](const NavigationItem::Items& items) {
        for (const auto& item : items) {
            if (auto v = item->view()) {
                addSubview(v);
                itemViews_.push_back(std::move(v));
            }
        }
    };
    if (top) {
        addItems(top->leftBarButtonItems());
        addItems(top->rightBarButtonItems());
        titleView_ = top->titleView();
        if (titleView_) addSubview(titleView_);
    }
    AttributedString title(top && !titleView_ ? top->title().value_or("") : "", titleAttributes_);
    titleLabel_->setAttributedText(std::move(title));
    titleLabel_->setHidden(titleLabel_->text().empty());

    const bool showBack = top && below && !top->hidesBackButton() && top->leftBarButtonItems().empty();
    backButton_->setHidden(!showBack);
    if (showBack) {
        std::string backTitle = "Back";
        if (below->backBarButtonItem() && below->backBarButtonItem()->title()) {
            backTitle = *below->backBarButtonItem()->title();
        } else if (below->title() && !below->title()->empty()) {
            backTitle = *below->title();
        }
        backButton_->setTitle("\u2039 " + backTitle);
        backButton_->sizeToFit();
    }
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    backgroundView_->setFrame(b);
    shadowView_->setFrame({0, b.height(), b.width(), 0.5});
    Float left = kMargin;
    Float right = b.width() - kMargin;
    if (!backButton_->isHidden()) {
        const Size s = backButton_->bounds().size;
        backButton_->setFrame({left, (b.height() - s.height) / 2, s.width, s.height});
        left += s.width + kMargin;
    }
    if (NavigationItem* top = topItem()) {
        for (const auto& item : top->leftBarButtonItems()) {
            auto v = item->view();
            if (!v) continue;
            const Size s = v->bounds().size;
            v->setFrame({left, (b.height() - s.height) / 2, s.width, s.height});
            left += s.width + kMargin;
        }
        // Right items fill in from the right edge, the first item outermost.
        for (const auto& item : top->rightBarButtonItems()) {
            auto v = item->view();
            if (!v) continue;
            const Size s = v->bounds().size;
            right -= s.width;
            v->setFrame({right, (b.height() - s.height) / 2, s.width, s.height});
            right -= kMargin;
        }
    }
    // The title centres on the bar, moved in only as far as the items need.
    View* title = titleView_ ? titleView_.get() : titleLabel_.get();
    Size s = titleView_ ? titleView_->bounds().size : titleLabel_->intrinsicContentSize();
    s.width = std::min(s.width, std::max<Float>(0, right - left));
    Float x = (b.width() - s.width) / 2;
    x = std::clamp(x, left, std::max(left, right - s.width));
    title->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
}

}  // namespace kartova::ui
