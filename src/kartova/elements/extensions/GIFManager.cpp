#include "kartova/elements/extensions/GIFManager.hpp"

#include "ui/views/View.hpp"

#include <any>

namespace kartova {
namespace {

const char kContextKey = 0;

}  // namespace

GIFCancellationTokenSource::GIFCancellationTokenSource() : GIFCancellationTokenSource(std::make_shared<GIFLock>()) {}

GIFCancellationTokenSource::GIFCancellationTokenSource(std::shared_ptr<GIFLock> lock) : lock_(std::move(lock)) {
    if (!lock_) lock_ = std::make_shared<GIFLock>();
}

bool GIFCancellationTokenSource::isCancelling() const {
    std::lock_guard guard(*lock_);
    return isCancelling_;
}

void GIFCancellationTokenSource::addObserver(std::function<void()> observer) {
    if (!observer) return;
    std::lock_guard guard(*lock_);
    if (isCancelling_) {
        observer();
        return;
    }
    observers_.push_back(std::move(observer));
}

void GIFCancellationTokenSource::setDownloadRequest(rx::DisposablePtr request) {
    std::lock_guard guard(*lock_);
    downloadRequest_ = std::move(request);
}

rx::DisposablePtr GIFCancellationTokenSource::downloadRequest() const {
    std::lock_guard guard(*lock_);
    return downloadRequest_;
}

void GIFCancellationTokenSource::cancel() {
    std::lock_guard guard(*lock_);
    if (isCancelling_) return;
    isCancelling_ = true;
    auto observers = std::move(observers_);
    observers_.clear();
    for (auto& observer : observers) observer();
}

GIFContext::~GIFContext() {
    if (cts) cts->cancel();
}

GIFManager& GIFManager::shared() {
    static GIFManager instance;  // stateless: the contexts live on their objects
    return instance;
}

void GIFManager::attachContext(ui::View& object, std::shared_ptr<GIFContext> context) {
    if (!context) {
        object.detach(&kContextKey);
        return;
    }
    object.attach(&kContextKey, std::move(context));
}

std::shared_ptr<GIFContext> GIFManager::context(ui::View& object) const {
    auto* attached = object.attached(&kContextKey);
    if (!attached) return nullptr;
    auto* context = std::any_cast<std::shared_ptr<GIFContext>>(attached);
    return context ? *context : nullptr;
}

void GIFManager::cancelRequest(ui::View& object) {
    const auto attached = context(object);
    if (!attached) return;
    if (const auto& source = attached->cts) {
        source->cancel();
        if (auto request = source->downloadRequest()) request->dispose();
    }
    object.detach(&kContextKey);
}

}  // namespace kartova
