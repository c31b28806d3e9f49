#pragma once
// The common set-up of core tests: a manual tick (cache freshness moves only when a test says),
// a recording notifier, and a scripted UPS as the current connection.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/notifier.h"
#include "model/ups_model.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel::test {

class CoreTest : public ::testing::Test {
protected:
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    ScopedScriptedConnection conn;
};

// The same with a model of its own.
class ModelTest : public CoreTest {
protected:
    CGenericUPSModel model{"X"};
};

// A capability word ("00000000 00000000 00000000 00000000 *01") with the given (byte, bit)
// pairs set; byte 1 is the leftmost group, bit 0 the rightmost character of a group.
inline std::string CapabilityWord(std::initializer_list<std::pair<int, int>> bits) {
    std::string word = "00000000 00000000 00000000 00000000 *01";
    for (auto [byte, bit] : bits) word[static_cast<size_t>(9 * byte - bit - 2)] = '1';
    return word;
}

}  // namespace varnel::test
