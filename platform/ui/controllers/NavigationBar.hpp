#pragma once

#include "ui/controllers/NavigationItem.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <vector>

namespace kartova::ui {

/// The bar across the top of a navigation controller. It shows the top item: its title view or
/// title, a back button (when there is an item below, unless hidden or replaced by left items)
/// titled with the item below's back item, else its title, else "Back", and the bar items.
class NavigationBar : public View {
public:
    static constexpr Float kHeight = 44;
    static constexpr Float kMargin = 8;

    NavigationBar();

    const char* typeName() const override { return "NavigationBar"; }

    /// The items from bottom to top; the bar listens to the top one. Not owned.
    void setItems(std::vector<NavigationItem*> items);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);
    const std::shared_ptr<const Image>& backgroundImage() const { return backgroundView_->image(); }
    void setBackgroundImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& shadowImage() const { return shadowView_->image(); }
    /// An empty (zero-size) image hides the hairline.
    void setShadowImage(std::shared_ptr<const Image> image);
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes);

    Label& titleLabel() const { return *titleLabel_; }
    Button& backButton() const { return *backButton_; }
    /// What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override { return {size.width, kHeight}; }
    void tintColorDidChange() override { refresh(); }

private:
    void refresh();

    std::vector<NavigationItem*> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> shadowView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<View> titleView_;
    std::function<void()> backAction_;
    bool translucent_ = true;
    std::optional<Color> barTint_;
    TextAttributes titleAttributes_;
};

}  // namespace kartova::ui
