#include "net/RequestAdapter.hpp"

namespace kartova::net {

namespace {

class ClosureAdapter final : public RequestAdapter {
public:
    explicit ClosureAdapter(std::function<void(Request&)> adapt) : adapt_(std::move(adapt)) {}
    void adapt(Request& request) override { adapt_(request); }

private:
    std::function<void(Request&)> adapt_;
};

}  // namespace

std::shared_ptr<RequestAdapter> RequestAdapter::make(std::function<void(Request&)> adapt) {
    return std::make_shared<ClosureAdapter>(std::move(adapt));
}

}  // namespace kartova::net
