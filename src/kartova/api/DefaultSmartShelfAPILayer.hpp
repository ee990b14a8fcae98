#pragma once

#include "kartova/api/SmartShelfAPILayerProtocol.hpp"

namespace kartova {

class DefaultSmartShelfAPILayer : public SmartShelfAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> getRank() override;
    rx::SignalProducer<std::vector<std::string>, KovaError> getShelf(std::optional<std::int64_t> shelfSize) override;
    rx::SignalProducer<std::vector<std::string>, rx::NoError> saveProductIds(std::vector<std::string> ids) override;
};

}  // namespace kartova
