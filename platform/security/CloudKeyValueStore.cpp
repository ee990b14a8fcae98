#include "security/CloudKeyValueStore.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"
#include "security/PrivateFolder.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace kartova::security {

namespace {

constexpr int kFormat = 1;
constexpr std::string_view kFileName = "values.cbor";

struct SharedSlot {
    std::mutex mutex;
    std::unique_ptr<CloudKeyValueStore> instance;
};

SharedSlot& sharedSlot() {
    static SharedSlot slot;
    return slot;
}

std::int64_t toLongLong(double value) {
    // Out-of-range conversion is undefined; clamp the way a saturating cast would.
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

struct CloudKeyValueStore::State {
    std::filesystem::path folder;
    std::filesystem::path file;

    mutable std::mutex mutex;  // guards values and generation
    std::map<std::string, Json, std::less<>> values;
    std::uint64_t generation = 0;

    std::mutex ioMutex;  // one writer at a time; taken before mutex, never after
    std::uint64_t savedGeneration = 0;

    void put(std::string_view key, Json value) {
        std::lock_guard lock(mutex);
        if (auto it = values.find(key); it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        ++generation;
    }

    template <class Read>
    auto read(std::string_view key, Read&& reader) const {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        return reader(it == values.end() ? nullptr : &it->second);
    }

    void load();
    bool save();
};

void CloudKeyValueStore::State::load() {
    if (auto ec = detail::ensurePrivateFolder(folder)) {
        foundation::log(foundation::LogLevel::error,
                        "CloudKeyValueStore: cannot prepare folder " + folder.string() + ": " + ec.message());
        return;
    }
    auto contents = detail::readPrivateFile(file);
    if (contents.error) {
        foundation::log(foundation::LogLevel::error, "CloudKeyValueStore: cannot read " + file.string() + ": " +
                                                         contents.error.message() + "; starting empty");
        return;
    }
    if (!contents.bytes) return;

    // Parser messages may quote stored bytes, so none of them is passed on.
    std::map<std::string, Json, std::less<>> loaded;
    bool valid = false;
    try {
        auto root = Json::from_cbor(*contents.bytes);
        if (root.is_object() && root.value("format", 0) == kFormat && root.contains("values") &&
            root["values"].is_object()) {
            for (auto& [key, value] : root["values"].items()) loaded.emplace(key, std::move(value));
            valid = true;
        }
    } catch (const Json::exception&) {
    }
    if (!valid) {
        foundation::log(foundation::LogLevel::warning,
                        "CloudKeyValueStore: " + file.string() + " is damaged; starting empty");
        return;
    }
    std::lock_guard lock(mutex);
    values = std::move(loaded);
}

bool CloudKeyValueStore::State::save() {
    std::lock_guard io(ioMutex);
    std::string bytes;
    std::uint64_t saving = 0;
    {
        std::lock_guard lock(mutex);
        if (savedGeneration == generation) return true;
        saving = generation;
        Json all = Json::object();
        for (const auto& [key, value] : values) all[key] = value;
        const auto encoded = Json::to_cbor(Json{{"format", kFormat}, {"values", std::move(all)}});
        bytes.assign(encoded.begin(), encoded.end());
    }
    if (auto ec = detail::writePrivateFile(file, bytes)) {
        foundation::log(foundation::LogLevel::error,
                        "CloudKeyValueStore: cannot save " + file.string() + ": " + ec.message());
        return false;
    }
    savedGeneration = saving;
    return true;
}

CloudKeyValueStore& CloudKeyValueStore::shared() {
    auto& slot = sharedSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.instance) {
        slot.instance = std::make_unique<CloudKeyValueStore>();
        // Registered on first use; a reset drops the instance and the next use registers again.
        foundation::registerSharedInstanceReset("security.CloudKeyValueStore",
                                                [] { CloudKeyValueStore::resetShared(); });
    }
    return *slot.instance;
}

void CloudKeyValueStore::resetShared() {
    std::unique_ptr<CloudKeyValueStore> old;
    {
        auto& slot = sharedSlot();
        std::lock_guard lock(slot.mutex);
        old = std::move(slot.instance);
    }
}

CloudKeyValueStore::CloudKeyValueStore() : CloudKeyValueStore(foundation::FileLocations::library() / "CloudKeyValue") {}

CloudKeyValueStore::CloudKeyValueStore(std::filesystem::path folder) : state_(std::make_unique<State>()) {
    state_->file = folder / kFileName;
    state_->folder = std::move(folder);
    state_->load();
}

CloudKeyValueStore::~CloudKeyValueStore() { state_->save(); }

void CloudKeyValueStore::setString(std::string_view value, std::string_view key) { state_->put(key, Json(value)); }
void CloudKeyValueStore::setDouble(double value, std::string_view key) { state_->put(key, Json(value)); }
void CloudKeyValueStore::setLongLong(std::int64_t value, std::string_view key) { state_->put(key, Json(value)); }
void CloudKeyValueStore::setBool(bool value, std::string_view key) { state_->put(key, Json(value)); }

void CloudKeyValueStore::setData(std::span<const std::uint8_t> value, std::string_view key) {
    state_->put(key, Json::binary(std::vector<std::uint8_t>(value.begin(), value.end())));
}

void CloudKeyValueStore::setObject(const Json& value, std::string_view key) {
    if (value.is_null()) {
        removeObject(key);
    } else {
        state_->put(key, value);
    }
}

std::optional<std::string> CloudKeyValueStore::getString(std::string_view key) const {
    return state_->read(key, [](const Json* value) -> std::optional<std::string> {
        if (!value || !value->is_string()) return std::nullopt;
        return value->get<std::string>();
    });
}

std::optional<CloudKeyValueStore::Data> CloudKeyValueStore::getData(std::string_view key) const {
    return state_->read(key, [](const Json* value) -> std::optional<Data> {
        if (!value || !value->is_binary()) return std::nullopt;
        const auto& bytes = value->get_binary();
        return Data(bytes.begin(), bytes.end());
    });
}

double CloudKeyValueStore::getDouble(std::string_view key) const {
    return state_->read(key, [](const Json* value) {
        if (!value) return 0.0;
        if (value->is_number()) return value->get<double>();
        if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
        return 0.0;
    });
}

std::int64_t CloudKeyValueStore::getLongLong(std::string_view key) const {
    return state_->read(key, [](const Json* value) -> std::int64_t {
        if (!value) return 0;
        if (value->is_number_float()) return toLongLong(value->get<double>());
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(number);
        }
        if (value->is_number_integer()) return value->get<std::int64_t>();
        if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
        return 0;
    });
}

bool CloudKeyValueStore::getBool(std::string_view key) const {
    return state_->read(key, [](const Json* value) {
        if (!value) return false;
        if (value->is_boolean()) return value->get<bool>();
        if (value->is_number_float()) return value->get<double>() != 0.0;
        if (value->is_number()) return value->get<std::int64_t>() != 0;
        return false;
    });
}

Json CloudKeyValueStore::getObject(std::string_view key) const {
    return state_->read(key, [](const Json* value) { return value ? *value : Json(); });
}

void CloudKeyValueStore::removeObject(std::string_view key) {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->values.find(key); it != state_->values.end()) {
        state_->values.erase(it);
        ++state_->generation;
    }
}

bool CloudKeyValueStore::synchronize() { return state_->save(); }

const std::filesystem::path& CloudKeyValueStore::folder() const { return state_->folder; }

}  // namespace kartova::security
