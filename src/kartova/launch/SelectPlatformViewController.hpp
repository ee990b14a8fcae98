#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/config/PlatformPreview.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "reactive/Disposable.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// One platform of the picker: its logo over its name.
class CellPlatform : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellPlatform";

    CellPlatform();
    const char* typeName() const override { return "CellPlatform"; }
    void layoutSubviews() override;

    /// The logo at `url` (the placeholder logo meanwhile); the placeholder without an address.
    void setRetailerImage(const std::optional<std::string>& url);
    void setPlaceholder();

    std::shared_ptr<ui::ImageView> imageRetailer;
    std::shared_ptr<ui::Label> labelNameRetailer;
};

/// The platform picker of a build that serves several retailers: the backend's platforms as a
/// two-column grid with a name filter. Choosing one cleans the local state, stores its id, gets
/// the backend token and the application configuration, loads the remote languages and themes
/// and hands over to the splash. Every failed step leaves no half-chosen platform: the stored id,
/// the token and the caches are cleared and the not-ready alert lets the shopper choose again.
/// As the window's root it has no top bar; pushed, a bar with a back button. Main thread only.
class SelectPlatformViewController : public KovaViewController,
                                     public ui::CollectionViewDelegateFlowLayout,
                                     public ui::CollectionViewDataSource,
                                     public ui::SearchBarDelegate {
public:
    SelectPlatformViewController();
    ~SelectPlatformViewController() override;
    const char* typeName() const override { return "SelectPlatformViewController"; }

    void viewDidLoad() override;
    void initDelegates() override;
    void deinitDelegates() override;

    // Grid and filter.
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;

    void selectPlatform(const PlatformPreview& currentPlatform);
    void loadPlatform(const PlatformPreview& currentPlatform);
    void closeSelectionPlatformsView();
    void goToSplashScreen();

    std::vector<PlatformPreview> platformsArray;
    std::vector<PlatformPreview> allPlatformsArray;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout;
    std::shared_ptr<ui::Label> navBarTitleLabel;
    std::shared_ptr<ui::Button> backBtn;
    std::shared_ptr<ui::SearchBar> searchField;

protected:
    /// Asks the platform API layer for the list; its answer goes to platformsArrived or platformsFailed.
    virtual void requestPlatforms();
    void platformsArrived(std::vector<PlatformPreview> platforms);
    /// The list-error alert, whose one button asks again.
    void platformsFailed(const std::string& message);

private:
    void initTopBar();
    void initSearchView();
    void initCollection();
    /// Clears what a choice left behind and lets the shopper choose again.
    void choiceFailed();
    void presentNotReadyAlert();

    rx::DisposablePtr listRequest_;
    rx::DisposablePtr configRequest_;
    foundation::NotificationObserver resourcesObserver_;
};

}  // namespace kartova
