#pragma once

// For test targets only (they link the test main): the demo backend over the project's
// fixtures, started on 127.0.0.1 at a port the system picks and stopped with the object.

#include "support/SourceDir.hpp"
#include "demobackend/DemoBackend.hpp"

#include <stdexcept>

namespace kartova::demo {

inline std::filesystem::path projectFixturesFolder() {
    return kartova::test::sourceDir() / "tools" / "demo-backend" / "fixtures";
}

class TestBackend {
public:
    explicit TestBackend(std::filesystem::path dataFolder = projectFixturesFolder())
        : backend_(BackendOptions{.dataFolder = std::move(dataFolder)}) {
        if (!backend_.start()) throw std::runtime_error("demo backend: cannot listen on 127.0.0.1");
    }

    DemoBackend& operator*() { return backend_; }
    DemoBackend* operator->() { return &backend_; }

private:
    DemoBackend backend_;
};

}  // namespace kartova::demo
