#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kartova::demo {

class BackendState;
using Json = nlohmann::json;

/// `count` placed orders of a Brenmoor shopper, newest first: the first twelve one of every status
/// (a day to four weeks before `now`, in seconds), further ones the same statuses again four weeks
/// further back each round; home deliveries and store pick-ups in turn, each with a few of
/// the given catalogue products, a price summary and a payment line, as GET "orders" answers them;
/// addresses, payment lines and comments in Hebrew for a Hebrew-speaking shopper.
Json sampleOrderHistory(const std::vector<std::string>& productIds, std::int64_t userId, std::int64_t now,
                        bool hebrew = false, int count = 12);
/// Puts those orders after the user's placed ones, so that GET "orders" lists them and they can
/// be cancelled and their invoices shown.
void addOrderHistory(BackendState& state, std::int64_t userId, const std::vector<std::string>& productIds,
                     int count = 12);

}  // namespace kartova::demo
