#pragma once

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "net/Session.hpp"
#include "support/LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kartova::net {
using test::Reply;
}

namespace kartova::net::testing {

/// A loopback server, a fresh session and the main queue on a manual clock.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<dispatch::ManualClock>();
        dispatch::DispatchQueue::main().setClock(clock);
        session = std::make_unique<Session>(configuration());
    }

    void TearDown() override {
        session.reset();
        Session::resetShared();
        dispatch::DispatchQueue::main().reset();
    }

    virtual SessionConfiguration configuration() { return {}; }

    /// Runs the request and pumps the main queue until its completion arrived. The wait is long
    /// because a loaded machine under the sanitizers can need many seconds for a TLS handshake;
    /// it ends as soon as the completion is there.
    Response fetch(Request request, double wallTimeout = 60) {
        std::optional<Response> result;
        session->dataTask(std::move(request), [&](const Response& response) { result = response; });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }, wallTimeout)) << "no completion";
        return result.value_or(Response{});
    }

    bool pumpUntil(const std::function<bool()>& predicate, double wallTimeout = 60) {
        return dispatch::DispatchQueue::main().runUntil(predicate, wallTimeout);
    }

    test::LoopbackServer server;
    std::shared_ptr<dispatch::ManualClock> clock;
    std::unique_ptr<Session> session;
};

}  // namespace kartova::net::testing
