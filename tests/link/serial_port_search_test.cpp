// The serial link's search for the UPS over scripted fake ports, with time running only when
// the search sleeps: every port is probed at once, and the port chosen, the probe list and each
// port's own traffic are those of a search that tries one port after another.

#include "link/serial_port_search.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/clock.h"
#include "link/port_discovery.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/fake_serial_port.h"

namespace varnel {
namespace {

using Chunk = FakeSerialPort::Chunk;
using Device = FakeSerialPort::Device;

const std::string kStatus46 = "(230.0 230.0 230.0 012 50.0 2.27 48.0 00001001";

// Every sleep advances the tick by the time asked; the sleeps are counted.
class CountingSleeper : public Sleeper {
public:
    explicit CountingSleeper(ManualTick& tick) : tick_(tick) {}
    void Sleep(uint32_t milliseconds) override {
        tick_.Sleep(milliseconds);
        ++count;
    }
    int count = 0;

private:
    ManualTick& tick_;
};

Device Silent() { return Device(); }
Device Denied(int error) {
    Device d;
    d.openError = error;
    return d;
}
// Answers every command with `text` and a carriage return, `afterMs` after the command.
Device AnswersAfter(uint32_t afterMs, const std::string& text) {
    Device d;
    d.respond = [afterMs, text](const std::string&) {
        return std::vector<Chunk>{{afterMs, text + "\r"}};
    };
    return d;
}
Device Answers(const std::string& text) { return AnswersAfter(0, text); }
// Sends `stale` unasked from the moment it is opened, then answers like Answers(text).
Device Chatters(const std::string& stale, const std::string& text) {
    Device d = Answers(text);
    for (char c : stale) d.input.emplace_back(1000, static_cast<unsigned char>(c));
    return d;
}

using Ports = std::vector<std::pair<std::string, Device>>;

// Puts the devices in place, names their paths as the ports to search and connects.
LinkResult Search(FakeSerialPort& devices, CUPS_SerialConnection& link, const Ports& ports) {
    std::vector<std::string> paths;
    for (const auto& [path, device] : ports) {
        paths.push_back(path);
        devices.Add(path, device);
    }
    SetExplicitPorts(paths);
    return link.Connect();
}

class SerialPortSearchTest : public ::testing::Test {
protected:
    ~SerialPortSearchTest() override { SetExplicitPorts({}); }

    LinkResult Search(const Ports& ports) { return varnel::Search(devices, *link, ports); }

    ManualTick tick{1000};
    CountingSleeper sleeper{tick};
    ScopedTick scopedTick{&tick};
    ScopedSleeper scopedSleeper{&sleeper};
    FakeSerialPort devices;  // the link's port is a handle on these devices
    std::unique_ptr<CUPS_SerialConnection> link =
        std::make_unique<CUPS_SerialConnection>(devices.Another());
};

TEST_F(SerialPortSearchTest, ChoosesWhatTheOneByOneSearchChoosesAndClosesTheRest) {
    struct Port {
        const char* path;
        Device device;
        int q1After;  // ms from its open to its "Q1"; -1: none sent
    };
    struct Case {
        const char* what;
        std::vector<Port> ports;
        const char* chosen;  // nullptr: no UPS
        std::vector<ProbeOutcome> outcomes;
        uint64_t slept;  // from the first open to the decision
    };
    using O = ProbeOutcome;
    const std::string garbled = "\x83\x65" + kStatus46.substr(2);  // 46 bytes, 45 characters
    // clang-format off
    const Case cases[] = {
        // The pause, then the answer as it arrives.
        {"one answering port", {{"/dev/ttyS0", Answers(kStatus46), 300}},
         "/dev/ttyS0", {O::kFound}, 300},
        // The later port has its answer at 300 but waits for the earlier one at 1300.
        {"a later port answers first",
         {{"/dev/ttyS0", AnswersAfter(1000, kStatus46), 300},
          {"/dev/ttyS1", Answers(kStatus46), 300}},
         "/dev/ttyS0", {O::kFound}, 300 + 1000},
        {"short and garbled answers before the UPS",
         {{"/dev/ttyS0", Answers(kStatus46.substr(0, 45)), 300},
          {"/dev/ttyS1", Answers(garbled), 300},
          {"/dev/ttyS2", Answers(kStatus46), 300}},
         "/dev/ttyS2", {O::kWrongAnswer, O::kWrongAnswer, O::kFound}, 300},
        // A silent port costs its whole budget, once for all the ports behind it.
        {"silent ports before the UPS",
         {{"/dev/ttyS0", Silent(), 300}, {"/dev/ttyS1", Silent(), 300},
          {"/dev/ttyS2", Silent(), 300}, {"/dev/ttyUSB0", Answers(kStatus46), 300}},
         "/dev/ttyUSB0", {O::kNoAnswer, O::kNoAnswer, O::kNoAnswer, O::kFound}, 300 + 51 * 50},
        {"no UPS on four ports",
         {{"/dev/ttyS0", Silent(), 300}, {"/dev/ttyS1", Answers(kStatus46 + "0"), 300},
          {"/dev/ttyS2", Silent(), 300}, {"/dev/ttyS3", Silent(), 300}},
         nullptr, {O::kNoAnswer, O::kWrongAnswer, O::kNoAnswer, O::kNoAnswer}, 300 + 51 * 50},
        // Ports that cannot be opened cost nothing and delay nobody.
        {"denied and busy ports",
         {{"/dev/ttyS0", Denied(EACCES), -1}, {"/dev/ttyS1", Denied(EWOULDBLOCK), -1},
          {"/dev/ttyS2", Denied(ENOENT), -1}, {"/dev/ttyUSB0", Answers(kStatus46), 300}},
         "/dev/ttyUSB0", {O::kPermissionDenied, O::kBusy, O::kCannotOpen, O::kFound},
         300},
        {"nothing but denied ports", {{"/dev/ttyS0", Denied(EPERM), -1}},
         nullptr, {O::kPermissionDenied}, 0},
        // Stale bytes are read away first, with the drain pauses of that port alone.
        {"a port with stale bytes",
         {{"/dev/ttyS0", Chatters("xx", kStatus46), 600}, {"/dev/ttyS1", Answers(kStatus46), 300}},
         "/dev/ttyS0", {O::kFound}, 600},
        // A failure mid-probe ends that port's probe alone.
        {"a port whose write fails", {{"/dev/ttyS0", [] { Device d; d.writeFails = true;
                                                          return d; }(), -1},
                                      {"/dev/ttyS1", Answers(kStatus46), 300}},
         "/dev/ttyS1", {O::kNoAnswer, O::kFound}, 300},
        {"a port unplugged while it answers",
         {{"/dev/ttyS0", [] { Device d = AnswersAfter(200, kStatus46); d.goneAt = 1400;
                               return d; }(), 300},
          {"/dev/ttyS1", Answers(kStatus46), 300}},
         "/dev/ttyS1", {O::kNoAnswer, O::kFound}, 400},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSerialPort devices;
        CUPS_SerialConnection link(devices.Another());
        tick.Set(1000);
        uint64_t sleptBefore = tick.TotalSlept();
        Ports ports;
        for (const auto& p : c.ports) ports.emplace_back(p.path, p.device);

        EXPECT_EQ(varnel::Search(devices, link, ports), c.chosen ? kLinkOk : kLinkNoUps);
        EXPECT_EQ(tick.TotalSlept() - sleptBefore, c.slept);
        EXPECT_EQ(link.GetPortName(), c.chosen ? c.chosen : "");
        ASSERT_EQ(link.Probes().size(), c.outcomes.size());
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            EXPECT_EQ(link.Probes()[i].path, c.ports[i].path);
            EXPECT_EQ(link.Probes()[i].outcome, c.outcomes[i]) << c.ports[i].path;
        }
        // Each port was opened once, got "Q1" alone, at its time, and only the chosen one is
        // still open, set up for the probe.
        for (const auto& p : c.ports) {
            SCOPED_TRACE(p.path);
            const Device& d = devices.At(p.path);
            bool chosen = c.chosen && std::string(c.chosen) == p.path;
            EXPECT_EQ(d.opens, 1);
            EXPECT_EQ(d.openHandles, chosen ? 1 : 0);
            if (p.q1After < 0) {
                EXPECT_TRUE(d.commands.empty());
                continue;
            }
            ASSERT_EQ(d.commands, std::vector<std::string>{"Q1"});
            EXPECT_EQ(d.commandAt[0] - d.openedAt[0], static_cast<uint32_t>(p.q1After));
            EXPECT_EQ(d.configuredBaud, 2400u);
            EXPECT_TRUE(d.modemLinesCleared);
        }
    }
}

TEST_F(SerialPortSearchTest, ConnectSkipsPortsByTheRulesAndKeepsTheReasons) {
    ASSERT_EQ(Search({{"/dev/ttyS0", Denied(EACCES)},
                      {"/dev/ttyS1", Denied(EWOULDBLOCK)},
                      {"/dev/ttyS2", Silent()},
                      {"/dev/ttyS3", Answers(kStatus46.substr(0, 45))},
                      {"/dev/ttyS4", Answers(kStatus46 + "0")},
                      {"/dev/ttyUSB0", Answers(kStatus46)},
                      {"/dev/ttyUSB1", Answers(kStatus46)}}),
              kLinkOk);
    EXPECT_EQ(link->GetPortName(), "/dev/ttyUSB0");
    struct Expected {
        ProbeOutcome outcome;
        size_t length;
        const char* says;
    };
    const Expected expected[] = {
        {ProbeOutcome::kPermissionDenied, 0, "permission denied"},
        {ProbeOutcome::kBusy, 0, "another program"},
        {ProbeOutcome::kNoAnswer, 0, "no answer"},
        {ProbeOutcome::kWrongAnswer, 45, "45 characters"},
        {ProbeOutcome::kWrongAnswer, 47, "47 characters"},
        {ProbeOutcome::kFound, 0, "UPS found"},
    };
    ASSERT_EQ(link->Probes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(link->Probes()[i].path);
        EXPECT_EQ(link->Probes()[i].outcome, expected[i].outcome);
        EXPECT_EQ(link->Probes()[i].answerLength, expected[i].length);
        EXPECT_NE(DescribeProbe(link->Probes()[i]).find(expected[i].says), std::string::npos)
            << DescribeProbe(link->Probes()[i]);
    }
    // The silent port's pause and 51 polls, for all the ports at once.
    EXPECT_EQ(tick.TotalSlept(), 300u + 51 * 50);
}

TEST_F(SerialPortSearchTest, TheChosenPortIsTheLinksAndTheOthersAreClosed) {
    ASSERT_EQ(Search({{"/dev/ttyS0", Silent()},
                      {"/dev/ttyS1", Answers(kStatus46)},
                      {"/dev/ttyS2", Answers(kStatus46)}}),
              kLinkOk);
    EXPECT_EQ(link->GetPortName(), "/dev/ttyS1");
    for (const char* path : {"/dev/ttyS0", "/dev/ttyS2"})
        EXPECT_EQ(devices.At(path).openHandles, 0) << path;
    std::string response;
    ASSERT_EQ(link->SendCommand("Si ?", response), kLinkOk);
    EXPECT_EQ(devices.At("/dev/ttyS1").commands, (std::vector<std::string>{"Q1", "Si ?"}));
    EXPECT_EQ(devices.At("/dev/ttyS2").commands, std::vector<std::string>{"Q1"});
    link->Close();
    EXPECT_EQ(devices.At("/dev/ttyS1").openHandles, 0);

    // A second search starts afresh.
    devices.At("/dev/ttyS1").respond = nullptr;
    ASSERT_EQ(link->Connect(), kLinkOk);
    EXPECT_EQ(link->GetPortName(), "/dev/ttyS2");
    EXPECT_EQ(link->Probes().size(), 3u);
}

// Unplugged after its answer had reached its line end: the answer counts, as it does for any
// command, and the link finds itself lost at its first command.
TEST_F(SerialPortSearchTest, AUpsUnpluggedAfterItsAnswerLeavesALostLink) {
    Device ups = Answers(kStatus46);
    ups.goneAt = 1000 + 300 + 60;
    ASSERT_EQ(Search({{"/dev/ttyS0", ups}, {"/dev/ttyS1", Answers(kStatus46)}}), kLinkOk);
    EXPECT_EQ(link->GetPortName(), "/dev/ttyS0");
    tick.Advance(100);
    std::string response = "kept";
    EXPECT_EQ(link->SendCommand("Si ?", response), kLinkLost);
    EXPECT_EQ(response, "kept");
    EXPECT_EQ(devices.At("/dev/ttyS0").openHandles, 0);
}

// A port is let go as soon as its probe has failed; a later port that answered is kept until
// the ports before it have finished, and closed when one of them is chosen.
TEST_F(SerialPortSearchTest, PortsAreClosedAsSoonAsTheyAreOutOfTheRunning) {
    ASSERT_EQ(Search({{"/dev/ttyS0", Answers(kStatus46 + "0")},
                      {"/dev/ttyS1", AnswersAfter(1000, kStatus46)},
                      {"/dev/ttyS2", Answers(kStatus46)},
                      {"/dev/ttyS3", Silent()}}),
              kLinkOk);
    EXPECT_EQ(link->GetPortName(), "/dev/ttyS1");
    EXPECT_EQ(devices.At("/dev/ttyS0").closedAt, std::vector<uint32_t>{1300});
    EXPECT_TRUE(devices.At("/dev/ttyS1").closedAt.empty());
    EXPECT_EQ(devices.At("/dev/ttyS2").closedAt, std::vector<uint32_t>{2300});
    EXPECT_EQ(devices.At("/dev/ttyS3").closedAt, std::vector<uint32_t>{2300});
}

// All ports wait on one grid: the pause and the 51 polls of a silent port, however many ports.
TEST_F(SerialPortSearchTest, ManyPortsShareOnePauseAndOnePollGrid) {
    Ports ports;
    for (int i = 0; i < 8; ++i) ports.emplace_back("/dev/ttyS" + std::to_string(i), Silent());
    EXPECT_EQ(Search(ports), kLinkNoUps);
    EXPECT_EQ(tick.TotalSlept(), 300u + 51 * 50);
    EXPECT_EQ(sleeper.count, 1 + 51);
}

// A path given twice is probed twice, one probe after the other, never found busy by itself.
TEST_F(SerialPortSearchTest, APortGivenTwiceIsProbedTwiceInTurn) {
    EXPECT_EQ(Search({{"/dev/ttyS0", Silent()}, {"/dev/ttyS0", Silent()}}), kLinkNoUps);
    ASSERT_EQ(link->Probes().size(), 2u);
    for (const auto& probe : link->Probes()) EXPECT_EQ(probe.outcome, ProbeOutcome::kNoAnswer);
    const Device& d = devices.At("/dev/ttyS0");
    EXPECT_EQ(d.opens, 2);
    EXPECT_EQ(d.openedAt, (std::vector<uint32_t>{1000, 1000 + 2850}));
    EXPECT_EQ(d.commandAt, (std::vector<uint32_t>{1300, 1000 + 2850 + 300}));
    EXPECT_EQ(d.openHandles, 0);
}

}  // namespace
}  // namespace varnel
