#pragma once

namespace kartova {

/// The profile pages' replaceable behaviour. Only what the session handling calls is declared
/// so far; the profile pages add theirs.
class ProfileCustomizationLayerProtocol {
public:
    virtual ~ProfileCustomizationLayerProtocol() = default;

    /// Signs the user out. Main thread only.
    virtual void logout() = 0;
};

/// The generic profile layer: signing out is left to retailer layers.
class DefaultProfileCustomizationLayer : public ProfileCustomizationLayerProtocol {
public:
    void logout() override {}
};

}  // namespace kartova
