#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/profile/PreferencesPopupView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The preferences page's one card: a white rounded card with a soft shadow and the preferences
/// icon inset by the padding. Main thread only.
class PreferencesCardFrameCell : public ReusebleCell {
public:
    PreferencesCardFrameCell();
    explicit PreferencesCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "PreferencesCardFrameCell"; }

    ui::Float padding = 0;
    std::shared_ptr<ui::ImageView> backgroundImageView;

    /// Views are made once, then only framed.
    void setupUI();
    void setupBackgroundImageView();
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

/// The same card laid out by its nib "PreferencesCardCell"; the page does not use it.
class PreferencesCardCell : public ReusebleCell {
public:
    static constexpr const char* kNibName = "PreferencesCardCell";
    explicit PreferencesCardCell(FromNib nib) : ReusebleCell(nib) {}
    const char* typeName() const override { return "PreferencesCardCell"; }
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::ImageView> backgroundImageView;

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

/// The profile's preferences page: one card that opens the preferences popup in the popup
/// container (drag-to-close off). Accept writes the list to its file and closes; cancel closes
/// at once when no switch changed and otherwise asks whether to drop the changes. Main thread.
class PreferencesViewController : public KovaProfileViewController,
                                  public ScalledCollectionViewDelegate,
                                  public PopUpDelegate {
public:
    static constexpr const char* kPreferencesCellIdent = "preferencesCardCell";
    static constexpr const char* kIconName = "preferencesIcon";

    PreferencesViewController();
    ~PreferencesViewController() override;
    const char* typeName() const override { return "PreferencesViewController"; }

    std::shared_ptr<ScalledView> scalledCollection;
    std::weak_ptr<PreferencesPopupView> preferencesPopupView;
    std::shared_ptr<PopUpContainerView> popup;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void initScalledCollection();
    void loadData();
    void changePreferencesPopup();
    void createAlertWithSaveQuestion();

    int numberOfItems() override { return 1; }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;
    void didPressAddBtn(ui::Button& button) override;

    void didPressOk(LoadingButton& sender) override;
    void checkForChanges() override;
    void didPressCancel(ui::Button& /*sender*/) override {}

private:
    void closePopup();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
