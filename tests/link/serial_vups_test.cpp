// The serial link end to end: real termios and FIONREAD on a pseudo-terminal served by the
// varnel-vups program, with the real sleeper.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <sstream>

#include "link/port_discovery.h"
#include "link/serial_connection.h"
#include "tests/support/log_capture.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

class SerialOverVupsTest : public ::testing::Test {
protected:
    ~SerialOverVupsTest() override { SetExplicitPorts({}); }

    // Starts a virtual UPS and returns its port.
    std::string Start(vups::VupsProcess& process, const std::vector<std::string>& args) {
        std::string error;
        EXPECT_TRUE(process.Start(VARNEL_VUPS_PROGRAM, args, error)) << error;
        return process.SlavePath();
    }

    // Connects a serial link to the one given port.
    void ConnectTo(CUPS_SerialConnection& link, const std::string& port) {
        SetExplicitPorts({port});
        ASSERT_EQ(link.Connect(), kLinkOk);
        ASSERT_EQ(link.GetPortName(), port);
    }

    std::string Ask(CUPS_SerialConnection& link, const std::string& command) {
        std::string response;
        EXPECT_EQ(link.SendCommand(command, response), kLinkOk) << command;
        return response;
    }
};

// The commands of the transcript, in order.
std::vector<std::string> Commands(const std::string& transcript) {
    std::vector<std::string> commands;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);)
        commands.push_back(line.substr(line.find('\t') + 1));
    return commands;
}

TEST_F(SerialOverVupsTest, ConnectPassesOverBadPortsAndIdentifiesTheUps) {
    test::TempDir dir;
    vups::VupsProcess ups, other;
    std::string port = Start(ups, {"--profile", "zc-dk", "--transcript", dir.File("t.txt")});
    std::string busyPort = Start(other, {});
    int lock = ::open(busyPort.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    SetExplicitPorts({"/dev/nonexistent-varnel-port", busyPort, port});
    CUPS_SerialConnection link;
    ASSERT_EQ(link.Connect(), kLinkOk);
    ::close(lock);
    EXPECT_EQ(link.GetPortName(), port);
    ASSERT_EQ(link.Probes().size(), 3u);
    EXPECT_EQ(link.Probes()[0].outcome, ProbeOutcome::kCannotOpen);
    EXPECT_EQ(link.Probes()[1].outcome, ProbeOutcome::kBusy);
    EXPECT_EQ(link.Probes()[2].outcome, ProbeOutcome::kFound);

    EXPECT_EQ(Ask(link, "Si ?"), "ZC1500DK");
    EXPECT_EQ(Ask(link, "FWV"), "M:1.10");
    EXPECT_EQ(Ask(link, "CF4"), "11110000 10100000 00110000 11111111 *02");
    EXPECT_EQ(Ask(link, "SS3"), "OK");
    EXPECT_EQ(Ask(link, "Ss ?"), "3");
    EXPECT_EQ(Ask(link, "LS1"), "NAK");  // no LCD on this model
    link.Close();
    EXPECT_EQ(Commands(test::ReadFile(dir.File("t.txt"))),
              (std::vector<std::string>{"Q1", "Si ?", "FWV", "CF4", "SS3", "Ss ?", "LS1"}));
}

TEST_F(SerialOverVupsTest, AnswersArriveWholeHoweverTheLineDeliversThem) {
    const std::vector<std::vector<std::string>> lines = {
        {},                                   // all at once
        {"--split", "3:20"},                  // pieces of 3 bytes, 20 ms apart
        {"--baud", "2400", "--delay", "30"},  // at the pace of the real line
    };
    for (const auto& args : lines) {
        SCOPED_TRACE(args.empty() ? "at once" : args[0]);
        vups::VupsProcess ups;
        std::vector<std::string> all = {"--profile", "zc-4dk"};
        all.insert(all.end(), args.begin(), args.end());
        CUPS_SerialConnection link;
        ConnectTo(link, Start(ups, all));
        EXPECT_EQ(Ask(link, "Si ?"), "ZC3004DK");
        EXPECT_EQ(Ask(link, "MemR"), "Server room A       ");
        EXPECT_EQ(Ask(link, "OD ?"), "A:00 B:00 C:00");
    }
}

TEST_F(SerialOverVupsTest, OverlongAnswerIsCutAndItsRestDrained) {
    vups::VupsProcess ups;
    CUPS_SerialConnection link;
    ConnectTo(link, Start(ups, {"--overlong", "Si ?", "--overlong-length", "100"}));
    std::string model = Ask(link, "Si ?");
    EXPECT_EQ(model.size(), 64u);
    EXPECT_EQ(model.substr(0, 9), "ZC1500DK ");
    EXPECT_EQ(Ask(link, "FWV"), "M:1.10");
}

// An exchange without a complete answer gives 1000, and whatever of its answer comes later is
// never taken for the next command's, however soon that is sent.
TEST_F(SerialOverVupsTest, AFailedExchangeGives1000AndItsLateAnswerNeverAnswersTheNext) {
    const std::vector<std::vector<std::string>> faults = {
        {"--silent", "Si ?"},
        // Arrives 150 ms after the link gave up, just when the next command's answer comes.
        {"--late", "Si ?", "--late-ms", "2700"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault[0]);
        vups::VupsProcess ups;
        CUPS_SerialConnection link;
        std::vector<std::string> args = {"--profile", "zc-dk"};
        args.insert(args.end(), fault.begin(), fault.end());
        ConnectTo(link, Start(ups, args));
        std::string response = "kept";
        EXPECT_EQ(link.SendCommand("Si ?", response), kLinkTimeout);
        EXPECT_EQ(response, "kept");
        EXPECT_EQ(Ask(link, "FWV"), "M:1.10");
        EXPECT_EQ(Ask(link, "Ss ?"), "2");
    }
}

// An answer that pauses longer than three polls before its line end is collected whole, and
// nothing of it is left for the next command.
TEST_F(SerialOverVupsTest, AnswerWithLongPausesIsCollectedWhole) {
    vups::VupsProcess ups;
    CUPS_SerialConnection link;
    ConnectTo(link, Start(ups, {"--profile", "zc-dk", "--split-only", "Si ?", "--split", "4:250"}));
    EXPECT_EQ(Ask(link, "Si ?"), "ZC1500DK");
    EXPECT_EQ(Ask(link, "FWV"), "M:1.10");
}

TEST_F(SerialOverVupsTest, StatusOfTheWrongLengthIsNoUps) {
    const std::string status46 = "(230.0 230.0 230.0 012 50.0 2.27 48.0 00001001";
    for (size_t length : {45u, 47u}) {
        SCOPED_TRACE(length);
        std::string status = (status46 + "1").substr(0, length);
        vups::VupsProcess ups;
        SetExplicitPorts({Start(ups, {"--answer", "Q1=" + status})});
        CUPS_SerialConnection link;
        EXPECT_EQ(link.Connect(), kLinkNoUps);
        ASSERT_EQ(link.Probes().size(), 1u);
        EXPECT_EQ(link.Probes()[0].outcome, ProbeOutcome::kWrongAnswer);
        EXPECT_EQ(link.Probes()[0].answerLength, length);
    }
}

}  // namespace
}  // namespace varnel
