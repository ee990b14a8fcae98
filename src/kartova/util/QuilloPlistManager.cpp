#include "kartova/util/QuilloPlistManager.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/PlistValue.hpp"
#include "kartova/util/ResourcesFileManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kartova {

namespace fs = std::filesystem;

namespace {

// Property-list dates count from 2001-01-01; ours from 1970-01-01.
constexpr double kReferenceDateOffset = 978307200.0;

struct PlistNode {
    plist_t node = nullptr;
    explicit PlistNode(plist_t n = nullptr) : node(n) {}
    ~PlistNode() {
        if (node) plist_free(node);
    }
    PlistNode(const PlistNode&) = delete;
    PlistNode& operator=(const PlistNode&) = delete;
    plist_t release() { return std::exchange(node, nullptr); }
    void reset(plist_t n) {
        if (node) plist_free(node);
        node = n;
    }
};

struct MallocText {
    char* text = nullptr;
    ~MallocText() { std::free(text); }
};

Json fromPlist(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return value != 0;
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // libplist keeps negative integers as their two's complement.
            return static_cast<std::int64_t>(value);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_STRING: {
            // Read with its length: a string may hold NUL bytes, which the copying getter
            // asserts against (aborting the process).
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
        }
        case PLIST_DATA: {
            MallocText value;
            uint64_t length = 0;
            plist_get_data_val(node, &value.text, &length);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.text);
            return Json::binary(std::vector<std::uint8_t>(bytes, bytes + length));
        }
        case PLIST_DATE: {
            int32_t seconds = 0;
            int32_t micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            return plist::makeDate(kReferenceDateOffset + seconds + micros / 1e6);
        }
        case PLIST_ARRAY: {
            Json array = Json::array();
            const uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) array.push_back(fromPlist(plist_array_get_item(node, i)));
            return array;
        }
        case PLIST_DICT: {
            Json object = Json::object();
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            while (iter) {
                MallocText key;
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, &key.text, &value);
                if (!key.text) break;
                object[key.text] = fromPlist(value);
            }
            std::free(iter);
            return object;
        }
        default: return nullptr;
    }
}

// Null is not a property-list value: such a dictionary cannot be written.
plist_t toPlist(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean: return plist_new_bool(value.get<bool>() ? 1 : 0);
        case Json::value_t::number_integer: return plist_new_uint(static_cast<uint64_t>(value.get<std::int64_t>()));
        case Json::value_t::number_unsigned: return plist_new_uint(value.get<std::uint64_t>());
        case Json::value_t::number_float: return plist_new_real(value.get<double>());
        case Json::value_t::string: return plist_new_string(value.get_ref<const std::string&>().c_str());
        case Json::value_t::binary: {
            if (auto date = plist::dateValue(value)) {
                const double since2001 = *date - kReferenceDateOffset;
                const double whole = std::floor(since2001);
                return plist_new_date(static_cast<int32_t>(whole),
                                      static_cast<int32_t>(std::lround((since2001 - whole) * 1e6)));
            }
            const auto& bytes = value.get_binary();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Json::value_t::array: {
            PlistNode array(plist_new_array());
            for (const auto& element : value) {
                plist_t item = toPlist(element);
                if (!item) return nullptr;
                plist_array_append_item(array.node, item);
            }
            return array.release();
        }
        case Json::value_t::object: {
            PlistNode dict(plist_new_dict());
            for (const auto& [key, element] : value.items()) {
                plist_t item = toPlist(element);
                if (!item) return nullptr;
                plist_dict_set_item(dict.node, key.c_str(), item);
            }
            return dict.release();
        }
        case Json::value_t::null:
        case Json::value_t::discarded: return nullptr;
    }
    return nullptr;
}

// The runtime kind the type warning names.
std::string_view kindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: return "String";
        case Json::value_t::boolean: return "Bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "Number";
        case Json::value_t::binary: return plist::dateValue(value) ? "Date" : "Data";
        case Json::value_t::array: return "Array";
        case Json::value_t::object: return "Dictionary";
        default: return "Null";
    }
}

std::string textForm(const Json& value) {
    return value.is_string() ? value.get<std::string>() : Utilities::debugDescription(value);
}

// One lock per list: a writer's read, change and rewrite happen as one step.
std::mutex& listMutex(const std::string& name) {
    static std::mutex registryMutex;
    static std::unordered_map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard lock(registryMutex);
    auto& mutex = locks[name];
    if (!mutex) mutex = std::make_unique<std::mutex>();
    return *mutex;
}

void plistLog(std::string_view message) {
    if (!QuilloPlistManager::shared().logPlistManager()) return;
    std::string line = "[QuilloPlistManager] ";
    line.append(message);
    Utilities::writeLogLine(line);
}

ResourcesFileManager otherFolder() {
    return ResourcesFileManager(SearchPathDirectory::documentDirectory,
                                ResourcesFileManager::ResourceListsDirecoties::other);
}

}  // namespace

std::string_view toString(QuilloPlistManagerError error) {
    switch (error) {
        case QuilloPlistManagerError::fileNotWritten: return "fileNotWritten";
        case QuilloPlistManagerError::fileDoesNotExist: return "fileDoesNotExist";
        case QuilloPlistManagerError::fileUnavailable: return "fileUnavailable";
        case QuilloPlistManagerError::fileAlreadyEmpty: return "fileAlreadyEmpty";
        case QuilloPlistManagerError::keyValuePairAlreadyExists: return "keyValuePairAlreadyExists";
        case QuilloPlistManagerError::keyValuePairDoesNotExist: return "keyValuePairDoesNotExist";
    }
    return "fileUnavailable";
}

// --- Plist ----------------------------------------------------------------------------------

std::optional<fs::path> Plist::sourcePath() const {
    if (!isPlainFileName(name_)) return std::nullopt;
    auto path = foundation::FileLocations::bundleResources() / (name_ + ".plist");
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<fs::path> Plist::destinationPath() const { return otherFolder().destinationPathForPlist(name_); }

std::optional<Plist> Plist::open(std::string name) {
    Plist plist(std::move(name));
    const auto source = plist.sourcePath();
    if (!source) {
        const auto& n = plist.name_;
        plistLog("WARNING: The " + n +
                 ".plist could not be initialized because it does not exist in the main bundle. Unable to copy "
                 "file into the Document Directory of the app. Please add a plist file named " +
                 n + ".plist into the main bundle (your project).");
        return std::nullopt;
    }
    const auto destination = plist.destinationPath();
    if (!destination) return std::nullopt;
    std::error_code error;
    if (fs::exists(*destination, error)) {
        if (plist.root()) return plist;
        // A damaged copy would fail every later start the same way: the bundle's replaces it.
        Utilities::print("[QuilloPlistManager] " + plist.name_ +
                         ".plist in the documents folder cannot be read; copying it again from the main bundle");
    }

    std::string bytes;
    error = readFileContents(*source, bytes);
    if (!error) error = foundation::writeFileAtomically(*destination, bytes);
    if (error) {
        plistLog("Unable to copy file. ERROR: " + error.message());
        return std::nullopt;
    }
    return plist;
}

namespace {

// What a stat tells of a copy: any change of the file moves one of these.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
           a.changed == b.changed;
}

FileStamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

std::chrono::system_clock::time_point timeOf(const timespec& time) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// File systems stamp a change with a coarse clock, so a copy changed twice within one step can
// keep its stamp. Only a stamp older than this when read is trusted to move with every change.
constexpr auto kSettleTime = std::chrono::seconds(2);

// The last parse of each copy with the bytes it was made from. Launches and layouts read the
// same lists many times: a settled copy whose stamp has not moved is not read again, any other
// is read and its parse reused while the bytes are the same (the same bytes always parse the
// same, whoever wrote them).
struct ParsedCopy {
    std::string bytes;
    std::shared_ptr<const Json> root;
    FileStamp stamp;
    bool settled = false;
};

struct ParsedCopies {
    std::mutex mutex;
    std::unordered_map<std::string, ParsedCopy> copies;
    QuilloPlistManager::WallClock clock;

    std::chrono::system_clock::time_point now() {
        std::lock_guard lock(mutex);
        return clock ? clock() : std::chrono::system_clock::now();
    }
};

ParsedCopies& parsedCopies() {
    static auto* copies = new ParsedCopies;  // never destroyed: readers may run during exit
    return *copies;
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file and the stamp of what was opened.
std::error_code readStamped(const fs::path& path, std::string& bytes, FileStamp& stamp) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return {errno, std::generic_category()};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return {errno, std::generic_category()};
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    stamp = stampOf(info);
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count == 0) return {};
        if (count < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

std::optional<fs::path> Plist::copyPath() const { return otherFolder().existingPathForPlist(name_); }

std::shared_ptr<const Json> Plist::root() const {
    const auto path = copyPath();
    if (!path) return nullptr;
    auto& cache = parsedCopies();
    const std::string key = path->string();
    if (struct stat info {}; ::stat(path->c_str(), &info) == 0) {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.copies.find(key);
        if (found != cache.copies.end() && found->second.settled && sameStamp(found->second.stamp, stampOf(info))) {
            return found->second.root;
        }
    }
    // Taken before the read: a change after it stamps a later time than a settled stamp's.
    const auto readAt = cache.now();
    std::string bytes;
    FileStamp stamp;
    if (readStamped(*path, bytes, stamp)) return nullptr;
    const bool settled = timeOf(stamp.changed) < readAt - kSettleTime;
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.copies.find(key);
        if (found != cache.copies.end() && found->second.bytes == bytes) {
            found->second.stamp = stamp;
            found->second.settled = settled;
            return found->second.root;
        }
    }
    auto parsed = parse(bytes);
    if (!parsed) return nullptr;
    auto root = std::make_shared<const Json>(std::move(*parsed));
    std::lock_guard lock(cache.mutex);
    cache.copies.insert_or_assign(key, ParsedCopy{std::move(bytes), root, stamp, settled});
    return root;
}

std::optional<Json> Plist::getMutablePlistFile() const {
    if (auto shared = root()) return *shared;
    return std::nullopt;
}

std::shared_ptr<const Json> Plist::openRoot(const std::string& name) {
    // A copy in place and readable needs neither the lock nor the template's copy.
    if (Plist plist(name); plist.sourcePath()) {
        if (auto shared = plist.root()) return shared;
    }
    std::optional<Plist> opened;
    {
        // Only an opening that copies from the bundle needs the lock: writers replace the file
        // by renaming, so a reader always sees one whole version.
        std::lock_guard lock(listMutex(name));
        opened = open(name);
    }
    return opened ? opened->root() : nullptr;
}

std::optional<Json> Plist::parse(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    PlistNode owned(root);
    if (root && plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        // A binary list can hold a key with a NUL byte, which the key getter asserts against
        // (aborting the process); the same list read back from its XML form cannot.
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        plist_t fromXml = nullptr;
        if (xml) plist_from_xml(xml, length, &fromXml);
        plist_to_xml_free(xml);
        owned.reset(fromXml);
        root = fromXml;
    }
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
    return fromPlist(root);
}

std::optional<Json> Plist::getValuesInPlistFile() const {
    const auto destination = destinationPath();
    std::error_code error;
    if (!destination || !fs::exists(*destination, error)) throw QuilloPlistManagerException(QuilloPlistManagerError::fileDoesNotExist);
    return getMutablePlistFile();
}

void Plist::addValuesToPlistFile(const Json& dictionary) const {
    const auto destination = destinationPath();
    std::error_code error;
    if (!destination || !fs::exists(*destination, error)) {
        plistLog("File does not exist");
        throw QuilloPlistManagerException(QuilloPlistManagerError::fileDoesNotExist);
    }
    PlistNode root(dictionary.is_object() ? toPlist(dictionary) : nullptr);
    char* xml = nullptr;
    uint32_t length = 0;
    if (root.node) plist_to_xml(root.node, &xml, &length);
    if (xml) {
        error = foundation::writeFileAtomically(*destination, std::string_view(xml, length));
        plist_to_xml_free(xml);
    }
    if (!xml || error) {
        plistLog("File not written successfully");
        throw QuilloPlistManagerException(QuilloPlistManagerError::fileNotWritten);
    }
}

// --- QuilloPlistManager ---------------------------------------------------------------------

QuilloPlistManager& QuilloPlistManager::shared() {
    static QuilloPlistManager* instance = [] {
        auto* manager = new QuilloPlistManager();
        foundation::registerSharedInstanceReset("QuilloPlistManager", [manager] { manager->reset(); });
        return manager;
    }();
    return *instance;
}

void QuilloPlistManager::reset() {
    logPlistManager_.store(false);
    setWallClock(nullptr);
}

void QuilloPlistManager::setWallClock(WallClock clock) {
    auto& cache = parsedCopies();
    std::lock_guard lock(cache.mutex);
    cache.clock = std::move(clock);
}

void QuilloPlistManager::log(std::string_view message) const { plistLog(message); }

void QuilloPlistManager::start(const std::vector<std::string>& plistNames, bool logging) {
    logPlistManager_.store(logging);
    log("Starting QuilloPlistManager . . .");
    for (const auto& name : plistNames) {
        std::lock_guard lock(listMutex(name));
        if (Plist::open(name)) log("Initialized '" + name + ".plist'");
    }
    log("Initialization complete.");
}

std::optional<std::pair<Plist, Json>> QuilloPlistManager::commonStart(const std::string& name) const {
    auto plist = Plist::open(name);
    std::optional<Json> dictionary;
    if (plist) dictionary = plist->getMutablePlistFile();
    if (!plist || !dictionary) {
        log("Unable to get '" + name + ".plist'");
        return std::nullopt;
    }
    return std::make_pair(std::move(*plist), std::move(*dictionary));
}

std::optional<QuilloPlistManagerError> QuilloPlistManager::commonEnd(const Plist& plist, const Json& dictionary,
                                                                     const std::string& name) const {
    std::optional<QuilloPlistManagerError> result;
    try {
        plist.addValuesToPlistFile(dictionary);
    } catch (const QuilloPlistManagerException& error) {
        log(toString(error.error()));
        result = error.error();
    }
    logAction(plist, name);
    return result;
}

void QuilloPlistManager::logAction(const Plist& plist, const std::string& name) const {
    if (!logPlistManager()) return;
    log("An Action has been performed. You can check if it went ok by taking a look at the current content of the '" +
        name + ".plist' file: ");
    try {
        const auto values = plist.getValuesInPlistFile();
        log(Utilities::debugDescription(values.value_or(Json::object())));
    } catch (const QuilloPlistManagerException& error) {
        log("Could not retreive '" + name + ".plist' values.");
        log(toString(error.error()));
    }
}

void QuilloPlistManager::addNew(const Json& value, const std::string& key, const std::string& toPlistWithName,
                                const Completion& completion) {
    const auto& name = toPlistWithName;
    std::optional<QuilloPlistManagerError> result;
    {
        std::lock_guard lock(listMutex(name));
        log("Starting to add value '" + textForm(value) + "' for key '" + key + "' to '" + name + ".plist' . . .");
        if (keyExistsUnlocked(key, name)) {
            log("Value for key '" + key + "' already exists. Not saving value. Not overwriting value.");
            result = QuilloPlistManagerError::keyValuePairAlreadyExists;
        } else if (auto opened = commonStart(name)) {
            auto& [plist, dictionary] = *opened;
            dictionary[key] = value;
            result = commonEnd(plist, dictionary, name);
        } else {
            result = QuilloPlistManagerError::fileUnavailable;
        }
    }
    if (completion) completion(result);
}

void QuilloPlistManager::removeValueKeyPair(const std::string& key, const std::string& fromPlistWithName,
                                            const Completion& completion) {
    const auto& name = fromPlistWithName;
    std::optional<QuilloPlistManagerError> result;
    {
        std::lock_guard lock(listMutex(name));
        log("Starting to remove Key-Value pair for '" + key + "' from '" + name + ".plist' . . .");
        if (!keyExistsUnlocked(key, name)) {
            log("Key-Value pair for key '" + key + "' does not exists. Remove canceled.");
            result = QuilloPlistManagerError::keyValuePairDoesNotExist;
        } else if (auto opened = commonStart(name)) {
            auto& [plist, dictionary] = *opened;
            // The whole text names a top-level entry, even when it holds dots.
            dictionary.erase(key);
            result = commonEnd(plist, dictionary, name);
        } else {
            result = QuilloPlistManagerError::fileUnavailable;
        }
    }
    if (completion) completion(result);
}

void QuilloPlistManager::removeAllKeyValuePairs(const std::string& fromPlistWithName, const Completion& completion) {
    const auto& name = fromPlistWithName;
    std::optional<QuilloPlistManagerError> result;
    {
        std::lock_guard lock(listMutex(name));
        if (auto opened = commonStart(name)) {
            auto& [plist, dictionary] = *opened;
            if (dictionary.empty()) {
                log("'" + name + ".plist' is already empty. Removal of all key-value pairs canceled.");
                result = QuilloPlistManagerError::fileAlreadyEmpty;
            } else {
                result = commonEnd(plist, Json::object(), name);
            }
        } else {
            result = QuilloPlistManagerError::fileUnavailable;
        }
    }
    if (completion) completion(result);
}

void QuilloPlistManager::save(const Json& value, const std::string& forKey, const std::string& toPlistWithName,
                              const Completion& completion) {
    const auto& name = toPlistWithName;
    std::optional<QuilloPlistManagerError> result;
    {
        std::lock_guard lock(listMutex(name));
        if (auto opened = commonStart(name)) {
            auto& [plist, dictionary] = *opened;
            const auto stored = dictionary.find(forKey);
            // Rewriting the list with what it already holds would change nothing but its time.
            const bool changes = stored != dictionary.end() && stored->dump() != value.dump();
            if (changes) {
                if (kindName(value) != kindName(*stored)) {
                    log("WARNING: You are saving a '" + std::string(kindName(value)) + "' typed value into a '" +
                        std::string(kindName(*stored)) +
                        "' typed value. Best practice is to save Int values to Int fields, String values to String "
                        "fields etc. (For example: '_NSContiguousString' to '__NSCFString' is ok too; they are both "
                        "String types) If you believe that this mismatch in the types of the values is ok and will "
                        "not break your code than disregard this message.");
                }
                *stored = value;
                result = commonEnd(plist, dictionary, name);
            }
        } else {
            result = QuilloPlistManagerError::fileUnavailable;
        }
    }
    if (completion) completion(result);
}

std::optional<Json> QuilloPlistManager::getValue(const std::string& forKey, const std::string& fromPlistWithName,
                                                 const ValueCompletion& completion, bool debugPrint) {
    const auto dictionary = Plist::openRoot(fromPlistWithName);
    if (!dictionary) {
        log("Unable to get '" + fromPlistWithName + ".plist'");
        if (completion) completion(std::nullopt, QuilloPlistManagerError::fileUnavailable);
        return std::nullopt;
    }
    const Json* value = Utilities::getValue(*dictionary, Utilities::splitKeyPath(forKey), debugPrint);
    if (!value) return std::nullopt;
    return *value;
}

bool QuilloPlistManager::keyAlreadyExists(const std::string& key, const std::string& inPlistWithName) {
    std::lock_guard lock(listMutex(inPlistWithName));
    return keyExistsUnlocked(key, inPlistWithName);
}

bool QuilloPlistManager::keyExistsUnlocked(const std::string& key, const std::string& name) const {
    const auto plist = Plist::open(name);
    const auto dictionary = plist ? plist->root() : nullptr;
    if (!dictionary) return false;
    const auto components = Utilities::splitKeyPath(key);
    const Json* current = &*dictionary;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        // A missing step stays where the walk is.
        const auto child = current->find(components[i]);
        if (child != current->end() && child->is_object()) current = &*child;
    }
    return current->contains(components.back());
}

}  // namespace kartova
