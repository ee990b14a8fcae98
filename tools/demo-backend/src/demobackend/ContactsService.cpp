// Which of the phone's contacts use the app: POST "contact/checkUsers" {"mobilePhones": [...]}
// answers [{"externalUserId", "mobilePhone", "avatar"}] for the numbers of other accounts
// (numbers compare by their digits).
#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"

#include <set>

namespace kartova::demo {
namespace {

using namespace userdata;

class ContactsService final : public Service {
public:
    std::string name() const override { return "contacts"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("POST", "contact/checkUsers", Access::user, [&state](const DemoRequest& request) {
            const auto phones = request.json.is_object() ? request.json.value("mobilePhones", Json()) : Json();
            if (!phones.is_array()) return DemoResponse::error(400, "\"mobilePhones\" must list phone numbers");
            for (const auto& phone : phones) {
                if (!phone.is_string()) return DemoResponse::error(400, "Phone numbers must be text");
            }
            Json users = Json::array();
            std::set<std::int64_t> listed;
            for (const auto& phone : phones) {
                const auto found = state.findByPhone(phone.get<std::string>());
                if (!found || *found == *request.userId || !listed.insert(*found).second) continue;
                state.updateUser(*found, [&](DemoUser& user) {
                    const auto& profile = profileOf(user);
                    users.push_back(Json{{"externalUserId", profile.value("externalId", std::to_string(user.id))},
                                         {"mobilePhone", user.phone},
                                         {"avatar", profile.value("avatar", std::string())}});
                });
            }
            return DemoResponse::data(std::move(users));
        });
    }
};

}  // namespace

std::unique_ptr<Service> makeContactsService() { return std::make_unique<ContactsService>(); }

}  // namespace kartova::demo
