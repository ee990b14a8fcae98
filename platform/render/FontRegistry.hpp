#pragma once

#include "ui/core/Font.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::render {

namespace detail {
struct FontAccess;
}

/// The fonts text is drawn and measured with: the machine's fonts plus the TTF and OTF files
/// registered at run time (downloaded theme fonts), found by family or PostScript name. A font
/// that is not there falls back to the fallback family, logged once per name. Thread-safe.
class FontRegistry {
public:
    /// The family the system font and missing fonts use unless told otherwise.
    static constexpr const char* kDefaultFallbackFamily = "DejaVu Sans";
    /// Largest font file accepted.
    static constexpr std::uintmax_t kMaxFontFileSize = 32u << 20;

    struct Face {
        std::string family;
        /// OpenType weight, 100 (thin) ... 900 (black).
        int weight = 400;
        bool italic = false;
        friend bool operator==(const Face&, const Face&) = default;
    };

    static FontRegistry& shared();
    ~FontRegistry();

    /// Registers a font file; its PostScript name, or nullopt (and a log line) when the file is
    /// missing, too large or no font.
    std::optional<std::string> registerFontFile(const std::filesystem::path& path);
    /// Registers font bytes: they are kept in the caches folder under a name made from their
    /// content, then registered as a file.
    std::optional<std::string> registerFontData(std::span<const std::uint8_t> bytes);
    /// Only the first half of registerFontData(): the bytes kept in the caches folder (when they
    /// are not there yet), so that registering them later writes nothing. Safe on any thread; a
    /// file waits for the disk, which the main thread should not. False when they cannot be kept.
    bool storeFontData(std::span<const std::uint8_t> bytes);

    /// True when a family, PostScript or full name is installed or registered.
    bool hasFont(std::string_view name) const;
    /// Every family, sorted.
    std::vector<std::string> familyNames() const;
    /// PostScript names of the faces of a family, sorted.
    std::vector<std::string> fontNames(std::string_view family) const;

    void setFallbackFamily(std::string family);
    std::string fallbackFamily() const;

    /// What `font` is drawn with: the system font is the fallback family at the font's weight;
    /// a family keeps the font's weight and slant; a PostScript name gives its face.
    Face resolve(const ui::Font& font) const;

    /// Changes whenever fonts are registered or the registry is reset, so caches of metrics
    /// know when to drop what they hold.
    std::uint64_t generation() const;
    /// Changes whenever the font files text is drawn from change (not when a reset only hides
    /// them), so metrics cached by resolved face know when to drop what they hold.
    std::uint64_t fontSetGeneration() const;

    /// Forgets registered fonts, the fallback family and logged names (test isolation, an
    /// application started again in the process). The files stay loaded but hidden: the same
    /// file registered again is shown as it was loaded; another file registered, or a hidden
    /// one changed on disk, unloads the hidden ones.
    void reset();

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    friend struct detail::FontAccess;
    struct State;
    FontRegistry();
    std::unique_ptr<State> state_;
};

/// OpenType weight of a toolkit weight (ultra light 100 ... black 900).
int openTypeWeight(ui::FontWeight weight);

}  // namespace kartova::render
