#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::demo {

/// Phone numbers compare by their digits only ("+972 50-1234567" is "972501234567").
std::string phoneDigits(std::string_view phone);

/// One account of the backend, kept in memory for the life of the server.
struct DemoUser {
    std::int64_t id = 0;
    std::string username;  // e-mail, phone number or a guest name
    std::string password;  // empty for accounts made by SMS code, social sign-in or as a guest
    std::string phone;
    std::string facebookId;
    bool guest = false;
    /// The registration fields as the client sent them.
    nlohmann::json profile = nlohmann::json::object();
    /// What later services keep per user (profile pages, addresses, carts ...), by service name.
    nlohmann::json data = nlohmann::json::object();
};

/// What the catalogue generator wrote into its folder ("catalogue.json").
struct CatalogueFiles {
    std::filesystem::path folder;
    std::int64_t version = 0;
    std::string defaultStoreId;
    /// Every store of the catalogue, the default one first (empty from an older generator).
    std::vector<std::string> storeIds;
};

/// How a presented user token stands.
enum class TokenStatus { valid, unknown, expired, revoked, sessionEnded };

class PriceCatalogueStore;

/// The backend's in-memory state: accounts, their secret codes and tokens, the sign-ins waiting
/// for a token, SMS codes. Thread-safe; every member locks.
class BackendState {
public:
    /// A catalogue folder without a readable "catalogue.json" is ignored (and said so on stderr).
    explicit BackendState(std::filesystem::path dataFolder,
                          const std::optional<std::filesystem::path>& catalogueFolder = std::nullopt);

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::optional<CatalogueFiles>& catalogue() const { return catalogue_; }
    /// A JSON file of the data folder; null when missing or unreadable.
    nlohmann::json readFixture(const std::filesystem::path& relative) const;

    // --- accounts ---------------------------------------------------------------------------
    /// A new account; none when the user name is taken (case-insensitive) or empty.
    std::optional<std::int64_t> createUser(const std::string& username, const std::string& password,
                                           nlohmann::json profile = nlohmann::json::object());
    std::int64_t createGuest();
    std::optional<std::int64_t> findUser(const std::string& username) const;
    std::optional<std::int64_t> findByPhone(const std::string& phone) const;
    std::optional<std::int64_t> findByFacebookId(const std::string& facebookId) const;
    /// The account when the password matches; accounts without a password never match.
    std::optional<std::int64_t> checkPassword(const std::string& username, const std::string& password) const;
    bool changePassword(std::int64_t userId, const std::string& username, const std::string& password,
                        const std::string& newPassword);
    std::optional<DemoUser> user(std::int64_t userId) const;
    /// Runs `change` on the account under the lock; false when there is none.
    bool updateUser(std::int64_t userId, const std::function<void(DemoUser&)>& change);

    // --- secrets ----------------------------------------------------------------------------
    /// A fresh secret code for the account, replacing its earlier one.
    std::string issueSecretCode(std::int64_t userId);
    std::optional<std::int64_t> userForSecretCode(const std::string& secretCode) const;
    /// A fresh user token, replacing the account's earlier one.
    std::string issueToken(std::int64_t userId);
    TokenStatus tokenStatus(const std::string& token, std::int64_t* userId = nullptr) const;
    /// A silent sign-in renews an expired session: the account's token is valid again.
    void renewSession(std::int64_t userId);
    /// Forgets the account's token and secret code.
    void signOut(std::int64_t userId);
    // Test controls: the next request with the token gets 401, 403 or 493.
    void expireToken(std::int64_t userId);
    void revokeToken(std::int64_t userId);
    void endSession(std::int64_t userId);
    std::optional<std::string> tokenOf(std::int64_t userId) const;
    std::optional<std::string> secretCodeOf(std::int64_t userId) const;

    // --- sign-ins waiting for their token ---------------------------------------------------
    /// Remembers that the client known by `key` (its "Session-Id" or device id) signed in as the
    /// account; the token request then finds it there.
    void bindClient(const std::string& key, std::int64_t userId);
    std::optional<std::int64_t> boundUser(const std::string& key) const;

    // --- SMS codes --------------------------------------------------------------------------
    /// A new code for the phone number (a fixed one when set).
    std::string sendSmsCode(const std::string& phone);
    bool verifySmsCode(const std::string& phone, const std::string& code);
    std::optional<std::string> lastSmsCode(const std::string& phone) const;
    void setFixedSmsCode(std::optional<std::string> code);

    // --- password reset codes ---------------------------------------------------------------
    /// A new reset code for the account with the user name (the fixed SMS code when set); none
    /// when there is no such account or it has no password to reset.
    std::optional<std::string> issueResetCode(const std::string& username);
    /// Sets the new password when the code is the account's latest; the code is used up.
    bool resetPassword(const std::string& username, const std::string& code, const std::string& newPassword);
    std::optional<std::string> lastResetCode(const std::string& username) const;
    /// The temporary password the same reset e-mail carries (the sign-in pages say a new
    /// password was sent): it signs in beside the current password until it is used, and
    /// then becomes the account's password. None before a reset.
    std::optional<std::string> lastTemporaryPassword(const std::string& username) const;
    /// The account whose temporary password this is, which it now signs in with; none when
    /// it is not that account's latest.
    std::optional<std::int64_t> useTemporaryPassword(const std::string& username, const std::string& password);
    /// The languages the application configuration names ("en,he": the SDK speaks the first);
    /// the fixture's own when unset.
    void setLanguages(std::optional<std::string> languages);
    std::optional<std::string> languages() const;
    /// The catalogue the basket price calculator answers from (set by that service): orders are
    /// priced from it too. None without the calculator.
    void setPrices(std::shared_ptr<PriceCatalogueStore> prices);
    std::shared_ptr<PriceCatalogueStore> prices() const;

private:
    std::string randomText(std::size_t length);
    DemoUser* find(std::int64_t userId);
    const DemoUser* find(std::int64_t userId) const;

    struct TokenRecord {
        std::int64_t userId = 0;
        TokenStatus status = TokenStatus::valid;
    };

    std::filesystem::path dataFolder_;
    std::optional<CatalogueFiles> catalogue_;
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::int64_t nextUserId_ = 1001;
    std::map<std::int64_t, DemoUser> users_;
    std::map<std::string, std::int64_t> secretCodes_;
    std::map<std::int64_t, std::string> secretCodeOfUser_;
    std::map<std::string, TokenRecord> tokens_;
    std::map<std::int64_t, std::string> tokenOfUser_;
    std::map<std::string, std::int64_t> clients_;
    std::map<std::string, std::string> smsCodes_;
    std::optional<std::string> fixedSmsCode_;
    std::map<std::string, std::string> resetCodes_;  // by lower-cased user name
    std::map<std::string, std::string> temporaryPasswords_;  // by lower-cased user name
    std::optional<std::string> languages_;
    std::shared_ptr<PriceCatalogueStore> prices_;
};

}  // namespace kartova::demo
