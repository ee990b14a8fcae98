#pragma once

#include <memory>
#include <string>

namespace kartova {

/// How the shelf screen takes product actions from deep links and pushes.
class DeepLinkingDelegate {
public:
    virtual ~DeepLinkingDelegate() = default;
    /// Brings the product onto the shelf and adds it to the basket.
    virtual void addProduct(const std::string& prdID) = 0;
    /// Goes back to the shelf and opens the product there (adding it when `needBuy`).
    virtual void showProduct(const std::string& prdID, bool animated, bool needBuy) = 0;
};

/// The navigation facade for product actions; the shelf screen registers itself as its
/// delegate when it is built. Main thread only.
class KartovaService {
public:
    static KartovaService& main();

    const std::shared_ptr<DeepLinkingDelegate>& pushDelegate() const { return pushDelegate_; }
    void setPushDelegate(std::shared_ptr<DeepLinkingDelegate> delegate) { pushDelegate_ = std::move(delegate); }

    /// False when no shelf is there to show the product.
    bool showProduct(const std::string& prdID, bool animated, bool needBuy);
    /// False when no shelf is there to add the product.
    bool addProduct(const std::string& prdID);

private:
    std::shared_ptr<DeepLinkingDelegate> pushDelegate_;
};

}  // namespace kartova
