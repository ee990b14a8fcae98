#include "ui/core/DeviceProfile.hpp"

#include "ui/core/ViewLayerReset.hpp"

namespace kartova::ui {

DeviceProfile DeviceProfile::standard() {
    return {"standard", {375, 667}, 2, 20, {20, 0, 0, 0}, 260};
}

DeviceProfile DeviceProfile::tall() {
    return {"tall", {375, 812}, 3, 44, {44, 0, 34, 0}, 335};
}

DeviceProfile DeviceProfile::compact() {
    return {"compact", {320, 568}, 2, 20, {20, 0, 0, 0}, 253};
}

DeviceProfile DeviceProfile::large() {
    return {"large", {414, 896}, 2, 44, {44, 0, 34, 0}, 346};
}

DeviceProfile DeviceProfile::medium() {
    return {"medium", {390, 844}, 3, 47, {47, 0, 34, 0}, 336};
}

std::vector<DeviceProfile> DeviceProfile::all() { return {standard(), tall(), compact(), large(), medium()}; }

Screen& Screen::main() {
    static Screen screen = [] {
        registerViewLayerReset();
        return Screen();
    }();
    return screen;
}

}  // namespace kartova::ui
