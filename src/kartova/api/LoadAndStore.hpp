#pragma once

#include "kartova/backend/HttpClient.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

/// One load of `request` through the shared HTTP client followed by a local step on the
/// answer's "data" member, run on the client's queue: the step's values are sent, then
/// completion; a step that answers an error ends the producer with it instead. The load's
/// failure or interruption ends the producer the same way, with no local step. Nothing is sent
/// before the producer starts; each start sends once.
template <class V, std::derived_from<URLRequestParameters> R>
rx::SignalProducer<V, KovaError> loadAndStore(
    R request, std::function<std::optional<KovaError>(const Json&, const rx::Observer<V, KovaError>&)> step) {
    auto shared = std::make_shared<const R>(std::move(request));
    return rx::SignalProducer<V, KovaError>(
        [shared, step = std::move(step)](const rx::Observer<V, KovaError>& out, const rx::Lifetime& lifetime) {
            auto disposable = HttpClient::shared().load(shared).start(
                rx::Observer<Json, KovaError>([out, step, ended = std::make_shared<bool>(false)](
                                                  const rx::Event<Json, KovaError>& event) {
                    using Kind = rx::Event<Json, KovaError>::Kind;
                    if (*ended) return;
                    switch (event.kind()) {
                        case Kind::value:
                            if (auto error = step(event.value(), out)) {
                                *ended = true;
                                out.sendFailed(std::move(*error));
                            }
                            break;
                        case Kind::failed: out.sendFailed(event.error()); break;
                        case Kind::completed: out.sendCompleted(); break;
                        case Kind::interrupted: out.sendInterrupted(); break;
                    }
                }));
            lifetime.add(disposable);
        });
}

}  // namespace kartova
