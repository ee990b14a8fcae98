#include "demobackend/BackendState.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>

namespace kartova::demo {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string phoneDigits(std::string_view phone) {
    std::string out;
    for (const char c : phone) {
        if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

BackendState::BackendState(std::filesystem::path dataFolder,
                           const std::optional<std::filesystem::path>& catalogueFolder)
    : dataFolder_(std::move(dataFolder)), random_(std::random_device{}()) {
    if (!catalogueFolder) return;
    std::ifstream in(*catalogueFolder / "catalogue.json", std::ios::binary);
    const auto manifest = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!manifest.is_object() || !manifest.value("version", nlohmann::json()).is_number_integer() ||
        !manifest.value("defaultStoreId", nlohmann::json()).is_string()) {
        std::cerr << "demo-backend: no catalogue.json in " << *catalogueFolder << "\n";
        return;
    }
    catalogue_ = CatalogueFiles{*catalogueFolder, manifest["version"].get<std::int64_t>(),
                                manifest["defaultStoreId"].get<std::string>()};
    for (const auto& id : manifest.value("storeIds", nlohmann::json::array())) {
        if (id.is_string()) catalogue_->storeIds.push_back(id.get<std::string>());
    }
}

nlohmann::json BackendState::readFixture(const std::filesystem::path& relative) const {
    std::ifstream in(dataFolder_ / relative, std::ios::binary);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

std::string BackendState::randomText(std::size_t length) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(random_)];
    return text;
}

DemoUser* BackendState::find(std::int64_t userId) {
    const auto it = users_.find(userId);
    return it == users_.end() ? nullptr : &it->second;
}

const DemoUser* BackendState::find(std::int64_t userId) const {
    const auto it = users_.find(userId);
    return it == users_.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> BackendState::createUser(const std::string& username, const std::string& password,
                                                     nlohmann::json profile) {
    std::lock_guard lock(mutex_);
    if (username.empty()) return std::nullopt;
    const auto wanted = lower(username);
    for (const auto& [id, user] : users_) {
        if (lower(user.username) == wanted) return std::nullopt;
    }
    DemoUser user;
    user.id = nextUserId_++;
    user.username = username;
    user.password = password;
    user.profile = profile.is_object() ? std::move(profile) : nlohmann::json::object();
    const auto id = user.id;
    users_.emplace(id, std::move(user));
    return id;
}

std::int64_t BackendState::createGuest() {
    std::lock_guard lock(mutex_);
    DemoUser user;
    user.id = nextUserId_++;
    user.username = "guest-" + std::to_string(user.id);
    user.guest = true;
    const auto id = user.id;
    users_.emplace(id, std::move(user));
    return id;
}

std::optional<std::int64_t> BackendState::findUser(const std::string& username) const {
    std::lock_guard lock(mutex_);
    const auto wanted = lower(username);
    for (const auto& [id, user] : users_) {
        if (!user.guest && lower(user.username) == wanted) return id;
    }
    return std::nullopt;
}

std::optional<std::int64_t> BackendState::findByPhone(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    const auto wanted = phoneDigits(phone);
    if (wanted.empty()) return std::nullopt;
    for (const auto& [id, user] : users_) {
        if (phoneDigits(user.phone) == wanted) return id;
    }
    return std::nullopt;
}

std::optional<std::int64_t> BackendState::findByFacebookId(const std::string& facebookId) const {
    std::lock_guard lock(mutex_);
    if (facebookId.empty()) return std::nullopt;
    for (const auto& [id, user] : users_) {
        if (user.facebookId == facebookId) return id;
    }
    return std::nullopt;
}

std::optional<std::int64_t> BackendState::checkPassword(const std::string& username,
                                                        const std::string& password) const {
    std::lock_guard lock(mutex_);
    const auto wanted = lower(username);
    for (const auto& [id, user] : users_) {
        if (lower(user.username) == wanted && !user.password.empty() && user.password == password) return id;
    }
    return std::nullopt;
}

bool BackendState::changePassword(std::int64_t userId, const std::string& username, const std::string& password,
                                  const std::string& newPassword) {
    std::lock_guard lock(mutex_);
    auto* user = find(userId);
    if (!user || lower(user->username) != lower(username) || user->password.empty() || user->password != password ||
        newPassword.empty()) {
        return false;
    }
    user->password = newPassword;
    return true;
}

std::optional<DemoUser> BackendState::user(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    const auto* user = find(userId);
    return user ? std::optional<DemoUser>(*user) : std::nullopt;
}

bool BackendState::updateUser(std::int64_t userId, const std::function<void(DemoUser&)>& change) {
    std::lock_guard lock(mutex_);
    auto* user = find(userId);
    if (!user) return false;
    change(*user);
    return true;
}

std::string BackendState::issueSecretCode(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto old = secretCodeOfUser_.find(userId); old != secretCodeOfUser_.end()) secretCodes_.erase(old->second);
    auto code = randomText(32);
    secretCodes_[code] = userId;
    secretCodeOfUser_[userId] = code;
    return code;
}

std::optional<std::int64_t> BackendState::userForSecretCode(const std::string& secretCode) const {
    std::lock_guard lock(mutex_);
    const auto it = secretCodes_.find(secretCode);
    return it == secretCodes_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::string BackendState::issueToken(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto old = tokenOfUser_.find(userId); old != tokenOfUser_.end()) tokens_.erase(old->second);
    auto token = randomText(40);
    tokens_[token] = TokenRecord{userId, TokenStatus::valid};
    tokenOfUser_[userId] = token;
    return token;
}

TokenStatus BackendState::tokenStatus(const std::string& token, std::int64_t* userId) const {
    std::lock_guard lock(mutex_);
    const auto it = tokens_.find(token);
    if (it == tokens_.end()) return TokenStatus::unknown;
    if (userId) *userId = it->second.userId;
    return it->second.status;
}

void BackendState::renewSession(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto token = tokenOfUser_.find(userId); token != tokenOfUser_.end()) {
        auto& record = tokens_[token->second];
        if (record.status == TokenStatus::expired) record.status = TokenStatus::valid;
    }
}

void BackendState::signOut(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto token = tokenOfUser_.find(userId); token != tokenOfUser_.end()) {
        tokens_.erase(token->second);
        tokenOfUser_.erase(token);
    }
    if (const auto code = secretCodeOfUser_.find(userId); code != secretCodeOfUser_.end()) {
        secretCodes_.erase(code->second);
        secretCodeOfUser_.erase(code);
    }
    std::erase_if(clients_, [userId](const auto& entry) { return entry.second == userId; });
}

void BackendState::expireToken(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto token = tokenOfUser_.find(userId); token != tokenOfUser_.end()) {
        tokens_[token->second].status = TokenStatus::expired;
    }
}

void BackendState::revokeToken(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto token = tokenOfUser_.find(userId); token != tokenOfUser_.end()) {
        tokens_[token->second].status = TokenStatus::revoked;
    }
}

void BackendState::endSession(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (const auto token = tokenOfUser_.find(userId); token != tokenOfUser_.end()) {
        tokens_[token->second].status = TokenStatus::sessionEnded;
    }
}

std::optional<std::string> BackendState::tokenOf(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    const auto it = tokenOfUser_.find(userId);
    return it == tokenOfUser_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> BackendState::secretCodeOf(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    const auto it = secretCodeOfUser_.find(userId);
    return it == secretCodeOfUser_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void BackendState::bindClient(const std::string& key, std::int64_t userId) {
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    clients_[key] = userId;
}

std::optional<std::int64_t> BackendState::boundUser(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = clients_.find(key);
    return it == clients_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::string BackendState::sendSmsCode(const std::string& phone) {
    std::lock_guard lock(mutex_);
    std::string code;
    if (fixedSmsCode_) {
        code = *fixedSmsCode_;
    } else {
        std::uniform_int_distribution<int> digit(0, 9);
        for (int i = 0; i < 4; ++i) code += static_cast<char>('0' + digit(random_));
    }
    smsCodes_[phoneDigits(phone)] = code;
    return code;
}

bool BackendState::verifySmsCode(const std::string& phone, const std::string& code) {
    std::lock_guard lock(mutex_);
    const auto it = smsCodes_.find(phoneDigits(phone));
    if (it == smsCodes_.end() || code.empty() || it->second != code) return false;
    smsCodes_.erase(it);  // single use
    return true;
}

std::optional<std::string> BackendState::lastSmsCode(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    const auto it = smsCodes_.find(phoneDigits(phone));
    return it == smsCodes_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> BackendState::issueResetCode(const std::string& username) {
    std::lock_guard lock(mutex_);
    const auto name = lower(username);
    const auto account = std::find_if(users_.begin(), users_.end(), [&](const auto& entry) {
        return !entry.second.guest && lower(entry.second.username) == name;
    });
    if (name.empty() || account == users_.end() || account->second.password.empty()) return std::nullopt;
    std::string code;
    if (fixedSmsCode_) {
        code = *fixedSmsCode_;
    } else {
        std::uniform_int_distribution<int> digit(0, 9);
        for (int i = 0; i < 6; ++i) code += static_cast<char>('0' + digit(random_));
    }
    resetCodes_[name] = code;
    // Letters and digits, so that every password rule of the sign-in pages lets it through.
    std::string temporary = "Kv";
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 6; ++i) temporary += static_cast<char>('0' + digit(random_));
    temporaryPasswords_[name] = temporary;
    return code;
}

std::optional<std::string> BackendState::lastTemporaryPassword(const std::string& username) const {
    std::lock_guard lock(mutex_);
    const auto it = temporaryPasswords_.find(lower(username));
    return it == temporaryPasswords_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::int64_t> BackendState::useTemporaryPassword(const std::string& username,
                                                               const std::string& password) {
    std::lock_guard lock(mutex_);
    const auto name = lower(username);
    const auto it = temporaryPasswords_.find(name);
    if (it == temporaryPasswords_.end() || password.empty() || it->second != password) return std::nullopt;
    for (auto& [id, account] : users_) {
        if (account.guest || lower(account.username) != name) continue;
        account.password = password;
        temporaryPasswords_.erase(it);
        resetCodes_.erase(name);
        return id;
    }
    return std::nullopt;
}

bool BackendState::resetPassword(const std::string& username, const std::string& code,
                                 const std::string& newPassword) {
    std::lock_guard lock(mutex_);
    const auto name = lower(username);
    const auto it = resetCodes_.find(name);
    if (it == resetCodes_.end() || code.empty() || it->second != code || newPassword.empty()) return false;
    for (auto& [id, account] : users_) {
        if (account.guest || lower(account.username) != name) continue;
        account.password = newPassword;
        resetCodes_.erase(it);  // single use
        temporaryPasswords_.erase(name);
        return true;
    }
    return false;
}

std::optional<std::string> BackendState::lastResetCode(const std::string& username) const {
    std::lock_guard lock(mutex_);
    const auto it = resetCodes_.find(lower(username));
    return it == resetCodes_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void BackendState::setFixedSmsCode(std::optional<std::string> code) {
    std::lock_guard lock(mutex_);
    fixedSmsCode_ = std::move(code);
}

void BackendState::setLanguages(std::optional<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_ = std::move(languages);
}

std::optional<std::string> BackendState::languages() const {
    std::lock_guard lock(mutex_);
    return languages_;
}

void BackendState::setPrices(std::shared_ptr<PriceCatalogueStore> prices) {
    std::lock_guard lock(mutex_);
    prices_ = std::move(prices);
}

std::shared_ptr<PriceCatalogueStore> BackendState::prices() const {
    std::lock_guard lock(mutex_);
    return prices_;
}

}  // namespace kartova::demo
