#include "kartova/config/Platform.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace kartova {
namespace {

class RightToLeftTest : public test::ResourceTest {
protected:
    static void registerLanguage(const char* fileName, LanguageCodes code) {
        RegisteredLanguages::add({fileName, "", fileName, code, false, false});
    }
    static void setActiveCode(const char* code) {
        Manager::defaultsSave(Json(code), Platform::Config::activeUILangCode, DataStorageIdentificators::data);
    }
    static void setSimulation(std::optional<bool> simulate, std::optional<bool> simulated) {
        if (simulate) Manager::defaultsSave(*simulate, "kartovaSimulateRTL", DataStorageIdentificators::data);
        if (simulated) Manager::defaultsSave(*simulated, "kartovaRTLNB", DataStorageIdentificators::data);
    }
};

TEST_F(RightToLeftTest, FollowsTheActiveRegisteredLanguageUnlessSimulated) {
    registerLanguage("Shop-he", LanguageCodes::Hebrew);
    registerLanguage("Shop-en", LanguageCodes::English);
    struct Case {
        const char* activeCode;
        std::optional<bool> simulate;
        std::optional<bool> simulated;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"he", std::nullopt, std::nullopt, true},
        {"en", std::nullopt, std::nullopt, false},
        {"ru", std::nullopt, std::nullopt, false},  // not registered
        {"he", false, false, true},
        {"he", true, false, false},  // the simulated value wins even over Hebrew
        {"en", true, true, true},
        {"en", false, true, false},
    };
    for (const auto& c : cases) {
        setActiveCode(c.activeCode);
        setSimulation(c.simulate, c.simulated);
        EXPECT_EQ(Utilities::isRTL(), c.expected) << c.activeCode << " simulate " << c.simulate.value_or(false);
    }
}

}  // namespace
}  // namespace kartova
