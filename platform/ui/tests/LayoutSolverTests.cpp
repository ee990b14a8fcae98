#include "UiTest.hpp"

#include "ui/layout/Solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kartova::ui::layout {
namespace {

using test::UiTest;

constexpr double kRequired = strength::required;
double weight(double priority) { return strength::fromPriority(priority); }

Constraint eq(const Expression& a, const Expression& b, double s = kRequired) {
    return makeConstraint(a, Relation::equal, b, s);
}
Constraint ge(const Expression& a, const Expression& b, double s = kRequired) {
    return makeConstraint(a, Relation::greaterOrEqual, b, s);
}
Constraint le(const Expression& a, const Expression& b, double s = kRequired) {
    return makeConstraint(a, Relation::lessOrEqual, b, s);
}

class LayoutSolverTest : public UiTest {};

struct SolveCase {
    const char* name;
    std::function<std::vector<Constraint>(Variable x, Variable y)> build;
    double x;
    double y;
};

TEST_F(LayoutSolverTest, SolvesPrioritiesInequalitiesAndMultipliers) {
    const std::vector<SolveCase> cases = {
        {"stronger preference wins",
         [](Variable x, Variable y) {
             return std::vector{eq(x, 100, weight(250)), eq(x, 200, weight(750)), eq(y, 0)};
         },
         200, 0},
        {"required beats any preference",
         [](Variable x, Variable y) {
             return std::vector{eq(x, 200, weight(999)), eq(x, 50), eq(y, x)};
         },
         50, 50},
        {"one strong preference outweighs several weak ones",
         [](Variable x, Variable y) {
             return std::vector{eq(x, 10, weight(250)), eq(x, 10, weight(250)), eq(x, 10, weight(250)),
                                eq(x, 90, weight(500)), eq(y, 1)};
         },
         90, 1},
        {"upper bound clamps a preference",
         [](Variable x, Variable y) {
             return std::vector{ge(x, 10), le(x, 20), eq(x, 50, weight(250)), eq(y, x - 5)};
         },
         20, 15},
        {"lower bound clamps a preference",
         [](Variable x, Variable y) {
             return std::vector{ge(x, 10), le(x, 20), eq(x, 0, weight(250)), eq(y, 2 * x)};
         },
         10, 20},
        {"preference inside the bounds holds",
         [](Variable x, Variable y) {
             return std::vector{ge(x, 10), le(x, 20), eq(x, 12, weight(250)), eq(y, 0)};
         },
         12, 0},
        {"multiplier and constant",
         [](Variable x, Variable y) { return std::vector{eq(x, 200), eq(y, 0.5 * x + 10)}; },
         200, 110},
        {"inequality with a multiplier",
         [](Variable x, Variable y) {
             return std::vector{eq(x, 300), le(y, 0.25 * x), eq(y, 1000, weight(750))};
         },
         300, 75},
        {"non-required inequality gives way to a stronger equality",
         [](Variable x, Variable y) {
             return std::vector{ge(x, 100, weight(250)), eq(x, 40, weight(750)), eq(y, x + x)};
         },
         40, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        Variable x("x"), y("y");
        for (const auto& cn : c.build(x, y)) EXPECT_TRUE(solver.addConstraint(cn));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), c.x, 1e-6);
        EXPECT_NEAR(y.value(), c.y, 1e-6);
    }
}

TEST_F(LayoutSolverTest, LaysOutARowOfBoxesBetweenTwoEdges) {
    // |-10-[a]-8-[b]-10-| in 310 points, a twice as wide as b.
    Solver solver;
    Variable la("a.left"), wa("a.width"), lb("b.left"), wb("b.width"), right("right");
    for (const auto& c : {eq(right, 310), eq(la, 10), eq(lb, la + wa + 8), eq(right, lb + wb + 10), eq(wa, 2 * wb)}) {
        ASSERT_TRUE(solver.addConstraint(c));
    }
    solver.updateVariables();
    EXPECT_NEAR(wb.value(), 94, 1e-9);
    EXPECT_NEAR(wa.value(), 188, 1e-9);
    EXPECT_NEAR(lb.value(), 206, 1e-9);
}

TEST_F(LayoutSolverTest, ChangesConstantsIncrementally) {
    Solver solver;
    Variable top("top"), height("height"), bottom("bottom");
    const Constraint position = eq(top, 100);
    const Constraint minimum = ge(height, 50);
    const Constraint preferred = eq(height, 20, weight(250));
    ASSERT_TRUE(solver.addConstraint(position));
    ASSERT_TRUE(solver.addConstraint(minimum));
    ASSERT_TRUE(solver.addConstraint(preferred));
    ASSERT_TRUE(solver.addConstraint(eq(bottom, top + height)));
    solver.updateVariables();
    EXPECT_NEAR(bottom.value(), 150, 1e-9);

    // The expression is top − 100: a constant of −300 puts top at 300.
    EXPECT_TRUE(solver.changeConstant(position, -300));
    solver.updateVariables();
    EXPECT_NEAR(top.value(), 300, 1e-9);
    EXPECT_NEAR(bottom.value(), 350, 1e-9);

    EXPECT_TRUE(solver.changeConstant(preferred, -80));  // prefers 80, above the minimum
    solver.updateVariables();
    EXPECT_NEAR(height.value(), 80, 1e-9);

    EXPECT_TRUE(solver.changeConstant(minimum, -120));  // the minimum rises past the preference
    solver.updateVariables();
    EXPECT_NEAR(height.value(), 120, 1e-9);
    EXPECT_DOUBLE_EQ(minimum.expression().constant, -120);

    EXPECT_TRUE(solver.changeConstant(minimum, 0));
    solver.updateVariables();
    EXPECT_NEAR(height.value(), 80, 1e-9);
}

TEST_F(LayoutSolverTest, IncrementalChangesMatchASolveFromScratch) {
    // A chain of boxes, each at least a gap after the previous one, each preferring a position;
    // changing gaps and preferences one by one must end where a fresh solve of the final
    // constants ends.
    constexpr int kCount = 30;
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return double((seed >> 8) % 1000);
    };
    std::vector<double> gaps(kCount), wishes(kCount);
    for (int i = 0; i < kCount; ++i) {
        gaps[i] = next() / 20;
        wishes[i] = next();
    }
    const auto build = [&](std::vector<Variable>& xs, std::vector<Constraint>& gapCs, std::vector<Constraint>& wishCs) {
        for (int i = 0; i < kCount; ++i) {
            xs.emplace_back("x" + std::to_string(i));
            gapCs.push_back(i == 0 ? ge(xs[0], gaps[0]) : ge(xs[i], xs[i - 1] + gaps[i]));
            wishCs.push_back(eq(xs[i], wishes[i], weight(100 + 20 * (i % 40))));
        }
    };
    Solver incremental;
    std::vector<Variable> xs;
    std::vector<Constraint> gapCs, wishCs;
    build(xs, gapCs, wishCs);
    for (const auto& c : gapCs) ASSERT_TRUE(incremental.addConstraint(c));
    for (const auto& c : wishCs) ASSERT_TRUE(incremental.addConstraint(c));
    for (int round = 0; round < 200; ++round) {
        const int i = int(next()) % kCount;
        if (round % 2) {
            gaps[i] = next() / 20;
            ASSERT_TRUE(incremental.changeConstant(gapCs[i], -gaps[i]));
        } else {
            wishes[i] = next();
            ASSERT_TRUE(incremental.changeConstant(wishCs[i], -wishes[i]));
        }
    }
    incremental.updateVariables();

    Solver fresh;
    std::vector<Variable> ys;
    std::vector<Constraint> gapCs2, wishCs2;
    build(ys, gapCs2, wishCs2);
    for (const auto& c : gapCs2) ASSERT_TRUE(fresh.addConstraint(c));
    for (const auto& c : wishCs2) ASSERT_TRUE(fresh.addConstraint(c));
    fresh.updateVariables();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_NEAR(xs[i].value(), ys[i].value(), 1e-6) << "box " << i;
        if (i > 0) {
            EXPECT_GE(xs[i].value() + 1e-6, xs[i - 1].value() + gaps[i]);
        }
    }
}

TEST_F(LayoutSolverTest, AddingRefusingAndChangingConstantsMatchesASolveFromScratch) {
    // Random additions (some refused) and constant changes (some dropping their constraint) on
    // one solver; after each step a fresh solver given the constraints the first one holds, in
    // the same order, must agree. A required chain makes long rows (every position depends on
    // the gaps before it). Preferences weigh logarithms and the random optional constraints
    // square roots of distinct numbers, so no two sets of weights tie: the optimum is unique and
    // both solvers must find the same one.
    constexpr int kCount = 24;
    std::uint32_t seed = 777;
    const auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<Variable> xs;
    for (int i = 0; i < kCount; ++i) xs.emplace_back("x" + std::to_string(i));
    Solver solver;
    std::vector<Constraint> held;  // in the order they went in
    const auto add = [&](const Constraint& c) {
        if (solver.addConstraint(c)) held.push_back(c);
    };
    for (int i = 0; i < kCount; ++i) {
        add(i == 0 ? ge(xs[0], 0) : ge(xs[i], xs[i - 1] + 2.0));
        add(eq(xs[i], double(next(400)), 3 * std::log(2.0 + i)));
    }
    int made = 0;
    const auto randomConstraint = [&]() -> Constraint {
        const Variable& a = xs[next(kCount)];
        const Variable& b = xs[next(kCount)];
        const double gap = double(next(60)) - 20;
        const double strength = next(3) == 0 ? 0.3 * std::sqrt(1001.0 + made++) : kRequired;
        switch (next(4)) {
            case 0: return eq(a, b + gap, strength);
            case 1: return le(a, b + gap, strength);
            case 2: return ge(a, 0.5 * b + gap, strength);
            default: return le(a + b, double(next(600)), strength);
        }
    };
    int refused = 0, dropped = 0;
    for (int step = 0; step < 160; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (next(2) == 0) {
            const Constraint c = randomConstraint();
            if (solver.addConstraint(c)) {
                held.push_back(c);
            } else {
                ++refused;
                EXPECT_FALSE(solver.hasConstraint(c));
            }
        } else {
            const Constraint& c = held[next(std::uint32_t(held.size()))];
            if (!solver.changeConstant(c, c.expression().constant + double(next(80)) - 40)) {
                ++dropped;
                EXPECT_FALSE(solver.hasConstraint(c));
                held.erase(std::find(held.begin(), held.end(), c));
            }
        }
        ASSERT_EQ(solver.constraintCount(), held.size());
        solver.updateVariables();
        std::vector<double> incremental;
        for (const auto& x : xs) incremental.push_back(x.value());
        Solver fresh;
        for (const auto& c : held) ASSERT_TRUE(fresh.addConstraint(c));
        fresh.updateVariables();
        for (int i = 0; i < kCount; ++i) ASSERT_NEAR(incremental[std::size_t(i)], xs[std::size_t(i)].value(), 1e-6) << "x" << i;
    }
    // The walk went through the refusing paths, not only the easy ones.
    EXPECT_GT(refused, 10);
    EXPECT_GT(dropped, 0);
}

TEST_F(LayoutSolverTest, RemovingAmongOtherChangesMatchesASolveFromScratch) {
    // Random additions, removals (required and optional), re-additions and constant changes on
    // one solver; after each step a fresh solver given the constraints the first one holds, in
    // the same order, must agree. Required constraints are drawn to hold at hidden positions, so
    // few of them are refused and many are redundant (three equalities over two positions); a
    // removal must then leave the other equalities holding. Weights are square roots of distinct
    // primes, which no sum of others with small rational factors can equal, so the optimum is
    // unique; every position keeps its preference, so it stays determined.
    struct Walk {
        int positions;
        std::uint32_t seed;
    };
    int removedRequired = 0, removedOptional = 0, readded = 0, dropped = 0;
    for (const Walk& walk : {Walk{3, 11}, Walk{4, 1}, Walk{4, 2}, Walk{4, 3}, Walk{6, 7}, Walk{24, 5}}) {
        SCOPED_TRACE("positions " + std::to_string(walk.positions) + ", seed " + std::to_string(walk.seed));
        const int count = walk.positions;
        std::uint32_t seed = walk.seed;
        const auto next = [&](std::uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        int candidate = 1;
        const auto uniqueWeight = [&] {
            for (;;) {
                const int n = ++candidate;
                bool prime = true;
                for (int d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
                if (prime) return std::sqrt(double(n));
            }
        };
        std::vector<Variable> xs;
        std::vector<double> hidden;
        for (int i = 0; i < count; ++i) {
            xs.emplace_back("x" + std::to_string(i));
            hidden.push_back(double(next(200)));
        }
        Solver solver;
        std::vector<Constraint> held;       // in the order they went in
        std::vector<Constraint> removable;  // the held ones but the preferences
        std::vector<Constraint> removed;
        for (int i = 0; i < count; ++i) {
            held.push_back(eq(xs[std::size_t(i)], double(next(400)), uniqueWeight()));
            ASSERT_TRUE(solver.addConstraint(held.back()));
        }
        const auto randomConstraint = [&]() -> Constraint {
            const std::size_t a = next(std::uint32_t(count)), b = next(std::uint32_t(count));
            const double k = next(3) == 0 ? 0.5 : 1.0;
            switch (next(5)) {
                case 0:
                case 1: return eq(xs[a], k * xs[b] + (hidden[a] - k * hidden[b]));
                case 2: return ge(xs[a] + xs[b], hidden[a] + hidden[b] - double(next(30)));
                case 3: return eq(xs[a], xs[b] + (double(next(60)) - 30), uniqueWeight());
                default: return le(xs[a], k * xs[b] + (double(next(60)) - 30), uniqueWeight());
            }
        };
        const auto hold = [&](const Constraint& c) {
            held.push_back(c);
            removable.push_back(c);
        };
        const auto forget = [&](const Constraint& c) {
            held.erase(std::find(held.begin(), held.end(), c));
            if (auto it = std::find(removable.begin(), removable.end(), c); it != removable.end()) removable.erase(it);
            removed.push_back(c);
        };
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const std::uint32_t action = next(7);
            if (action <= 2 || removable.empty()) {
                const Constraint c = randomConstraint();
                if (solver.addConstraint(c)) hold(c);
            } else if (action <= 4) {
                const Constraint c = removable[next(std::uint32_t(removable.size()))];
                ASSERT_TRUE(solver.removeConstraint(c));
                EXPECT_FALSE(solver.hasConstraint(c));
                ++(c.isRequired() ? removedRequired : removedOptional);
                forget(c);
            } else if (action == 5 && !removed.empty()) {
                const auto it = removed.begin() + std::ptrdiff_t(next(std::uint32_t(removed.size())));
                const Constraint c = *it;
                removed.erase(it);
                if (solver.addConstraint(c)) {
                    hold(c);
                    ++readded;
                }
            } else {
                const Constraint c = held[next(std::uint32_t(held.size()))];
                if (!solver.changeConstant(c, c.expression().constant + double(next(40)) - 20)) {
                    EXPECT_FALSE(solver.hasConstraint(c));
                    ++dropped;
                    forget(c);
                }
            }
            ASSERT_EQ(solver.constraintCount(), held.size());
            solver.updateVariables();
            std::vector<double> incremental;
            for (const auto& x : xs) incremental.push_back(x.value());
            Solver fresh;
            for (const auto& c : held) ASSERT_TRUE(fresh.addConstraint(c));
            fresh.updateVariables();
            for (std::size_t i = 0; i < xs.size(); ++i) ASSERT_NEAR(incremental[i], xs[i].value(), 1e-6) << "x" << i;
        }
    }
    // The walks went through every kind of removal, not only the easy ones.
    EXPECT_GT(removedRequired, 100);
    EXPECT_GT(removedOptional, 80);
    EXPECT_GT(readded, 80);
    EXPECT_GT(dropped, 4);
}

TEST_F(LayoutSolverTest, RemovingARedundantRequiredEqualityKeepsTheOthersHolding) {
    // Any two of three required equalities fix x and y (x = −13, y = −3) and the third then
    // holds too; preferences pull both far away. Whatever order they went in, removing any one
    // leaves x and y where they were, and removing a second ends where a fresh solve ends.
    Variable x("x"), y("y");
    const std::vector<Constraint> equalities = {eq(y, x + 10.0), eq(x, 2.0 * y - 7.0), eq(y, 2.0 * x + 23.0)};
    const std::vector<Constraint> preferences = {eq(x, 361, std::sqrt(2.0)), eq(y, 41, std::sqrt(3.0))};
    std::vector<std::size_t> order = {0, 1, 2};
    do {
        for (std::size_t first = 0; first < 3; ++first) {
            const std::size_t second = (first + 1) % 3;
            SCOPED_TRACE("added " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                         ", removed " + std::to_string(first) + " then " + std::to_string(second));
            Solver solver;
            for (const auto& c : preferences) ASSERT_TRUE(solver.addConstraint(c));
            for (const std::size_t i : order) ASSERT_TRUE(solver.addConstraint(equalities[i]));
            ASSERT_TRUE(solver.removeConstraint(equalities[first]));
            solver.updateVariables();
            EXPECT_NEAR(x.value(), -13, 1e-9);
            EXPECT_NEAR(y.value(), -3, 1e-9);

            ASSERT_TRUE(solver.removeConstraint(equalities[second]));
            solver.updateVariables();
            const double incrementalX = x.value(), incrementalY = y.value();
            Solver fresh;
            for (const auto& c : preferences) ASSERT_TRUE(fresh.addConstraint(c));
            ASSERT_TRUE(fresh.addConstraint(equalities[3 - first - second]));
            fresh.updateVariables();
            EXPECT_NEAR(incrementalX, x.value(), 1e-9);
            EXPECT_NEAR(incrementalY, y.value(), 1e-9);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LayoutSolverTest, RefusesUnsatisfiableRequiredConstraintsAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::vector<Constraint> first;
        Constraint conflicting;
    };
    Variable x("x"), y("y");
    const std::vector<Case> cases = {
        {"contradicting equalities", {eq(x, 10)}, eq(x, 20)},
        {"empty range", {ge(x, 20)}, le(x, 10)},
        {"through another variable", {eq(y, 30), ge(x, y + 10)}, le(x, 20)},
        {"equality outside a range", {ge(x, 5), le(x, 15)}, eq(x, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        for (const auto& cn : c.first) ASSERT_TRUE(solver.addConstraint(cn));
        solver.updateVariables();
        const double x0 = x.value();
        EXPECT_FALSE(solver.addConstraint(c.conflicting));
        EXPECT_FALSE(solver.hasConstraint(c.conflicting));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), x0, 1e-9);
        // The refused constraint left nothing behind: removing the others frees x for it.
        for (const auto& cn : c.first) ASSERT_TRUE(solver.removeConstraint(cn));
        EXPECT_TRUE(solver.addConstraint(c.conflicting));
    }
}

TEST_F(LayoutSolverTest, ConstantChangeThatCannotHoldDropsTheChangedConstraint) {
    Solver solver;
    Variable x("x");
    const Constraint upper = le(x, 30);
    const Constraint lower = ge(x, 10);
    ASSERT_TRUE(solver.addConstraint(upper));
    ASSERT_TRUE(solver.addConstraint(lower));
    ASSERT_TRUE(solver.addConstraint(eq(x, 0, weight(250))));
    EXPECT_FALSE(solver.changeConstant(lower, -50));  // x >= 50 against x <= 30
    EXPECT_FALSE(solver.hasConstraint(lower));
    EXPECT_TRUE(solver.hasConstraint(upper));
    EXPECT_DOUBLE_EQ(lower.expression().constant, -50);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 0, 1e-9);
    EXPECT_TRUE(solver.changeConstant(upper, -5));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 0, 1e-9);

    // A redundant required equality that stops agreeing is dropped the same way.
    Solver twice;
    Variable y("y");
    const Constraint a = eq(y, 10), b = eq(y, 10);
    ASSERT_TRUE(twice.addConstraint(a));
    ASSERT_TRUE(twice.addConstraint(b));
    EXPECT_FALSE(twice.changeConstant(b, -20));
    twice.updateVariables();
    EXPECT_NEAR(y.value(), 10, 1e-9);
    EXPECT_TRUE(twice.hasConstraint(a));
}

TEST_F(LayoutSolverTest, RemovingConstraintsReleasesTheirEffect) {
    Solver solver;
    Variable x("x");
    const Constraint pin = eq(x, 70);
    const Constraint floor = ge(x, 40);
    ASSERT_TRUE(solver.addConstraint(eq(x, 5, weight(100))));
    ASSERT_TRUE(solver.addConstraint(pin));
    ASSERT_TRUE(solver.addConstraint(floor));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 70, 1e-9);
    EXPECT_TRUE(solver.removeConstraint(pin));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 40, 1e-9);
    EXPECT_TRUE(solver.removeConstraint(floor));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 5, 1e-9);
    EXPECT_FALSE(solver.removeConstraint(floor));
    EXPECT_EQ(solver.constraintCount(), 1u);
}

TEST_F(LayoutSolverTest, UnknownsSharedBetweenSolversSolveInEach) {
    Variable a("a"), b("b"), pad("pad");
    auto first = std::make_unique<Solver>();
    ASSERT_TRUE(first->addConstraint(eq(pad, 1)));
    ASSERT_TRUE(first->addConstraint(eq(a, 10)));
    ASSERT_TRUE(first->addConstraint(eq(b, a + 5)));
    // Meets b before a and has no pad: its symbols differ from the first solver's.
    Solver second;
    ASSERT_TRUE(second.addConstraint(eq(b, 7)));
    ASSERT_TRUE(second.addConstraint(eq(a, b * 2.0)));
    first->updateVariables();
    EXPECT_NEAR(a.value(), 10, 1e-9);
    EXPECT_NEAR(b.value(), 15, 1e-9);
    second.updateVariables();
    EXPECT_NEAR(a.value(), 14, 1e-9);
    EXPECT_NEAR(b.value(), 7, 1e-9);
    EXPECT_FALSE(second.addConstraint(eq(a, 1)));
    first.reset();
    Solver third;
    ASSERT_TRUE(third.addConstraint(eq(a, 3)));
    ASSERT_TRUE(third.addConstraint(eq(b, a - 1)));
    third.updateVariables();
    EXPECT_NEAR(a.value(), 3, 1e-9);
    EXPECT_NEAR(b.value(), 2, 1e-9);
    second.updateVariables();
    EXPECT_NEAR(a.value(), 14, 1e-9);
    EXPECT_NEAR(b.value(), 7, 1e-9);
}

TEST_F(LayoutSolverTest, ConstraintsSharedWithOtherSolversBehaveAsUnshared) {
    // Solvers `a` and `b` get the same additions and removals of the same constraint handles on
    // the same unknowns, which a third solver held first and drops halfway; `alone` gets the same
    // steps on constraints and unknowns of its own. All three must agree throughout.
    std::uint32_t seed = 3;
    const auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Solver a, b, alone;
        auto first = std::make_unique<Solver>();
        std::vector<Variable> xs(12), ys(12);
        std::vector<Constraint> shared, own;
        std::vector<std::size_t> removed;
        const auto expectAlike = [&](bool fromA, bool fromB, bool fromAlone, int step) {
            ASSERT_EQ(fromA, fromAlone) << "step " << step;
            ASSERT_EQ(fromB, fromAlone) << "step " << step;
        };
        for (int step = 0; step < 200; ++step) {
            const std::size_t u = next(12), v = next(12);
            const Relation relation = std::array{Relation::equal, Relation::greaterOrEqual, Relation::lessOrEqual}[next(3)];
            const double strength = next(3) == 0 ? kRequired : weight(double(1 + next(999)));
            const double gap = double(next(50)) - 20;
            shared.push_back(makeConstraint(xs[u], relation, xs[v] + gap, strength));
            own.push_back(makeConstraint(ys[u], relation, ys[v] + gap, strength));
            if (first) first->addConstraint(shared.back());
            expectAlike(a.addConstraint(shared.back()), b.addConstraint(shared.back()), alone.addConstraint(own.back()), step);
            if (next(3) == 0) {
                const std::size_t i = next(std::uint32_t(shared.size()));
                expectAlike(a.removeConstraint(shared[i]), b.removeConstraint(shared[i]), alone.removeConstraint(own[i]), step);
                removed.push_back(i);
            }
            if (next(3) == 0) {
                // Added again, mostly after a removal (refused while still held).
                const std::size_t i = !removed.empty() && next(4) != 0 ? removed[next(std::uint32_t(removed.size()))]
                                                                        : next(std::uint32_t(shared.size()));
                expectAlike(a.addConstraint(shared[i]), b.addConstraint(shared[i]), alone.addConstraint(own[i]), step);
            }
            if (step == 50) first.reset();
            ASSERT_EQ(a.constraintCount(), alone.constraintCount()) << "step " << step;
            ASSERT_EQ(b.constraintCount(), alone.constraintCount()) << "step " << step;
        }
        alone.updateVariables();
        for (Solver* solver : {&a, &b}) {
            solver->updateVariables();
            for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i].value(), ys[i].value()) << "unknown " << i;
        }
    }
}

TEST_F(LayoutSolverTest, GroupedUnknownsAreSeparateAndOutliveTheirGroup) {
    Variable kept;
    Solver solver;
    {
        auto [a, b, c] = Variable::group<3>();
        EXPECT_FALSE(a == b);
        EXPECT_FALSE(b == c);
        ASSERT_TRUE(solver.addConstraint(eq(a, 1)));
        ASSERT_TRUE(solver.addConstraint(eq(b, a + 1)));
        ASSERT_TRUE(solver.addConstraint(eq(c, b * 2.0)));
        solver.updateVariables();
        EXPECT_NEAR(a.value(), 1, 1e-9);
        EXPECT_NEAR(b.value(), 2, 1e-9);
        EXPECT_NEAR(c.value(), 4, 1e-9);
        kept = c;
    }
    ASSERT_TRUE(solver.addConstraint(ge(kept, 10, weight(500))));
    solver.updateVariables();
    EXPECT_NEAR(kept.value(), 4, 1e-9);
}

TEST_F(LayoutSolverTest, AnAbsorbedTableauSolvesAsIfItsConstraintsWereAddedOneByOne) {
    // Two chains of boxes, each solved in a solver of its own; one solver takes in the other's
    // tableau, then both chains are tied together, changed and cut, in step with a solver that
    // was given every constraint itself.
    constexpr int kCount = 12;
    struct Chain {
        std::vector<Variable> xs;
        std::vector<Constraint> gaps, wishes;
    };
    const auto chain = [](const std::string& name, double start, int strongest) {
        Chain c;
        for (int i = 0; i < kCount; ++i) {
            c.xs.emplace_back(name + std::to_string(i));
            c.gaps.push_back(i == 0 ? ge(c.xs[0], start) : ge(c.xs[i], c.xs[i - 1] + (5 + i % 3)));
            // Wishes that crowd the boxes, so the weights decide.
            c.wishes.push_back(eq(c.xs[i], start + 2.0 * i, weight(strongest - 30 * (i % 5))));
        }
        return c;
    };
    const auto addAll = [](Solver& solver, const Chain& c) {
        for (const auto& k : c.gaps) ASSERT_TRUE(solver.addConstraint(k));
        for (const auto& k : c.wishes) ASSERT_TRUE(solver.addConstraint(k));
    };
    Chain left = chain("l", 0, 700), right = chain("r", 40, 650);
    Chain left2 = chain("L", 0, 700), right2 = chain("R", 40, 650);
    Solver merged, other, reference;
    addAll(merged, left);
    addAll(other, right);
    addAll(reference, left2);
    addAll(reference, right2);
    ASSERT_TRUE(merged.absorb(other));
    EXPECT_EQ(other.constraintCount(), 0u);
    EXPECT_EQ(merged.constraintCount(), reference.constraintCount());

    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        merged.updateVariables();
        reference.updateVariables();
        for (int i = 0; i < kCount; ++i) {
            EXPECT_NEAR(left.xs[i].value(), left2.xs[i].value(), 1e-6) << "left " << i;
            EXPECT_NEAR(right.xs[i].value(), right2.xs[i].value(), 1e-6) << "right " << i;
        }
    };
    expectSame("absorbed");
    ASSERT_TRUE(merged.addConstraint(ge(right.xs[0], left.xs.back() + 4)));
    ASSERT_TRUE(reference.addConstraint(ge(right2.xs[0], left2.xs.back() + 4)));
    expectSame("tied");
    ASSERT_TRUE(merged.changeConstant(right.gaps[3], -30));
    ASSERT_TRUE(reference.changeConstant(right2.gaps[3], -30));
    expectSame("a gap of the absorbed chain widened");
    ASSERT_TRUE(merged.removeConstraint(right.wishes[5]));
    ASSERT_TRUE(reference.removeConstraint(right2.wishes[5]));
    ASSERT_TRUE(merged.removeConstraint(left.gaps[6]));
    ASSERT_TRUE(reference.removeConstraint(left2.gaps[6]));
    expectSame("constraints of both removed");
    EXPECT_FALSE(merged.addConstraint(right.gaps[0]));  // already held, now by this solver

    // The emptied solver starts afresh.
    ASSERT_TRUE(other.addConstraint(eq(right.xs[0], 1)));
    other.updateVariables();
    EXPECT_NEAR(right.xs[0].value(), 1, 1e-9);
}

TEST_F(LayoutSolverTest, AbsorbingRefusesTableausThatShareUnknownsOrConstraints) {
    Variable a("a"), b("b"), c("c");
    Solver host;
    ASSERT_TRUE(host.addConstraint(eq(a, 10)));
    Solver sharesAnUnknown;
    ASSERT_TRUE(sharesAnUnknown.addConstraint(eq(b, a + 1)));
    const Constraint both = eq(c, 3);
    ASSERT_TRUE(host.addConstraint(both));
    Solver sharesAConstraint;
    ASSERT_TRUE(sharesAConstraint.addConstraint(both));
    Solver edits;
    Variable d("d");
    ASSERT_TRUE(edits.addEditVariable(d, weight(500)));
    for (Solver* refused : {&sharesAnUnknown, &sharesAConstraint, &edits}) {
        EXPECT_FALSE(host.absorb(*refused));
        EXPECT_EQ(refused->constraintCount(), 1u);
    }
    EXPECT_FALSE(host.absorb(host));
    EXPECT_EQ(host.constraintCount(), 2u);
    host.updateVariables();
    EXPECT_NEAR(a.value(), 10, 1e-9);
    sharesAnUnknown.updateVariables();
    EXPECT_NEAR(b.value(), 1, 1e-9);  // a is 0 there
}

TEST_F(LayoutSolverTest, EditVariablesFollowSuggestions) {
    Solver solver;
    Variable x("x"), w("w");
    ASSERT_TRUE(solver.addConstraint(ge(w, 10)));
    ASSERT_TRUE(solver.addConstraint(le(w, 100)));
    ASSERT_TRUE(solver.addConstraint(eq(x, w * 2.0)));
    ASSERT_TRUE(solver.addEditVariable(w, weight(999)));
    EXPECT_FALSE(solver.addEditVariable(w, weight(999)));
    for (const auto& [suggested, expected] : std::vector<std::pair<double, double>>{{50, 50}, {500, 100}, {-3, 10}, {42, 42}}) {
        ASSERT_TRUE(solver.suggestValue(w, suggested));
        solver.updateVariables();
        EXPECT_NEAR(w.value(), expected, 1e-9);
        EXPECT_NEAR(x.value(), 2 * expected, 1e-9);
    }
    EXPECT_TRUE(solver.removeEditVariable(w));
    EXPECT_FALSE(solver.suggestValue(w, 1));
}

}  // namespace
}  // namespace kartova::ui::layout
