// The demo backend's "carts/price" answer to a posted body, over a catalogue whose promotions
// overlap and repeat one another's terms. Input: the JSON body.
#include "FuzzTarget.hpp"

#include "demobackend/PriceService.hpp"

#include "foundation/JsonReader.hpp"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace prices_harness {
namespace {

using kartova::Json;

const kartova::demo::PriceCatalogue& shop() {
    static const kartova::demo::PriceCatalogue catalogue = [] {
        using namespace kartova;
        demo::PriceCatalogue c;
        c.prices = {{"A", 2.5}, {"B", 2.5}, {"R", 2.5}, {"S", 80.0}};
        c.saleSteps = {{"S", 0.25}};
        c.stock = {{"A", 3}, {"S", 1}};
        c.catalogueOrder = {{"A", 1}, {"B", 2}, {"R", 3}, {"S", 4}};
        const auto pair = std::make_shared<BuyXGetYWithZPercentOffPromotion>(std::vector<std::string>{"A", "B"}, 1, 1, 0.5);
        const auto halfOffR = [] {
            return std::make_shared<BuyXGetYWithZPercentOffPromotion>(std::vector<std::string>{"R"}, 1, 1, 0.5);
        };
        c.promotions = {{"A", {pair}},
                        {"B", {std::make_shared<NewPricePromotion>(std::vector<std::string>{"B"}, 1.0), pair}},
                        {"R", {halfOffR(), halfOffR()}},
                        {"S", {std::make_shared<BuyXForYPromotion>(std::vector<std::string>{"S"}, 3, 100.0)}}};
        return c;
    }();
    return catalogue;
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto body = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!body) return 0;
    const auto answer = kartova::demo::priceReply(shop(), *body);
    if (answer.status == 400) return 0;
    if (answer.status != 200) std::abort();
    const auto reply = Json::parse(answer.body, nullptr, false);
    if (reply.is_discarded() || !reply.contains("data") || !reply["data"].contains("summaryPrice")) std::abort();
    const Json& summary = reply["data"]["summaryPrice"];

    // A basket's price does not hang on the order of its lines: the device lists its products in
    // catalogue order, and so does the backend.
    const Json& lines = body->at("products");
    std::set<std::string> ids;
    for (const auto& line : lines) ids.insert(line.at("productId").get<std::string>());
    if (ids.size() == lines.size() && lines.size() > 1) {
        Json reversed = *body;
        reversed["products"] = Json::array();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) reversed["products"].push_back(*line);
        const auto other = kartova::demo::priceReply(shop(), reversed);
        if (other.status != 200 || Json::parse(other.body)["data"]["summaryPrice"] != summary) std::abort();
    }
    return 0;
}

}  // namespace
}  // namespace prices_harness

KARTOVA_FUZZ_TARGET(prices, prices_harness::run, nullptr)
