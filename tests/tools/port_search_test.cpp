// The search for the UPS over several serial ports, end to end: varnelctl against virtual UPSs
// on pseudo-terminals, through the real serial link.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tests/support/transcript.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

struct Ups {
    std::unique_ptr<vups::VupsProcess> process = std::make_unique<vups::VupsProcess>();
    std::string transcript;

    // The commands it received, in order.
    std::vector<std::string> Commands() const { return test::TranscriptCommands(transcript); }
};

// Ports A, B and C: A answers the status query with a short line (no UPS), B and C are UPSs of
// different models, and C answers sooner than B. The first UPS in the order given is the one
// used, whichever answered first; C is asked for its status and nothing more.
TEST(PortSearchTest, TheFirstUpsInTheOrderGivenIsUsed) {
    test::TempDir dir;
    const std::vector<std::vector<std::string>> options = {
        {"--answer", "Q1=(230.0 230.0"},
        {"--profile", "zc-dk", "--late", "Q1", "--late-ms", "400"},
        {"--profile", "zc-4dk"},
    };
    std::vector<Ups> ups(options.size());
    std::vector<std::string> args;
    for (size_t i = 0; i < ups.size(); ++i) {
        ups[i].transcript = dir.File("transcript" + std::to_string(i) + ".txt");
        std::vector<std::string> upsArgs = options[i];
        upsArgs.insert(upsArgs.end(), {"--transcript", ups[i].transcript});
        std::string error;
        ASSERT_TRUE(ups[i].process->Start(VARNEL_VUPS_PROGRAM, upsArgs, error)) << error;
        args.insert(args.end(), {"--port", ups[i].process->SlavePath()});
    }
    args.push_back("identify");

    test::ProgramResult r = test::RunProgram(VARNELCTL_PROGRAM, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("port: " + ups[1].process->SlavePath() + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("model: ZC1500DK\n"), std::string::npos) << r.out;

    auto used = ups[1].Commands();
    ASSERT_GE(used.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(used.begin(), used.begin() + 3),
              (std::vector<std::string>{"Q1", "Si ?", "FWV"}));
    EXPECT_EQ(ups[0].Commands(), std::vector<std::string>{"Q1"});
    EXPECT_EQ(ups[2].Commands(), std::vector<std::string>{"Q1"});
}

}  // namespace
}  // namespace varnel
