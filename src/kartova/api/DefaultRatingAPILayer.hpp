#pragma once

#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

namespace kartova {

/// The rating calls: 60 s time-out, product ids as single path segments.
class DefaultRatingRequests : public URLRequestParameters {
public:
    enum class Case { getRating, updateRating, updateComment, multiUpdate, favor, disfavor, getAllRatings };

    static DefaultRatingRequests getRating(std::string productId);
    static DefaultRatingRequests updateRating(std::int64_t rating, std::string productId);
    static DefaultRatingRequests updateComment(std::optional<std::string> comment, std::string productId);
    static DefaultRatingRequests multiUpdate(Json objects);
    static DefaultRatingRequests favor(std::string productId);
    static DefaultRatingRequests disfavor(std::string productId);
    static DefaultRatingRequests getAllRatings();

    static constexpr double timeout = 60;

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    Json parameters() const override { return parameters_; }
    /// A JSON body for the rating, comment and bulk calls; nothing for the others.
    net::ParameterEncoding encoding() const override;
    net::Request asURLRequest() const override;

private:
    DefaultRatingRequests(Case c, std::string productId, Json parameters)
        : case_(c), productId_(std::move(productId)), parameters_(std::move(parameters)) {}
    Case case_;
    std::string productId_;
    Json parameters_;
};

/// The generic rating layer.
class DefaultRatingAPILayer : public RatingAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> multiUpdate(Json objects) override;
    rx::SignalProducer<rx::Unit, KovaError> getAllRatings() override;
    rx::SignalProducer<rx::Unit, KovaError> getRating(std::string productId) override;
    rx::SignalProducer<rx::Unit, KovaError> updateRating(std::int64_t rating, std::string productId) override;
    rx::SignalProducer<rx::Unit, KovaError> updateComment(std::optional<std::string> comment,
                                                          std::string productId) override;
    rx::SignalProducer<rx::Unit, KovaError> favor(std::string productId) override;
    rx::SignalProducer<rx::Unit, KovaError> disfavor(std::string productId) override;

    /// A one-entry ratings map of one rating record, keyed by its "objectId" ("-1" without a
    /// text one).
    static Json uniqueRatingToMultiStructure(const Json& rating);
};

}  // namespace kartova
