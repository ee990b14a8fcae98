#pragma once

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"

#include <memory>
#include <vector>

namespace kartova::test {

/// Keeps what start-up, sign-in and the clearing operations report to analytics.
class RecordingEventManager : public KovaEventManager {
public:
    void paymentSuccess() override { ++paymentSuccesses; }
    void appStatusChange(const Json& data) override { statusChanges.push_back(data); }
    void resetAnalyticsData() override { ++resets; }

    int paymentSuccesses = 0;
    int resets = 0;
    std::vector<Json> statusChanges;
};

/// The generic layer with the recording event manager in its event slot.
class RecordingEventsLayer : public DefaultCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<RecordingEventManager> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<RecordingEventManager> manager_;
    };

    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return events_; }

    std::shared_ptr<RecordingEventManager> events = std::make_shared<RecordingEventManager>();

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>(events);
};

/// Fresh settings stores and the recording layer as the active customization layer.
class RecordingEventsTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        layer = std::make_shared<RecordingEventsLayer>();
        CustomizationLayer::set(layer);
    }

    RecordingEventManager& events() { return *layer->events; }

    std::shared_ptr<RecordingEventsLayer> layer;
};

}  // namespace kartova::test
