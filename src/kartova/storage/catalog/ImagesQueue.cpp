#include "kartova/storage/catalog/ImagesQueue.hpp"

namespace kartova {

dispatch::DispatchQueue& imagesQueue() {
    static const auto queue = dispatch::DispatchQueue::create("imagesQueue", dispatch::DispatchQueue::Kind::concurrent,
                                                              dispatch::QoS::userInitiated);
    return *queue;
}

}  // namespace kartova
