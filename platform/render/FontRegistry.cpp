#include "render/FontRegistry.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"
#include "render/detail/FontAccess.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kartova::render {

namespace {

// fontconfig loses a few small blocks for good while it reads the system configuration and adds
// fonts. In sanitised builds they are allocated with the leak checker looking away: a reported
// leak, even a suppressed one, makes every test process symbolise its stacks at exit, which was
// a fifth of the test run's time.
struct UncheckedAllocations {
#if defined(__SANITIZE_ADDRESS__)
    UncheckedAllocations() { __lsan_disable(); }
    ~UncheckedAllocations() { __lsan_enable(); }
#else
    UncheckedAllocations() {}
#endif
    UncheckedAllocations(const UncheckedAllocations&) = delete;
    UncheckedAllocations& operator=(const UncheckedAllocations&) = delete;
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

/// Fonts of `config` whose `object` equals `value` (fontconfig compares names without case).
FontSetPtr listFonts(FcConfig* config, const char* object, const std::string& value) {
    PatternPtr pattern(FcPatternCreate());
    if (object) FcPatternAddString(pattern.get(), object, reinterpret_cast<const FcChar8*>(value.c_str()));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_FILE, nullptr));
    return FontSetPtr(FcFontList(config, pattern.get(), objects.get()));
}

/// The family of `p` that `name` stands for (fontconfig matches families ignoring case and
/// blanks, and a face may belong to several).
std::string familyMatching(FcPattern* p, const std::string& name) {
    const auto folded = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    const std::string wanted = folded(name);
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const char* family = reinterpret_cast<const char*>(value);
        if (folded(family) == wanted) return family;
    }
    return name;
}

FontRegistry::Face faceOf(FcPattern* p) {
    FontRegistry::Face face;
    face.family = stringOf(p, FC_FAMILY);
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &weight) == FcResultMatch) face.weight = FcWeightToOpenType(weight);
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(p, FC_SLANT, 0, &slant) == FcResultMatch) face.italic = slant != FC_SLANT_ROMAN;
    return face;
}

}  // namespace

// Should fontconfig lose blocks on a road not covered above, the leak checker of sanitised builds
// stays quiet about them too (weak: a program may bring its own list).
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((weak, used)) const char* __lsan_default_options() { return "print_suppressions=0"; }

int openTypeWeight(ui::FontWeight weight) {
    switch (weight) {
        case ui::FontWeight::ultraLight: return 100;
        case ui::FontWeight::thin: return 200;
        case ui::FontWeight::light: return 300;
        case ui::FontWeight::regular: return 400;
        case ui::FontWeight::medium: return 500;
        case ui::FontWeight::semibold: return 600;
        case ui::FontWeight::bold: return 700;
        case ui::FontWeight::heavy: return 800;
        case ui::FontWeight::black: return 900;
    }
    return 400;
}

struct FontRegistry::State {
    // Lock order: pangoMutex, then fontsMutex.
    std::mutex pangoMutex;
    mutable std::mutex fontsMutex;
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::string fallback = kDefaultFallbackFamily;
    struct Found {
        Face face;
        bool isFamily;  // else the name of one face
    };
    /// Looked-up names, and nullopt for names found missing.
    mutable std::unordered_map<std::string, std::optional<Found>> resolved;
    /// Missing names already logged.
    std::set<std::string> loggedMissing;
    /// Files registered since the last reset, as they stood then (size and change time), with
    /// their PostScript names.
    struct Registered {
        std::uintmax_t size;
        std::filesystem::file_time_type changed;
        std::string name;
    };
    std::map<std::string, Registered> registeredFiles;
    /// Files registered before the last reset: still loaded in fontconfig and Pango, so a new
    /// launch registering the same files finds their faces and metrics ready, but hidden from
    /// every lookup until registered again.
    std::map<std::string, Registered> retiredFiles;
    /// Retired files not yet checked against the disk since the reset.
    bool retiredUnchecked = false;
    std::atomic<std::uint64_t> generation{0};
    std::atomic<std::uint64_t> fontSetGeneration{0};

    ~State() {
        drop();
        if (config) FcConfigDestroy(config);
    }

    // The system configuration is read once per process (reading it again costs time and
    // leaks inside fontconfig); a reset only forgets the fonts registered at run time.
    void drop() {
        if (context) g_object_unref(context);
        if (fontMap) g_object_unref(fontMap);
        if (config) FcConfigAppFontClear(config);
        context = nullptr;
        fontMap = nullptr;
        resolved.clear();
        registeredFiles.clear();
        retiredFiles.clear();
        retiredUnchecked = false;
        ++fontSetGeneration;
    }

    // Under fontsMutex.
    bool retired(FcPattern* p) const {
        return !retiredFiles.empty() && retiredFiles.contains(stringOf(p, FC_FILE));
    }

    // Under fontsMutex: the first face of `set` that is not retired.
    FcPattern* firstShown(const FcFontSet* set) const {
        for (int i = 0; set && i < set->nfont; ++i) {
            if (!retired(set->fonts[i])) return set->fonts[i];
        }
        return nullptr;
    }

    // Under pangoMutex and fontsMutex: drops the retired files from fontconfig, keeping the
    // registered ones, and tells Pango its fonts changed.
    void purgeRetired() {
        if (retiredFiles.empty()) return;
        retiredFiles.clear();
        retiredUnchecked = false;
        if (!config) return;
        FcConfigAppFontClear(config);
        for (auto it = registeredFiles.begin(); it != registeredFiles.end();) {
            const bool added = [&] {
                UncheckedAllocations unchecked;
                return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(it->first.c_str())) != FcFalse;
            }();
            it = added ? std::next(it) : registeredFiles.erase(it);
        }
        resolved.clear();
        ++generation;
        fontsChanged();
    }

    // Under pangoMutex.
    void fontsChanged() {
        ++fontSetGeneration;
        if (fontMap) {
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
            pango_context_changed(context);
        }
    }

    // Under pangoMutex (takes fontsMutex itself): a retired file gone or changed on disk since
    // its registration is dropped before Pango could fall back to it for a glyph.
    void checkRetired() {
        std::lock_guard fonts(fontsMutex);
        if (!retiredUnchecked) return;
        retiredUnchecked = false;
        for (const auto& [file, registered] : retiredFiles) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(file, ec);
            const auto changed = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
            if (ec || size != registered.size || changed != registered.changed) {
                purgeRetired();
                return;
            }
        }
    }

    // Under fontsMutex.
    FcConfig* ensureConfig() {
        if (!config) {
            UncheckedAllocations unchecked;
            config = FcInitLoadConfigAndFonts();
        }
        return config;
    }

    // Under pangoMutex (takes fontsMutex itself).
    void ensurePango() {
        if (retiredUnchecked) checkRetired();
        if (context) return;
        FcConfig* fc = nullptr;
        {
            std::lock_guard fonts(fontsMutex);
            fc = ensureConfig();
        }
        {
            // A new font map loads fontconfig's default configuration on a thread of its own;
            // loaded here first, that thread finds it loaded. Both lose blocks, unchecked here.
            UncheckedAllocations unchecked;
            FcInit();
            fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), fc);
            context = pango_font_map_create_context(fontMap);
        }
        // Unhinted outlines and metrics: text measures the same at every scale.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
    }

    // Under fontsMutex.
    std::optional<Found> lookup(const std::string& name) const {
        if (auto it = resolved.find(name); it != resolved.end()) return it->second;
        std::optional<Found> found;
        const FontSetPtr set = listFonts(config, FC_FAMILY, name);
        if (FcPattern* face = firstShown(set.get())) {
            found = Found{{familyMatching(face, name), 400, false}, true};
        } else {
            for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME}) {
                const FontSetPtr named = listFonts(config, object, name);
                FcPattern* shown = firstShown(named.get());
                if (!shown) continue;
                found = Found{faceOf(shown), false};
                break;
            }
        }
        resolved.emplace(name, found);
        return found;
    }
};

FontRegistry::FontRegistry() : state_(std::make_unique<State>()) {}
FontRegistry::~FontRegistry() = default;

FontRegistry& FontRegistry::shared() {
    static FontRegistry* registry = [] {
        auto* r = new FontRegistry();  // lives for the whole process: Pango may be in use at exit
        foundation::registerSharedInstanceReset("render.FontRegistry", [r] { r->reset(); });
        return r;
    }();
    return *registry;
}

std::optional<std::string> FontRegistry::registerFontFile(const std::filesystem::path& path) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
    if (!regular || ec || size == 0 || size > kMaxFontFileSize) {
        foundation::log(foundation::LogLevel::warning, "Font file not registered (missing or too large): " +
                                                           path.filename().string());
        return std::nullopt;
    }
    const auto changed = std::filesystem::last_write_time(path, ec);
    std::lock_guard pango(state_->pangoMutex);
    std::optional<std::string> name;
    {
        std::lock_guard fonts(state_->fontsMutex);
        FcConfig* config = state_->ensureConfig();
        const std::string file = path.string();
        // The same file again (a theme names its font under many keys): adding it once more
        // would only make Pango drop every font it has loaded.
        if (const auto known = state_->registeredFiles.find(file);
            !ec && known != state_->registeredFiles.end() && known->second.size == size && known->second.changed == changed) {
            return known->second.name;
        }
        // Registered before the last reset and unchanged: shown again as it was loaded.
        if (const auto retired = state_->retiredFiles.find(file); !ec && retired != state_->retiredFiles.end() &&
                                                                  retired->second.size == size &&
                                                                  retired->second.changed == changed) {
            const auto registered = state_->registeredFiles.insert_or_assign(file, retired->second).first;
            state_->retiredFiles.erase(retired);
            state_->resolved.clear();
            ++state_->generation;
            return registered->second.name;
        }
        // Fonts change anyway: the retired ones go with this change, so Pango never falls back
        // to a font the application no longer registers.
        state_->purgeRetired();
        const bool added = [&] {
            UncheckedAllocations unchecked;
            return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())) != FcFalse;
        }();
        if (added) {
            const FontSetPtr set = listFonts(config, FC_FILE, file);
            if (set && set->nfont > 0) name = stringOf(set->fonts[0], FC_POSTSCRIPT_NAME);
        }
        if (name && !ec) state_->registeredFiles.insert_or_assign(file, State::Registered{size, changed, *name});
        state_->resolved.clear();
        ++state_->generation;
    }
    if (!name) {
        foundation::log(foundation::LogLevel::warning, "Font file not registered (not a font): " +
                                                           path.filename().string());
        return std::nullopt;
    }
    state_->fontsChanged();
    return name;
}

namespace {

// Where font bytes are kept: a name made from their content. Nothing for bytes no font can be,
// or when they cannot be written.
std::optional<std::filesystem::path> keptFontFile(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > FontRegistry::kMaxFontFileSize) {
        foundation::log(foundation::LogLevel::warning, "Font data not registered (empty or too large)");
        return std::nullopt;
    }
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    char name[40];
    std::snprintf(name, sizeof name, "%016zx-%zu.font", std::hash<std::string_view>{}(view), bytes.size());
    auto path = foundation::FileLocations::caches() / "Fonts" / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && foundation::writeFileAtomically(path, view)) {
        foundation::log(foundation::LogLevel::warning, "Font data not registered (cannot write the file)");
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::string> FontRegistry::registerFontData(std::span<const std::uint8_t> bytes) {
    const auto path = keptFontFile(bytes);
    if (!path) return std::nullopt;
    auto registered = registerFontFile(*path);
    std::error_code ec;
    if (!registered) std::filesystem::remove(*path, ec);
    return registered;
}

bool FontRegistry::storeFontData(std::span<const std::uint8_t> bytes) { return keptFontFile(bytes).has_value(); }

bool FontRegistry::hasFont(std::string_view name) const {
    std::lock_guard fonts(state_->fontsMutex);
    state_->ensureConfig();
    return state_->lookup(std::string(name)).has_value();
}

std::vector<std::string> FontRegistry::familyNames() const {
    std::lock_guard fonts(state_->fontsMutex);
    const FontSetPtr set = listFonts(state_->ensureConfig(), nullptr, {});
    std::set<std::string> names;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (!state_->retired(set->fonts[i])) names.insert(stringOf(set->fonts[i], FC_FAMILY));
    }
    names.erase(std::string());
    return {names.begin(), names.end()};
}

std::vector<std::string> FontRegistry::fontNames(std::string_view family) const {
    std::lock_guard fonts(state_->fontsMutex);
    const FontSetPtr set = listFonts(state_->ensureConfig(), FC_FAMILY, std::string(family));
    std::set<std::string> names;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (!state_->retired(set->fonts[i])) names.insert(stringOf(set->fonts[i], FC_POSTSCRIPT_NAME));
    }
    names.erase(std::string());
    return {names.begin(), names.end()};
}

void FontRegistry::setFallbackFamily(std::string family) {
    std::lock_guard fonts(state_->fontsMutex);
    state_->fallback = std::move(family);
    ++state_->generation;
}

std::string FontRegistry::fallbackFamily() const {
    std::lock_guard fonts(state_->fontsMutex);
    return state_->fallback;
}

FontRegistry::Face FontRegistry::resolve(const ui::Font& font) const {
    Face asked{{}, openTypeWeight(font.weight), font.italic};
    std::lock_guard fonts(state_->fontsMutex);
    if (font.isSystem()) {
        asked.family = state_->fallback;
        return asked;
    }
    state_->ensureConfig();
    if (auto found = state_->lookup(font.family)) {
        // A family keeps the asked weight and slant; a face name brings its own.
        if (!found->isFamily) return found->face;
        asked.family = found->face.family;
        return asked;
    }
    if (state_->loggedMissing.insert(font.family).second) {
        foundation::log(foundation::LogLevel::warning,
                        "Font " + font.family + " not found, drawing with " + state_->fallback);
    }
    asked.family = state_->fallback;
    return asked;
}

void FontRegistry::reset() {
    std::lock_guard pango(state_->pangoMutex);
    std::lock_guard fonts(state_->fontsMutex);
    // The registered files are retired, not unloaded: an application started again in this
    // process registers the same ones, and reloading every face and its metrics would cost
    // its first screen a long turn.
    for (auto& [file, registered] : state_->registeredFiles) state_->retiredFiles.insert_or_assign(file, std::move(registered));
    state_->registeredFiles.clear();
    state_->retiredUnchecked = !state_->retiredFiles.empty();
    state_->resolved.clear();
    state_->fallback = kDefaultFallbackFamily;
    state_->loggedMissing.clear();
    ++state_->generation;
}

std::uint64_t FontRegistry::generation() const { return state_->generation.load(); }

std::uint64_t FontRegistry::fontSetGeneration() const { return state_->fontSetGeneration.load(); }

namespace detail {

FontAccess::Locked FontAccess::acquire() {
    auto& state = *FontRegistry::shared().state_;
    std::unique_lock lock(state.pangoMutex);
    state.ensurePango();
    return {std::move(lock), state.fontMap, state.context};
}

PangoFontDescription* FontAccess::describe(const ui::Font& font) {
    const FontRegistry::Face face = FontRegistry::shared().resolve(font);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(desc, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, font.pointSize * PANGO_SCALE);
    return desc;
}

}  // namespace detail

}  // namespace kartova::render
