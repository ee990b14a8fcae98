#pragma once

#include "foundation/Json.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

enum class QuilloPlistManagerError {
    fileNotWritten,
    fileDoesNotExist,
    fileUnavailable,
    fileAlreadyEmpty,
    keyValuePairAlreadyExists,
    keyValuePairDoesNotExist,
};

std::string_view toString(QuilloPlistManagerError error);

/// What the Plist operations throw.
class QuilloPlistManagerException : public std::runtime_error {
public:
    explicit QuilloPlistManagerException(QuilloPlistManagerError error)
        : std::runtime_error(std::string(toString(error))), error_(error) {}
    QuilloPlistManagerError error() const { return error_; }

private:
    QuilloPlistManagerError error_;
};

/// One named property list: the template <bundle>/<name>.plist and its writable copy
/// <documents>/Other/<name>.plist. Holds only the name.
class Plist {
public:
    /// Opens the list, copying the template when the writable copy is missing; none when there
    /// is no template or it cannot be copied (logged).
    static std::optional<Plist> open(std::string name);
    /// The root of the list open() gives. A copy unchanged since a read that found it settled
    /// costs two stats: nothing is opened, parsed or copied.
    static std::shared_ptr<const Json> openRoot(const std::string& name);

    const std::string& name() const { return name_; }
    /// The template in the SDK's resource bundle, when there is one.
    std::optional<std::filesystem::path> sourcePath() const;
    std::optional<std::filesystem::path> destinationPath() const;

    /// The copy's root dictionary; none when the copy is missing or is not a dictionary.
    std::optional<Json> getMutablePlistFile() const;
    /// getMutablePlistFile() without the copy: the parse shared by every reader of these bytes.
    std::shared_ptr<const Json> root() const;
    /// Like getMutablePlistFile(); throws (QuilloPlistManagerException) fileDoesNotExist when the
    /// copy is missing.
    std::optional<Json> getValuesInPlistFile() const;
    /// Replaces the copy as a whole (through a temporary file and a rename). Throws
    /// fileDoesNotExist when the copy is missing, fileNotWritten when writing fails (also for a
    /// value a property list cannot hold, such as null).
    void addValuesToPlistFile(const Json& dictionary) const;

private:
    explicit Plist(std::string name) : name_(std::move(name)) {}
    static std::optional<Json> parse(const std::string& bytes);
    /// destinationPath() without making the folder.
    std::optional<std::filesystem::path> copyPath() const;
    std::string name_;
};

/// A key-value store over named property lists whose roots are dictionaries. Every operation
/// reads the whole list and writing ones rewrite it whole (a save that changes nothing writes
/// nothing); a list's parse is reused while its file holds the same bytes, and once the file has
/// been unchanged for a while, while its stat (file, size, times) stays the same. Writers of one
/// list are serialised, so two of them never lose each other's change. Callbacks run on the
/// caller's thread before the operation returns.
///
/// Keys of addNew, save and removeValueKeyPair name top-level entries as whole texts (dots
/// included); getValue and keyAlreadyExists read a key as a dotted path.
class QuilloPlistManager {
public:
    using Completion = std::function<void(std::optional<QuilloPlistManagerError>)>;
    using ValueCompletion = std::function<void(std::optional<Json>, std::optional<QuilloPlistManagerError>)>;

    static QuilloPlistManager& shared();

    /// Sets the logging switch and opens every named list (copying missing ones).
    void start(const std::vector<std::string>& plistNames, bool logging);
    /// Adds a top-level entry; keyValuePairAlreadyExists when the key exists.
    void addNew(const Json& value, const std::string& key, const std::string& toPlistWithName,
                const Completion& completion);
    /// Removes a top-level entry; keyValuePairDoesNotExist when the (dotted) key names nothing.
    void removeValueKeyPair(const std::string& key, const std::string& fromPlistWithName,
                            const Completion& completion);
    /// Empties the list; fileAlreadyEmpty when it is empty.
    void removeAllKeyValuePairs(const std::string& fromPlistWithName, const Completion& completion);
    /// Replaces the value of an existing top-level entry; an absent key changes nothing (and
    /// still reports success).
    void save(const Json& value, const std::string& forKey, const std::string& toPlistWithName,
              const Completion& completion);
    /// The value at the dotted key path (the lenient walk of Utilities::getValue). The callback
    /// runs only when the list cannot be opened.
    std::optional<Json> getValue(const std::string& forKey, const std::string& fromPlistWithName,
                                 const ValueCompletion& completion = nullptr, bool debugPrint = false);
    bool keyAlreadyExists(const std::string& key, const std::string& inPlistWithName);

    bool logPlistManager() const { return logPlistManager_.load(); }

    /// Back to the state of a fresh process (logging off, the machine's clock).
    void reset();

    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    /// The clock a copy's age is read on, against the file system's change times; none for the
    /// machine's. Tests move it on instead of waiting.
    static void setWallClock(WallClock clock);

private:
    QuilloPlistManager() = default;

    void log(std::string_view message) const;
    void logAction(const Plist& plist, const std::string& name) const;
    /// Opens the list and reads its dictionary; logs and gives none when either fails.
    std::optional<std::pair<Plist, Json>> commonStart(const std::string& name) const;
    std::optional<QuilloPlistManagerError> commonEnd(const Plist& plist, const Json& dictionary,
                                                     const std::string& name) const;
    bool keyExistsUnlocked(const std::string& key, const std::string& name) const;

    std::atomic<bool> logPlistManager_{false};
};

}  // namespace kartova
