#pragma once

// Text keys of the multi-shelf screen's banners (the filter button's title is with the shelf's
// keys).

namespace kartova::keys::text {

struct MultiShelfBanners {
    /// The voice-search banners: the prefix before the searched text in quotes.
    static constexpr const char* voiceNoResultsText = "MultiShelf.VoiceNoResultsText";
    static constexpr const char* voiceResultsText = "MultiShelf.VoiceResultsText";
    /// The banner of a tap on the user block without a network.
    static constexpr const char* offlineModeText = "MultiShelf.OfflineModeText";
};

}  // namespace kartova::keys::text
