#include "media/Authorization.hpp"

#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>

namespace kartova::media {
namespace {

TEST(MediaAuthorizationTest, StatesAreSeparateScriptedAndReset) {
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
    CaptureDevice::setAuthorizationStatus(MediaType::video, AuthorizationStatus::denied);
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::denied);
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::audio), AuthorizationStatus::notDetermined);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::authorized);

    foundation::resetSharedInstances();
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::notDetermined);
}

}  // namespace
}  // namespace kartova::media
