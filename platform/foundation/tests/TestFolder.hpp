#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kartova::foundation {

/// A fresh, empty folder named after the running test, under the process's $KARTOVA_HOME, so
/// cases stay apart even when one process runs them all.
inline std::filesystem::path freshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const char* home = std::getenv("KARTOVA_HOME");
    auto folder = std::filesystem::path(home ? home : "/tmp") / "cases" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace kartova::foundation
