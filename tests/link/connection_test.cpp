#include "link/connection.h"

#include <gtest/gtest.h>

#include "base/notifier.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

using test::ScopedScriptedConnection;

class SendDirectCommandTest : public ::testing::Test {
protected:
    RecordingNotifier notifier;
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
    for (int i = 0; i < 18; ++i) eighteen += "秒";
    SendDirectCommand(eighteen, response, "");
    EXPECT_EQ(conn->Count(eighteen), 1u);
}

TEST_F(SendDirectCommandTest, LineBreaksAndNulNeverReachTheWire) {
    ScopedScriptedConnection conn;
    std::string response = "kept";
    for (std::string bad :
         {std::string("MemW1A\rDLOG"), std::string("WR\n"), std::string("BUT\0x", 5)}) {
        EXPECT_EQ(SendDirectCommand(bad, response, "refused"), kLinkRefused);
    }
    EXPECT_TRUE(conn->sent.empty());
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(response, "kept");
}

TEST_F(SendDirectCommandTest, NakIsRefusalAndShowsOnlyAGivenMessage) {
    ScopedScriptedConnection conn;
    conn->Answer("A", "NAK").Answer("B", "NAK extra").Answer("C", "nak").Answer("D", "NA");
    std::string response;
    EXPECT_EQ(SendDirectCommand("A", response, ""), kLinkRefused);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(SendDirectCommand("B", response, "Failed in getting the UPS model"), kLinkRefused);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"Failed in getting the UPS model"});
    // Only the first three characters, case-sensitive.
    EXPECT_EQ(SendDirectCommand("C", response, "x"), kLinkOk);
    EXPECT_EQ(SendDirectCommand("D", response, "x"), kLinkOk);
}

TEST_F(SendDirectCommandTest, NoConnectionShows901Once) {
    std::string response;
    EXPECT_EQ(SendDirectCommand("Si ?", response, ""), kLinkNoUps);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The connected UPS did not exist"});
}

TEST_F(SendDirectCommandTest, LinkFailureIsShownAndReturnedWithResponseUntouched) {
    ScopedScriptedConnection conn;
    conn->Fail("V", kLinkUsbFailed);
    std::string response = "before";
    EXPECT_EQ(SendDirectCommand("V", response, ""), kLinkUsbFailed);
    EXPECT_EQ(response, "before");
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The UPS did not respond normally"});
}

TEST_F(SendDirectCommandTest, ShowLinkErrorTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{901, "The connected UPS did not exist"},
                 {1000, "The connected UPS did not exist"},
                 {911, "The UPS does not support this function"},
                 {913, "The UPS did not respond normally"},
                 {1, "Unkown failed!"},
                 {-1, "Unkown failed!"}};
    for (const auto& c : cases) {
        notifier.messages.clear();
        ShowLinkError(c.code);
        EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{c.text}) << c.code;
    }
}

TEST(DropConnectionTest, LogsClosesAndForgets) {
    struct Probe : test::ScriptedConnection {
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
