// Test entry point: no diagnostic log, changes recorded in memory (never in the machine's
// journal), English texts, Qt without a display. The environment is
// set here so that programs the tests start see the same.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/logger.h"
#include "resources/strings/strings.h"
#include "tests/support/recording_journal.h"

namespace varnel::test {

RecordingJournal& TestJournal() {
    static RecordingJournal journal;
    return journal;
}

}  // namespace varnel::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    varnel::CLogger::GetInstance().SetThreshold(99);
    varnel::SetChangeJournal(&varnel::test::TestJournal());
    varnel::SetLanguage(varnel::Language::English);
    return RUN_ALL_TESTS();
}
