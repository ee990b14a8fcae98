#include "kartova/storage/PrecachedData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

namespace kartova {
namespace {

auto entry(Json value) { return std::make_shared<const Json>(std::move(value)); }

TEST(PrecachedDataTest, ExchangeHandsBackTheReplacedEntry) {
    PrecachedData cache;
    const auto first = entry("a");
    EXPECT_EQ(cache.exchange("k", first), nullptr);
    EXPECT_EQ(cache.exchange("k", entry("b")), first);
    EXPECT_EQ(*cache.find("k"), Json("b"));
    EXPECT_NE(cache.exchange("k", nullptr), nullptr);
    EXPECT_FALSE(cache.contains("k"));
}

TEST(PrecachedDataTest, RestorePutsBackThePreviousEntryOnlyWhileOursIsThere) {
    struct Case {
        const char* name;
        bool previousExists;
        bool replacedMeanwhile;
    };
    for (const auto& c : {Case{"previous value comes back", true, false}, Case{"no previous value", false, false},
                          Case{"a later save is kept", true, true}}) {
        SCOPED_TRACE(c.name);
        PrecachedData cache;
        if (c.previousExists) cache.set("k", "old");
        const auto ours = entry("ours");
        auto previous = cache.exchange("k", ours);
        if (c.replacedMeanwhile) cache.set("k", "later");

        cache.restore("k", ours, std::move(previous));

        const auto now = cache.find("k");
        if (c.replacedMeanwhile) {
            EXPECT_EQ(*now, Json("later"));
        } else if (c.previousExists) {
            EXPECT_EQ(*now, Json("old"));
        } else {
            EXPECT_EQ(now, nullptr);
        }
    }
}

TEST(PrecachedDataTest, RestoreAfterTheEntryWasEmptiedAwayLeavesItEmpty) {
    PrecachedData cache;
    cache.set("k", "old");
    const auto ours = entry("ours");
    auto previous = cache.exchange("k", ours);
    cache.removeAll();
    cache.restore("k", ours, std::move(previous));
    EXPECT_EQ(cache.size(), 0u);
}

TEST(PrecachedDataTest, ReadersWritersAndEmptyingFromManyThreads) {
    PrecachedData cache;
    static constexpr int kThreads = 4;
    static constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&cache, t] {
            const std::string key = "key" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                cache.set(key, i);
                // Only this thread writes its key: it sees its value, or nothing after an emptying.
                if (const auto seen = cache.find(key)) {
                    EXPECT_EQ(*seen, Json(i));
                }
                if (i % 7 == 0) cache.erase(key);
                if (t == 0 && i % 50 == 0) cache.removeAll();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache.size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
}  // namespace kartova
