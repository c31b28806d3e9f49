#include "link/serial_connection.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/clock.h"
#include "link/port_discovery.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/fake_serial_port.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

using Chunk = FakeSerialPort::Chunk;

const std::string kStatus46 = "(230.0 230.0 230.0 012 50.0 2.27 48.0 00001001";

// A serial link on a fake port, with time running only when the link sleeps.
class SerialLinkTest : public ::testing::Test {
protected:
    ~SerialLinkTest() override { SetExplicitPorts({}); }

    // Opens one fake device as the link's port.
    FakeSerialPort::Device& OpenDevice(FakeSerialPort::Device device) {
        auto& d = devices.Add("/dev/ttyUSB0", std::move(device));
        SetExplicitPorts({"/dev/ttyUSB0"});
        PortProbe probe;
        EXPECT_TRUE(link->OpenPort("/dev/ttyUSB0", 2400, 3000, probe));
        return d;
    }

    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    ScopedSleeper scopedSleeper{&tick};
    FakeSerialPort devices;  // the link's port is a handle on these devices
    std::unique_ptr<CUPS_SerialConnection> link =
        std::make_unique<CUPS_SerialConnection>(devices.Another());
};

// How an answer arrives, and what the link makes of it.
struct ArrivalCase {
    const char* what;
    std::vector<Chunk> chunks;
    std::string response;
    uint64_t slept;
};

class SerialAnswerTest : public SerialLinkTest,
                         public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(SerialAnswerTest, CollectsTheAnswer) {
    const ArrivalCase& c = GetParam();
    auto chunks = c.chunks;
    FakeSerialPort::Device d;
    d.respond = [chunks](const std::string&) { return chunks; };
    OpenDevice(std::move(d));
    std::string response = "before";
    ASSERT_EQ(link->SendCommand("Si ?", response), kLinkOk);
    EXPECT_EQ(response, c.response);
    EXPECT_EQ(tick.TotalSlept(), c.slept);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, SerialAnswerTest,
    // The answer is complete when its carriage return arrives: the time taken is the time the
    // answer took to come, however it falls on the poll grid.
    ::testing::Values(
        ArrivalCase{"at once", {{0, "ZC1500DK\r"}}, "ZC1500DK", 0},
        ArrivalCase{"in pieces", {{0, "ZC"}, {70, "15"}, {140, "00DK\r"}}, "ZC1500DK", 140},
        ArrivalCase{
            "in pieces with a gap of two polls", {{0, "ZC15"}, {130, "00DK\r"}}, "ZC1500DK", 130},
        // Three empty polls before the line end do not end the answer: its rest is still coming.
        ArrivalCase{"in pieces with a pause longer than three polls",
                    {{0, "ZC15"}, {210, "00DK\r"}},
                    "ZC1500DK",
                    210},
        // The line's end is the first carriage return; what follows it is no part of the answer.
        ArrivalCase{"with more after its carriage return", {{0, "A\rB\r\rC\r"}}, "A", 0},
        ArrivalCase{"after a stray line end", {{0, "\r\nOK\r"}}, "OK", 0},
        ArrivalCase{"in code page 932", {{0, "\x83\x65\x83\x58\x83\x67\r"}}, "テスト", 0},
        ArrivalCase{"late but within the budget", {{1000, "OK\r"}}, "OK", 1000},
        // An answer that never ends its line is what came when the poll budget runs out.
        // The first poll and 50 waiting ones use the budget; two empty polls are free.
        ArrivalCase{"without its line end", {{0, "OK"}}, "OK", 53 * 50}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A sleeper that wakes late, as on a busy machine: every sleep ends `late` ms after the time
// asked, and sleep number `heldAt` (from 0) is held up `held` ms more.
class LateSleeper : public Sleeper {
public:
    LateSleeper(ManualTick& tick, uint32_t late, size_t heldAt, uint32_t held)
        : tick_(tick), late_(late), heldAt_(heldAt), held_(held) {}
    void Sleep(uint32_t milliseconds) override {
        tick_.Advance(milliseconds + late_ + (wokeAt.size() == heldAt_ ? held_ : 0));
        wokeAt.push_back(tick_.GetTickCount());
    }
    std::vector<uint32_t> wokeAt;

private:
    ManualTick& tick_;
    uint32_t late_;
    size_t heldAt_;
    uint32_t held_;
};

TEST(SerialPollTest, PollsKeepToTheirDeadlinesFromTheWrite) {
    struct Case {
        const char* what;
        std::vector<Chunk> answer;
        size_t heldAt;
        uint32_t held;
        LinkResult result;
        std::vector<uint32_t> firstPolls;  // ms after the write
        size_t polls;
        uint32_t lastPoll;
    };
    // clang-format off
    const Case cases[] = {
        // Waking 3 ms late does not add up: 53, 103, ... rather than 53, 106, ... The answer's
        // arrival wakes the link between two polls.
        {"answer after 180 ms, every wake 3 ms late", {{180, "OK\r"}}, SIZE_MAX, 0, kLinkOk,
         {53, 103, 153}, 4, 183},
        // Held up past the next deadline: that poll is not fired at once; the grid starts anew.
        {"held up 130 ms at the second poll", {}, 1, 130, kLinkTimeout,
         {53, 233, 286}, 51, 286 + 48 * 50},
        // All 51 polls on the grid: 2553 ms, not 51 x 53.
        {"silent UPS", {}, SIZE_MAX, 0, kLinkTimeout, {53, 103, 153}, 51, 51 * 50 + 3},
    };
    // clang-format on
    // The same grid for a command, and for the status query of the search for the UPS after its
    // pause (the first sleep).
    for (bool search : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (search ? ", search" : ""));
            ManualTick tick{1000};
            LateSleeper sleeper(tick, 3, c.heldAt + (search ? 1 : 0), c.held);
            ScopedTick scopedTick(&tick);
            ScopedSleeper scopedSleeper(&sleeper);
            FakeSerialPort devices;
            auto& d = devices.Add("/dev/ttyUSB0");
            auto chunks = c.answer;
            d.respond = [chunks](const std::string&) { return chunks; };
            CUPS_SerialConnection link(devices.Another());
            if (search) {
                SetExplicitPorts({"/dev/ttyUSB0"});
                EXPECT_EQ(link.Connect(), kLinkNoUps);  // not a 46-character status
                SetExplicitPorts({});
                sleeper.wokeAt.erase(sleeper.wokeAt.begin());
            } else {
                PortProbe probe;
                ASSERT_TRUE(link.OpenPort("/dev/ttyUSB0", 2400, 3000, probe));
                std::string response;
                EXPECT_EQ(link.SendCommand("SS3", response), c.result);
            }
            ASSERT_EQ(d.commandAt.size(), 1u);
            std::vector<uint32_t> polls;
            for (uint32_t at : sleeper.wokeAt) polls.push_back(at - d.commandAt[0]);
            ASSERT_EQ(polls.size(), c.polls);
            EXPECT_EQ(std::vector<uint32_t>(polls.begin(), polls.begin() + 3), c.firstPolls);
            EXPECT_EQ(polls.back(), c.lastPoll);
        }
    }
}

TEST_F(SerialLinkTest, AnswerOver64BytesIsCutAndTheRestDrainedBeforeTheNextCommand) {
    std::string longAnswer(100, 'x');
    for (size_t i = 0; i < longAnswer.size(); ++i) longAnswer[i] = static_cast<char>('A' + i % 26);
    auto& d = OpenDevice(FakeSerialPort::Answering([&](const std::string& command) {
        return command == "Si ?" ? longAnswer : std::string("M:1.10");
    }));
    std::string response;
    ASSERT_EQ(link->SendCommand("Si ?", response), kLinkOk);
    EXPECT_EQ(response, longAnswer.substr(0, 64));
    EXPECT_EQ(d.input.size(), 37u);  // 36 bytes and the carriage return wait in the queue
    // A full buffer ends the answer at the third poll that finds nothing more to take.
    EXPECT_EQ(tick.TotalSlept(), 4u * 50);

    uint64_t before = tick.TotalSlept();
    ASSERT_EQ(link->SendCommand("FWV", response), kLinkOk);
    EXPECT_EQ(response, "M:1.10");
    EXPECT_EQ(tick.TotalSlept() - before, 300u);  // one drain pause, then the answer at once
    EXPECT_EQ(d.commands, (std::vector<std::string>{"Si ?", "FWV"}));
}

// An exchange that ends without a complete answer leaves the line unsettled: the rest of that
// answer may still come. The next command waits until the line has been quiet for a second
// (reading away what arrives, at most three seconds) and so gets its own answer.
TEST_F(SerialLinkTest, WhatArrivesAfterAFailedExchangeNeverAnswersTheNextCommand) {
    struct Case {
        const char* what;
        std::vector<Chunk> firstAnswer;  // after the first command was written at tick 1000
        bool keepsTalking;               // a byte every 50 ms for ten seconds, unasked
        LinkResult second;               // the next command's result
        uint64_t sleptForSecond;         // from the end of the first exchange
    };
    const Case cases[] = {
        // Timed out at 3550; the answer comes at 3700; quiet from then to 4700; the exchange.
        {"late answer", {{2700, "ZC1500DK\r"}}, false, kLinkOk, 1150},
        {"no answer at all", {}, false, kLinkOk, 1000},
        // A line that will not fall silent: given up after three seconds, nothing written.
        {"line that keeps talking", {}, true, kLinkNoUps, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link->Close();
        devices.written.clear();
        FakeSerialPort::Device device;
        auto first = c.firstAnswer;
        device.respond = [first](const std::string& command) {
            return command == "Si ?" ? first : std::vector<Chunk>{{0, "M:1.10\r"}};
        };
        auto& d = OpenDevice(std::move(device));
        tick.Set(1000);
        if (c.keepsTalking)
            for (uint32_t at = 1001; at < 11000; at += 50) d.input.emplace_back(at, 'x');
        std::string response = "kept";
        EXPECT_EQ(link->SendCommand("Si ?", response), kLinkTimeout);
        EXPECT_EQ(response, "kept");
        uint64_t before = tick.TotalSlept();
        EXPECT_EQ(link->SendCommand("FWV", response), c.second);
        EXPECT_EQ(response, c.second == kLinkOk ? "M:1.10" : "kept");
        EXPECT_EQ(tick.TotalSlept() - before, c.sleptForSecond);
        EXPECT_EQ(devices.written.size(), c.second == kLinkOk ? 2u : 1u);
    }
}

TEST_F(SerialLinkTest, StaleBytesAreDiscardedBeforeWriting) {
    OpenDevice(FakeSerialPort::Answering("M:1.10"));
    devices.Inject("/dev/ttyUSB0", "ZC1500DK\r");
    std::string response;
    ASSERT_EQ(link->SendCommand("FWV", response), kLinkOk);
    EXPECT_EQ(response, "M:1.10");
}

// Bytes after an answer's carriage return are no part of it, and never become part of the
// next answer, whenever they arrive. A line feed is a line end of two bytes and costs nothing;
// other bytes are noise, after which the next command waits for a quiet line.
TEST_F(SerialLinkTest, WhatFollowsTheLineEndNeverReachesTheNextAnswer) {
    struct Case {
        const char* what;
        std::vector<Chunk> firstAnswer;  // to the first command, written at tick 1000
        std::string queued;              // waiting when the next command is sent
        uint64_t sleptForSecond;         // from the end of the first exchange
        const char* logged;              // in the diagnostic log
    };
    const Case cases[] = {
        {"line feed with the answer", {{0, "ZC1500DK\r\n"}}, "", 0, "after the answer's line end"},
        // Arrives once the next command is out, just before its answer.
        {"line feed a little later", {{0, "ZC1500DK\r"}, {5, "\n"}}, "", 5, "before the answer"},
        {"noise with the answer",
         {{0, "ZC1500DK\rx#"}},
         "",
         1000,
         "after the answer's line end: x#"},
        // The line is quiet for a second from the last piece of noise.
        {"noise in pieces", {{0, "ZC1500DK\rx#"}, {40, "yy"}}, "", 1040, "read away"},
        // Queued before the next command: read away, with the drain pause.
        {"noise before the next command",
         {{0, "ZC1500DK\r"}},
         "zz",
         300,
         "read away before the command: zz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        link->Close();
        FakeSerialPort::Device device;
        auto first = c.firstAnswer;
        device.respond = [first](const std::string& command) {
            return command == "Si ?" ? first : std::vector<Chunk>{{0, "M:1.10\r"}};
        };
        OpenDevice(std::move(device));
        tick.Set(1000);
        std::string response;
        ASSERT_EQ(link->SendCommand("Si ?", response), kLinkOk);
        EXPECT_EQ(response, "ZC1500DK");
        devices.Inject("/dev/ttyUSB0", c.queued);
        uint64_t before = tick.TotalSlept();
        ASSERT_EQ(link->SendCommand("FWV", response), kLinkOk);
        EXPECT_EQ(response, "M:1.10");
        EXPECT_EQ(tick.TotalSlept() - before, c.sleptForSecond);
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

TEST_F(SerialLinkTest, LineThatNeverFallsSilentIs901WithNothingSent) {
    auto& d = OpenDevice({});
    for (uint32_t at = 0; at < 5000; at += 100) d.input.emplace_back(1000 + at, 'x');
    std::string response = "kept";
    EXPECT_EQ(link->SendCommand("FWV", response), kLinkNoUps);
    EXPECT_EQ(response, "kept");
    EXPECT_TRUE(devices.written.empty());
    EXPECT_EQ(tick.TotalSlept(), 5u * 300);
}

TEST_F(SerialLinkTest, AnAnswerThatEndedBeforeTheUnplugCounts) {
    // Unplugged after the answer's carriage return: the next command finds the port gone.
    auto device = FakeSerialPort::Answering("M:1.10");
    device.goneAt = tick.GetTickCount() + 60;
    OpenDevice(std::move(device));
    std::string response;
    EXPECT_EQ(link->SendCommand("FWV", response), kLinkOk);
    EXPECT_EQ(response, "M:1.10");
    tick.Advance(100);
    devices.written.clear();
    EXPECT_EQ(link->SendCommand("Si ?", response), kLinkLost);
    EXPECT_TRUE(devices.written.empty());
}

TEST_F(SerialLinkTest, FailuresLeaveTheResponseAlone) {
    struct Case {
        const char* what;
        std::function<void(FakeSerialPort::Device&)> setUp;
        std::string command;
        LinkResult result;
        bool written;
    };
    const Case cases[] = {
        {"silent UPS", [](auto&) {}, "Si ?", kLinkTimeout, true},
        {"answer that never pauses",
         [](auto& d) {
             d.respond = [](const std::string&) {
                 std::vector<Chunk> trickle;
                 for (uint32_t at = 0; at < 5000; at += 45) trickle.push_back({at, "y"});
                 return trickle;
             };
         },
         "Si ?", kLinkTimeout, true},
        {"write that times out",
         [](auto& d) {
             d.writeFails = true;
             d.writeError = ETIMEDOUT;
         },
         "Si ?", kLinkTimeout, true},
        {"device gone at the write", [](auto& d) { d.writeFails = true; }, "Si ?", kLinkLost, true},
        {"device gone while the answer is awaited",
         [](auto& d) { d.goneAt = Tick().GetTickCount() + 120; }, "Si ?", kLinkLost, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        devices.written.clear();
        link->Close();
        FakeSerialPort::Device d;
        c.setUp(d);
        OpenDevice(std::move(d));
        std::string response = "kept";
        EXPECT_EQ(link->SendCommand(c.command, response), c.result);
        EXPECT_EQ(response, "kept");
        EXPECT_EQ(!devices.written.empty(), c.written);
        if (c.result == kLinkLost) {
            // A link that lost its port stays lost, without waiting and without sending.
            devices.written.clear();
            uint32_t before = Tick().GetTickCount();
            EXPECT_EQ(link->SendCommand("Q1", response), kLinkLost);
            EXPECT_TRUE(devices.written.empty());
            EXPECT_EQ(Tick().GetTickCount(), before);
        }
    }
    link->Close();
    std::string response = "kept";
    EXPECT_EQ(link->SendCommand("Q1", response), kLinkNoUps);  // no port open
}

TEST_F(SerialLinkTest, CommandGoesOutInCodePage932WithACarriageReturn) {
    OpenDevice(FakeSerialPort::Answering("OK"));
    std::string response;
    ASSERT_EQ(link->SendCommand("MemW1メモ", response), kLinkOk);
    EXPECT_EQ(devices.written, std::vector<std::string>{"MemW1\x83\x81\x83\x82\r"});
}

TEST_F(SerialLinkTest, SetUpProblemsGoToStandardError) {
    devices.Add("/dev/ttyS0").configureError = EINVAL;
    devices.Add("/dev/ttyS1", FakeSerialPort::Answering(kStatus46)).reportedBaud = 9600;
    PortProbe probe;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(link->OpenPort("/dev/ttyS0", 2400, 3000, probe));
    EXPECT_EQ(probe.outcome, ProbeOutcome::kNotConfigurable);
    EXPECT_EQ(devices.At("/dev/ttyS0").openHandles, 0);
    EXPECT_TRUE(link->OpenPort("/dev/ttyS1", 2400, 3000, probe));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Serial port error 22\nSerial port actual baud rate is 9600\n");
}

}  // namespace
}  // namespace varnel
