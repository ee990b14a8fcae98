#pragma once

#include "kartova/api/SmartShelfAPILayerProtocol.hpp"

#include <memory>

namespace kartova {

/// Made shared: a shelf answer that comes after the layer was replaced or freed is dropped.
class DefaultSmartShelfAPILayer : public SmartShelfAPILayerProtocol,
                                  public std::enable_shared_from_this<DefaultSmartShelfAPILayer> {
public:
    rx::SignalProducer<rx::Unit, KovaError> getRank() override;
    rx::SignalProducer<std::vector<std::string>, KovaError> getShelf(std::optional<std::int64_t> shelfSize) override;
    rx::SignalProducer<std::vector<std::string>, rx::NoError> saveProductIds(std::vector<std::string> ids) override;
};

}  // namespace kartova
