#pragma once

#include "web/WebView.hpp"

#include "foundation/Date.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Where the Velmstad leaflet and shop live: the leaflet on its publisher's site, apart from the shop.
struct VelmstadSites {
    static constexpr const char* leafletRootHTTP = "http://leaflet.velmstadmedia.example/";
    static constexpr const char* leafletRootHTTPS = "https://leaflet.velmstadmedia.example/";
    /// An address holding this is a leaflet address.
    static constexpr const char* leafletHostMarker = "/leaflet.velmstadmedia.example";
    static constexpr const char* shopOriginHTTPS = "https://shop.velmstad.example";
    static constexpr const char* shopOriginHTTP = "http://shop.velmstad.example";
    /// The shop host without its first label.
    static constexpr const char* shopDomain = "velmstad.example";
};

/// The leaflet page seen last and its zoom and pan, for the life of the process.
class VelmstadFolderManager {
public:
    static VelmstadFolderManager& main();
    std::string lastPageURL = VelmstadSites::leafletRootHTTP;
    /// The CSS transform of that page's content, as the page reported it.
    std::string offset;
};

/// The Velmstad leaflet in a web view of its own (its own delegate): it lands on the page seen
/// last and restores its zoom and pan, turns shop links into in-app navigation (a product, a
/// promotion, a search) and never scrolls itself. Main thread.
class FolderWebView : public web::WebView {
public:
    explicit FolderWebView(const ui::Rect& frame = {});
    ~FolderWebView() override;
    const char* typeName() const override { return "FolderWebView"; }

    /// The shop page markers: products, promotions, searches.
    std::vector<std::string> urlSuffixs;
    /// Where the leaflet shown starts when it is not on its publisher's site (the content's own
    /// address, e.g. the backend's "/leaflet/"); its pages are the addresses below it.
    std::string leafletRoot;
    /// A leaflet page other than the root has finished loading; never reset.
    bool loaded = false;
    /// The start of the running window of attempts to restore the transform.
    std::optional<foundation::Date> timeoutStarted;

    /// The load policy: refuses "about:blank", repeats of the page shown (restoring the
    /// transform instead), other leaflet addresses while a page is remembered (loading that
    /// page instead) and shop links (acting on them).
    bool shouldStartLoad(const web::URLRequest& request);
    /// Remembers the page shown and its transform.
    void saveCurrentPageAndScroll();
    /// Puts the remembered transform back, retrying every 0.15 s for up to 60 s while the page
    /// has no content yet.
    void applySavedOffset();
    /// Acts on a shop link; false when the address may not load here.
    bool detectURL(const std::string& address);

    /// The leaflet's first page: the publisher's root, or `leafletRoot`.
    bool isLeafletRoot(const std::string& address) const;
    /// An address of the leaflet: on the publisher's site, or below `leafletRoot`.
    bool isLeafletAddress(const std::string& address) const;

    /// A search link's text: "+" as spaces, percent-escapes decoded.
    static std::string searchTextOfLink(const std::string& address);

private:
    class Delegate;
    std::shared_ptr<Delegate> delegate_;
};

}  // namespace kartova
