#include "retailers/velmstad/leaflet/FolderWebView.hpp"

#include "kartova/customization/KartovaService.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/views/ScrollView.hpp"

#include <cctype>

namespace kartova {

namespace {

constexpr double kLeafletRepeatRestoreDelay = 0.05;
constexpr double kLeafletRestoreRetry = 0.15;
constexpr double kLeafletRestoreWindow = 60;
constexpr const char* kLeafletReadTransform = "$('.current').find('.content').css('transform')";

bool leafletIsPublisherRoot(const std::string& address) {
    return address == VelmstadSites::leafletRootHTTP || address == VelmstadSites::leafletRootHTTPS;
}

std::string leafletWithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

void leafletEraseAll(std::string& text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string leafletWithoutShopOrigin(std::string address) {
    leafletEraseAll(address, VelmstadSites::shopOriginHTTPS);
    leafletEraseAll(address, VelmstadSites::shopOriginHTTP);
    return address;
}

std::string leafletBeforeQuery(const std::string& text) { return text.substr(0, text.find('?')); }

bool leafletFormsURL(const std::string& text) {
    if (text.empty() || text.find("://") == std::string::npos) return false;
    for (const unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

int leafletHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

VelmstadFolderManager& VelmstadFolderManager::main() {
    static VelmstadFolderManager* made = [] {
        auto* manager = new VelmstadFolderManager;
        foundation::registerSharedInstanceReset("kartova.velmstad.VelmstadFolderManager", [manager] { *manager = {}; });
        return manager;
    }();
    return *made;
}

// The leaflet view's own delegate, forwarding to it while it lives.
class FolderWebView::Delegate final : public web::WebViewDelegate {
public:
    explicit Delegate(FolderWebView* view) : view(view) {}
    FolderWebView* view;
    bool webViewShouldStartLoadWith(web::WebView&, const web::URLRequest& request, web::NavigationType) override {
        return view && view->shouldStartLoad(request);
    }
    void webViewDidStartLoad(web::WebView&) override { Utilities::print("webViewDidStartLoad"); }
    void webViewDidFinishLoad(web::WebView&) override {
        Utilities::print("webViewDidFinishLoad");
        if (!view) return;
        const auto current = view->request();
        const std::string address = current && current->url ? *current->url : std::string();
        if (!view->isLeafletRoot(address)) view->loaded = true;
        view->applySavedOffset();
    }
    void webViewDidFailLoadWithError(web::WebView&, const web::WebError& error) override {
        if (error.code == web::WebError::kCancelled) return;
        Utilities::printError(std::error_code(error.code, std::generic_category()), "didFailLoadWithError");
    }
};

FolderWebView::FolderWebView(const ui::Rect& frame)
    : web::WebView(frame),
      urlSuffixs{std::string(VelmstadSites::shopDomain) + "/p", std::string(VelmstadSites::shopDomain) + "/a", "search?"},
      delegate_(std::make_shared<Delegate>(this)) {
    setDelegate(delegate_);
    scrollView()->setScrollEnabled(false);
}

FolderWebView::~FolderWebView() { delegate_->view = nullptr; }

bool FolderWebView::shouldStartLoad(const web::URLRequest& request) {
    const std::string address = request.url.value_or("");
    if (address == "about:blank") return false;
    const auto shown = stringByEvaluatingJavaScript("document.URL");
    if (!shown.empty() && shown == address && loaded) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        Utilities::delay(kLeafletRepeatRestoreDelay, [weakSelf] {
            if (const auto self = std::static_pointer_cast<FolderWebView>(weakSelf.lock())) self->applySavedOffset();
        });
        return false;
    }
    auto& manager = VelmstadFolderManager::main();
    if (!isLeafletRoot(manager.lastPageURL) && address != manager.lastPageURL && isLeafletAddress(address)) {
        if (leafletFormsURL(manager.lastPageURL)) {
            web::URLRequest last;
            last.url = manager.lastPageURL;
            last.timeoutInterval = 60;
            load(last);
        }
        return false;
    }
    return detectURL(address);
}

bool FolderWebView::isLeafletRoot(const std::string& address) const {
    if (leafletIsPublisherRoot(address)) return true;
    return !leafletRoot.empty() && leafletWithoutTrailingSlash(address) == leafletWithoutTrailingSlash(leafletRoot);
}

bool FolderWebView::isLeafletAddress(const std::string& address) const {
    if (address.find(VelmstadSites::leafletHostMarker) != std::string::npos) return true;
    if (leafletRoot.empty()) return false;
    const auto root = leafletWithoutTrailingSlash(leafletRoot);
    return address.starts_with(root) && (address.size() == root.size() || address[root.size()] == '/');
}

bool FolderWebView::detectURL(const std::string& address) {
    std::optional<std::size_t> kind;
    for (std::size_t i = 0; i < urlSuffixs.size(); ++i) {
        if (address.find(urlSuffixs[i]) != std::string::npos) {
            kind = i;
            break;
        }
    }
    saveCurrentPageAndScroll();
    if (!kind) return true;
    auto& service = KartovaService::main();
    if (*kind == 0) {
        std::string externalId = leafletBeforeQuery(leafletWithoutShopOrigin(address));
        leafletEraseAll(externalId, "/p/");
        if (const auto product = Manager::DBGetProductByExternalID(externalId)) {
            service.showProduct(product->productId(), false, false);
        }
        return false;
    }
    if (*kind == 1) {
        const std::string path = leafletBeforeQuery(leafletWithoutShopOrigin(address));
        std::vector<std::string> pieces;
        std::size_t start = 0;
        while (start <= path.size()) {
            const auto slash = path.find('/', start);
            const auto piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!piece.empty()) pieces.push_back(piece);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        const std::string link = pieces.size() >= 2 ? "/" + pieces[0] + "/" + pieces[1] : path;
        service.showPromotion(link, {}, false);
        return false;
    }
    service.showSearchResults(searchTextOfLink(address), {}, false);
    return false;
}

std::string FolderWebView::searchTextOfLink(const std::string& address) {
    std::string rest = leafletWithoutShopOrigin(address);
    for (auto& c : rest) {
        if (c == '+') c = ' ';
    }
    const std::string marker = "/search?text=";
    if (const auto at = rest.rfind(marker); at != std::string::npos) rest = rest.substr(at + marker.size());
    // Shoppers search in Hebrew too: the shop writes the text percent-escaped.
    std::string decoded;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && leafletHexValue(rest[i + 1]) >= 0 && leafletHexValue(rest[i + 2]) >= 0) {
            decoded += static_cast<char>(leafletHexValue(rest[i + 1]) * 16 + leafletHexValue(rest[i + 2]));
            i += 2;
        } else {
            decoded += rest[i];
        }
    }
    return decoded;
}

void FolderWebView::saveCurrentPageAndScroll() {
    auto& manager = VelmstadFolderManager::main();
    const auto page = stringByEvaluatingJavaScript("document.URL");
    if (!page.empty() && page.find("/page/") != std::string::npos) manager.lastPageURL = page;
    const auto transform = stringByEvaluatingJavaScript(kLeafletReadTransform);
    if (!transform.empty()) manager.offset = transform;
}

void FolderWebView::applySavedOffset() {
    const auto& manager = VelmstadFolderManager::main();
    if (manager.offset.empty()) return;
    if (!stringByEvaluatingJavaScript(kLeafletReadTransform).empty()) {
        stringByEvaluatingJavaScript("$('.current').find('.content').css('transform', '" + manager.offset + "')");
        timeoutStarted.reset();
        return;
    }
    const auto now = foundation::Date::now();
    if (!timeoutStarted) timeoutStarted = now;
    if (now.secondsSince1970 - timeoutStarted->secondsSince1970 < kLeafletRestoreWindow) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        Utilities::delay(kLeafletRestoreRetry, [weakSelf] {
            if (const auto self = std::static_pointer_cast<FolderWebView>(weakSelf.lock())) self->applySavedOffset();
        });
    }
}

}  // namespace kartova
