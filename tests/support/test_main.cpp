// Test entry point: quiet seams (no log, English, recording notifier installed per test).
#include <gtest/gtest.h>

#include "app/logger.h"
#include "resources/strings/strings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    varnel::CLogger::GetInstance().SetThreshold(99);
    varnel::SetLanguage(varnel::Language::English);
    return RUN_ALL_TESTS();
}
