/*
 * Pins how CGenericUPSModel answers commands through its response cache. The fixture installs a
 * manual millisecond tick, a recording notifier and a scripted connection before the model is
 * made. A plain answer is reused for 100 seconds after its fetch, and this holds across the tick's
 * wrap-around; invalidation is ordered even within one tick. A default entry is probed, sent again
 * and then cached, or made permanent when the UPS refuses it. A template entry is merged once per
 * model, and a fixed entry is never sent. Refusals and link failures are thrown as ErrorCode
 * values; with no connection the model returns false and sends no message.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/notifier.h"
#include "model/ups_model.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

using test::ScopedScriptedConnection;

// Default preloaded for CF3; a refused probe makes GetResponse return exactly this text.
const char* kCf3Default = "00000000 00000000 00000000 00000001 *01";
// Template for CF4: each '?' takes the character at the same place in the UPS answer, or '0' where
// the answer is short or refused; every other character, the *02 suffix too, is kept.
const char* kCf4Template = "???????? ???????? ???????? ??11???? *02";

class ResponseCacheTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the tick and notifier are installed by their
    // scoped guards before the connection and the model exist. The tick starts at 5000.
    ManualTick tick{5000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    ScopedScriptedConnection conn;
    CGenericUPSModel model{"ZC1500DK"};

    // The bool result is dropped; the answer stays empty when GetResponse leaves it untouched.
    std::string Get(const std::string& command) {
        std::string answer;
        model.GetResponse(command, answer);
        return answer;
    }
};

TEST_F(ResponseCacheTest, FetchedAnswerIsFreshFor100Seconds) {
    conn->Answer("V", "00000010\r");
    EXPECT_EQ(Get("V"), "00000010");  // carriage returns removed
    // Traced: fetched at 5000, asked again at 55000, which is 50 s later and inside the 100 s
    // window, so nothing is sent.
    tick.Advance(50000);
    EXPECT_EQ(Get("V"), "00000010");
    EXPECT_EQ(conn->Count("V"), 1u);
    // 106000 is 101 s after the fetch, past the window, so V goes out a second time.
    tick.Advance(51000);
    Get("V");
    EXPECT_EQ(conn->Count("V"), 2u);
}

TEST_F(ResponseCacheTest, DefaultAnsweredByTheUpsIsSentTwiceThenCached) {
    // The entry starts out holding kCf3Default; the first Get consumes two scripted answers.
    model.AddCache("CF3", kCf3Default, CACHE_DEFAULT);
    conn->AnswerOnce("CF3", "11111111 00000000 00000000 00000000 *01")
        .AnswerOnce("CF3", "10000000 00000000 00000000 00000000 *01")
        .Answer("CF3", "11000000 00000000 00000000 00000000 *01");
    // The probe's answer is dropped; the second transmission's answer is kept.
    EXPECT_EQ(Get("CF3"), "10000000 00000000 00000000 00000000 *01");
    EXPECT_EQ(conn->Count("CF3"), 2u);
    // The two counts that follow, 2 and then 3, show the kept answer living the same 100 s as a
    // plain fetch.
    tick.Advance(50000);
    Get("CF3");
    EXPECT_EQ(conn->Count("CF3"), 2u);
    tick.Advance(51000);
    Get("CF3");
    EXPECT_EQ(conn->Count("CF3"), 3u);
}

TEST_F(ResponseCacheTest, RefusedDefaultBecomesPermanent) {
    // A probe refused with NAK returns the preloaded default and turns the entry into CACHE_FIXED,
    // so neither invalidation nor a 1000 s advance sends CF3 again.
    model.AddCache("CF3", kCf3Default, CACHE_DEFAULT);
    conn->Answer("CF3", "NAK");
    EXPECT_EQ(Get("CF3"), kCf3Default);
    EXPECT_EQ(conn->Count("CF3"), 1u);
    model.InvalidateCache();
    tick.Advance(1000000);
    EXPECT_EQ(Get("CF3"), kCf3Default);
    EXPECT_EQ(conn->Count("CF3"), 1u);
    EXPECT_EQ(model.FindCache("CF3")->kind, CACHE_FIXED);
}

TEST_F(ResponseCacheTest, DefaultProbeLinkFailurePropagates) {
    model.AddCache("CF3", kCf3Default, CACHE_DEFAULT);
    // A link failure during the probe is not covered by the default: it is thrown.
    conn->Fail("CF3", kLinkTimeout);
    std::string answer;
    EXPECT_THROW(model.GetResponse("CF3", answer), ErrorCode);
}

TEST_F(ResponseCacheTest, TemplateMerge) {
    struct Case {
        const char* name;
        const char* upsAnswer;  // nullptr: refused
        const char* merged;
    } cases[] = {
        {"answered", "00000000 00000000 00000000 00000001 *01",
         "00000000 00000000 00000000 00110001 *02"},
        {"short answer", "10101", "10101000 00000000 00000000 00110000 *02"},
        {"refused", nullptr, "00000000 00000000 00000000 00110000 *02"},
    };
    for (const auto& c : cases) {
        // A new model per case, because a template is merged only once per model and a shared
        // model would keep the first case's result.
        CGenericUPSModel fresh("ZC1500DK");
        fresh.AddCache("CF4", kCf4Template, CACHE_TEMPLATE);
        // The connection is shared by all cases; its record of sent commands is emptied so that
        // the count of one below belongs to this case alone.
        conn->sent.clear();
        // A null upsAnswer in the table stands for a refusal, scripted as NAK.
        conn->Answer("CF4", c.upsAnswer ? c.upsAnswer : "NAK");
        std::string answer;
        EXPECT_TRUE(fresh.GetResponse("CF4", answer)) << c.name;
        EXPECT_EQ(answer, c.merged) << c.name;
        // Merged once per model: never asked again, even after invalidation.
        fresh.InvalidateCache();
        tick.Advance(200000);
        fresh.GetResponse("CF4", answer);
        EXPECT_EQ(answer, c.merged) << c.name;
        EXPECT_EQ(conn->Count("CF4"), 1u) << c.name;
    }
}

TEST_F(ResponseCacheTest, FixedAnswerIsNeverTransmitted) {
    model.AddCache("V3SupportInfo", "11110000 00000000 00000000 00000000 *04", CACHE_FIXED);
    EXPECT_EQ(Get("V3SupportInfo"), "11110000 00000000 00000000 00000000 *04");
    model.InvalidateCache();
    Get("V3SupportInfo");
    EXPECT_TRUE(conn->sent.empty());
}

// A fetch before an invalidation is stale after it, even within the same millisecond (a write
// and its read back can be that quick); a fetch after it stays fresh, even within that
// millisecond.
TEST_F(ResponseCacheTest, InvalidationMakesEarlierFetchesStaleButNotLaterOnes) {
    // Traced: fetch at 5000, invalidate at 5010, refetch at 5010 (count 2). A second invalidation
    // at that same tick makes the 5010 fetch stale (count 3), so staleness follows the order of
    // fetch and invalidation, not their ticks alone.
    conn->Answer("V2", "1");
    Get("V2");
    tick.Advance(10);
    model.InvalidateCache();
    Get("V2");
    EXPECT_EQ(conn->Count("V2"), 2u);  // fetched before the invalidation
    Get("V2");
    EXPECT_EQ(conn->Count("V2"), 2u);  // fetched after it, at the same tick: fresh
    model.InvalidateCache();
    Get("V2");
    EXPECT_EQ(conn->Count("V2"), 3u);  // fetched before it, at the same tick: stale
    Get("V2");
    EXPECT_EQ(conn->Count("V2"), 3u);
}

TEST_F(ResponseCacheTest, FreshnessSurvivesTickWrapAround) {
    // The tick starts 1000 below the top of the unsigned 32-bit range, so the 60000 advance wraps;
    // elapsed time must still come out as 60 s and then 101 s for the counts 1 and 2.
    tick.Set(0xFFFFFFFFu - 1000);
    CGenericUPSModel wrapping("X");
    conn->Answer("V", "1");
    std::string answer;
    wrapping.GetResponse("V", answer);
    tick.Advance(60000);  // now past 0xFFFFFFFF
    wrapping.GetResponse("V", answer);
    EXPECT_EQ(conn->Count("V"), 1u);
    tick.Advance(41000);  // 101 s after the fetch
    wrapping.GetResponse("V", answer);
    EXPECT_EQ(conn->Count("V"), 2u);
}

TEST_F(ResponseCacheTest, RefusalAndLinkFailuresAreThrownAsCodes) {
    // NAK is thrown as kRefused; the scripted kLinkUsbFailed comes out as the numeric code 913.
    // Only the link failure reaches the notifier, as the single expected text.
    conn->Answer("CF", "NAK");
    conn->Fail("CF2", kLinkUsbFailed);
    std::string answer;
    try {
        model.GetResponse("CF", answer);
        FAIL();
    } catch (ErrorCode code) {
        EXPECT_EQ(code, kRefused);
    }
    try {
        model.GetResponse("CF2", answer);
        FAIL();
    } catch (ErrorCode code) {
        EXPECT_EQ(code, 913u);
    }
    // The command layer passes no NAK message: the refusal itself shows nothing.
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The UPS did not respond normally"});
}

TEST_F(ResponseCacheTest, NoConnectionIsNoError) {
    // Emptying the global connection leaves the model with no link; an uncached command then
    // returns false, leaves the answer as it was and reports nothing, while a fixed entry still
    // answers true.
    theConnection.reset();
    model.AddCache("FSRangeInfo", "10000000 00000000 00000000 00000000 *01", CACHE_FIXED);
    std::string answer = "untouched";
    EXPECT_FALSE(model.GetResponse("CF", answer));
    EXPECT_EQ(answer, "untouched");
    EXPECT_TRUE(model.GetResponse("FSRangeInfo", answer));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(ResponseCacheTest, LogLinesNameBatteryCounterCommandsAsBlac) {
    test::LogCapture log;
    // The answer keeps its carriage return so the log can be seen showing it escaped.
    conn->Answer("YBR", "000123\r");
    model.AddCache("CF", "x", CACHE_FIXED);
    std::string answer;
    // SendUPS goes straight to the connection, without the cache.
    model.SendUPS("YBR", answer);
    EXPECT_EQ(conn->sent, std::vector<std::string>{"YBR"});
    // The answer as received; its carriage return shown visibly, like any control character.
    EXPECT_EQ(log.Text(), "add cache(CF)=x\nSendUPS: BLACR, rsult: 000123\\x0d\n");
}

}  // namespace
}  // namespace varnel
