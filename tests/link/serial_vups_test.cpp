// The serial link end to end: real termios and FIONREAD on a pseudo-terminal served by the
// varnel-vups program, with the real sleeper.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "link/port_discovery.h"
#include "link/serial_connection.h"
#include "tests/support/log_capture.h"
#include "tests/support/transcript.h"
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
    EXPECT_EQ(test::TranscriptCommands(dir.File("t.txt")),
              (std::vector<std::string>{"Q1", "Si ?", "FWV", "CF4", "SS3", "Ss ?", "LS1"}));
}

// However an answer arrives, it reads whole, and nothing of it (or of what follows it) is taken
// for the next command's answer: the same commands go out, once each, and every answer is the
// UPS's own. A UPS unplugged in the middle of an answer is a lost link, not a short answer.
TEST_F(SerialOverVupsTest, AnswersThatArriveBadlyStillReadWhole) {
    const std::string model = "ZC3004DK";
    // An overlong answer is the model, a space and digits that count the bytes.
    std::string overlong = model + " ";
    while (overlong.size() < 64) overlong.push_back(static_cast<char>('0' + overlong.size() % 10));
    struct Case {
        const char* what;
        std::vector<std::string> faults;  // varnel-vups options
        std::string model;                // the answer to "Si ?"; empty: the link is lost there
    };
    const Case cases[] = {
        {"all at once", {}, model},
        {"at the pace of the line", {"--baud", "2400"}, model},
        {"5 bytes every 40 ms, as a USB-serial bridge sends", {"--split", "5:40"}, model},
        {"8 bytes every 120 ms, as a slow bridge sends", {"--split", "8:120"}, model},
        {"pauses longer than three polls", {"--split-only", "Si ?", "--split", "4:250"}, model},
        {"starting 200 ms late", {"--delay", "200"}, model},
        {"followed by a line feed", {"--line-feed", "*"}, model},
        {"followed by a line feed, at the pace of the line",
         {"--line-feed", "*", "--baud", "2400"},
         model},
        // The line feed often comes in the piece after the carriage return.
        {"followed by a line feed, 5 bytes every 40 ms",
         {"--line-feed", "*", "--split", "5:40"},
         model},
        {"overlong (the link keeps 64 bytes)",
         {"--overlong", "Si ?", "--overlong-length", "100"},
         overlong},
        {"with garbage after its carriage return", {"--garbage-after", "Si ?"}, model},
        {"cut off by an unplugged cable", {"--unplug-in-answer", "1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        vups::VupsProcess ups;
        std::vector<std::string> args = {"--profile", "zc-4dk", "--transcript", dir.File("t")};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        CUPS_SerialConnection link;
        ConnectTo(link, Start(ups, args));
        std::string response = "kept";
        if (c.model.empty()) {
            EXPECT_EQ(link.SendCommand("Si ?", response), kLinkLost);
            EXPECT_EQ(response, "kept");
            EXPECT_EQ(link.SendCommand("FWV", response), kLinkLost);
            continue;
        }
        EXPECT_EQ(Ask(link, "Si ?"), c.model);
        EXPECT_EQ(Ask(link, "FWV"), "M:1.30");
        EXPECT_EQ(Ask(link, "MemR"), "Server room A       ");
        EXPECT_EQ(Ask(link, "OD ?"), "A:00 B:00 C:00");
        link.Close();
        EXPECT_EQ(test::TranscriptCommands(dir.File("t")),
                  (std::vector<std::string>{"Q1", "Si ?", "FWV", "MemR", "OD ?"}));
    }
}

// An exchange without a complete answer gives 1000, and whatever of its answer comes later is
// never taken for the next command's, however soon that is sent.
TEST_F(SerialOverVupsTest, AFailedExchangeGives1000AndItsLateAnswerNeverAnswersTheNext) {
    const std::vector<std::vector<std::string>> faults = {
        {"--silent", "Si ?"},
        // Arrives 150 ms after the link gave up, while the next command would await its answer.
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
