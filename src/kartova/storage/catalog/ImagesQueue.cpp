#include "kartova/storage/catalog/ImagesQueue.hpp"

#include "kartova/common/Constants.hpp"

namespace kartova {

dispatch::DispatchQueue& imagesQueue() { return Constants::imagesQueue(); }

}  // namespace kartova
