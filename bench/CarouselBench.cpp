// One scroll frame of a 10,000-card scaled carousel: the platform scroll view moves its offset
// and the carousel's layout pass places the cards of its window, recycling the cards that left
// it. The carousel is 375 points wide with the card carousels' default sizes; each frame moves
// 9 points, so the centre card changes every 31 frames and cards are recycled as they would be
// in a fling across the whole list.
#include "AppFolders.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/reusable/ScaledScrollLayout.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "ui/text/Label.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kartova;

constexpr int kCards = 10000;

class BenchCard : public ReusebleCell {
public:
    BenchCard() {
        title = std::make_shared<ui::Label>(ui::Rect{16, 16, 300, 24});
        addSubview(title);
    }
    void prepareForReuse() override { title->setText(""); }
    std::shared_ptr<ui::Label> title;
};

class BenchCards : public ReusebleScrollViewDataSource {
public:
    int numberOfItems() override { return kCards; }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override {
        auto cell = view.dequeueReusableCell("card", index);
        static_cast<BenchCard&>(*cell).title->setText("Card " + std::to_string(index));
        return cell;
    }
    void didAddView(int) override {}
    void didRemoveView(int) override {}
};

// The interface direction is read from the settings: give the run a settings store that says
// left to right.
void installSettings() {
    bench::writeAppFolders(bench::scratchFolder(), "home",
                           R"(<key>kartovaSimulateRTL</key><true/><key>kartovaRTLNB</key><false/>)");
}

void BM_CarouselScrollFrame(benchmark::State& state) {
    // Views live on the main thread: this one.
    dispatch::MainQueue::shared().bindToCurrentThread();
    installSettings();
    BenchCards cards;
    auto carousel = std::make_shared<ReusebleScrollView>(ui::Rect{0, 0, 375, 300},
                                                         std::make_shared<ScaledScrollLayout>(), false);
    carousel->registerCell<BenchCard>("card");
    carousel->dataSource = &cards;
    carousel->reloadData(false);
    const double end = carousel->layout->offsetForScalledIndex(kCards - 1).x;
    double x = 0;
    for (auto _ : state) {
        x += 9;
        if (x > end) x = 0;
        carousel->setContentOffset({x, 0});
        benchmark::DoNotOptimize(carousel->visibleCells.size());
    }
    state.counters["cells"] = static_cast<double>(carousel->visibleCells.size() + carousel->recycleCells.size());
}
BENCHMARK(BM_CarouselScrollFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
