#pragma once

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ViewController.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// Everything the strip tells its host, in order, as short lines ("willBegin 3 tap", "select p2").
class ShelfStripRecorder : public ShelfScrollDelegate, public ShelfScrollViewDragAndDropDelegate {
public:
    std::vector<std::string> lines;
    bool canDrag = true;
    /// Run inside didBeginMoveItemWithIndex (the host may cancel the drag there).
    std::function<void()> onBegin;

    void shelfWillBeginScroll(ShelfScrollView&, int atIndex, bool tapped) override {
        lines.push_back("willBegin " + std::to_string(atIndex) + (tapped ? " tap" : ""));
    }
    void shelfWillEndScroll(ShelfScrollView&) override { lines.push_back("willEnd"); }
    void shelfDidBeginScroll(ShelfScrollView&) override { lines.push_back("didBegin"); }
    void shelfDidEndScroll(ShelfScrollView&) override { lines.push_back("didEnd"); }
    void shelfDidSelectProduct(const Product& product, ShelfScrollView&) override {
        lines.push_back("select " + product.productId());
    }
    void shelfDidChangeProductByTap(const Product& product, ShelfScrollView&, bool scrolledToRight) override {
        lines.push_back("change " + product.productId() + (scrolledToRight ? " right" : " left"));
    }
    void shelfWillChangeProductByTap(ShelfScrollView&) override { lines.push_back("willChange"); }
    void didTapToAddButton() override { lines.push_back("plus"); }
    void didTapToRemoveButton() override { lines.push_back("minus"); }
    bool shelfCanDragItem(const Product& product) override {
        lines.push_back("canDrag " + product.productId());
        return canDrag;
    }
    void shouldResetFilters() override { lines.push_back("resetFilters"); }
    void resetCategoriesTool() override { lines.push_back("resetCategories"); }
    void longPressed(ProductView& on) override { lines.push_back("longPress " + on.prdID); }

    void didBeginMoveItemWithIndex(int index, const DragCopy&) override {
        lines.push_back("beginMove " + std::to_string(index));
        if (onBegin) onBegin();
    }
    void didEndMoveItemWithIndex(int index, const DragCopy&, bool fromButton) override {
        lines.push_back("drop " + std::to_string(index) + (fromButton ? " button" : " hand"));
    }
    void didCancellMoveItemIndex(int index, const DragCopy&) override {
        lines.push_back("cancelMove " + std::to_string(index));
    }

    /// The lines that start with `prefix`.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
};

/// The host the shelf screen is for the strip: the drag-copy anchor (tag 802), the strip, and a
/// view lying over the strip that carries the strip's recognisers.
class ShelfStripHost : public ui::ViewController {
public:
    const char* typeName() const override { return "ShelfStripHost"; }
    void viewDidLoad() override {
        const ui::Float width = view().bounds().size.width;
        anchor = ui::View::make<ui::View>(ui::Rect{0, 0, 1, 1});
        anchor->setTag(ShelfScrollView::kDragCopyAnchorTag);
        view().addSubview(anchor);
        strip = ui::View::make<ShelfScrollView>(ui::Rect{0, 100, width, stripHeight});
        view().addSubview(strip);
        overlay = ui::View::make<ui::View>(strip->frame());
        view().addSubview(overlay);
    }
    /// Binds the strip to the data and installs its recognisers on the overlay.
    void attach(ShelfViewControllerDataManager& data, ShelfStripRecorder& recorder) {
        strip->shelfDelegate = &recorder;
        strip->dragAndDropDelegate = &recorder;
        strip->setup(data);
        overlay->addGestureRecognizer(strip->dragPanGesture());
        overlay->addGestureRecognizer(strip->panGestureRecognizer());
        overlay->addGestureRecognizer(strip->tapGesture());
        overlay->addGestureRecognizer(strip->longPressGesture());
    }
    ~ShelfStripHost() override {
        if (strip) {
            strip->shelfDelegate = nullptr;
            strip->dragAndDropDelegate = nullptr;
        }
    }

    ui::Float stripHeight = 300;
    std::shared_ptr<ui::View> anchor;
    std::shared_ptr<ShelfScrollView> strip;
    std::shared_ptr<ui::View> overlay;
};

/// A Brenmoor screen test with a catalogue of plain products "p0", "p1", ... and the strip on a
/// host screen, its recognisers driven through real touches on the manual clock.
class ShelfStripTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        db_ = openDatabase();
        ASSERT_NE(db_, nullptr);
    }
    void TearDown() override {
        if (host_) host_->strip->shelfDelegate = nullptr;
        host_.reset();
        db_.reset();
        BrenmoorScreenTest::TearDown();
    }

    /// Stores products p<first>..p<first+count-1> and answers them in that order.
    std::vector<Product> makeProducts(int count, int first = 0) {
        std::vector<Product> made;
        db_->write([&] {
            for (int i = first; i < first + count; ++i) {
                const std::string id = "p" + std::to_string(i);
                Json fields = {{"productId", id},
                               {"productName", "Product " + std::to_string(i)},
                               {"productRank", static_cast<double>(i)},
                               {"productIsActive", true},
                               {"productInventoryAvailable", true},
                               {"productVariants", Json::array({{{"productVariantId", id}}})}};
                made.emplace_back(db_->create("Product", fields, db::UpdatePolicy::modified));
            }
        });
        return made;
    }

    std::shared_ptr<ShelfProvider> provider(std::vector<Product> products,
                                            ShelfProviderType type = ShelfProviderType::Category) {
        return std::make_shared<ShelfProvider>(type, std::move(products), std::string("c1"), nullptr, std::nullopt,
                                               "Shelf", "");
    }

    /// Shows the host with a strip over `count` products (the data's content is a category).
    ShelfScrollView& showStrip(int count, ui::Float stripHeight = 300) {
        return showStripOf(makeProducts(count), stripHeight);
    }
    /// Shows the host with a strip over `products`.
    ShelfScrollView& showStripOf(std::vector<Product> products, ui::Float stripHeight = 300) {
        return showStripWith(provider(std::move(products)), stripHeight);
    }
    /// Shows the host with a strip over the content of `shelf`.
    ShelfScrollView& showStripWith(std::shared_ptr<ShelfProvider> shelf, ui::Float stripHeight = 300) {
        data_.setProducts(std::move(shelf), false);
        host_ = std::make_shared<ShelfStripHost>();
        host_->stripHeight = stripHeight;
        show(host_);
        host_->attach(data_, recorder_);
        settle();
        recorder_.lines.clear();
        return *host_->strip;
    }

    ShelfScrollView& strip() { return *host_->strip; }
    ShelfStripHost& host() { return *host_; }
    ShelfStripRecorder& recorder() { return recorder_; }
    ShelfViewControllerDataManager& data() { return data_; }
    db::Database& db() { return *db_; }

    /// A point of the strip (its own, unmirrored coordinates) in the window.
    ui::Point inWindow(const ui::Point& inStrip) { return strip().convertPointTo(inStrip, nullptr); }
    /// The centre of tile `index` on screen.
    ui::Point tileCentre(int index) { return inWindow(strip().viewFor(index)->center()); }

    /// Centres tile `index` without animation.
    void centre(int index) {
        strip().scrollToIndex(index, false, false, 0.3);
        drain();
        recorder_.lines.clear();
    }

private:
    std::shared_ptr<db::Database> db_;
    ShelfViewControllerDataManager data_;
    ShelfStripRecorder recorder_;
    std::shared_ptr<ShelfStripHost> host_;
};

}  // namespace kartova::test
