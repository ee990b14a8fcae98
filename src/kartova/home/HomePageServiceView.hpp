#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

class HomePageServiceView;

/// Supplies the service menu's entries and handles a choice.
class HomePageServiceViewDelegate {
public:
    virtual ~HomePageServiceViewDelegate() = default;
    virtual long serviceItemsCount() const = 0;
    virtual std::shared_ptr<ui::CollectionViewCell> serviceView(ui::CollectionView& collectionView,
                                                                const ui::IndexPath& indexPath) = 0;
    virtual void serviceView(long didSelectItemAt) = 0;
};

/// One entry of the service menu: its icon over its title.
class HomePageServiceViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HomePageServiceViewCell";

    HomePageServiceViewCell();
    const char* typeName() const override { return "HomePageServiceViewCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> serviceImage;
    std::shared_ptr<ui::Label> titleLabel;

    /// The title's theme font and colour, one centred line shrinking to fit.
    virtual void configureTitleLabel();
};

/// The home page's service menu: a grid of three columns of 80-point rows, shown as a banner
/// over the home screen.
class HomePageServiceView : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr ui::Float serviceItemHeight = 80;

    explicit HomePageServiceView(const ui::Rect& frame = {});
    const char* typeName() const override { return "HomePageServiceView"; }

    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }
    /// Held weakly: the screen owns the menu through the presenter.
    HomePageServiceViewDelegate* delegate = nullptr;
    /// The height the banner takes.
    void setBackgroundHeight(ui::Float height);

    void layoutSubviews() override;
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::CollectionViewFlowLayout> makeLayout() const;
    std::shared_ptr<ui::CollectionView> collectionView_;
};

}  // namespace kartova
