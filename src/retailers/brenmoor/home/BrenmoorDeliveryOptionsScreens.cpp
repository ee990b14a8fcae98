#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsScreens.hpp"

#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"

#include "foundation/Date.hpp"
#include "kartova/home/HomePageController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <nlohmann/json.hpp>
#include <vector>

namespace kartova {
namespace {

enum class BrenmoorDeliveryPreviewState { slots, loading, error };

/// The home page's slot offer of the next two days the shops deliver (not Saturday, Shabbat), in
/// the server's form and not in order: the cell sorts them.
std::vector<Json> brenmoorPreviewSlots() {
    const foundation::Calendar calendar(foundation::TimeZone::current());
    const foundation::DateFormatter format(foundation::DateFormats::dateTime, foundation::TimeZone::current());
    constexpr int saturday = 7;
    std::vector<foundation::Date> days;
    for (auto day = calendar.addingDays(calendar.startOfDay(foundation::Date::now()), 1); days.size() < 2;
         day = calendar.addingDays(day, 1)) {
        if (calendar.weekday(day) != saturday) days.push_back(day);
    }
    std::vector<Json> slots;
    for (const auto& [day, hour] : std::vector<std::pair<int, int>>{{0, 12}, {0, 8}, {1, 8}, {0, 16}, {1, 12}, {0, 20}}) {
        const auto start = days[static_cast<std::size_t>(day)].addingTimeInterval(hour * 3600.0);
        slots.push_back({{"slotId", "preview-" + std::to_string(day) + "-" + std::to_string(hour)},
                         {"startTime", format.format(start)},
                         {"endDate", format.format(start.addingTimeInterval(2 * 3600.0))}});
    }
    return slots;
}

// The cell as wide as the page, under the status bar, as the home page places its section: a
// white band on a grey page, so that the band itself shows.
class BrenmoorDeliveryOptionsPreview : public ui::ViewController {
public:
    explicit BrenmoorDeliveryOptionsPreview(BrenmoorDeliveryPreviewState state) : state_(state) {}
    const char* typeName() const override { return "BrenmoorDeliveryOptionsPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(236, 239, 237));
        BrenmoorDeliveryOptionsCell::registerNib(ui::ScreenRegistry::shared());
        cell = ui::ScreenRegistry::shared().loadNib<BrenmoorDeliveryOptionsCell>(BrenmoorDeliveryOptionsCell::kNibName);
        if (!cell) return;
        cell->setBackgroundColor(ui::Color::white());
        view().addSubview(cell);
        // The same steps as a load from the server, with the slots or the failure at hand.
        switch (state_) {
            case BrenmoorDeliveryPreviewState::slots:
                cell->observeLoad(cell->model->parseTimeSlots(brenmoorPreviewSlots()).promoteError<KovaError>());
                break;
            case BrenmoorDeliveryPreviewState::loading:
                cell->observeLoad(rx::SignalProducer<rx::Unit, KovaError>::never());
                break;
            case BrenmoorDeliveryPreviewState::error:
                cell->observeLoad(rx::SignalProducer<rx::Unit, KovaError>::error(KovaError::badServerResponse()));
                break;
        }
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        if (!cell) return;
        const auto bounds = view().bounds();
        cell->setFrame({0, view().safeAreaInsets().top + 16, bounds.size.width,
                        HomePageController::sectionHeight(SectionTypes::timeSlots, bounds.size.width)});
        cell->layoutIfNeeded();
    }

    std::shared_ptr<BrenmoorDeliveryOptionsCell> cell;

private:
    BrenmoorDeliveryPreviewState state_;
};

}  // namespace

void registerBrenmoorDeliveryOptionsScreens(ui::ScreenRegistry& registry) {
    BrenmoorDeliveryOptionsCell::registerNib(registry);
    for (const auto& [name, state] : std::vector<std::pair<const char*, BrenmoorDeliveryPreviewState>>{
             {"DeliveryOptionsCell", BrenmoorDeliveryPreviewState::slots},
             {"DeliveryOptionsCell.Loading", BrenmoorDeliveryPreviewState::loading},
             {"DeliveryOptionsCell.Error", BrenmoorDeliveryPreviewState::error}}) {
        // The layer registers its screens each time one is made: a drawing registered since
        // under the same name (the gallery's, on the home page) is kept.
        if (registry.hasScreen("Brenmoor", name)) continue;
        const auto shown = state;
        registry.registerScreen("Brenmoor", name, [shown] { return std::make_shared<BrenmoorDeliveryOptionsPreview>(shown); });
    }
}

}  // namespace kartova
