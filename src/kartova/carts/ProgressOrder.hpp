#pragma once

#include "kartova/carts/ProgressOrderStatus.hpp"
#include "objectdb/Database.hpp"

#include <string>

namespace kartova {

/// The processing state of a placed order, keyed by the order's id.
class ProgressOrder : public db::Record<ProgressOrder> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "orderID"; }

    std::string orderID() const { return get<std::string>("orderID"); }
    std::string status() const { return get<std::string>("status"); }
    bool handeled() const { return get<bool>("handeled"); }
    /// The status of the status text; `undefined` for a text that is none of the twelve.
    ProgressOrderStatus orderStatus() const {
        return progressOrderStatusFromString(status()).value_or(ProgressOrderStatus::undefined);
    }
};

}  // namespace kartova
