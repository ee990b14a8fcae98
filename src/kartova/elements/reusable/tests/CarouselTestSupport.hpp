#pragma once

#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/reusable/ScaledScrollLayout.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include <nlohmann/json.hpp>
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A card that counts how many of its kind live, and shows its item in a label.
class CountedCell : public ReusebleCell {
public:
    CountedCell() {
        ++alive;
        ++made;
        title = std::make_shared<ui::Label>();
        addSubview(title);
    }
    ~CountedCell() override { --alive; }
    void prepareForReuse() override {
        ++resets;
        title->setText("");
    }
    static inline int alive = 0;
    static inline int made = 0;
    int resets = 0;
    std::shared_ptr<ui::Label> title;
};

/// Items 0 ... count - 1; tells what the view reports.
class CarouselSource : public ReusebleScrollViewDataSource {
public:
    int numberOfItems() override { return count; }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override {
        auto cell = view.dequeueReusableCell("card", index);
        if (auto counted = std::dynamic_pointer_cast<CountedCell>(cell)) {
            // A reused cell must come back empty before it is filled.
            if (counted->index == index && !counted->title->text().empty() &&
                counted->title->text() != "item " + std::to_string(index)) {
                ++staleFills;
            }
            counted->title->setText("item " + std::to_string(index));
        }
        return cell;
    }
    void didAddView(int atIndex) override { added.push_back(atIndex); }
    void didRemoveView(int atIndex) override { removed.push_back(atIndex); }

    int count = 0;
    int staleFills = 0;
    std::vector<int> added;
    std::vector<int> removed;
};

/// Writes every delegate call as text.
class CarouselEvents : public ReusebleScrollViewDelegate {
public:
    void reusebleViewDidChangeCenter(ReusebleScrollView&, int center) override {
        log.push_back("center " + std::to_string(center));
    }
    void reusebleViewDidSelect(ReusebleScrollView&, int index) override { log.push_back("select " + std::to_string(index)); }
    void reusebleViewDidTap(ReusebleScrollView&, ui::GestureRecognizer&) override { log.push_back("tap"); }
    void reusebleViewDidLongPressAtIndex(ReusebleScrollView&, int index) override {
        log.push_back("long press " + std::to_string(index));
    }
    void scrollViewDidScroll(ReusebleScrollView&) override { ++scrolls; }
    std::vector<std::string> log;
    int scrolls = 0;
};

/// A carousel on a plain screen of the test window.
class CarouselTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        CountedCell::alive = 0;
        CountedCell::made = 0;
        screen = show(std::make_shared<ui::ViewController>());
    }
    void TearDown() override {
        if (carousel) carousel->removeFromSuperview();
        carousel.reset();
        BrenmoorScreenTest::TearDown();
    }

    static void rightToLeft(bool on) {
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(on), "kartovaRTLNB", DataStorageIdentificators::data);
    }

    /// A carousel of `count` items, `width` x 250, at the top of the screen, loaded.
    std::shared_ptr<ReusebleScrollView> makeCarousel(std::shared_ptr<ReusebleScrollLayout> layout, int count,
                                                     ui::Float width = 375, bool managingRTL = true) {
        source.count = count;
        carousel = std::make_shared<ReusebleScrollView>(ui::Rect{0, 100, width, 250}, std::move(layout), managingRTL);
        carousel->registerCell<CountedCell>("card");
        carousel->dataSource = &source;
        carousel->scrollDelegate = &events;
        screen->view().addSubview(carousel);
        carousel->reloadData(false);
        return carousel;
    }

    /// Runs the main clock on frame by frame, as the display would.
    void run(double seconds) {
        drain();
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            advance(1.0 / 60);
            drain();
        }
    }

    /// Indexes of the visible cells, sorted.
    std::vector<int> shownIndexes() const {
        std::vector<int> indexes;
        for (const auto& cell : carousel->visibleCells) indexes.push_back(cell->index);
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ReusebleScrollView> carousel;
    CarouselSource source;
    CarouselEvents events;
};

}  // namespace kartova::test
