// The varnel-vups program itself: its documentation, its options, its transcript; and the
// in-process connection to the engine.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "link/connection.h"
#include "link/port_discovery.h"
#include "link/serial_connection.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_process.h"

namespace varnel::vups {
namespace {

// The exit status and the output, with standard error appended after standard output.
struct ProgramRun {
    int status;
    std::string out;
};

// Runs the program to its end with the space-separated arguments (standard error joins the
// output).
ProgramRun RunProgram(const std::string& args) {
    std::vector<std::string> argv;
    std::istringstream words(args);
    // Splitting on whitespace means no argument can contain a space; none of the arguments in
    // these tests does.
    for (std::string word; words >> word;) argv.push_back(word);
    test::ProgramResult result = test::RunProgram(VARNEL_VUPS_PROGRAM, argv);
    return {result.status, result.out + result.err};
}

TEST(VupsProgramTest, HelpDocumentsEveryOptionAndProfile) {
    ProgramRun run = RunProgram("--help");
    EXPECT_EQ(run.status, 0);
    // clang-format off
    const char* documented[] = {
        "--profile", "--list-profiles", "--set", "--answer", "--nak", "--silent", "--late",
        "--late-ms", "--split", "--split-only", "--overlong", "--overlong-length", "--garbage",
        "--line-feed", "--garbage-after", "--baud", "--delay", "--unplug-after",
        "--unplug-in-answer", "--transcript", "base = NAME", "allow.KEY"};
    // clang-format on
    for (const char* option : documented)
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    // The help must also name every built-in profile.
    for (const auto& p : BuiltInProfiles()) EXPECT_NE(run.out.find(p.name), std::string::npos);

    ProgramRun list = RunProgram("--list-profiles");
    EXPECT_EQ(list.status, 0);
    // Each profile is listed as "name: model, firmware version".
    for (const auto& p : BuiltInProfiles())
        EXPECT_NE(list.out.find(p.name + ": " + p.model + ", firmware " + p.firmware),
                  std::string::npos);
}

TEST(VupsProgramTest, RejectsWhatItCannotServe) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--frobnicate", "bad option"},
        {"--split 3", "--split needs SIZE:GAP_MS"},
        {"--profile /nonexistent/x.profile", "cannot read the profile file"},
        {"--set SS=9", "not a value this UPS takes"},
        {"--baud", "bad option or value: --baud"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunProgram(c.args);
        // Status 2 is expected for every case here, from an unknown option to a value the default
        // profile does not take.
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
    }
}

TEST(VupsProgramTest, ServesAProfileFileWithFaultsAndWritesATranscript) {
    test::TempDir dir;
    {
        std::ofstream profile(dir.File("ups.profile"));
        // KT70PMM matches the kt-pm row's pattern "KT70PM|KT70PMM", so the changed model stays in
        // the same family.
        profile << "base = kt-pm\nmodel = KT70PMM\n";
    }
    VupsProcess ups;
    std::string error;
    ASSERT_TRUE(ups.Start(VARNEL_VUPS_PROGRAM,
                          {"--profile", dir.File("ups.profile"), "--nak", "CF*", "--garbage", "TRS",
                           "--set", "SS=3", "--transcript", dir.File("t.txt")},
                          error))
        << error;
    // The explicit port list points Connect at the virtual UPS's slave terminal only. It is
    // cleared right after, so later tests do not inherit it.
    SetExplicitPorts({ups.SlavePath()});
    CUPS_SerialConnection link;
    ASSERT_EQ(link.Connect(), kLinkOk);
    SetExplicitPorts({});
    std::string r;
    ASSERT_EQ(link.SendCommand("Si ?", r), kLinkOk);
    EXPECT_EQ(r, "KT70PMM");
    ASSERT_EQ(link.SendCommand("CF3", r), kLinkOk);
    // --nak CF* makes CF3 answer NAK, although the base profile gives CF3 an answer.
    EXPECT_EQ(r, "NAK");
    ASSERT_EQ(link.SendCommand("Ss ?", r), kLinkOk);
    EXPECT_EQ(r, "3");
    ASSERT_EQ(link.SendCommand("TRS", r), kLinkOk);
    // With --garbage TRS, the answer is expected to keep some length but lack the normal status
    // text.
    EXPECT_GE(r.size(), 8u);
    EXPECT_EQ(r.find("NORMAL"), std::string::npos);
    link.Close();
    ups.Stop();

    // Each transcript line holds milliseconds, a tab and the command. The times must not decrease,
    // and Q1 comes first because Connect sends it.
    std::istringstream transcript(test::ReadFile(dir.File("t.txt")));
    std::vector<std::string> commands;
    long previous = -1;
    for (std::string line; std::getline(transcript, line);) {
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        long ms = std::stol(line.substr(0, tab));
        EXPECT_GE(ms, previous);
        previous = ms;
        commands.push_back(line.substr(tab + 1));
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"Q1", "Si ?", "CF3", "Ss ?", "TRS"}));
}

TEST(VupsProgramTest, UnpluggedAfterNCommandsTheLinkIsLost) {
    VupsProcess ups;
    std::string error;
    // With --unplug-after 2, the program answers two commands, Q1 from Connect and "Si ?", and
    // then goes away.
    ASSERT_TRUE(ups.Start(VARNEL_VUPS_PROGRAM, {"--unplug-after", "2"}, error)) << error;
    SetExplicitPorts({ups.SlavePath()});
    CUPS_SerialConnection link;
    ASSERT_EQ(link.Connect(), kLinkOk);  // "Q1", the first command
    SetExplicitPorts({});
    std::string r;
    ASSERT_EQ(link.SendCommand("Si ?", r), kLinkOk);  // the second is still answered
    EXPECT_EQ(r, "ZC1500DK");
    EXPECT_EQ(link.SendCommand("FWV", r), kLinkLost);
    EXPECT_EQ(link.SendCommand("FWV", r), kLinkLost);
    // A status of 0 means the program ended by itself after the unplug rather than failing.
    EXPECT_EQ(ups.Stop(), 0);  // it ended by itself
}

TEST(VupsProgramTest, InProcessConnectionServesTheCommandLayer) {
    VupsProfile p;
    ASSERT_TRUE(FindBuiltInProfile("zc-dk", p));
    VirtualUps ups(p);
    // theConnection takes ownership of conn; the raw pointer stays usable for reading `sent` until
    // DropConnection.
    auto* conn = new VirtualUpsConnection(ups);
    theConnection.reset(conn);
    ASSERT_EQ(theConnection->Connect(), kLinkOk);
    std::string response;
    EXPECT_EQ(SendDirectCommand("Si ?", response, ""), kLinkOk);
    EXPECT_EQ(response, "ZC1500DK");
    // zc-dk does not take 9 for SS, so the command is refused, yet it is still recorded in `sent`.
    EXPECT_EQ(SendDirectCommand("SS9", response, ""), kLinkRefused);
    EXPECT_EQ(SendDirectCommand("RBD045", response, ""), kLinkOk);
    // The write reaches the virtual UPS's state directly, so its RBD value holds the written
    // digits.
    EXPECT_EQ(ups.Value("RBD"), "045");
    EXPECT_EQ(conn->sent, (std::vector<std::string>{"Si ?", "SS9", "RBD045"}));
    DropConnection();
}

}  // namespace
}  // namespace varnel::vups
