// Each user's rating, favourite mark and comment per product, and every product's average:
// GET "products/rate" (the user's products as {product id: record}), GET "products/rate/<id>",
// PUT "products/<id>/rate" {"rate"}, POST "products/<id>/comment" {"comment"}, GET and DELETE
// "products/<id>/favorite", PUT "products/multi/rate" {"rates": {id: {"rate", "isFavorite",
// "comment"}}}. A record: {"objectId", "rate" (when rated), "rateAvg", "rateCount",
// "isFavorite" (1 or 0), "comment" (when there is one)}. Ratings are 1 to 5; an empty comment
// removes it.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"

#include <map>
#include <mutex>

namespace kartova::demo {
namespace {

using namespace userdata;

bool validRate(std::int64_t rate) { return rate >= 1 && rate <= 5; }

class RatingService final : public Service {
public:
    std::string name() const override { return kRatings; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("GET", "products/rate", Access::user, [this, &state](const DemoRequest& request) {
            return withUser(state, request, [&](DemoUser& user) {
                Json records = Json::object();
                for (const auto& [productId, entry] : section(user, kRatings).items()) {
                    records[productId] = record(productId, entry);
                }
                return DemoResponse::data(std::move(records));
            });
        });

        router.api("GET", "products/rate/([^/]+)", Access::user, [this, &state](const DemoRequest& request) {
            const auto productId = request.captures.at(0);
            return withUser(state, request,
                            [&](DemoUser& user) { return DemoResponse::data(record(productId, entryOf(user, productId))); });
        });

        // Before the product routes: "multi" is no product.
        router.api("PUT", "products/multi/rate", Access::user, [this, &state](const DemoRequest& request) {
            const auto rates = request.json.is_object() ? request.json.value("rates", Json()) : Json();
            if (!rates.is_object()) return DemoResponse::error(400, "\"rates\" must map product ids to changes");
            // All or nothing: every change is checked first.
            for (const auto& [productId, change] : rates.items()) {
                if (!change.is_object()) return DemoResponse::error(400, "The changes of " + productId + " must be an object");
                const auto rate = change.find("rate");
                // -1 stands for "not rated" on the device and changes nothing.
                if (rate != change.end() && (!rate->is_number_integer() ||
                                             (rate->get<std::int64_t>() != -1 && !validRate(rate->get<std::int64_t>())))) {
                    return DemoResponse::error(400, "The rating of " + productId + " must be 1 to 5");
                }
                const auto favorite = change.find("isFavorite");
                if (favorite != change.end() && !favorite->is_boolean()) {
                    return DemoResponse::error(400, "\"isFavorite\" of " + productId + " must be true or false");
                }
                if (const auto key = notText(change, {"comment"})) {
                    return DemoResponse::error(400, "The comment of " + productId + " must be text");
                }
            }
            return withUser(state, request, [&](DemoUser& user) {
                for (const auto& [productId, change] : rates.items()) {
                    if (const auto rate = change.value("rate", std::int64_t{-1}); rate != -1) setRate(user, productId, rate);
                    if (const auto favorite = change.find("isFavorite"); favorite != change.end()) {
                        entryOf(user, productId)["isFavorite"] = favorite->get<bool>();
                    }
                    if (const auto comment = change.find("comment"); comment != change.end()) {
                        setComment(user, productId, comment->is_string() ? comment->get<std::string>() : std::string());
                    }
                }
                return DemoResponse::data(Json::object());
            });
        });

        router.api("PUT", "products/([^/]+)/rate", Access::user, [this, &state](const DemoRequest& request) {
            const auto productId = request.captures.at(0);
            const auto rate = request.json.is_object() ? request.json.value("rate", Json()) : Json();
            if (!rate.is_number_integer() || !validRate(rate.get<std::int64_t>())) {
                return DemoResponse::error(400, "\"rate\" must be 1 to 5");
            }
            return withUser(state, request, [&](DemoUser& user) {
                setRate(user, productId, rate.get<std::int64_t>());
                return DemoResponse::data(record(productId, entryOf(user, productId)));
            });
        });

        router.api("POST", "products/([^/]+)/comment", Access::user, [&state](const DemoRequest& request) {
            const auto productId = request.captures.at(0);
            const auto comment = request.json.is_object() ? request.json.value("comment", Json()) : Json();
            if (!comment.is_string()) return DemoResponse::error(400, "\"comment\" must be text");
            return withUser(state, request, [&](DemoUser& user) {
                setComment(user, productId, comment.get<std::string>());
                return DemoResponse::data(Json::object());
            });
        });

        router.api("GET", "products/([^/]+)/favorite", Access::user, [&state](const DemoRequest& request) {
            const auto productId = request.captures.at(0);
            return withUser(state, request, [&](DemoUser& user) {
                entryOf(user, productId)["isFavorite"] = true;
                return DemoResponse::data(Json::object());
            });
        });

        router.api("DELETE", "products/([^/]+)/favorite", Access::user, [&state](const DemoRequest& request) {
            const auto productId = request.captures.at(0);
            return withUser(state, request, [&](DemoUser& user) {
                entryOf(user, productId)["isFavorite"] = false;
                return DemoResponse::data(Json::object());
            });
        });
    }

private:
    static Json& entryOf(DemoUser& user, const std::string& productId) {
        auto& entry = section(user, kRatings)[productId];
        if (!entry.is_object()) entry = Json{{"isFavorite", false}};
        return entry;
    }

    // Runs under the state's lock; the averages have their own.
    void setRate(DemoUser& user, const std::string& productId, std::int64_t rate) {
        entryOf(user, productId)["rate"] = rate;
        std::lock_guard lock(mutex_);
        rates_[productId][user.id] = rate;
    }

    static void setComment(DemoUser& user, const std::string& productId, const std::string& comment) {
        auto& entry = entryOf(user, productId);
        if (comment.empty()) {
            entry.erase("comment");
        } else {
            entry["comment"] = comment;
        }
    }

    Json record(const std::string& productId, const Json& entry) {
        Json record{{"objectId", productId}, {"isFavorite", entry.value("isFavorite", false) ? 1 : 0}};
        if (const auto rate = entry.find("rate"); rate != entry.end()) record["rate"] = *rate;
        if (const auto comment = entry.find("comment"); comment != entry.end()) record["comment"] = *comment;
        double sum = 0;
        std::size_t count = 0;
        {
            std::lock_guard lock(mutex_);
            if (const auto it = rates_.find(productId); it != rates_.end()) {
                for (const auto& [userId, rate] : it->second) sum += static_cast<double>(rate);
                count = it->second.size();
            }
        }
        record["rateAvg"] = count == 0 ? 0.0 : sum / static_cast<double>(count);
        record["rateCount"] = count;
        return record;
    }

    std::mutex mutex_;
    std::map<std::string, std::map<std::int64_t, std::int64_t>> rates_;  // product -> user -> rate
};

}  // namespace

std::unique_ptr<Service> makeRatingService() { return std::make_unique<RatingService>(); }

}  // namespace kartova::demo
