#pragma once

#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace kartova {

/// A basket line's server requests (its quantities and its removal) run one after another, in the
/// order they were started. The server takes overlapping requests in either order: a line raised
/// twice in quick succession had its older quantity written last, and a line removed while a raise
/// was on its way was deleted first and then made again by the raise, so the next merge of the
/// server's basket brought back what the shopper had changed or removed.
class LineRequests {
public:
    using Producer = rx::SignalProducer<rx::Unit, KovaError>;

    static LineRequests& shared();

    /// Starts `request` when no request of the line runs, else once those started before it end
    /// (answered, failed or disposed). A run disposed while it waits sends nothing.
    Producer inTurn(std::int64_t lineId, Producer request);

private:
    struct Turn {
        std::function<void()> run;
    };

    void next(std::int64_t lineId);

    std::mutex mutex_;
    // The lines with a request running, each with the runs waiting for it.
    std::map<std::int64_t, std::deque<std::shared_ptr<Turn>>> waiting_;
};

}  // namespace kartova
