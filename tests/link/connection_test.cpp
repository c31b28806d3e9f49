/*
 * Tests SendDirectCommand, the checks both real links make before sending a command, ShowLinkError
 * and DropConnection. SendDirectCommand works through the global theConnection, which is set by
 * ScopedScriptedConnection or assigned directly. It shows its errors through the notifier that
 * ScopedNotifier installs, so the tests check both the returned LinkResult and the texts recorded.
 * FakeLinks builds a serial link and a USB link over fake devices, so the same refused commands
 * can be checked against both links. The checks also confirm that nothing reaches either device.
 */
#include "link/connection.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/notifier.h"
#include "link/serial_connection.h"
#include "link/usb_connection.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/fake_hid_backend.h"
#include "tests/support/fake_serial_port.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

using test::ScopedScriptedConnection;

// Installs a RecordingNotifier for each test, so that the error texts SendDirectCommand shows can
// be compared.
class SendDirectCommandTest : public ::testing::Test {
protected:
    RecordingNotifier notifier;
    // Declared after `notifier`, so it is built after it and destroyed before it, and never points
    // at a destroyed notifier.
    ScopedNotifier scoped{&notifier};
};

TEST_F(SendDirectCommandTest, LengthLimitIs18Characters) {
    ScopedScriptedConnection conn;
    conn->Answer("OUT1234567890123456", "OK").Answer("OUT123456789012345", "OK");
    std::string response;
    EXPECT_EQ(SendDirectCommand("OUT123456789012345", response, ""), kLinkOk);         // 18
    EXPECT_EQ(SendDirectCommand("OUT1234567890123456", response, "x"), kLinkRefused);  // 19
    EXPECT_EQ(conn->sent, std::vector<std::string>{"OUT123456789012345"});
    EXPECT_TRUE(notifier.messages.empty());
    // Characters, not bytes: 18 Japanese characters are within the limit.
    std::string eighteen;
    // 18 characters but 54 bytes in UTF-8; the limit counts characters, so the command is sent
    // once.
    for (int i = 0; i < 18; ++i) eighteen += "秒";
    SendDirectCommand(eighteen, response, "");
    EXPECT_EQ(conn->Count(eighteen), 1u);
}

// The two real links over their fake devices, each connected and answering "OK".
struct FakeLinks {
    // Opens the serial link on its fake port and connects the USB link to a fake device of the
    // vendor. Each raw pointer is kept before ownership moves into its link, so tests can still
    // read what was written.
    FakeLinks() {
        auto port = std::make_unique<FakeSerialPort>();
        serialPort = port.get();
        serialPort->Add("/dev/ttyUSB0", FakeSerialPort::Answering("OK"));
        serial = std::make_unique<CUPS_SerialConnection>(std::move(port));
        PortProbe probe;
        EXPECT_TRUE(serial->OpenPort("/dev/ttyUSB0", 2400, 3000, probe));
        auto backend = std::make_unique<FakeHidBackend>();
        hid = backend.get();
        hid->AddDevice(CUPS_USBConnection::kVendorId, 0x41);
        hid->respond = [](const std::string&) { return std::string("OK"); };
        usb = std::make_unique<CUPS_USBConnection>(std::move(backend));
        EXPECT_EQ(usb->Connect(), kLinkOk);
    }
    // These members are built before the constructor body runs, so the links see fake time when
    // they open. They are destroyed after the links, so the links never outlive the clock and
    // sleeper.
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    ScopedSleeper scopedSleeper{&tick};
    FakeSerialPort* serialPort;
    FakeHidBackend* hid;
    std::unique_ptr<CUPS_SerialConnection> serial;
    std::unique_ptr<CUPS_USBConnection> usb;
};

// 17 two-byte characters and "A": 18 characters, 36 bytes with the carriage return.
const std::string kTooLongForTheLink = "テストテストテストテストテストテス" + std::string("A");

TEST(LinkCommandTest, BothLinksRefuseWhatCannotBeSentAlikeAndSayWhy) {
    struct Case {
        const char* what;
        std::string command;
        LinkResult result;
        const char* logged;
    };
    // The log line escapes each control byte and each byte of invalid UTF-8 as \xNN, but shows a
    // valid character outside code page 932 as it is. The first command is 18 two-byte characters,
    // 36 bytes plus the carriage return, so it is 37 bytes against a 33-byte buffer.
    const Case cases[] = {
        {"over the 33-byte buffer", "テストテストテストテストテストテスト", kLinkCommandTooLong,
         "Command not sent (too long for the link): テストテストテストテストテストテスト\n"},
        {"escape in a value",
         "DBU0\x1b"
         "5",
         kLinkCommandControlChar, "Command not sent (control character): DBU0\\x1b5\n"},
        {"second command after a line break", "MemW1A\rDLOG", kLinkCommandControlChar,
         "Command not sent (control character): MemW1A\\x0dDLOG\n"},
        {"line feed", "WR\n", kLinkCommandControlChar,
         "Command not sent (control character): WR\\x0a\n"},
        {"NUL", std::string("BUT\0x", 5), kLinkCommandControlChar,
         "Command not sent (control character): BUT\\x00x\n"},
        {"DEL", "SS\x7f", kLinkCommandControlChar,
         "Command not sent (control character): SS\\x7f\n"},
        {"no code in code page 932", "MemW1caf\xC3\xA9", kLinkCommandNotInCodePage,
         "Command not sent (not in code page 932): MemW1café\n"},
        {"no valid UTF-8", "MemW1\xC0\xAF", kLinkCommandNotInCodePage,
         "Command not sent (not in code page 932): MemW1\\xc0\\xaf\n"},
        // Code page 932 would carry it as the backslash: the UPS would keep another memo.
        {"yen sign", "MemW1Rack \xC2\xA5", kLinkCommandNotInCodePage,
         "Command not sent (not in code page 932): MemW1Rack \xC2\xA5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh links for each case, so the written buffers checked at the end hold only that
        // case's traffic.
        FakeLinks links;
        for (IUPSConnection* link : {static_cast<IUPSConnection*>(links.serial.get()),
                                     static_cast<IUPSConnection*>(links.usb.get())}) {
            test::LogCapture log;
            // Seeded so the check below proves a refusal leaves the caller's response untouched.
            std::string response = "kept";
            EXPECT_EQ(link->SendCommand(c.command, response), c.result) << link->GetPortName();
            EXPECT_EQ(response, "kept");
            EXPECT_EQ(log.Text(), c.logged);
        }
        // Checked after both links have tried: each refusal happens before any write.
        EXPECT_TRUE(links.serialPort->written.empty());
        EXPECT_TRUE(links.hid->written.empty());
    }
    // The longest command that fits: 16 two-byte characters and the carriage return, 33 bytes.
    FakeLinks links;
    std::string response;
    EXPECT_EQ(links.serial->SendCommand("テストテストテストテストテスト秒", response), kLinkOk);
    EXPECT_EQ(links.usb->SendCommand("テストテストテストテストテスト秒", response), kLinkOk);
}

TEST_F(SendDirectCommandTest, ACommandTheLinkRefusesIsARefusalThatSaysWhy) {
    FakeLinks links;
    struct Case {
        std::string command;
        const char* message;
    } cases[] = {
        {kTooLongForTheLink, "The command is too long for the link"},
        {"MemW1A\rDLOG", "The command holds a control character, which cannot be sent to the UPS"},
        {"MemW1\xF0\x9F\x98\x80",
         "The command holds a character that the UPS cannot receive (not in code page 932)"},
    };
    theConnection = std::move(links.serial);
    for (const auto& c : cases) {
        notifier.messages.clear();
        std::string response = "kept";
        EXPECT_EQ(SendDirectCommand(c.command, response, "NAK message"), kLinkRefused);
        EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(response, "kept");
    }
    EXPECT_TRUE(links.serialPort->written.empty());
    // Leaves no connection behind for later tests, which expect SendDirectCommand to find none.
    theConnection.reset();
}

TEST_F(SendDirectCommandTest, NakIsRefusalAndShowsOnlyAGivenMessage) {
    ScopedScriptedConnection conn;
    conn->Answer("A", "NAK").Answer("B", "NAK extra").Answer("C", "nak").Answer("D", "NA");
    std::string response;
    // An empty message means a NAK is refused without any notification.
    EXPECT_EQ(SendDirectCommand("A", response, ""), kLinkRefused);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(SendDirectCommand("B", response, "Failed in getting the UPS model"), kLinkRefused);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"Failed in getting the UPS model"});
    // Only the first three characters, case-sensitive.
    EXPECT_EQ(SendDirectCommand("C", response, "x"), kLinkOk);
    EXPECT_EQ(SendDirectCommand("D", response, "x"), kLinkOk);
}

// With no theConnection set, the call fails with kLinkNoUps and shows its text exactly once.
TEST_F(SendDirectCommandTest, NoConnectionShows901Once) {
    std::string response;
    EXPECT_EQ(SendDirectCommand("Si ?", response, ""), kLinkNoUps);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The connected UPS did not exist"});
}

// The failure code is returned as it is, not folded into a refusal, and the response keeps its
// earlier value.
TEST_F(SendDirectCommandTest, LinkFailureIsShownAndReturnedWithResponseUntouched) {
    ScopedScriptedConnection conn;
    conn->Fail("V", kLinkUsbFailed);
    std::string response = "before";
    EXPECT_EQ(SendDirectCommand("V", response, ""), kLinkUsbFailed);
    EXPECT_EQ(response, "before");
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The UPS did not respond normally"});
}

// 901 and 1000 give the same text; codes outside the table, including negative ones, get the
// fallback text.
TEST_F(SendDirectCommandTest, ShowLinkErrorTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{901, "The connected UPS did not exist"},
                 {1000, "The connected UPS did not exist"},
                 {911, "The UPS does not support this function"},
                 {913, "The UPS did not respond normally"},
                 {921, "The command is too long for the link"},
                 {1, "Unkown failed!"},
                 {-1, "Unkown failed!"}};
    for (const auto& c : cases) {
        notifier.messages.clear();
        ShowLinkError(c.code);
        EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{c.text}) << c.code;
    }
}

// DropConnection closes the connection, logs once, and sets theConnection to null; a second call
// with nothing held logs nothing.
TEST(DropConnectionTest, LogsClosesAndForgets) {
    struct Probe : test::ScriptedConnection {
        // The close is recorded through a pointer because DropConnection destroys the Probe, so a
        // member of it could not be read afterwards.
        explicit Probe(bool* closed) : closed(closed) {}
        void Close() override { *closed = true; }
        bool* closed;
    };
    test::LogCapture log;
    bool closed = false;
    theConnection = std::make_unique<Probe>(&closed);
    DropConnection();
    EXPECT_TRUE(closed);
    EXPECT_EQ(theConnection, nullptr);
    EXPECT_EQ(log.Text(), "CloseConnection\n");
    DropConnection();  // nothing to drop: nothing logged
    EXPECT_EQ(log.Text(), "CloseConnection\n");
}

}  // namespace
}  // namespace varnel
