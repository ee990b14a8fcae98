#pragma once

#include "reactive/Disposable.hpp"

#include <functional>
#include <memory>

namespace kartova::rx {

template <class V, class E>
class SignalProducer;

/// How long something lives. An object that others may observe keeps a Lifetime::Token; the
/// lifetime ends when the token is destroyed. A started producer hands its own lifetime to the
/// start handler: it ends when the producer terminates or is disposed.
///
/// Lifetime is a cheap handle; copies share one state. Everything attached to it runs once,
/// when it ends (or at once when it has already ended), and is released then.
class Lifetime {
public:
    class Token {
    public:
        Token();
        ~Token();
        Token(Token&& other) noexcept = default;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        /// A moved-from token hands out an ended lifetime.
        Lifetime lifetime() const { return disposables_ ? Lifetime(disposables_) : Lifetime::ended(); }

    private:
        std::shared_ptr<CompositeDisposable> disposables_;
    };

    explicit Lifetime(const Token& token) : Lifetime(token.lifetime()) {}

    /// A lifetime that has already ended.
    static Lifetime ended();

    bool hasEnded() const { return disposables_->isDisposed(); }

    /// Runs `action` when the lifetime ends. Disposing the result detaches the action instead.
    DisposablePtr observeEnded(std::function<void()> action) const;

    /// Disposes `disposable` when the lifetime ends.
    void add(DisposablePtr disposable) const { disposables_->add(std::move(disposable)); }
    const Lifetime& operator+=(DisposablePtr disposable) const {
        add(std::move(disposable));
        return *this;
    }

private:
    template <class, class>
    friend class SignalProducer;

    explicit Lifetime(std::shared_ptr<CompositeDisposable> disposables) : disposables_(std::move(disposables)) {}

    std::shared_ptr<CompositeDisposable> disposables_;
};

}  // namespace kartova::rx
