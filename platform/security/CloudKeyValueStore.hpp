#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::security {

/// The cloud key-value store: small values shared between a user's devices. On Linux there is no
/// other device, so it is a private local store (<library>/CloudKeyValue, 0700, one 0600 file).
/// Writes change memory at once; synchronize() saves them atomically, and destruction saves what
/// is still pending. Thread-safe. Values are never logged.
class CloudKeyValueStore {
public:
    using Data = std::vector<std::uint8_t>;

    /// The process-wide store over <library>/CloudKeyValue, made on first use.
    static CloudKeyValueStore& shared();
    /// Drops the shared store (saving what is pending) so the next shared() starts afresh.
    static void resetShared();

    CloudKeyValueStore();
    explicit CloudKeyValueStore(std::filesystem::path folder);
    ~CloudKeyValueStore();
    CloudKeyValueStore(const CloudKeyValueStore&) = delete;
    CloudKeyValueStore& operator=(const CloudKeyValueStore&) = delete;

    void setString(std::string_view value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setLongLong(std::int64_t value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setData(std::span<const std::uint8_t> value, std::string_view key);
    /// Any JSON value (data goes in as a JSON binary); null removes the key.
    void setObject(const Json& value, std::string_view key);

    /// Nothing when absent or not of that kind.
    std::optional<std::string> getString(std::string_view key) const;
    std::optional<Data> getData(std::string_view key) const;
    /// Numbers and booleans convert into each other; anything else reads as 0 / false.
    double getDouble(std::string_view key) const;
    std::int64_t getLongLong(std::string_view key) const;
    bool getBool(std::string_view key) const;
    /// The stored value as it was set; null when absent.
    Json getObject(std::string_view key) const;

    void removeObject(std::string_view key);

    /// Saves pending changes. True when everything set so far is on disk.
    bool synchronize();

    const std::filesystem::path& folder() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kartova::security
