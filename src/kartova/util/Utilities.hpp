#pragma once

#include "dispatch/Clock.hpp"
#include "foundation/Date.hpp"
#include "foundation/Json.hpp"
#include "kartova/util/ImageSize.hpp"
#include "ui/core/UiForward.hpp"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace kartova::rx {
template <class V, class E>
class SignalProducer;
struct NoError;
}  // namespace kartova::rx

namespace kartova {

/// Device classes, compared by their text values.
enum class DeviceTypes { iphonePlus, iphone6, iphone5, iphoneX, iphoneXSMAX };

std::string_view toString(DeviceTypes type);
std::optional<DeviceTypes> deviceTypesFromString(std::string_view text);

/// One argument of Utilities::print. Borrows what it is made from: it lives only for the call.
class LogValue {
public:
    /// A value written as it describes itself, without quotes (anything that is not a text,
    /// number, Boolean or container).
    struct Described {
        std::string text;
    };

    LogValue(std::nullopt_t) {}  // written as nil
    LogValue(bool value) : value_(value) {}
    template <std::signed_integral T>
        requires(!std::same_as<T, bool>)
    LogValue(T value) : value_(static_cast<long long>(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    LogValue(T value) : value_(static_cast<unsigned long long>(value)) {}
    template <std::floating_point T>
    LogValue(T value) : value_(static_cast<double>(value)) {}
    LogValue(const char* text) : value_(std::string_view(text ? text : "")) {}
    LogValue(std::string_view text) : value_(text) {}
    LogValue(const std::string& text) : value_(std::string_view(text)) {}
    LogValue(const Json& value) : value_(&value) {}
    LogValue(const std::error_code& error) : value_(Described{error.message()}) {}
    LogValue(Described described) : value_(std::move(described)) {}

    /// Appends the debug form of the value.
    void appendDebugForm(std::string& out) const;

private:
    std::variant<std::monostate, bool, long long, unsigned long long, double, std::string_view, const Json*,
                 Described>
        value_;
};

/// The static toolbox every subsystem calls: the SDK log, cancellable main-queue delays, device
/// classes and small text and file helpers.
class Utilities {
public:
    Utilities() = delete;

    // --- Log ------------------------------------------------------------------------------
    /// Where finished log lines go (without their line feed). The default writes each line and
    /// a line feed to standard output in one piece. Thread-safe.
    using PrintSink = std::function<void(std::string_view line)>;
    /// Replaces the sink (nullptr restores standard output); returns the previous one.
    static PrintSink setPrintSink(PrintSink sink);
    /// Writes one finished line through the sink (for components with their own tag).
    static void writeLogLine(std::string_view line);

    /// `[Core] [[<arguments in debug form, ", "-separated>]]`
    template <class... Objects>
    static void print(const Objects&... objects) {
        printObjects({LogValue(objects)...});
    }
    static void printObjects(std::initializer_list<LogValue> objects);

    /// `[Core] ["Message: <message> with error: <description> error data: [<userInfo>] ❗️"]`,
    /// or the description alone when the message is empty.
    static void printError(std::string_view localizedDescription, const Json& userInfo,
                           std::string_view message = {});
    static void printError(const std::error_code& error, std::string_view message = {});
    static void printError(const std::exception& error, std::string_view message = {});

    /// The debug form of a value as the log writes it: quoted, escaped texts; "[k: v]" dictionaries.
    static std::string debugDescription(const Json& value);
    static std::string debugDescriptionOfText(std::string_view text);

    // --- Delays ---------------------------------------------------------------------------
    /// Called with true it cancels a pending delay; called with false it posts the work to the
    /// main queue now (again, each time it is called so).
    using CancelCallback = std::function<void(bool cancel)>;
    /// Runs `closure` on the main queue one hop after `time` seconds of the main queue's clock.
    /// Main thread only.
    static CancelCallback delay(dispatch::TimeInterval time, std::function<void()> closure);

    // --- Device ---------------------------------------------------------------------------
    /// From the main screen's size in points.
    static DeviceTypes checkIPhoneModel();
    /// From a hardware model name ("iphone6", ...); iphonePlus for a name no class carries.
    static DeviceTypes checkIPhoneFromUIDevice(std::string_view modelName);
    static bool checkIphoneX();
    /// Whether the interface is laid out right to left: the simulation switches of the "Data"
    /// store ("kartovaSimulateRTL", "kartovaRTLNB") when on, else whether the active interface
    /// language is a registered Hebrew one.
    static bool isRTL();
    /// The device's vendor identifier (canonical upper-case UUID), kept once read; empty when
    /// the platform has none.
    static std::string getDeviceID();
    /// The vendor identifier now and at every change; never fails or ends by itself. Include
    /// "reactive/SignalProducer.hpp" to use it.
    static rx::SignalProducer<std::string, rx::NoError> deviceId();

    // --- Alerts and settings -------------------------------------------------------------
    /// Presents a modal alert on the key window's root controller; without one the alert is
    /// dropped with a log line and the completion never runs. Main thread.
    static void showAlert(std::shared_ptr<ui::AlertController> alertController, std::function<void()> completion = nullptr);
    /// Opens the application's page in the system settings. The path is not used by the platform.
    static void openSettings(std::string_view path);

    // --- Texts ----------------------------------------------------------------------------
    /// Keeps the ASCII digits only.
    static std::string validateDigits(std::string_view digits);
    /// "street, city, zipCode" of a JSON text, leaving out missing or empty parts.
    static std::string getAddressFrom(std::string_view jsonString);

    // --- Nested dictionaries --------------------------------------------------------------
    /// The lenient key-path walk: a step that finds no dictionary does not end the walk, the
    /// following keys are looked up in the last dictionary reached, and only the last key's
    /// value counts. A dictionary (or an array of dictionaries) at the last key is returned;
    /// a non-empty array of dictionaries in the middle is entered at its first element.
    /// Returns a pointer into `dictionary` (a present JSON null is a pointer to null), or
    /// nullptr when nothing was found (logged when `debugPrint` is set).
    static const Json* getValue(const Json& dictionary, const std::vector<std::string>& keys,
                                bool debugPrint = false);
    /// The walk for reader values: enters objects only, never arrays; a miss is always logged.
    static const Json* getValueInJson(const Json& json, const std::vector<std::string>& keys);
    /// A dotted key path cut at every "." ("a..b" gives "a", "", "b"; "" gives one empty key).
    static std::vector<std::string> splitKeyPath(std::string_view keyPath);

    // --- Files ----------------------------------------------------------------------------
    /// The entries of a folder keyed by base name (file name without extension), optionally
    /// only those whose extension is exactly `typeFilter` (no dot). Empty when the folder
    /// cannot be listed (logged).
    static std::map<std::string, std::filesystem::path> listOfFiles(
        const std::filesystem::path& folder, std::optional<std::string_view> typeFilter = std::nullopt);

    // --- Product image paths --------------------------------------------------------------
    /// The path part of a product image address (the configured image base address goes in
    /// front). `imageIndex` counts from 1; an index outside the stamps uses the first stamp.
    /// `automatic` is resolved from the screen's scale once per process (separately for
    /// shadows) and kept. Any thread.
    static std::string urlSuffix(std::string_view productId, ImageSize size,
                                 const std::vector<std::string>& imagesTimestamps, bool shadowed,
                                 std::int64_t imageIndex);
    /// What `automatic` was resolved to for plain and for shadow images (none before the first).
    static std::optional<ImageSize> imageSize();
    static std::optional<ImageSize> shadowImageSize();

    // --- Bundled images -------------------------------------------------------------------
    using ImagePtr = std::shared_ptr<const ui::Image>;
    /// The SDK's own bundled image of that name (the variant nearest the screen's scale);
    /// absent, with a log line, when the bundle has none.
    static ImagePtr getImage(std::string_view name);
    /// The avatar placeholder: the active shelf layer's picture for the gender when it gives one,
    /// else the bundled "UserPicturePlaceholderImage", else an empty image. Never null.
    static ImagePtr getPlaceholderForUserPic(const std::optional<std::string>& gender);
    /// The bundled "blank" image, kept once found; an empty image when it is missing.
    static ImagePtr getPlacegolderPromoImage();
    /// The bundled "KartovaLogoImage", kept once found; shown where a retailer, membership or
    /// order-progress image is missing.
    static ImagePtr placeholderKartovaLogoImage();

    // --- Map snapshots --------------------------------------------------------------------
    /// Theme image by key path, installed by the resource manager (nullptr when it has none).
    using ThemeImageLookup = std::function<ImagePtr(std::string_view keyPath)>;
    static void setThemeImageLookup(ThemeImageLookup lookup);

    /// A map of `distance` metres each way around the coordinate (decimal degree texts), `size`
    /// points (the map's default when absent), with the store or address pin (or `withPinImage`)
    /// over the centre. Cached per "latitude text + longitude text" for the process (bounded):
    /// a cached coordinate calls `completion` before returning. Unparsable coordinates or a
    /// failed map end silently. `pinSize` is not used: the pin is 30 points high. Main thread;
    /// `completion` runs on the main queue.
    static void getMapSnapShotForAddress(bool isThisStore, std::string_view longitude, std::string_view latitude,
                                         double distance, std::optional<ui::Size> size, double pinSize,
                                         ImagePtr withPinImage, std::function<void(ImagePtr)> completion);
    /// `inImage` redrawn at the screen's scale with `imageDraw` stretched over the rectangle
    /// at `atPoint` of `size` points.
    static ImagePtr imageToImage(const ui::Image& inImage, const ui::Image& imageDraw, ui::Point atPoint,
                                 ui::Size size);
    static constexpr std::size_t kLocationImagesCountLimit = 64;
    static constexpr std::size_t kLocationImagesCostLimit = 32 * 1024 * 1024;
};

/// A text value read as a date: "yyyy-MM-dd'T'HH:mm:ssZZZZZ", else with milliseconds and a
/// numeric offset ("yyyy-MM-dd'T'HH:mm:ss.SSSZ"); none for anything else.
std::optional<foundation::Date> jsonDateValue(const Json& value);

/// Writes a framed source-location block as one escaped line (part of the exported surface;
/// nothing inside the SDK calls it).
void log(std::string_view file, long long line, long long column, std::string_view function, const void* dso);

}  // namespace kartova
