#pragma once

#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

#include <memory>

namespace kartova {

/// The profile calls, one value per request.
class DefaultProfileRequests : public URLRequestParameters {
public:
    enum class Case { getFullProfile, update, updateActiveFields, updatePartially, getProfile, getShortProfile,
                      getPoliciesState, deleteAvatar, setAvatar };

    static DefaultProfileRequests getFullProfile(std::vector<std::string> dataRequired);
    /// The body is the user's profile (without "email") and active section; {} when the user
    /// has either missing.
    static DefaultProfileRequests update(const KartovaUser& user);
    static DefaultProfileRequests updateActiveFields(Json params);
    static DefaultProfileRequests updatePartially(Json params);
    /// {"avatar": the picture scaled to 512 pixels wide, as base64 PNG ("" when it cannot be
    /// encoded)}.
    static DefaultProfileRequests setAvatar(const std::shared_ptr<const ui::Image>& image);
    static DefaultProfileRequests deleteAvatar();

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    Json parameters() const override { return parameters_; }
    /// The avatar's removal carries the session from the moment it is built: the sign-out
    /// removes it and deletes the token before the request leaves.
    std::optional<std::map<std::string, std::string>> headers() const override;

private:
    DefaultProfileRequests(Case c, Json parameters) : case_(c), parameters_(std::move(parameters)) {}
    Case case_;
    Json parameters_;
};

/// The generic profile layer. The handler calls go through the SDK's session on the main
/// queue; the producers through the HTTP client, storing on its queue. Made shared: answers
/// that come after the layer was replaced or freed are dropped.
///
/// Its writes (PATCH "profile") are sent one at a time, in the order they were started: the
/// server applies each over the last, so two in flight could land in either order and the
/// earlier choice undo the later. An answer with a later write waiting behind it is not stored,
/// as the later answer tells the server's state after both.
class DefaultProfileAPILayer : public ProfileAPILayerProtocol,
                               public std::enable_shared_from_this<DefaultProfileAPILayer> {
public:
    DefaultProfileAPILayer();
    ~DefaultProfileAPILayer() override;

    void getUser(Handler handler) override;
    void getFullProfile(std::vector<std::string> dataRequired, Handler handler) override;
    void update(std::optional<KartovaUser> user, Handler handler) override;
    rx::SignalProducer<rx::Unit, KovaError> updateActiveFields(Json params) override;
    rx::SignalProducer<rx::Unit, KovaError> updatePartially(Json params) override;
    rx::SignalProducer<std::string, KovaError> updateUserAvatar(std::shared_ptr<const ui::Image> image) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteUserAvatar() override;

protected:
    /// Stores the answered user (create or update by id) on this thread's connection, unless a
    /// later write waits to be sent (checked in the same write transaction as the store, so a
    /// choice stored after its write was started is never overwritten by an earlier answer).
    virtual void save(const Json& user);

private:
    class Writes;
    /// Starts `write` once every write started before it has ended.
    rx::SignalProducer<rx::Unit, KovaError> inTurn(rx::SignalProducer<rx::Unit, KovaError> write) const;

    std::shared_ptr<Writes> writes_;
};

}  // namespace kartova
