#include "kartova/storage/ManagerStoreQueries.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// The process-wide caches are used from the images queue, search threads and the main thread
// at once; these runs catch unguarded access under the sanitizers.
class SharedCacheTest : public test::CatalogTest {};

TEST_F(SharedCacheTest, ImageTimestampsParsedInParallelWhileCleared) {
    constexpr int kProducts = 40;
    std::vector<Product> products;
    db().write([&] {
        for (int i = 0; i < kProducts; ++i) {
            const auto id = std::to_string(i);
            products.emplace_back(db().create(
                "Product", {{"productId", id},
                            {"productVariants", {{{"productVariantId", "v" + id}, {"productVariantHasImage", true},
                                                  {"productVariantImages", "[\"" + id + "\",\"x\"]"}}}}}));
        }
    });
    std::atomic<int> delivered{0};
    std::atomic<int> wrong{0};
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < kProducts; ++i) {
            products[static_cast<std::size_t>(i)].getAsyncImagesTimestamp([&, i](std::vector<std::string> stamps) {
                if (stamps != std::vector<std::string>{std::to_string(i), "x"}) ++wrong;
                ++delivered;
            });
        }
        Product::clearCachedImages();
    }
    ASSERT_TRUE(runUntil([&] { return delivered == 5 * kProducts; }, 20));
    EXPECT_EQ(wrong, 0);
}

TEST_F(SharedCacheTest, SourceIdsReadFromSeveralThreads) {
    create("Retailer", {{"retailerId", 1}});
    create("Retailer", {{"retailerId", 2}});
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (Manager::DBGetSourcesIDs() != std::vector<std::int64_t>{1, 2}) ++wrong;
                if (i % 5 == 0) Manager::clearSourcesIDs();
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_THAT(Manager::DBGetSourcesIDs(), ElementsAre(1, 2));
}

}  // namespace
}  // namespace kartova
