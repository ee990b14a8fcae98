#include "ui/controllers/TabBarController.hpp"

#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova::ui {

// --- Tab bar ---------------------------------------------------------------------------------

namespace {

// Space between a tab's image and its title.
constexpr Float kImageTitleGap = 2;

// A tab: its image over its title, the two centred together in the tab; the image and title
// edge insets move each by half their opposite sides' difference (top 6, bottom -6 moves it
// down 6 points), as a tab item's insets do.
class TabBarButton : public Button {
public:
    TabBarButton() : Button(ButtonType::custom) {}
    const char* typeName() const override { return "TabBarButton"; }

    Rect imageRectForContentRect(const Rect& content) const override {
        const Size image = imageSize();
        const auto& insets = imageEdgeInsets();
        return {content.midX() - image.width / 2 + (insets.left - insets.right) / 2,
                stackTop(content) + (insets.top - insets.bottom) / 2, image.width, image.height};
    }

    Rect titleRectForContentRect(const Rect& content) const override {
        const Size image = imageSize();
        Size title = titleSize();
        title.width = std::min(title.width, std::max<Float>(0, content.width()));
        const auto& insets = titleEdgeInsets();
        const Float below = image.height > 0 ? image.height + kImageTitleGap : 0;
        return {content.midX() - title.width / 2 + (insets.left - insets.right) / 2,
                stackTop(content) + below + (insets.top - insets.bottom) / 2, title.width, title.height};
    }

private:
    Size imageSize() const {
        const auto image = currentImage();
        return image ? image->size() : Size{};
    }
    Size titleSize() const {
        if (titleLabel().text().empty()) return {};
        return titleLabel().sizeThatFits({0, 0});
    }
    Float stackTop(const Rect& content) const {
        const Size image = imageSize();
        const Size title = titleSize();
        const Float gap = image.height > 0 && title.height > 0 ? kImageTitleGap : 0;
        return content.midY() - (image.height + gap + title.height) / 2;
    }
};

}  // namespace

TabBar::TabBar() : View(Rect{0, 0, 0, kHeight}) { setBarTintColor(std::nullopt); }

void TabBar::setItems(std::vector<TabBarItem*> items) {
    for (auto* item : items_) item->setOnChange(nullptr);
    items_ = std::move(items);
    for (auto* item : items_) item->setOnChange([this] { refresh(); });
    rebuild();
}

void TabBar::setSelectedIndex(long index) {
    selected_ = index;
    refresh();
}

void TabBar::setBarTintColor(std::optional<Color> color) {
    barTint_ = color;
    setBackgroundColor(color.value_or(Color::white(0.97)));
}

void TabBar::setUnselectedItemTintColor(std::optional<Color> color) {
    unselectedTint_ = color;
    refresh();
}

void TabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& b : badges_) b->removeFromSuperview();
    buttons_.clear();
    badges_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = View::make<TabBarButton>();
        button->titleLabel().setFont(Font::system(10, FontWeight::medium));
        button->addTarget(this, [this, i](Control&) {
            if (onTap_) onTap_(static_cast<long>(i));
        }, touchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
        auto badge = View::make<Label>();
        badge->setFont(Font::system(13));
        badge->setTextColor(Color::white());
        badge->setTextAlignment(TextAlignment::center);
        badge->setBackgroundColor(Color::rgb255(255, 59, 48));
        addSubview(badge);
        badges_.push_back(std::move(badge));
    }
    refresh();
}

void TabBar::refresh() {
    for (std::size_t i = 0; i < items_.size() && i < buttons_.size(); ++i) {
        TabBarItem* item = items_[i];
        Button& button = *buttons_[i];
        const bool selected = static_cast<long>(i) == selected_;
        const Color color = selected ? tintColor() : unselectedTint_.value_or(Color::gray());
        button.setTitle(item->title());
        button.setTitleColor(color);
        auto image = selected && item->selectedImage() ? item->selectedImage() : item->image();
        if (image && image->renderingMode() != Image::RenderingMode::alwaysOriginal) image = image->tinted(color);
        button.setImage(image);
        button.setEnabled(item->isEnabled());
        button.setSelected(selected);
        if (!item->accessibilityIdentifier().empty()) button.setAccessibilityIdentifier(item->accessibilityIdentifier());
        Label& badge = *badges_[i];
        badge.setText(item->badgeValue().value_or(""));
        badge.setHidden(!item->badgeValue());
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews() {
    View::layoutSubviews();
    if (buttons_.empty()) return;
    const Float w = bounds().width() / static_cast<Float>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Rect frame{w * static_cast<Float>(i), 0, w, kHeight};
        buttons_[i]->setFrame(frame);
        Size s = badges_[i]->intrinsicContentSize();
        s.width = std::max(s.width + 8, Float{18});
        s.height = 18;
        badges_[i]->setFrame({frame.midX() + 6, 2, s.width, s.height});
        badges_[i]->layer().setCornerRadius(9);
    }
}

// --- Controller ------------------------------------------------------------------------------

namespace {

class TabContainerView : public View {
public:
    TabContainerView(TabBarController* tabs, const Rect& frame) : View(frame), tabs_(tabs) {}
    const char* typeName() const override { return "TabContainerView"; }
    void layoutSubviews() override { tabs_->layoutContainer(); }

private:
    TabBarController* tabs_;
};

}  // namespace

TabBarController::TabBarController() {
    bar_ = View::make<TabBar>();
    bar_->setOnTap([this](long index) { tapTab(index); });
}

TabBarController::~TabBarController() {
    // The items (and the bar) may outlive us: unhook them while they are all still here.
    bar_->setItems({});
}

void TabBarController::loadView() {
    auto container = View::make<TabContainerView>(this, Screen::main().bounds());
    container->setBackgroundColor(Color::white());
    content_ = View::make<View>(container->bounds());
    container->addSubview(content_);
    container->addSubview(bar_);
    setView(container);
    if (auto* selected = selectedViewController()) {
        content_->addSubview(selected->viewPtr());
        selected->view().setFrame(childFrame());
    }
}

Rect TabBarController::childFrame() const { return content_ ? content_->bounds() : Rect{}; }

void TabBarController::layoutContainer() {
    View& v = view();
    const Rect b = v.bounds();
    const Float bottom = v.safeAreaInsets().bottom;
    bar_->setFrame({0, b.height() - TabBar::kHeight - bottom, b.width(), TabBar::kHeight + bottom});
    content_->setFrame(b);
    if (auto* selected = selectedViewController(); selected && selected->isViewLoaded()) {
        selected->view().setFrame(childFrame());
    }
}

ViewController* TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<long>(tabs_.size())) return nullptr;
    return tabs_[static_cast<std::size_t>(selected_)].get();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    auto* old = selectedViewController();
    const bool onScreen = isViewLoaded() && isVisible();
    if (old && onScreen) old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded()) old->view().removeFromSuperview();
    if (old && onScreen) old->endAppearanceTransition();
    for (auto& c : std::vector<std::shared_ptr<ViewController>>(tabs_)) {
        c->willMoveToParent(nullptr);
        c->removeFromParent();
    }
    tabs_ = std::move(controllers);
    std::vector<TabBarItem*> items;
    for (auto& c : tabs_) {
        addChild(c);
        c->didMoveToParent(this);
        items.push_back(&c->tabBarItem());
    }
    bar_->setItems(std::move(items));
    selected_ = tabs_.empty() ? 0 : std::clamp(selected_, 0L, static_cast<long>(tabs_.size()) - 1);
    bar_->setSelectedIndex(selected_);
    if (auto* now = selectedViewController(); now && isViewLoaded()) {
        if (onScreen) now->beginAppearanceTransition(true, false);
        content_->addSubview(now->viewPtr());
        now->view().setFrame(childFrame());
        if (onScreen) now->endAppearanceTransition();
    }
}

void TabBarController::setSelectedIndex(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size()) || index == selected_) return;
    select(index);
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
    const auto it = std::find_if(tabs_.begin(), tabs_.end(), [controller](const auto& c) { return c.get() == controller; });
    if (it != tabs_.end()) setSelectedIndex(it - tabs_.begin());
}

void TabBarController::select(long index) {
    auto* old = selectedViewController();
    auto now = tabs_[static_cast<std::size_t>(index)];
    const bool onScreen = isViewLoaded() && isVisible();
    if (onScreen) {
        now->loadViewIfNeeded();
        if (old) old->beginAppearanceTransition(false, false);
        now->beginAppearanceTransition(true, false);
    }
    selected_ = index;
    bar_->setSelectedIndex(index);
    if (isViewLoaded()) {
        if (old && old->isViewLoaded()) old->view().removeFromSuperview();
        content_->addSubview(now->viewPtr());
        now->view().setFrame(childFrame());
    }
    if (onScreen) {
        if (old) old->endAppearanceTransition();
        now->endAppearanceTransition();
        setNeedsStatusBarAppearanceUpdate();
    }
}

void TabBarController::tapTab(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size())) return;
    auto& target = *tabs_[static_cast<std::size_t>(index)];
    if (!target.tabBarItem().isEnabled()) return;
    if (delegate_ && !delegate_->shouldSelect(*this, target)) return;
    if (index != selected_) select(index);
    if (delegate_) delegate_->didSelect(*this, target);
}

}  // namespace kartova::ui
