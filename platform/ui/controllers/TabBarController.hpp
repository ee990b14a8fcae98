#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova::ui {

class TabBarController;

/// A row of tab buttons, one per item, sharing the width equally. The selected tab shows its
/// selected image and the tint colour; a badge shows as a small label over the tab.
class TabBar : public View {
public:
    static constexpr Float kHeight = 49;

    TabBar();
    const char* typeName() const override { return "TabBar"; }

    /// Not owned; the bar listens to them.
    void setItems(std::vector<TabBarItem*> items);
    const std::vector<TabBarItem*>& items() const { return items_; }
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    /// The tab buttons, in item order.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    /// The badge labels, in item order (hidden without a badge).
    const std::vector<std::shared_ptr<Label>>& badges() const { return badges_; }
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);
    const std::optional<Color>& unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    /// What a tap on tab `index` does (the tab bar controller selects).
    void setOnTap(std::function<void(long index)> onTap) { onTap_ = std::move(onTap); }

    void layoutSubviews() override;
    void tintColorDidChange() override { refresh(); }

private:
    void rebuild();
    void refresh();

    std::vector<TabBarItem*> items_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<Label>> badges_;
    long selected_ = 0;
    std::optional<Color> barTint_;
    std::optional<Color> unselectedTint_;
    bool translucent_ = true;
    std::function<void(long)> onTap_;
};

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelect(TabBarController& /*tabs*/, ViewController& /*controller*/) { return true; }
    virtual void didSelect(TabBarController& /*tabs*/, ViewController& /*controller*/) {}
};

/// Tabs of controllers with a bar along the bottom. Switching tabs on screen sends the old
/// tab's will-disappear, the new tab's will-appear, then their did- calls; no animation. A tap
/// asks the delegate's should-select and reports did-select; selecting from code asks nothing.
/// The selected controller decides the status bar.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const char* typeName() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);
    TabBar& tabBar() { return *bar_; }
    TabBarControllerDelegate* delegate() const { return delegate_; }
    /// Not owned.
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }

    /// What a shopper's tap on tab `index` does.
    void tapTab(long index);

    ViewController* childForStatusBarStyle() const override { return selectedViewController(); }
    void loadView() override;
    void layoutContainer();

private:
    void select(long index);
    Rect childFrame() const;

    std::vector<std::shared_ptr<ViewController>> tabs_;
    long selected_ = 0;
    std::shared_ptr<TabBar> bar_;
    std::shared_ptr<View> content_;
    TabBarControllerDelegate* delegate_ = nullptr;
};

}  // namespace kartova::ui
