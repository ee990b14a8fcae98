// Constraint layout: solving a screen of 200 constrained views from scratch, and the incremental
// re-solve after one constant changes (a panel moving, as the shelf's panels do in animations).
#include "dispatch/MainQueue.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/Solver.hpp"
#include "ui/views/View.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace kartova::ui;

// A scrolling list of `count` cards: each card pinned to the edges with insets, below the
// previous one, with a title and a badge inside (three views per row, about a dozen constraints).
struct Screen {
    std::shared_ptr<View> root;
    std::shared_ptr<LayoutConstraint> headerHeight;
    std::vector<std::shared_ptr<View>> views;
};

Screen buildScreen(int count) {
    Screen s;
    s.root = View::make(Rect{0, 0, 375, 667});
    auto header = View::make();
    header->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(header);
    s.headerHeight = header->heightAnchor().constraintEqualToConstant(64);
    LayoutConstraint::activate({header->topAnchor().constraintEqualTo(s.root->topAnchor()),
                                header->leadingAnchor().constraintEqualTo(s.root->leadingAnchor()),
                                header->trailingAnchor().constraintEqualTo(s.root->trailingAnchor()), s.headerHeight});
    View* previous = header.get();
    s.views.push_back(header);
    for (int i = 0; i < count / 3; ++i) {
        auto card = View::make();
        auto title = View::make();
        auto badge = View::make();
        for (auto& v : {card, title, badge}) v->setTranslatesAutoresizingMaskIntoConstraints(false);
        s.root->addSubview(card);
        card->addSubview(title);
        card->addSubview(badge);
        auto minimumHeight = card->heightAnchor().constraintGreaterThanOrEqualToConstant(44);
        auto wish = card->heightAnchor().constraintEqualToConstant(30);
        wish->setPriority(LayoutPriority::defaultLow);
        LayoutConstraint::activate({
            card->topAnchor().constraintEqualTo(previous->bottomAnchor(), 8),
            card->leadingAnchor().constraintEqualTo(s.root->leadingAnchor(), 16),
            card->trailingAnchor().constraintEqualTo(s.root->trailingAnchor(), -16),
            minimumHeight,
            wish,
            title->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 12),
            title->topAnchor().constraintEqualTo(card->topAnchor(), 6),
            title->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -6),
            title->trailingAnchor().constraintLessThanOrEqualTo(badge->leadingAnchor(), -8),
            badge->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -12),
            badge->centerYAnchor().constraintEqualTo(card->centerYAnchor()),
            badge->widthAnchor().constraintEqualTo(card->widthAnchor(), 0.2),
            badge->heightAnchor().constraintEqualTo(badge->widthAnchor()),
        });
        previous = card.get();
        s.views.insert(s.views.end(), {card, title, badge});
    }
    return s;
}

void BM_SolveScreenFromScratch(benchmark::State& state) {
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    const int count = int(state.range(0));
    for (auto _ : state) {
        Screen s = buildScreen(count);
        s.root->layoutIfNeeded();
        benchmark::DoNotOptimize(s.views.back()->frame());
    }
    state.SetLabel(std::to_string(count) + " views");
}
BENCHMARK(BM_SolveScreenFromScratch)->Arg(200)->Unit(benchmark::kMillisecond);

// The layout pass alone: the same screen built and torn down outside the timed region.
void BM_LayoutPassFromScratch(benchmark::State& state) {
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Screen>(buildScreen(count));
        state.ResumeTiming();
        s->root->layoutIfNeeded();
        benchmark::DoNotOptimize(s->views.back()->frame());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(count) + " views");
}
BENCHMARK(BM_LayoutPassFromScratch)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_IncrementalConstantChange(benchmark::State& state) {
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    Screen s = buildScreen(int(state.range(0)));
    s.root->layoutIfNeeded();
    double height = 64;
    for (auto _ : state) {
        // Every card below the header moves.
        height = height == 64 ? 120 : 64;
        s.headerHeight->setConstant(height);
        s.root->layoutIfNeeded();
        benchmark::DoNotOptimize(s.views.back()->frame());
    }
    state.SetLabel(std::to_string(s.views.size()) + " views");
}
BENCHMARK(BM_IncrementalConstantChange)->Arg(200)->Unit(benchmark::kMicrosecond);

// The solver alone: a chain of 800 unknowns with preferences, then one gap changing.
void BM_SolverChainChangeConstant(benchmark::State& state) {
    using namespace kartova::ui::layout;
    Solver solver;
    std::vector<Variable> xs(800);
    std::vector<Constraint> gaps;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        gaps.push_back(i == 0 ? makeConstraint(xs[0], Relation::greaterOrEqual, 0)
                              : makeConstraint(xs[i], Relation::greaterOrEqual, xs[i - 1] + 4.0));
        solver.addConstraint(gaps.back());
        solver.addConstraint(makeConstraint(xs[i], Relation::equal, double(i) * 3, strength::fromPriority(250)));
    }
    double gap = 4;
    for (auto _ : state) {
        gap = gap == 4 ? 9 : 4;
        solver.changeConstant(gaps[1], -gap);
        solver.updateVariables();
        benchmark::DoNotOptimize(xs.back().value());
    }
}
BENCHMARK(BM_SolverChainChangeConstant)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
