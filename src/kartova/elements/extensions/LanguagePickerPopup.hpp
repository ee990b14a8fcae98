#pragma once

#include "kartova/elements/extensions/LocalizationManager.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kartova {

/// The base of every language picker popup: an overlay that reports the tapped language.
class KovaLocalizationPopupView : public ui::View {
public:
    const char* typeName() const override { return "KovaLocalizationPopupView"; }
    /// Held weakly.
    std::weak_ptr<KovaLanguagePickerPopupDelegate> delegate;
};

/// One language: its flag image, fitted.
class DefaultLocalizationPopupCell : public ui::CollectionViewCell {
public:
    DefaultLocalizationPopupCell();
    const char* typeName() const override { return "DefaultLocalizationPopupCell"; }
    ui::ImageView& langImageView() const { return *langImageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> langImageView_;
};

/// A dimmed overlay with the literal title "Choose Language" over a grid of flag images, one
/// per language code (the image named after the code in the SDK's resources). A tap tells the
/// delegate the code; the popup itself neither switches the language nor hides.
class DefaultLocalizationPopupView : public KovaLocalizationPopupView,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr std::string_view cellNibName = "DefaultLocalizationPopupCell";
    static constexpr std::string_view cellIdentifier = "DefaulLocalizationCell";
    static constexpr std::array<std::string_view, 5> languages{"en", "by", "fr", "il", "vi"};

    /// Builds the popup with its label and collection view, set up.
    static std::shared_ptr<DefaultLocalizationPopupView> initFromNib(const ui::Rect& frame);

    const char* typeName() const override { return "DefaultLocalizationPopupView"; }
    ui::CollectionView& collectionView() const { return *collectionView_; }
    ui::Label& chooseLanguageLabel() const { return *chooseLanguageLabel_; }

    void awakeFromNib() override;
    void setupChooseLanguageLabel();
    void setupCollectionView();
    void layoutSubviews() override;

    long numberOfSections(ui::CollectionView&) override { return 1; }
    /// Every code of the list.
    long numberOfItemsInSection(ui::CollectionView&, long) override { return static_cast<long>(languages.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                          const ui::IndexPath&) override {
        return ui::Size{150, 150};
    }
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                            long) override {
        return 0;
    }
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Label> chooseLanguageLabel_;
};

}  // namespace kartova
