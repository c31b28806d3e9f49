// varnelctl history's own parts: the times --since takes, and the table and JSON it prints.
#include "tools/varnelctl/history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace varnel::ctl {
namespace {

constexpr uint64_t kSecond = 1000000;
// 2026-12-13 06:30:15 UTC, "now" for the relative times.
constexpr uint64_t kNow = 1797143415 * kSecond;

// Local time is UTC here, so that the expected instants are plain numbers.
class UtcTest : public ::testing::Test {
protected:
    UtcTest() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcTest() override {
        if (saved_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", saved_.c_str(), 1);
        tzset();
    }

private:
    std::string saved_;
};

using SinceTest = UtcTest;

TEST_F(SinceTest, TakesDatesTimesAndTimesBackFromNow) {
    struct Case {
        const char* text;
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
    for (const char* bad : {"", "soon", "2026-02-30", "2026-12-13 25:00", "-1 fortnight", "1 hour",
                            "13.12.2026", "-h"})
        EXPECT_FALSE(ParseSinceTime(bad, kNow).has_value()) << bad;
}

TEST_F(UtcTest, TableAndJsonShowEveryFieldOldestFirst) {
    JournalChange first;
    first.realtimeUsec = 1797143400 * kSecond + 42;
    first.record.key = "RBD";
    first.record.label = "Reboot Delay Time";
    first.record.before = "045";
    first.record.value = "060";
    first.record.port = "/dev/ttyUSB0";
    first.record.model = "ZC1500DK";
    first.record.firmware = "M:1.10";
    first.record.program = "varnelctl";
    first.record.user = "alice";
    first.message = "UPS setting ...";
    JournalChange second = first;
    second.realtimeUsec += 60 * kSecond;
    second.record.before.reset();
    second.record.value = "0\x1b";
    second.record.result = ChangeResult::kRefused;
    second.record.user = "bob";

    const std::string table = HistoryTable({first, second});
    EXPECT_EQ(table,
              "TIME                 KEY  BEFORE  VALUE  RESULT   PORT          MODEL     USER   "
              "PROGRAM\n"
              "2026-12-13 06:30:00  RBD  045     060    written  /dev/ttyUSB0  ZC1500DK  alice  "
              "varnelctl\n"
              "2026-12-13 06:31:00  RBD  -       0\\x1b  refused  /dev/ttyUSB0  ZC1500DK  bob    "
              "varnelctl\n");
    const std::string json = HistoryJson({first, second});
    EXPECT_EQ(json.rfind("{\"changes\": [\n  {\"time\": \"2026-12-13T06:30:00.000042Z\", "
                         "\"key\": \"RBD\", \"label\": \"Reboot Delay Time\", \"before\": \"045\", "
                         "\"before_known\": true, \"value\": \"060\", \"result\": \"written\", "
                         "\"port\": \"/dev/ttyUSB0\", \"model\": \"ZC1500DK\", \"firmware\": "
                         "\"M:1.10\", \"program\": \"varnelctl\", \"user\": \"alice\", "
                         "\"message\": \"UPS setting ...\"},\n",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find("\"before\": null, \"before_known\": false, \"value\": \"0\\u001b\", "
                        "\"result\": \"refused\""),
              std::string::npos)
        << json;
    EXPECT_EQ(HistoryJson({}), "{\"changes\": []}\n");
}

}  // namespace
}  // namespace varnel::ctl
