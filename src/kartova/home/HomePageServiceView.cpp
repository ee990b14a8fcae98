#include "kartova/home/HomePageServiceView.hpp"

#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

HomePageServiceViewCell::HomePageServiceViewCell() {
    serviceImage = ui::View::make<ui::ImageView>();
    serviceImage->setContentMode(ui::ContentMode::scaleAspectFit);
    titleLabel = ui::View::make<ui::Label>();
    contentView()->addSubview(serviceImage);
    contentView()->addSubview(titleLabel);
    configureTitleLabel();
}

void HomePageServiceViewCell::configureTitleLabel() {
    using Theme = keys::theme::HomePage::ServiceView;
    ThemeBindings::set_font(*titleLabel, std::string(Theme::titleLabelTextFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(Theme::titleLabelTextColor));
    titleLabel->setNumberOfLines(1);
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
}

void HomePageServiceViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const ui::Float icon = 32;
    serviceImage->setFrame(ui::Rect{(size.width - icon) / 2, 12, icon, icon});
    titleLabel->setFrame(ui::Rect{6, 12 + icon + 6, size.width - 12, 20});
}

HomePageServiceView::HomePageServiceView(const ui::Rect& frame) : ui::View(frame) {
    collectionView_ = ui::View::make<ui::CollectionView>(bounds(), makeLayout());
    ThemeBindings::setT_backgroundColor(*collectionView_, std::string(keys::theme::HomePage::ServiceView::backgoundColor));
    collectionView_->setDelegate(this);
    collectionView_->setDataSource(this);
    collectionView_->registerClass<HomePageServiceViewCell>(HomePageServiceViewCell::kReuseIdentifier);
    addSubview(collectionView_);
}

std::shared_ptr<ui::CollectionViewFlowLayout> HomePageServiceView::makeLayout() const {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // Three columns across the width, no gaps.
    layout->setItemSize(ui::Size{bounds().width() / 3, serviceItemHeight});
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    return layout;
}

void HomePageServiceView::setBackgroundHeight(ui::Float height) {
    auto rect = frame();
    rect.size.height = height;
    setFrame(rect);
}

void HomePageServiceView::layoutSubviews() {
    ui::View::layoutSubviews();
    collectionView_->setFrame(bounds());
    collectionView_->setCollectionViewLayout(makeLayout());
}

long HomePageServiceView::numberOfItemsInSection(ui::CollectionView&, long) {
    return delegate ? delegate->serviceItemsCount() : 0;
}

std::shared_ptr<ui::CollectionViewCell> HomePageServiceView::cellForItemAt(ui::CollectionView& collectionView,
                                                                           const ui::IndexPath& indexPath) {
    if (delegate) return delegate->serviceView(collectionView, indexPath);
    return std::make_shared<ui::CollectionViewCell>();
}

void HomePageServiceView::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (delegate) delegate->serviceView(indexPath.item);
}

}  // namespace kartova
