#pragma once

#include "kartova/catalog/DefaultDataBaseManager.hpp"

namespace kartova {

/// The Brenmoor catalogue manager: never a catalogue shipped with the application, always the
/// download and update path.
class BrenmoorDataBaseManager : public DefaultDataBaseManager {
public:
    BrenmoorDataBaseManager() {
        needPreinstallDataBase = false;
        needUseOnlyPreinstallDataBase = false;
    }
};

}  // namespace kartova
