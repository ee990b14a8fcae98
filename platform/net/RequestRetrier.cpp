#include "net/RequestRetrier.hpp"

namespace kartova::net {

namespace {

class ClosureRetrier final : public RequestRetrier {
public:
    using Decide = std::function<void(const Request&, const Response&, int, Completion)>;
    explicit ClosureRetrier(Decide decide) : decide_(std::move(decide)) {}
    void retry(const Request& request, const Response& response, int attemptCount, Completion completion) override {
        decide_(request, response, attemptCount, std::move(completion));
    }

private:
    Decide decide_;
};

}  // namespace

std::shared_ptr<RequestRetrier> RequestRetrier::make(
    std::function<void(const Request&, const Response&, int, Completion)> decide) {
    return std::make_shared<ClosureRetrier>(std::move(decide));
}

}  // namespace kartova::net
