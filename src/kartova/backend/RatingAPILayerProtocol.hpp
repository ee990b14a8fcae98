#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <optional>
#include <string>

namespace kartova {

/// The backend calls about the user's rating, comment and favourite mark of single products.
/// Every producer sends no value: it completes once its local step ran (or was queued), or
/// fails with the request's error. Nothing is sent before it starts.
class RatingAPILayerProtocol {
public:
    virtual ~RatingAPILayerProtocol() = default;

    /// PUT "products/multi/rate" with `objects`; then clears what was sent.
    virtual rx::SignalProducer<rx::Unit, KovaError> multiUpdate(Json objects) = 0;
    /// GET "products/rate"; merges the answered ratings map.
    virtual rx::SignalProducer<rx::Unit, KovaError> getAllRatings() = 0;
    /// GET "products/rate/<id>"; merges the answered rating.
    virtual rx::SignalProducer<rx::Unit, KovaError> getRating(std::string productId) = 0;
    /// PUT "products/<id>/rate" with {"rate": rating}; merges the answered rating.
    virtual rx::SignalProducer<rx::Unit, KovaError> updateRating(std::int64_t rating, std::string productId) = 0;
    /// POST "products/<id>/comment" with {"comment": text or ""}; confirms the local comment.
    virtual rx::SignalProducer<rx::Unit, KovaError> updateComment(std::optional<std::string> comment,
                                                                  std::string productId) = 0;
    /// GET "products/<id>/favorite"; the local mark follows.
    virtual rx::SignalProducer<rx::Unit, KovaError> favor(std::string productId) = 0;
    /// DELETE "products/<id>/favorite"; the local mark follows.
    virtual rx::SignalProducer<rx::Unit, KovaError> disfavor(std::string productId) = 0;
};

}  // namespace kartova
