#include "kartova/elements/extensions/LanguagePickerPopup.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <filesystem>

namespace kartova {

namespace {

// A flag image of the SDK's resources by code; codes are our own list, never outside input.
std::shared_ptr<const ui::Image> flagImage(std::string_view name) {
    const auto path = foundation::FileLocations::bundleResources() / (std::string(name) + ".png");
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        if (auto image = ui::Image::fromFile(path)) return image;
    }
    Utilities::print("Get image with error: can't find image with name: " + std::string(name));
    return nullptr;
}

}  // namespace

DefaultLocalizationPopupCell::DefaultLocalizationPopupCell() : langImageView_(std::make_shared<ui::ImageView>()) {
    contentView()->addSubview(langImageView_);
    langImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
}

void DefaultLocalizationPopupCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    langImageView_->setFrame(contentView()->bounds());
}

std::shared_ptr<DefaultLocalizationPopupView> DefaultLocalizationPopupView::initFromNib(const ui::Rect& frame) {
    auto popup = std::make_shared<DefaultLocalizationPopupView>();
    popup->setFrame(frame);
    popup->chooseLanguageLabel_ = std::make_shared<ui::Label>();
    popup->collectionView_ =
        std::make_shared<ui::CollectionView>(ui::Rect{}, std::make_shared<ui::CollectionViewFlowLayout>());
    popup->addSubview(popup->chooseLanguageLabel_);
    popup->addSubview(popup->collectionView_);
    popup->awakeFromNib();
    return popup;
}

void DefaultLocalizationPopupView::awakeFromNib() {
    setBackgroundColor(ui::Color::white(0, 0.65));
    setupChooseLanguageLabel();
    setupCollectionView();
}

void DefaultLocalizationPopupView::setupChooseLanguageLabel() {
    auto& label = *chooseLanguageLabel_;
    label.setTextAlignment(ui::TextAlignment::center);
    label.setText("Choose Language");
    label.setTextColor(ui::Color::white());
    label.setFont(ui::Font::system(40));
}

void DefaultLocalizationPopupView::setupCollectionView() {
    auto& collection = *collectionView_;
    collection.setDelegate(this);
    collection.setDataSource(this);
    collection.setBackgroundColor(ui::Color::clear());
    collection.setShowsVerticalScrollIndicator(false);
    collection.setShowsHorizontalScrollIndicator(false);
    collection.registerClass<DefaultLocalizationPopupCell>(std::string(cellIdentifier));
}

void DefaultLocalizationPopupView::layoutSubviews() {
    View::layoutSubviews();
    const auto b = bounds();
    chooseLanguageLabel_->setFrame({0, 60, b.size.width, 60});
    collectionView_->setFrame({0, 140, b.size.width, std::max<ui::Float>(0, b.size.height - 140)});
}

std::shared_ptr<ui::CollectionViewCell> DefaultLocalizationPopupView::cellForItemAt(ui::CollectionView& collectionView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCell(std::string(cellIdentifier), indexPath);
    if (auto* languageCell = dynamic_cast<DefaultLocalizationPopupCell*>(cell.get())) {
        languageCell->langImageView().setImage(flagImage(languages.at(static_cast<std::size_t>(indexPath.item))));
    }
    return cell;
}

void DefaultLocalizationPopupView::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto listener = delegate.lock();
    if (!listener || indexPath.item < 0 || indexPath.item >= static_cast<long>(languages.size())) return;
    listener->didChooseLanguage(std::string(languages[static_cast<std::size_t>(indexPath.item)]));
}

}  // namespace kartova
