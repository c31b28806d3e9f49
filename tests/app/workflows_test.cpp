/*
 * Checks the application workflows against a scripted link: identifying the UPS from its "Si ?"
 * and "FWV" answers, factory restore, the page actions that write and read back, and connecting
 * while another program holds the device. The fixture installs English text, a manual tick, a
 * recording notifier and a scripted connection. Each test then scripts only the answers it cares
 * about, and the notifier shows which error boxes were raised. The connect tests build real links
 * over fake serial and HID backends. Both time and sleeping run on a manual tick, so waits finish
 * at once and can be measured.
 */
#include "app/workflows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/varnel_app.h"
#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/catalogue.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "link/connection.h"
#include "link/port_discovery.h"
#include "link/usb_connection.h"
#include "tests/support/core_fixture.h"
#include "tests/support/fake_hid_backend.h"
#include "tests/support/fake_serial_port.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

// Members are built in declaration order, so the language, tick, notifier and connection overrides
// are in place before app is built, and they outlive it.
class WorkflowsTest : public ::testing::Test {
protected:
    WorkflowsTest() {
        // CFSDefine is cleared here and in the destructor, so no test sees definitions left by
        // another.
        CFSDefine::Reset();
        // Every capability word gets an empty answer by default, so identification is never left
        // without a reply. Tests override only the words they need.
        for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"})
            conn->Answer(word, test::CapabilityWord({}));
    }
    ~WorkflowsTest() override { CFSDefine::Reset(); }

    ScopedLanguage english{Language::English};
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    test::ScopedScriptedConnection conn;
    CVarnelApp app;
};

// The read-status flag needs an exact model name: case, a trailing space or an extra letter all
// turn it off. Decimal output voltage depends on the model family and the third character of the
// firmware text. "M:2.00" has '2' and gives decimal; "M:1.90" has '1' and gives whole volts.
TEST_F(WorkflowsTest, IdentificationSetsModelAndDecimalVoltageMode) {
    struct Case {
        const char* model;
        const char* firmware;
        bool readStatus;
        bool decimal;
    } cases[] = {
        {"KT70PM", "M:1.00", true, false},
        {"KT70PMM", "M:1.00", true, false},
        {"KT70PMX", "M:1.00", false, false},  // the status query: only the two exact names
        {"KT70PMM ", "M:1.00", false, false},
        {"kt70pm", "M:1.00", false, false},
        {"KT70P", "M:1.00", false, false},
        {"T3QE-48K48K10YG", "M:2.00", false, true},
        {"T3QE-48K48K10YG-A", "M:1.90", false, false},  // third character 1: whole volts
        {"T3QE-48K48K10YG", "M:", false, false},        // no third character counts as 0
        {"T3QE-48K48K10YG", "M:x", false, false},
        {"T3QE-48K48KYG", "M:2.00", false, false},  // no digits: not the family
    };
    for (const auto& c : cases) {
        // The answers end in "\r", yet modelText must equal the bare name, so the carriage return
        // is stripped. The trailing space in "KT70PMM " is kept.
        conn->Answer("Si ?", std::string(c.model) + "\r")
            .Answer("FWV", std::string(c.firmware) + "\r");
        Identification id = IdentifyModel(app);
        EXPECT_TRUE(id.identified) << c.model;
        EXPECT_EQ(id.modelText, c.model);
        EXPECT_EQ(id.firmwareText, c.firmware);
        EXPECT_EQ(id.showReadStatus, c.readStatus) << c.model;
        EXPECT_EQ(DecimalOutputVoltageMode(), c.decimal) << c.model << " " << c.firmware;
        EXPECT_EQ(static_cast<CGenericUPSModel*>(app.GetModel())->GetModelName(), c.model);
    }
    // Decimal mode is global, so it is switched back off for later tests.
    SetDecimalOutputVoltageMode(false);
}

TEST_F(WorkflowsTest, RefusedModelQueryLeavesTheOldModel) {
    app.ReplaceModel("", "");
    CUPSModel* before = app.GetModel();
    // A "NAK" to the model query stops identification before the firmware is asked for, which is
    // why "FWV" is never sent.
    conn->Answer("Si ?", "NAK");
    Identification id = IdentifyModel(app);
    EXPECT_FALSE(id.identified);
    EXPECT_EQ(id.modelText, "Not connected");
    EXPECT_EQ(app.GetModel(), before);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"Failed in getting the UPS model"});
    EXPECT_EQ(conn->Count("FWV"), 0u);
}

// A UPS that goes away after answering "Si ?" is not identified, whichever command then found
// it gone; one that merely misses an answer to a capability word keeps the partial model built
// from the answers that came.
TEST_F(WorkflowsTest, LinkGoneAfterTheModelQueryEndsIdentification) {
    struct Case {
        const char* failing;
        LinkResult result;
        bool identified;
        LinkResult lost;
    } cases[] = {
        {"FWV", kLinkLost, false, kLinkLost}, {"CF3", kLinkLost, false, kLinkLost},
        {"CF", kLinkLost, false, kLinkLost},  {"CF", kLinkNoUps, false, kLinkNoUps},
        {"CF", kLinkUsbFailed, true, 0},      {"CF", kLinkTimeout, true, 0},
    };
    for (const auto& c : cases) {
        // Every row reports exactly one error box. queryResult stays kLinkOk because "Si ?" itself
        // was answered.
        SCOPED_TRACE(std::string(c.failing) + " " + std::to_string(c.result));
        // The notifier lives in the fixture across all rows, so its messages are cleared for each
        // one.
        notifier.messages.clear();
        conn->Answer("Si ?", "ZC3004DK").Answer("FWV", "M:1.30");
        for (const char* word : {"CF", "CF3"}) conn->Answer(word, test::CapabilityWord({}));
        conn->Fail(c.failing, c.result);
        Identification id = IdentifyModel(app);
        EXPECT_EQ(id.identified, c.identified);
        EXPECT_EQ(id.lostResult, c.lost);
        EXPECT_EQ(id.queryResult, kLinkOk);
        EXPECT_EQ(notifier.ErrorTexts().size(), 1u);  // the link's one box
    }
}

TEST_F(WorkflowsTest, RefusedFirmwareQueryKeepsTheEarlierText) {
    conn->Answer("Si ?", "ZC1500DK").Answer("FWV", "NAK");
    // The second argument is the firmware text kept when "FWV" is refused. It still selects the
    // family rows for the model.
    Identification id = IdentifyModel(app, "M:1.04");
    EXPECT_TRUE(id.identified);
    EXPECT_EQ(id.firmwareText, "M:1.04");
    // ...and that text chose the family rows: the old-firmware answers are fixed.
    EXPECT_EQ(app.GetModel()->FindCache("CF5")->kind, CACHE_FIXED);
}

TEST_F(WorkflowsTest, RestoreNeedsAnOkAnswer) {
    struct Case {
        const char* answer;
        bool ok;
        size_t messages;
    } cases[] = {{"OK", true, 0}, {"OK\r", true, 0}, {"NAK", false, 1}, {"ERR", false, 0}};
    for (const auto& c : cases) {
        notifier.messages.clear();
        conn->Answer("D", c.answer);
        EXPECT_EQ(RestoreFactorySettings(), c.ok) << c.answer;
        EXPECT_EQ(notifier.messages.size(), c.messages) << c.answer;
        if (c.messages) {
            EXPECT_EQ(notifier.ErrorTexts()[0],
                      "The command to return all the UPS settings to default settings failed.");
        }
    }
}

TEST_F(WorkflowsTest, PageActionsWriteThenReadBack) {
    // Clock read/write (CF3 3.1, 3.2); the extended words (CF3 4.0, CF4 4.0, CF5 2.2) for the
    // log; the battery life counter (CF4 4.1, 4.2).
    conn->Answer("CF3", test::CapabilityWord({{3, 1}, {3, 2}, {4, 0}}));
    conn->Answer("CF4", test::CapabilityWord({{4, 0}, {4, 1}, {4, 2}}));
    conn->Answer("CF5", test::CapabilityWord({{2, 2}}));
    // With these capability words the model offers the clock, battery counter and log actions used
    // below.
    conn->Answer("Si ?", "XX1000").Answer("FWV", "M:1.00");
    ASSERT_TRUE(IdentifyModel(app).identified);
    CUPSModel& model = *app.GetModel();
    FixedWallClock wall({2013, 10, 6, 13, 51, 40, 0, 0});
    ScopedWallClock scopedWall(&wall);
    conn->Answer("WR1371006135140", "OK").Answer("RRTC", "1371006135140");
    conn->Answer("DLOG", "OK").Answer("YBW000000", "OK").Answer("YBR", "000000");
    // The sent list is cleared so the checks below see only what the page actions sent.
    conn->sent.clear();

    EXPECT_TRUE(SyncClock(model));
    EXPECT_EQ(model.GetFunctionSet("RRTCWR")->GetValue(), "Synchronized");
    EXPECT_TRUE(ResetBatteryCounter(model));
    EXPECT_EQ(model.GetFunctionSet("BLACRBLACW")->GetValue(), "000000");
    EXPECT_TRUE(ResetLog(model));
    // SyncClock writes first and reads back second. The read-back answer is what sets
    // "Synchronized".
    EXPECT_EQ(conn->sent.front(), "WR1371006135140");
    EXPECT_EQ(conn->sent[1], "RRTC");
    EXPECT_EQ(conn->Count("YBW000000"), 1u);
    EXPECT_EQ(conn->Count("DLOG"), 1u);
}

// Taking one's turn at a UPS another program holds: a Varnel holder is waited for (and the
// wait is reported), any other holder is named at once, and a wait that runs out says who kept
// it. The links are the real ones over the device doubles; time is the manual tick.
TEST(ConnectWaitingTest, WaitsForAVarnelHolderOnlyAndNamesEveryHolder) {
    // The fake serial port is given this line as its answer to each query.
    const std::string kStatus46 = "(230.0 230.0 230.0 012 50.0 2.27 48.0 00001001";
    // The third field marks a Varnel program. Only such a holder is waited for; minicom is refused
    // at once.
    const DeviceHolder varnelctl{"varnelctl", 4321, true};
    const DeviceHolder minicom{"minicom", 812, false};
    struct Case {
        const char* what;
        bool usb;               // the UPS on USB, else on the one named serial port
        DeviceHolder holder;
        int heldFor;            // looks at the device that find it held
        unsigned waitSeconds;
        LinkResult result;
        bool busy;
        bool waited;            // progress was reported
        const char* names;      // in the busy message
    } cases[] = {
        {"serial, a Varnel program lets go", false, varnelctl, 6, 30, kLinkOk, false, true, ""},
        {"USB, a Varnel program lets go", true, varnelctl, 4, 30, kLinkOk, false, true, ""},
        {"serial, another program", false, minicom, 1000, 30, kLinkNoUps, true, false,
         "held by minicom (process 812)"},
        {"USB, another program", true, minicom, 1000, 30, kLinkNoUsbDevice, true, false,
         "held by minicom (process 812)"},
        {"a Varnel program that keeps it", false, varnelctl, 1000, 3, kLinkNoUps, true, true,
         "in use by varnelctl (process 4321), another Varnel program"},
        {"no waiting asked for", false, varnelctl, 1000, 0, kLinkNoUps, true, false,
         "in use by varnelctl (process 4321)"},
        {"nobody the system names", false, DeviceHolder{}, 1000, 30, kLinkNoUps, true, false,
         "held by another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh tick, so TotalSlept counts only that row's waiting.
        ManualTick tick(5000);
        ScopedTick scopedTick(&tick);
        // Sleeping also goes through the manual tick, so a wait advances time without blocking.
        ScopedSleeper scopedSleeper(&tick);
        FakeSerialPort serial;
        auto& port = serial.Add("/dev/ttyUSB0", FakeSerialPort::Answering(kStatus46));
        int usbHeld = c.heldFor;
        if (!c.usb) {
            // The serial port refuses its first heldFor opens. For USB, usbHeld is counted down
            // instead, once per backend built.
            port.busyOpens = c.heldFor;
            port.holder = c.holder;
        }
        // The explicit port list is global. It is reset right after connecting, before any ASSERT
        // could end the row early.
        SetExplicitPorts(c.usb ? std::vector<std::string>{} : std::vector<std::string>{"/dev/ttyUSB0"});
        ConnectOptions options;
        options.usb = c.usb;
        options.serial = !c.usb;
        options.serialPort = [&] { return serial.Another(); };
        // A new HID backend is built for each attempt, and only the first heldFor of them have a
        // locked device. With heldFor 4, the fifth attempt connects.
        options.hid = [&] {
            auto hid = std::make_unique<FakeHidBackend>();
            auto& d = hid->AddDevice(CUPS_USBConnection::kVendorId, 0x41);
            d.holder = c.holder;
            if (usbHeld > 0) {
                d.busyLocks = 1;  // each backend is asked once
                --usbHeld;
            }
            hid->respond = [](const std::string&) { return std::string("OK"); };
            return hid;
        };
        std::vector<unsigned> seconds;
        ConnectOutcome outcome =
            ConnectUpsWaiting(options, c.waitSeconds, [&](const DeviceHolder& h, unsigned left) {
                EXPECT_EQ(h.pid, c.holder.pid);
                seconds.push_back(left);
            });
        SetExplicitPorts({});
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.busy, c.busy);
        EXPECT_EQ(!seconds.empty(), c.waited);
        // theConnection is set only on success. DropConnection clears it so the next row starts
        // with no link.
        EXPECT_EQ(theConnection != nullptr, c.result == kLinkOk);
        DropConnection();
        // Never longer than asked, and counting down.
        EXPECT_LE(tick.TotalSlept(), c.waitSeconds * 1000u);
        if (!seconds.empty()) {
            EXPECT_LE(seconds.front(), c.waitSeconds);
            EXPECT_GE(seconds.back(), 1u);
            EXPECT_TRUE(std::is_sorted(seconds.rbegin(), seconds.rend()));
        }
        if (c.busy) {
            EXPECT_EQ(outcome.holder.pid, c.holder.pid);
            const std::string text = DescribeBusyOutcome(outcome, c.waitSeconds);
            EXPECT_NE(text.find(c.names), std::string::npos) << text;
            EXPECT_NE(text.find(c.usb ? "/dev/hidraw0" : "/dev/ttyUSB0"), std::string::npos)
                << text;
            // The details still list every device tried, the held one with its holder.
            ASSERT_FALSE(outcome.details.empty());
        }
        // A wait that runs out uses exactly the whole wait.
        if (c.waited && c.result != kLinkOk) {
            EXPECT_EQ(tick.TotalSlept(), c.waitSeconds * 1000u);  // the whole wait, no more
        }
    }
}

TEST(ConnectWaitingTest, TheWindowsWordsNameTheHolderInEveryLanguage) {
    ConnectOutcome outcome;
    outcome.busy = true;
    outcome.holder = {"varnelctl", 1234, true};
    for (Language language : {Language::English, Language::Japanese, Language::Chinese}) {
        ScopedLanguage scoped(language);
        for (const std::string& text :
             {WaitingStatusText(outcome.holder, 7), BusyMessageText(outcome)}) {
            EXPECT_NE(text.find("varnelctl"), std::string::npos) << text;
            EXPECT_NE(text.find("1234"), std::string::npos) << text;
            EXPECT_EQ(text.find("%"), std::string::npos) << text;
        }
        EXPECT_NE(WaitingStatusText(outcome.holder, 7).find("7"), std::string::npos);
    }
    ScopedLanguage english(Language::English);
    EXPECT_EQ(WaitingStatusText(outcome.holder, 7),
              "Waiting for varnelctl (process 1234), which is using the UPS… (7 s)");
    outcome.holder = {"nut-driver", 99, false};
    EXPECT_NE(BusyMessageText(outcome).find("Close that program"), std::string::npos);
    outcome.holder = {};
    // With no holder known, the message is the plain string with no name or process filled in.
    EXPECT_EQ(BusyMessageText(outcome), LoadString(kIdsUpsHeldUnknown));
}

}  // namespace
}  // namespace varnel
