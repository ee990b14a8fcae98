#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace kartova::test {

// One catalogue constant beside the exact key text the theme or language files use.
struct KeyCase {
    const char* constant;
    std::string_view key;
    std::string_view expected;
};

// Names the constant in the failure message, so a wrong key points straight at its holder.
#define KARTOVA_KEY(constant, text) ::kartova::test::KeyCase{#constant, constant, text}

inline void expectKeys(std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        EXPECT_EQ(c.key, c.expected) << c.constant;
    }
}

}  // namespace kartova::test
