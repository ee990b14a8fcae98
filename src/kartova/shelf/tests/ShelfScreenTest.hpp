#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/richcontent/RichContentTopView.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/Database.hpp"
#include "render/Renderer.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// The shelf screen in the Brenmoor theme over a small generated catalogue (200 products, ids
/// "100000" up, leaf categories "c1-1" ...).
class ShelfScreenTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
    }

    /// The product ids of a shelf's list or a query's results, in their order (none when unset).
    template <typename Products>
    static std::vector<std::string> idsOf(const std::optional<Products>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    }

    /// A shelf screen showing the ids, as the first shelf.
    std::shared_ptr<ShelfViewController> showShelf(const std::vector<std::string>& ids) {
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids), false);
        show(shelf);
        settle();
        return shelf;
    }

    /// How far apart (the largest channel's difference) the screen is drawn two points above and
    /// two points below the top edge of the rich content panel's bar, in the bar's middle: what
    /// tells the shopper where the panel begins over the shelf.
    static int panelEdgeContrast(const ShelfViewController& shelf) {
        const auto& bar = shelf.richContentVC->topBar;
        const auto edge = bar->convertRectTo(bar->bounds(), nullptr);
        const auto screen = render::renderScreen({.scale = 1});
        if (!screen) return 0;
        const int x = static_cast<int>(edge.origin.x + edge.size.width / 2);
        const auto at = [&](int y, int channel) {
            return static_cast<int>(screen->pixels()[static_cast<std::size_t>((y * screen->pixelWidth() + x) * 4 + channel)]);
        };
        const int above = static_cast<int>(edge.origin.y) - 2;
        const int below = static_cast<int>(edge.origin.y) + 2;
        if (above < 0 || below >= screen->pixelHeight() || x < 0 || x >= screen->pixelWidth()) return 0;
        int most = 0;
        for (int channel = 0; channel < 3; ++channel) most = std::max(most, std::abs(at(above, channel) - at(below, channel)));
        return most;
    }
};

}  // namespace kartova::test
