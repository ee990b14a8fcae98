#include "kartova/util/AtomicDictionary.hpp"

#include "foundation/Date.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kartova {
namespace {

TEST(AtomicDictionary, AReadAfterAWriteSeesIt) {
    AtomicDictionary<std::string, foundation::Date> startTime;
    const foundation::Date date{1767225600.0};
    startTime.set("preLoader", date);
    EXPECT_EQ(startTime.get("preLoader"), date);
    EXPECT_EQ(startTime.get("progressBar"), std::nullopt);
}

TEST(AtomicDictionary, WritingNoneRemovesAndRemovingAnAbsentKeyChangesNothing) {
    AtomicDictionary<std::string, int> map({{"a", 1}, {"b", 2}});
    map.set("a", std::nullopt);
    map.set("zzz", std::nullopt);
    EXPECT_EQ(map.get("a"), std::nullopt);
    const auto copy = map.getDictionary();
    EXPECT_EQ(copy, (std::unordered_map<std::string, int>{{"b", 2}}));
}

TEST(AtomicDictionary, WritesOfOneThreadApplyInOrder) {
    AtomicDictionary<int, int> map;
    for (int i = 0; i < 1000; ++i) map.set(i % 7, i);
    for (int key = 0; key < 7; ++key) {
        // The last write of each key wins: the largest i below 1000 with i % 7 == key.
        const int last = 999 - ((999 % 7 - key + 7) % 7);
        EXPECT_EQ(map.get(key), last) << key;
    }
}

TEST(AtomicDictionary, ReadersSeeOnlyWholeValuesWhileOneThreadWrites) {
    // Each written value is a string of one repeated letter; a torn read would mix letters or
    // see a length other than the one written.
    AtomicDictionary<int, std::string> map({{0, std::string(64, 'a')}});
    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const auto value = map.get(0);
                ++reads;
                if (!value || value->size() != 64 ||
                    value->find_first_not_of(value->front()) != std::string::npos) {
                    ++badReads;
                }
            }
        });
    }
    std::thread writer([&] {
        for (int i = 0; i < 500; ++i) map.set(0, std::string(64, static_cast<char>('a' + i % 26)));
        map.set(0, std::string(64, 'z'));
        // Once this read returns, every write above has been applied.
        EXPECT_EQ(map.get(0), std::string(64, 'z'));
        done = true;
    });
    writer.join();
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

TEST(AtomicDictionary, WritesFromManyThreadsAllLand) {
    AtomicDictionary<int, int> map;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&map, t] {
            for (int i = 0; i < 100; ++i) map.set(t * 100 + i, i);
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(map.getDictionary().size(), 400u);
}

TEST(AtomicDictionary, ReleasingRightAfterAWriteDropsItQuietly) {
    for (int i = 0; i < 50; ++i) {
        auto map = std::make_unique<AtomicDictionary<std::string, int>>();
        map->set("k", i);
        map.reset();  // must neither crash nor touch freed memory (sanitizers watch)
    }
    SUCCEED();
}

}  // namespace
}  // namespace kartova
