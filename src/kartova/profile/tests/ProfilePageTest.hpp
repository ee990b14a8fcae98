#pragma once

#include "demobackend/DemoBackend.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace kartova::test {

/// The fixture of a profile page (`Page`) that talks to the demo backend as a signed-in shopper.
template <class Page>
class ProfilePageTest : public BrenmoorScreenTest {
protected:
    void TearDown() override {
        // Animations still running hold their views: they end before the page goes.
        settle(1);
        page.reset();
        BrenmoorScreenTest::TearDown();
    }

    /// The default customization layer and a started demo backend, at which Ann is signed in.
    void signInAtTheBackend() {
        CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = demo::projectFixturesFolder()});
        ASSERT_TRUE(backend->start());
        Constants::setURL_API(backend->apiURL());
        const auto id = backend->state().createUser("ann@example.com", "pw-1");
        ASSERT_TRUE(id);
        account = *id;
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
    }

    std::unique_ptr<demo::DemoBackend> backend;
    std::int64_t account = 0;
    std::shared_ptr<Page> page;
};

}  // namespace kartova::test
