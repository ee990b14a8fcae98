#pragma once

#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The backend's personal shelf: the product ids chosen for the signed-in user.
class SmartShelfAPILayerProtocol {
public:
    virtual ~SmartShelfAPILayerProtocol() = default;

    /// GET "profile/rank"; the answer is not kept (nothing shows ranks).
    virtual rx::SignalProducer<rx::Unit, KovaError> getRank() = 0;
    /// GET "profile/shelf" (with "shelfSize" only when given); the ids are stored as the one
    /// SmartShelf record and sent in the answer's order.
    virtual rx::SignalProducer<std::vector<std::string>, KovaError> getShelf(std::optional<std::int64_t> shelfSize) = 0;
    /// Replaces the stored SmartShelf record; sends the ids whether or not the write worked.
    virtual rx::SignalProducer<std::vector<std::string>, rx::NoError> saveProductIds(std::vector<std::string> ids) = 0;
};

}  // namespace kartova
