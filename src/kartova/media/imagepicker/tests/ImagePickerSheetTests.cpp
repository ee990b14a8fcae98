#include "kartova/media/assetpicker/tests/AssetPickerTest.hpp"
#include "kartova/media/imagepicker/ImagePickerSheetController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Application.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using media::AuthorizationStatus;

// --- Actions -----------------------------------------------------------------------------------

TEST(ImagePickerActionTest, TitlesAndHandlersFollowTheSelectionCount) {
    std::vector<std::string> ran;
    ImagePickerAction both("Send", [](long n) { return "Send " + std::to_string(n); }, ImagePickerActionStyle::defaultStyle,
                           [&](ImagePickerAction&) { ran.push_back("plain"); },
                           [&](ImagePickerAction&, long n) { ran.push_back("secondary " + std::to_string(n)); });
    ImagePickerAction plainOnly("Library", nullptr, ImagePickerActionStyle::defaultStyle,
                                [&](ImagePickerAction&) { ran.push_back("library"); });
    ImagePickerAction secondaryOnly("Use", [](long n) { return std::to_string(n); }, ImagePickerActionStyle::defaultStyle,
                                    nullptr, [&](ImagePickerAction&, long n) { ran.push_back("use " + std::to_string(n)); });
    EXPECT_EQ(both.titleFor(0), "Send");
    EXPECT_EQ(both.titleFor(3), "Send 3");
    EXPECT_EQ(plainOnly.titleFor(2), "Library");
    both.handle(0);
    both.handle(3);
    plainOnly.handle(2);     // no secondary handler: nothing
    secondaryOnly.handle(0);  // no handler: nothing
    secondaryOnly.handle(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"plain", "secondary 3", "use 1"}));
    ImagePickerAction cancel("Cancel");
    EXPECT_EQ(cancel.style(), ImagePickerActionStyle::cancel);
    EXPECT_EQ(cancel.titleFor(4), "Cancel");
}

// --- Rows --------------------------------------------------------------------------------------

TEST(SheetRowTest, MaskSeparatorAndHighlightFollowTheRowsLook) {
    SheetActionCollectionViewCell row;
    row.setFrame({0, 0, 375, 61});
    EXPECT_FALSE(row.layer().mask()) << "no insets, no corners: no mask";
    row.setSeparatorVisible(true);
    row.setRoundedCorners(RoundedCorner::bottom(13));
    row.setBackgroundInsets({0, 10, 4, 10});
    row.layoutIfNeeded();
    auto* mask = dynamic_cast<ui::ShapeLayer*>(row.layer().mask().get());
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->path()->contains({12, 2}));    // square top corners
    EXPECT_FALSE(mask->path()->contains({11, 56}));  // rounded bottom corners
    EXPECT_FALSE(mask->path()->contains({200, 59}));  // the 4-point gap below
    EXPECT_FALSE(row.separatorView()) << "a bottom inset at least the separator's height hides it";
    row.setBackgroundInsets({0, 10, 0, 10});
    row.setRoundedCorners(RoundedCorner::none());
    row.layoutIfNeeded();
    ASSERT_TRUE(row.separatorView());
    EXPECT_EQ(row.separatorView()->frame(), (ui::Rect{0, 60, 375, 1}));
    row.setSeparatorVisible(false);
    EXPECT_FALSE(row.separatorView());
    // Back to no insets and no corners: the mask stays, clipping nothing.
    row.setBackgroundInsets({});
    row.layoutIfNeeded();
    ASSERT_TRUE(row.layer().mask());
    EXPECT_TRUE(dynamic_cast<ui::ShapeLayer*>(row.layer().mask().get())->path()->contains({1, 1}));

    row.setNormalBackgroundColor(ui::Color::white(0.97));
    row.setHighlightedBackgroundColor(ui::Color::white(0.92));
    row.setHighlighted(true);
    EXPECT_EQ(row.backgroundColor(), ui::Color::white(0.92));
    row.setHighlighted(false);
    EXPECT_EQ(row.backgroundColor(), ui::Color::white(0.97));
    row.textLabel().setText("Send 2 photos");
    EXPECT_EQ(row.accessibilityLabel(), "Send 2 photos");
}

// --- The list ----------------------------------------------------------------------------------

class SheetListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.sheetCollectionView().setFrame({0, 0, 375, 600});
        list.setPreviewHeight(129, false);
    }
    static std::shared_ptr<ImagePickerAction> action(std::string title, ImagePickerActionStyle style,
                                                     std::vector<std::string>* ran = nullptr) {
        return ImagePickerAction::make(
            title, [title](long n) { return title + " " + std::to_string(n); }, style,
            [ran, title](ImagePickerAction&) {
                if (ran) ran->push_back(title);
            },
            [ran, title](ImagePickerAction&, long n) {
                if (ran) ran->push_back(title + " " + std::to_string(n));
            });
    }
    double height(long item) { return list.sizeForSheetItemAtIndexPath(ui::IndexPath::forItem(item, 1)).height; }

    SheetController list{std::make_shared<PreviewCollectionView>()};
};

TEST_F(SheetListTest, RowHeightsAndCornersDependOnWhereTheRowStands) {
    EXPECT_DOUBLE_EQ(list.preferredSheetHeight(), 129);
    EXPECT_EQ(list.attributesForItemAtIndexPath(ui::IndexPath::forItem(0, 0)).first, RoundedCorner::top(13));

    list.addAction(action("Library", ImagePickerActionStyle::defaultStyle));
    EXPECT_DOUBLE_EQ(height(0), 67);
    EXPECT_EQ(list.attributesForItemAtIndexPath(ui::IndexPath::forItem(0, 1)).second, (ui::EdgeInsets{0, 10, 10, 10}));

    SheetController onlyCancel{std::make_shared<PreviewCollectionView>()};
    onlyCancel.sheetCollectionView().setFrame({0, 0, 375, 600});
    onlyCancel.addAction(std::make_shared<ImagePickerAction>("Cancel"));
    EXPECT_DOUBLE_EQ(onlyCancel.sizeForSheetItemAtIndexPath(ui::IndexPath::forItem(0, 1)).height, 71);
    EXPECT_EQ(onlyCancel.attributesForItemAtIndexPath(ui::IndexPath::forItem(0, 1)).first, RoundedCorner::all(13));
    EXPECT_EQ(onlyCancel.attributesForItemAtIndexPath(ui::IndexPath::forItem(0, 0)).second, (ui::EdgeInsets{0, 10, 0, 10}));

    // A cancel action added before others still ends up last.
    list.addAction(std::make_shared<ImagePickerAction>("Cancel"));
    list.addAction(action("Camera", ImagePickerActionStyle::defaultStyle));
    ASSERT_EQ(list.actions().size(), 3u);
    EXPECT_EQ(list.actions().back()->style(), ImagePickerActionStyle::cancel);
    EXPECT_DOUBLE_EQ(height(0), 57);
    EXPECT_DOUBLE_EQ(height(1), 61);
    EXPECT_DOUBLE_EQ(height(2), 71);
    EXPECT_DOUBLE_EQ(list.preferredSheetHeight(), 129 + 57 + 61 + 71);
    // Laid out in one column, section after section.
    auto& cv = list.sheetCollectionView();
    cv.layoutIfNeeded();
    const auto cancelRow = cv.layoutAttributesForItem(ui::IndexPath::forItem(2, 1));
    ASSERT_TRUE(cancelRow);
    EXPECT_EQ(cancelRow->frame, (ui::Rect{0, 129 + 57 + 61, 375, 71}));
    EXPECT_EQ(cv.collectionViewLayout()->collectionViewContentSize(), (ui::Size{375, 129 + 57 + 61 + 71}));
    auto* cancelCell = dynamic_cast<SheetActionCollectionViewCell*>(cv.cellForItem(ui::IndexPath::forItem(2, 1)));
    ASSERT_TRUE(cancelCell);
    EXPECT_EQ(cancelCell->textLabel().font(), ui::Font::boldSystem(21));
    // The cancel button stands 4 points below the card, rounded all over.
    auto* cancelMask = dynamic_cast<ui::ShapeLayer*>(cancelCell->layer().mask().get());
    ASSERT_TRUE(cancelMask);
    EXPECT_EQ(cancelMask->path()->bounds(), (ui::Rect{10, 4, 355, 57}));
    EXPECT_FALSE(cancelMask->path()->contains({11, 5}));
    EXPECT_FALSE(cancelCell->separatorView());
    auto* plain = dynamic_cast<SheetActionCollectionViewCell*>(cv.cellForItem(ui::IndexPath::forItem(0, 1)));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->textLabel().font(), ui::Font::system(21));
    EXPECT_TRUE(plain->separatorView());
}

TEST_F(SheetListTest, TapsRunTheCallbackFirstThenTheHandlerForTheCount) {
    std::vector<std::string> ran;
    list.actionHandlingCallback = [&] { ran.push_back("callback"); };
    list.addAction(action("Send", ImagePickerActionStyle::defaultStyle, &ran));
    list.addAction(action("Cancel", ImagePickerActionStyle::cancel, &ran));
    list.addAction(action("Other cancel", ImagePickerActionStyle::cancel, &ran));
    auto& cv = list.sheetCollectionView();
    list.numberOfSelectedAssets = 3;
    list.reloadActionItems();
    cv.layoutIfNeeded();
    auto* send = dynamic_cast<SheetActionCollectionViewCell*>(cv.cellForItem(ui::IndexPath::forItem(0, 1)));
    ASSERT_TRUE(send);
    EXPECT_EQ(send->textLabel().text(), "Send 3");
    list.didSelectItemAt(cv, ui::IndexPath::forItem(0, 1));
    list.numberOfSelectedAssets = 0;
    list.reloadActionItems();
    cv.layoutIfNeeded();
    EXPECT_EQ(dynamic_cast<SheetActionCollectionViewCell*>(cv.cellForItem(ui::IndexPath::forItem(0, 1)))->textLabel().text(),
              "Send");
    list.didSelectItemAt(cv, ui::IndexPath::forItem(0, 1));
    list.handleCancelAction();
    EXPECT_EQ(ran, (std::vector<std::string>{"callback", "Send 3", "callback", "Send", "callback", "Cancel"}));
    EXPECT_FALSE(list.shouldHighlightItemAt(cv, ui::IndexPath::forItem(0, 0)));
    list.removeAllActions();
    EXPECT_TRUE(list.actions().empty());
    EXPECT_EQ(cv.numberOfItems(1), 0);
    EXPECT_EQ(cv.numberOfItems(0), 1);
    ran.clear();
    list.handleCancelAction();
    EXPECT_EQ(ran, std::vector<std::string>{"callback"});
}

// --- The preview strip ---------------------------------------------------------------------------

/// Previews of given widths, 100 high, each with a 49-point button.
class PreviewStripTest : public ::testing::Test, public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
protected:
    void SetUp() override {
        strip = std::make_shared<PreviewCollectionView>();
        strip->setFrame({0, 0, 300, 110});
        strip->setDataSource(this);
        strip->setDelegate(this);
        strip->registerClass<PreviewCollectionViewCell>("PreviewCollectionViewCell");
        strip->registerSupplementaryClass<PreviewSupplementaryView>(ui::kElementKindSectionHeader, "PreviewSupplementaryView");
        strip->imagePreviewLayout().setSectionInset({5, 5, 5, 5});
    }
    long numberOfSections(ui::CollectionView&) override { return static_cast<long>(widths.size()); }
    long numberOfItemsInSection(ui::CollectionView&, long section) override { return widths[section] > 0 ? 1 : 0; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& ip) override {
        return cv.dequeueReusableCell("PreviewCollectionViewCell", ip);
    }
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath& ip) override {
        return ui::Size{widths[ip.section], 100};
    }
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewLayout&, long) override {
        return ui::Size{49, 100};
    }
    ui::CollectionViewLayoutAttributes button(long section) {
        auto& layout = strip->imagePreviewLayout();
        layout.prepare();
        return *layout.layoutAttributesForSupplementaryView(ui::kElementKindSectionHeader, ui::IndexPath::forItem(0, section));
    }

    std::vector<double> widths;
    std::shared_ptr<PreviewCollectionView> strip;
};

TEST_F(PreviewStripTest, ButtonsStickToTheVisibleRightEdgeOfTheirPreview) {
    widths = {200, 250, 30, 0};
    auto& layout = strip->imagePreviewLayout();
    layout.prepare();
    EXPECT_EQ(layout.layoutAttributesForItem(ui::IndexPath::forItem(0, 0))->frame, (ui::Rect{5, 5, 200, 100}));
    // A section without items takes no place.
    EXPECT_EQ(layout.collectionViewContentSize().width, 5 + 200 + 5 + 250 + 5 + 30 + 5);
    // Preview 1 (x 210 to 460) runs past the visible right edge (300): its button sits there.
    EXPECT_DOUBLE_EQ(button(1).frame.minX(), 300 - 49);
    EXPECT_EQ(button(1).zIndex, 1);
    strip->setContentOffset({100, 0});
    EXPECT_DOUBLE_EQ(button(1).frame.minX(), 400 - 49);
    strip->setContentOffset({200, 0});
    EXPECT_DOUBLE_EQ(button(1).frame.minX(), 460 - 49);  // flush with the preview's own edge
    // A preview narrower than its button: the button starts at the preview's left edge.
    EXPECT_DOUBLE_EQ(button(2).frame.minX(), 465);
    // Hidden, but still there, while the buttons are off.
    layout.showsSupplementaryViews = false;
    EXPECT_TRUE(button(0).hidden);
    const auto elements = layout.layoutAttributesForElements({0, 0, 2000, 110});
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[0].category, ui::ElementCategory::cell);
    EXPECT_EQ(elements[1].category, ui::ElementCategory::supplementaryView);
}

// Right to left the row is shown mirrored: the first preview at the right end, where the strip
// starts scrolled, and a button sticks to the visible left edge of a preview running past it.
TEST_F(PreviewStripTest, ARightToLeftStripStartsAtTheRightAndKeepsButtonsOnTheVisiblePart) {
    widths = {200, 250, 30};
    strip->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    strip->layoutIfNeeded();
    ASSERT_TRUE(strip->isLayoutFlipped());
    const double content = 5 + 200 + 5 + 250 + 5 + 30 + 5;
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, content - 300);
    auto* first = strip->cellForItem(ui::IndexPath::forItem(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frame(), (ui::Rect{content - 5 - 200, 5, 200, 100}));
    // Preview 1 runs from 40 to 290 on screen, past the visible left edge (content - 300): its
    // button stands there, in the layout's own mirrored space.
    const auto shown = [&](const ui::Rect& r) { return content - r.maxX(); };
    EXPECT_DOUBLE_EQ(shown(button(1).frame), content - 300);
    strip->setContentOffset({100, 0});
    EXPECT_DOUBLE_EQ(shown(button(1).frame), 100);
    strip->setContentOffset({0, 0});
    EXPECT_DOUBLE_EQ(shown(button(1).frame), 40) << "flush with the preview's own edge";
    // Centring the middle preview puts its centre in the middle of the strip.
    strip->imagePreviewLayout().invalidationCenteredIndexPath = ui::IndexPath::forItem(0, 1);
    const auto centred = strip->centredContentOffset();
    EXPECT_DOUBLE_EQ(centred.x + 150, content - (210 + 125));
}

TEST_F(PreviewStripTest, CentringIsClampedToTheContentAndSpentOnce) {
    widths = {200, 200, 200};
    auto& layout = strip->imagePreviewLayout();
    layout.prepare();
    const double content = layout.collectionViewContentSize().width;  // 620
    struct Case {
        long section;
        double x;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 310 - 150}, Case{2, content - 300}}) {
        layout.invalidationCenteredIndexPath = ui::IndexPath::forItem(0, c.section);
        EXPECT_DOUBLE_EQ(layout.centredContentOffset({7, 0}).x, c.x) << c.section;
        EXPECT_DOUBLE_EQ(layout.centredContentOffset({7, 0}).x, 7) << "spent";
    }
    // Content narrower than the strip: the upper bound wins.
    widths = {100};
    strip->reloadData();
    layout.prepare();
    layout.invalidationCenteredIndexPath = ui::IndexPath::forItem(0, 0);
    EXPECT_DOUBLE_EQ(layout.centredContentOffset({0, 0}).x, 110 - 300);
}

// --- The sheet ---------------------------------------------------------------------------------

/// Keeps the sheet's reports, by asset name.
class RecordingSheetDelegate : public ImagePickerSheetControllerDelegate {
public:
    void controllerWillEnlargePreview(ImagePickerSheetController&) override { heard.push_back("will enlarge"); }
    void controllerDidEnlargePreview(ImagePickerSheetController&) override { heard.push_back("did enlarge"); }
    void controllerWillSelectAsset(ImagePickerSheetController&, const media::Asset& a) override { note("will select", a); }
    void controllerDidSelectAsset(ImagePickerSheetController&, const media::Asset& a) override { note("did select", a); }
    void controllerWillDeselectAsset(ImagePickerSheetController&, const media::Asset& a) override { note("will deselect", a); }
    void controllerDidDeselectAsset(ImagePickerSheetController&, const media::Asset& a) override { note("did deselect", a); }
    void note(const std::string& what, const media::Asset& a) {
        heard.push_back(what + " " + std::filesystem::path(a.localIdentifier).stem().string());
    }
    std::vector<std::string> heard;
};

class ImagePickerSheetTest : public AssetPickerTest {
protected:
    /// Pictures of the given pixel sizes, the first the newest, named A, B, C...
    void library(const std::vector<ui::Size>& sizes) {
        const auto folder = makeTempDir("sheet-library");
        const auto base = std::filesystem::file_time_type::clock::now();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto path = folder / (std::string(1, static_cast<char>('A' + i)) + ".png");
            const auto png = ui::Image::filled(sizes[i], ui::Color(0.3, 0.5, 0.2 + 0.1 * static_cast<double>(i), 1))->pngData();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            std::filesystem::last_write_time(path, base - std::chrono::minutes(static_cast<int>(i)));
        }
        media::PhotoAssets::setLibraryFolder(folder);
    }

    std::shared_ptr<ImagePickerSheetController> present(ImagePickerMediaType type = ImagePickerMediaType::imageAndVideo) {
        owner = show(ui::ViewController::make());
        auto sheet = ImagePickerSheetController::create(type);
        sheet->delegate = recorder;
        sheet->addAction(ImagePickerAction::make(
            "Photo library", [](long n) { return "Send " + std::to_string(n) + " photos"; }, ImagePickerActionStyle::defaultStyle,
            [this](ImagePickerAction&) { handled.push_back("library"); },
            [this](ImagePickerAction&, long n) { handled.push_back("send " + std::to_string(n) + (owner->presentedViewController() ? " (closing)" : "")); }));
        sheet->addAction(ImagePickerAction::make("Cancel", nullptr, ImagePickerActionStyle::cancel,
                                                 [this](ImagePickerAction&) { handled.push_back("cancel"); }));
        owner->present(sheet, true);
        settle(0.5);
        runUntil([&] { return !sheet->isFetching(); });
        settle(0.3);
        return sheet;
    }

    void tapPreview(ImagePickerSheetController& sheet, long section) {
        auto& strip = sheet.previewCollectionView();
        strip.scrollToItem(ui::IndexPath::forItem(0, section), ui::scrollPositionCenteredHorizontally, false);
        strip.layoutIfNeeded();
        auto* cell = sheet.previewCollectionView().cellForItem(ui::IndexPath::forItem(0, section));
        if (!cell) throw std::runtime_error("no preview " + std::to_string(section));
        touch().tap(*cell);
    }
    double previewRowHeight(ImagePickerSheetController& sheet) { return sheet.sheetController().previewHeight(); }

    std::shared_ptr<ui::ViewController> owner;
    std::shared_ptr<RecordingSheetDelegate> recorder = std::make_shared<RecordingSheetDelegate>();
    std::vector<std::string> handled;
};

TEST_F(ImagePickerSheetTest, AccessAskedOnScreenFillsTheStripOnlyWhenGranted) {
    library({{400, 300}, {300, 400}});
    for (auto [answer, report, rows] : {std::tuple{AuthorizationStatus::authorized, "photo_library/approved", 129.0},
                                        std::tuple{AuthorizationStatus::denied, "photo_library/denied", 0.0}}) {
        reports().clear();
        media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::notDetermined);
        media::PhotoLibrary::setAuthorizationAnswer(answer);
        auto sheet = present();
        runUntil([&] { return !reports().empty() && !sheet->isFetching(); });
        settle(0.3);
        EXPECT_EQ(reports(), std::vector<std::string>{report});
        EXPECT_DOUBLE_EQ(previewRowHeight(*sheet), rows);
        EXPECT_EQ(sheet->assets().size(), rows > 0 ? 2u : 0u);
        EXPECT_DOUBLE_EQ(sheet->sheetCollectionView().frame().height(), rows + 61 + 71);
        EXPECT_DOUBLE_EQ(sheet->sheetCollectionView().frame().maxY(), window().bounds().maxY());
        owner->dismiss(false);
        settle();
    }
}

TEST_F(ImagePickerSheetTest, TheEnlargedHeightComesFromTheLeastElongatedPicture) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    // 4:3 on a 375-point view: 345 x 0.75 = 258.75, plus the insets. A square never counts.
    library({{400, 300}, {200, 200}, {300, 600}});
    auto sheet = present();
    EXPECT_DOUBLE_EQ(sheet->maximumPreviewHeight(), 268.75);
    EXPECT_DOUBLE_EQ(previewRowHeight(*sheet), 129);
    // Previews keep their shape at the small height: 4:3 at 119 points.
    const auto first = sheet->sizeForItemAt(sheet->previewCollectionView(), *sheet->previewCollectionView().collectionViewLayout(),
                                            ui::IndexPath::forItem(0, 0));
    EXPECT_NEAR(first->width, std::floor(400.0 / 300 * 258.75) * 119 / 258.75, 1e-9);
    EXPECT_DOUBLE_EQ(first->height, 119);
}

TEST_F(ImagePickerSheetTest, OnlySquaresLeaveNoPreviewAndThinPicturesAreFilteredOut) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{200, 200}, {300, 300}});
    auto sheet = present();
    EXPECT_DOUBLE_EQ(sheet->maximumPreviewHeight(), 10);
    EXPECT_TRUE(sheet->assets().empty());
    EXPECT_DOUBLE_EQ(previewRowHeight(*sheet), 0);
    owner->dismiss(false);
    settle();
    // 4:3 sets the height to 268.75: a 20 x 400 strip is 12 wide there, under a button's 49.
    library({{400, 300}, {20, 400}, {200, 1000}});
    sheet = present();
    ASSERT_EQ(sheet->assets().size(), 2u);
    EXPECT_EQ(sheet->assets()[1].localIdentifier, "C.png");
}

TEST_F(ImagePickerSheetTest, TheLimitEvictsTheOldestSelectionEverywhere) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {400, 300}, {400, 300}});
    auto sheet = present();
    sheet->maximumSelection = 2;
    tapPreview(*sheet, 0);
    settle(0.5);
    tapPreview(*sheet, 1);
    tapPreview(*sheet, 2);
    settle(0.5);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"will select A", "will enlarge", "did select A", "did enlarge", "will select B",
                                        "did select B", "will deselect A", "did deselect A", "will select C", "did select C"}));
    const auto selected = sheet->selectedAssets();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].localIdentifier, "B.png");
    EXPECT_EQ(selected[1].localIdentifier, "C.png");
    // The strip let go of A as well: the next tap on it selects it again.
    const auto stripSelection = sheet->previewCollectionView().indexPathsForSelectedItems();
    EXPECT_EQ(std::count(stripSelection.begin(), stripSelection.end(), ui::IndexPath::forItem(0, 0)), 0);
    recorder->heard.clear();
    tapPreview(*sheet, 0);
    EXPECT_EQ(recorder->heard.front(), "will deselect B");
    EXPECT_EQ(recorder->heard.back(), "did select A");
}

TEST_F(ImagePickerSheetTest, ALimitOfZeroSelectsNothingAndANegativeOneIsNoLimit) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {400, 300}, {400, 300}});
    auto sheet = present();
    sheet->maximumSelection = 0;
    tapPreview(*sheet, 0);
    settle(0.5);
    EXPECT_TRUE(sheet->selectedAssets().empty());
    EXPECT_TRUE(sheet->previewCollectionView().indexPathsForSelectedItems().empty());
    EXPECT_FALSE(sheet->enlargedPreviews());
    sheet->maximumSelection = -1;
    for (long s : {0, 1, 2}) {
        tapPreview(*sheet, s);
        settle(0.5);
    }
    EXPECT_EQ(sheet->selectedAssets().size(), 3u);
}

TEST_F(ImagePickerSheetTest, TheFirstSelectionEnlargesThenButtonsAndSecondaryTitlesAppear) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {300, 400}, {400, 300}});
    auto sheet = present();
    auto& layout = sheet->previewCollectionView().imagePreviewLayout();
    EXPECT_FALSE(layout.showsSupplementaryViews);
    tapPreview(*sheet, 0);
    EXPECT_DOUBLE_EQ(previewRowHeight(*sheet), sheet->maximumPreviewHeight());
    advance(0.1);
    EXPECT_FALSE(layout.showsSupplementaryViews) << "only when the growth has ended";
    settle(0.3);
    EXPECT_TRUE(layout.showsSupplementaryViews);
    EXPECT_DOUBLE_EQ(sheet->sheetCollectionView().frame().height(), sheet->maximumPreviewHeight() + 61 + 71);
    auto* send = dynamic_cast<SheetActionCollectionViewCell*>(sheet->sheetCollectionView().cellForItem(ui::IndexPath::forItem(0, 1)));
    ASSERT_TRUE(send);
    EXPECT_EQ(send->textLabel().text(), "Send 1 photos");
    // Deselecting the last one brings the plain title back; the previews stay large.
    tapPreview(*sheet, 0);
    settle(0.3);
    EXPECT_TRUE(sheet->selectedAssets().empty());
    send = dynamic_cast<SheetActionCollectionViewCell*>(sheet->sheetCollectionView().cellForItem(ui::IndexPath::forItem(0, 1)));
    EXPECT_EQ(send->textLabel().text(), "Photo library");
    EXPECT_TRUE(sheet->enlargedPreviews());
}

TEST_F(ImagePickerSheetTest, AButtonClosesTheSheetThenRunsItsHandlerAndTheSheetKeepsNoButtons) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {400, 300}, {400, 300}});
    auto sheet = present();
    for (long s : {0, 1, 2}) {
        tapPreview(*sheet, s);
        settle(0.5);
    }
    auto* send = sheet->sheetCollectionView().cellForItem(ui::IndexPath::forItem(0, 1));
    ASSERT_TRUE(send);
    touch().tap(*send);
    EXPECT_EQ(handled, std::vector<std::string>{"send 3 (closing)"});
    settle();
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    EXPECT_TRUE(sheet->actions().empty());
}

TEST_F(ImagePickerSheetTest, TheBackgroundAndLeavingTheForegroundWorkAsCancel) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}});
    auto sheet = present();
    EXPECT_EQ(sheet->backgroundView()->accessibilityIdentifier(), "ImagePickerSheetBackground");
    EXPECT_EQ(sheet->previewCollectionView().accessibilityIdentifier(), "imagePickerSheetPreview");
    EXPECT_EQ(sheet->sheetCollectionView().accessibilityIdentifier(), "ImagePickerSheet");
    touch().tap({100, 80});
    settle();
    EXPECT_EQ(handled, std::vector<std::string>{"cancel"});
    EXPECT_EQ(owner->presentedViewController(), nullptr);

    handled.clear();
    sheet = present();
    foundation::NotificationCenter::defaultCenter().post(ui::Application::didEnterBackgroundNotification, nullptr);
    settle();
    EXPECT_EQ(handled, std::vector<std::string>{"cancel"});
    EXPECT_EQ(owner->presentedViewController(), nullptr);
}

TEST_F(ImagePickerSheetTest, PresentingTheSameSheetAgainShowsEachAssetOnce) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {300, 400}});
    owner = show(ui::ViewController::make());
    auto sheet = ImagePickerSheetController::create(ImagePickerMediaType::image);
    for (int round = 0; round < 2; ++round) {
        sheet->addAction(std::make_shared<ImagePickerAction>("Cancel"));
        owner->present(sheet, true);
        settle(0.5);
        runUntil([&] { return !sheet->isFetching(); });
        EXPECT_EQ(sheet->assets().size(), 2u) << round;
        sheet->sheetController().handleCancelAction();
        settle();
    }
}

// A finger that scrolls the strip and comes back to where it went down selects the preview under
// it when it lifts; one that lifts elsewhere selects nothing.
TEST_F(ImagePickerSheetTest, APanEndingWhereItBeganSelectsThePreviewUnderIt) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {400, 300}, {400, 300}, {400, 300}, {400, 300}});
    auto sheet = present();
    ASSERT_EQ(sheet->assets().size(), 5u);
    auto& strip = sheet->previewCollectionView();
    // Scrolled into the row, with room to scroll either way without pulling past an end.
    const ui::Point into{100, 0};
    ASSERT_GT(strip.contentSize().width, strip.bounds().width() + 2 * into.x);
    strip.setContentOffset(into);
    strip.layoutIfNeeded();
    auto* second = strip.cellForItem(ui::IndexPath::forItem(0, 1));
    ASSERT_TRUE(second);
    const auto middle = strip.convertPointTo({second->frame().midX(), second->frame().midY()}, &window());
    struct Case {
        const char* what;
        ui::Point to;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"lifted elsewhere", {middle.x - 25, middle.y}, {}},
        {"back where it began", middle, {"will select B", "will enlarge", "did select B", "did enlarge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->heard.clear();
        strip.setContentOffset(into);
        strip.layoutIfNeeded();
        auto finger = touch().down(middle);
        for (int step = 1; step <= 3; ++step) touch().move(finger, {middle.x - 10 * step, middle.y});
        touch().move(finger, c.to);
        ASSERT_EQ(strip.indexPathForItem(strip.panGestureRecognizer()->locationIn(&strip)), ui::IndexPath::forItem(0, 1))
            << "lifted over the second preview";
        touch().up(finger);
        settle(0.5);
        EXPECT_EQ(recorder->heard, c.heard);
    }
    const auto selected = sheet->selectedAssets();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].localIdentifier, "B.png");
}

// The library is read off the main thread: presenting the sheet and asking a preview for its
// picture both return before there is anything to show, and the media and the picture arrive on
// the main queue afterwards.
TEST_F(ImagePickerSheetTest, TheLibraryIsReadOffTheMainThreadAndAnswersOnTheMainQueueLater) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    library({{400, 300}, {300, 400}});
    owner = show(ui::ViewController::make());
    auto sheet = ImagePickerSheetController::create(ImagePickerMediaType::image);
    sheet->addAction(std::make_shared<ImagePickerAction>("Cancel"));
    owner->present(sheet, false);
    ASSERT_TRUE(sheet->isViewLoaded());
    EXPECT_TRUE(sheet->isFetching());
    EXPECT_TRUE(sheet->assets().empty()) << "nothing fetched inside the appearance";
    ASSERT_TRUE(runUntil([&] { return !sheet->isFetching(); }));
    ASSERT_EQ(sheet->assets().size(), 2u);
    settle(0.3);

    auto cell = std::dynamic_pointer_cast<PreviewCollectionViewCell>(
        sheet->cellForItemAt(sheet->previewCollectionView(), ui::IndexPath::forItem(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->imageView().image(), nullptr) << "no picture inside the request";
    ASSERT_TRUE(runUntil([&] { return cell->imageView().image() != nullptr; }));
    // B's own colour.
    const auto picture = cell->imageView().image();
    const auto middle = picture->pixel(picture->pixelWidth() / 2, picture->pixelHeight() / 2);
    EXPECT_NEAR(middle.red, 0.3, 0.01);
    EXPECT_NEAR(middle.blue, 0.3, 0.01);
}

TEST_F(ImagePickerSheetTest, PreviewsShowTheirPicturesAndVideosTheirMark) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    media::PhotoAssets::setLibraryFolder(sampleLibrary());
    auto sheet = present();
    ASSERT_GE(sheet->assets().size(), 2u);
    ASSERT_TRUE(runUntil([&] {
        auto* cell = dynamic_cast<PreviewCollectionViewCell*>(sheet->previewCollectionView().cellForItem(ui::IndexPath::forItem(0, 1)));
        return cell && cell->imageView().image();
    }));
    auto* video = dynamic_cast<PreviewCollectionViewCell*>(sheet->previewCollectionView().cellForItem(ui::IndexPath::forItem(0, 1)));
    auto* photo = dynamic_cast<PreviewCollectionViewCell*>(sheet->previewCollectionView().cellForItem(ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(video && photo);
    EXPECT_EQ(sheet->assets()[1].mediaType, media::AssetMediaType::video);
    EXPECT_FALSE(video->videoIndicatorView().isHidden());
    EXPECT_TRUE(photo->videoIndicatorView().isHidden());
    ASSERT_TRUE(photo->imageView().image());
    // Requested at the enlarged size, at the screen's scale.
    EXPECT_NEAR(photo->imageView().image()->pixelHeight(), (sheet->maximumPreviewHeight() - 10) * 2, 2);
}

}  // namespace
}  // namespace kartova::test
