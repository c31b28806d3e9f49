// varnelctl history's own parts: the times --since takes, and the table and JSON it prints.
#include "tools/varnelctl/history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace varnel::ctl {
namespace {

// Timestamps are counted in microseconds, so one second is a million of them.
constexpr uint64_t kSecond = 1000000;
// 2026-12-13 06:30:15 UTC, "now" for the relative times.
constexpr uint64_t kNow = 1797143415 * kSecond;

// Local time is UTC here, so that the expected instants are plain numbers.
class UtcTest : public ::testing::Test {
protected:
    // Sets TZ to UTC and calls tzset so that libc's local-time conversions use UTC for this test.
    // The earlier TZ is kept first so the destructor can put it back.
    UtcTest() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Puts back the TZ that was in force before the test, or removes TZ if there was none. Calling
    // tzset again makes later tests see that zone.
    ~UtcTest() override {
        if (saved_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", saved_.c_str(), 1);
        tzset();
    }

private:
    // The TZ value before the test, or empty when TZ was not set.
    std::string saved_;
};

using SinceTest = UtcTest;

// Relative times count back from kNow, which is 06:30:15 UTC. "-15s" gives 1797143415 - 15 =
// 1797143400, the same instant as "06:30:00". "today" is midnight: 1797143415 - 23415 =
// 1797120000. "yesterday" is one more day back: 1797120000 - 86400 = 1797033600.
TEST_F(SinceTest, TakesDatesTimesAndTimesBackFromNow) {
    struct Case {
        const char* text;
        // This is in whole seconds. The check multiplies it by kSecond, because ParseSinceTime
        // returns microseconds.
        uint64_t seconds;  // since the epoch
    } cases[] = {
        {"2026-12-13 06:30:00", 1797143400},
        {"2026-12-13T06:30:00", 1797143400},
        {"2026-12-13 06:30", 1797143400},
        {"2026-12-13", 1797120000},
        {"today", 1797120000},
        {"yesterday", 1797033600},
        {"-15s", 1797143400},
        {"-1h", 1797143415 - 3600},
        {"-30min", 1797143415 - 1800},
        {"-2d", 1797143415 - 2 * 86400},
        {"2 days ago", 1797143415 - 2 * 86400},
        {"1 hour ago", 1797143415 - 3600},
        {"3 weeks ago", 1797143415 - 21 * 86400},
    };
    for (const auto& c : cases) {
        const auto since = ParseSinceTime(c.text, kNow);
        ASSERT_TRUE(since.has_value()) << c.text;
        EXPECT_EQ(*since, c.seconds * kSecond) << c.text;
    }
    // Each input here must be rejected: an empty string, an unknown word, a day past the month's
    // end, hour 25, an unknown unit, an amount without "ago", another date layout, and a unit
    // without a number.
    for (const char* bad : {"", "soon", "2026-02-30", "2026-12-13 25:00", "-1 fortnight", "1 hour",
                            "13.12.2026", "-h"})
        EXPECT_FALSE(ParseSinceTime(bad, kNow).has_value()) << bad;
}

// EntryDoubts checks an entry's sender executable against these paths. A program with the same
// name under another path, such as /tmp/varnelctl, is not one of them.
const std::vector<std::string> kOurs = {"/usr/bin/varnel", "/usr/bin/varnelctl"};

// An entry as varnelctl run by alice (uid 1000) sends it, with journald's fields about it.
JournalChange AliceEntry() {
    // The record's uid matches the sender uid, and the sender's exe is in kOurs. Because of that,
    // EntryDoubts finds nothing to doubt in this entry unchanged.
    JournalChange c;
    // The extra 42 µs shows up as ".000042" in the JSON time. The table shows whole seconds only.
    c.realtimeUsec = 1797143400 * kSecond + 42;
    c.record.key = "RBD";
    c.record.label = "Reboot Delay Time";
    c.record.before = "045";
    c.record.value = "060";
    c.record.port = "/dev/ttyUSB0";
    c.record.model = "ZC1500DK";
    c.record.firmware = "M:1.10";
    c.record.program = "varnelctl";
    c.record.user = "alice";
    c.record.uid = 1000;
    c.message = "UPS setting ...";
    // The sender fields go in this order: uid, pid, comm, exe. The JSON "sender" object prints
    // them in the same order.
    c.sender = {1000, 4242, "varnelctl", "/usr/bin/varnelctl"};
    return c;
}

TEST_F(UtcTest, TableAndJsonShowEveryFieldTheSenderAndTheCheckOldestFirst) {
    JournalChange first = AliceEntry();
    JournalChange second = first;
    second.realtimeUsec += 60 * kSecond;
    second.record.before.reset();
    second.record.value = "0\x1b";
    second.record.result = ChangeResult::kRefused;
    second.record.user = "bob";
    second.record.uid = 1001;
    second.record.through = "sudo";
    // The exe is outside kOurs, which gives NOT-VARNEL. The claim of sudo from a sender that is
    // not root gives USER-MISMATCH.
    second.sender = {1001, 77, "nothing\x1b", "/home/bob/varnelctl"};

    const std::string table = HistoryTable({first, second}, kOurs);
    EXPECT_EQ(table,
              "TIME                 KEY  BEFORE  VALUE  RESULT   PORT          MODEL     "
              "USER                         PROGRAM    SENDER                    CHECK\n"
              "2026-12-13 06:30:00  RBD  045     060    written  /dev/ttyUSB0  ZC1500DK  "
              "alice (uid 1000)             varnelctl  varnelctl[4242] uid 1000  ok\n"
              "2026-12-13 06:31:00  RBD  -       0\\x1b  refused  /dev/ttyUSB0  ZC1500DK  "
              "bob through sudo (uid 1001)  varnelctl  nothing\\x1b[77] uid 1001  "
              "NOT-VARNEL,USER-MISMATCH\n");
    const std::string json = HistoryJson({first, second}, kOurs);
    // Checking that rfind(..., 0) returns 0 checks that the JSON starts with the first entry's
    // whole object.
    EXPECT_EQ(json.rfind("{\"changes\": [\n  {\"time\": \"2026-12-13T06:30:00.000042Z\", "
                         "\"key\": \"RBD\", \"label\": \"Reboot Delay Time\", \"before\": \"045\", "
                         "\"before_known\": true, \"value\": \"060\", \"result\": \"written\", "
                         "\"port\": \"/dev/ttyUSB0\", \"model\": \"ZC1500DK\", \"firmware\": "
                         "\"M:1.10\", \"program\": \"varnelctl\", \"user\": \"alice\", "
                         "\"uid\": 1000, \"through\": \"\", \"message\": \"UPS setting ...\", "
                         "\"sender\": {\"uid\": 1000, \"pid\": 4242, \"comm\": \"varnelctl\", "
                         "\"exe\": \"/usr/bin/varnelctl\"}, \"verified\": true, \"doubts\": []},\n",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find("\"before\": null, \"before_known\": false, \"value\": \"0\\u001b\", "
                        "\"result\": \"refused\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"uid\": 1001, \"through\": \"sudo\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"verified\": false, \"doubts\": [\"not_varnel\", \"user_mismatch\"]}"),
              std::string::npos)
        << json;
    // With no entries, the output is still a complete JSON object.
    EXPECT_EQ(HistoryJson({}, kOurs), "{\"changes\": []}\n");
}

// Only journald's own fields about the sender decide whether an entry is believed.
TEST(EntryDoubtsTest, AnEntryIsBelievedOnlyWhenItsSenderVouchesForIt) {
    struct Case {
        const char* name;
        std::function<void(JournalChange&)> change;
        std::vector<std::string> doubts;
    } cases[] = {
        {"our program, its own user", [](JournalChange&) {}, {}},
        {"the window", [](JournalChange& c) { c.sender.exe = "/usr/bin/varnel"; }, {}},
        {"root through sudo",
         [](JournalChange& c) {
             // A claim of sudo is believed only because the sender is root (uid 0).
             c.record.through = "sudo";
             c.sender.uid = 0;
         },
         {}},
        {"root through pkexec, id unknown",
         [](JournalChange& c) {
             c.record.through = "pkexec";
             // If the record has no uid, root may still send it through pkexec without doubt.
             c.record.uid.reset();
             c.sender.uid = 0;
         },
         {}},
        // What a plain user gets by claiming sudo: only root believes it.
        {"a plain user claiming sudo", [](JournalChange& c) { c.record.through = "sudo"; },
         {"user_mismatch"}},
        {"another user's id", [](JournalChange& c) { c.record.uid = 0; }, {"user_mismatch"}},
        // Entries from before the id was written: the name must be the sender's.
        {"no id, name of another user",
         [](JournalChange& c) {
             c.record.uid.reset();
             // Without a record uid, the name alice is compared with the sender's uid 4242. They
             // do not match, so the entry is doubted.
             c.sender.uid = 4242;
         },
         {"user_mismatch"}},
        {"no id, sent by root",
         [](JournalChange& c) {
             c.record.uid.reset();
             c.sender.uid = 0;
         },
         {}},
        // Planted by another program (logger, a script, a copy of varnelctl elsewhere).
        {"another program", [](JournalChange& c) { c.sender.exe = "/usr/bin/logger"; },
         {"not_varnel"}},
        {"a program named like ours",
         [](JournalChange& c) { c.sender.exe = "/tmp/varnelctl"; }, {"not_varnel"}},
        {"a program ended before journald saw it",
         [](JournalChange& c) {
             // If journald has neither exe nor comm for the sender, the result is sender_unknown
             // and not not_varnel.
             c.sender.exe.reset();
             c.sender.comm.reset();
         },
         {"sender_unknown"}},
        {"no sender user",
         [](JournalChange& c) { c.sender.uid.reset(); }, {"sender_unknown"}},
        {"planted by root with another user's name",
         [](JournalChange& c) {
             c.sender.exe = "/usr/bin/python3";
             c.sender.uid = 0;
             // Root with no claimed "through" does not vouch for uid 1000. This case gets both
             // doubts, with not_varnel listed before user_mismatch.
             c.record.user = "rackadmin9";
         },
         {"not_varnel", "user_mismatch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh entry, so changes from one case do not carry into the
        // next.
        JournalChange entry = AliceEntry();
        c.change(entry);
        EXPECT_EQ(EntryDoubts(entry, kOurs), c.doubts);
    }
}

}  // namespace
}  // namespace varnel::ctl
