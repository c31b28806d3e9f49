/*
 * Tests how the UPS model stores its items by key and walks them: every bulk operation visits in
 * one fixed order, whatever order the items were installed in. Writes, reads, saving to a settings
 * file and loading from one run against a scripted connection whose answers and sent commands the
 * tests control. A tick clock decides when cached answers go stale, and a notifier records the
 * error boxes shown. The settings text parser is then tested on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/fs_builder.h"
#include "items/function_set.h"
#include "link/link_result.h"
#include "model/model_factory.h"
#include "model/settings_file.h"
#include "model/ups_model.h"
#include "tests/support/core_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

// ForEachItem follows this order for the factory's start-up model. Its 48 keys match the item
// count the factory test expects, with SendCommand last.
const std::vector<std::string> kVisitingOrder = {
    "RBD",         "OAD",      "OCD",         "MLT",    "PSWSD",  "BATTERY_UNIT2", "CSfCSn",
    "DCStart",     "RMTS",     "ECO",         "LAO",    "SS",     "BLC",           "BLACRBLACW",
    "TSS",         "BUT",      "BST",         "OBD",    "DBS",    "BLD",           "BMS",
    "OUT",         "LS",       "DBU",         "OFB",    "OFC",    "ULC",           "OFA",
    "PLG",         "BRRBRW",   "DRY_SIGNAL1", "BsBa",   "BfBn",   "ACAR",          "AfAn",
    "DRY_SIGNAL3", "DLOG",     "RBV",         "BSM",    "LDC",    "DRY_SIGNAL2",   "FfFn",
    "FS",          "MemRMemW", "AMaAMb",      "UIRUIW", "RRTCWR", "SendCommand"};

// Installs a plain item that reads "CMD;R<key>" and writes "FORMAT;W<key>%s" (a memo item
// with the type "MEMO").
void Install(CUPSModel& model, const std::string& key, bool readable = true, bool writable = true,
             const char* type = "NUMERIC") {
    // Each definition is a chain of steps separated by a pipe. The CONST step decides whether the
    // item can be read or written, and the next step builds what is sent, e.g. key SS reads with
    // RSS and writes WSS followed by the value.
    _FS_DEF d;
    d.key = key;
    d.typeText = type;
    d.readDefinition = std::string(readable ? "CONST;1" : "CONST;0") + "|CMD;R" + key;
    d.writeDefinition = std::string(writable ? "CONST;1" : "CONST;0") + "|FORMAT;W" + key + "%s";
    // Installing a key that is already present replaces the earlier item.
    model.SetFunctionSet(key, MakeBuilder(d)->CreateItem(&model));
}

class ItemMapTest : public test::ModelTest {
protected:
    void InstallSample() {
        // Installed in walk order, like the factory does.
        for (const char* key : {"PSWSD", "OAD", "RBD", "SS", "BUT", "BsBa", "DLOG"})
            Install(model, key);
    }
};

TEST_F(ItemMapTest, EveryBulkOperationVisitsInTheFixedOrder) {
    // With no connection the factory builds its start-up model, so the visit order cannot depend
    // on UPS answers.
    theConnection.reset();
    CUPSModelFactory factory;
    auto built = factory.BuildModel("", "");
    std::vector<std::string> visited;
    built->ForEachItem([&](CFunctionSet& item) { visited.push_back(item.GetKey()); });
    EXPECT_EQ(visited, kVisitingOrder);
}

TEST_F(ItemMapTest, SetFunctionSetReplacesInPlace) {
    InstallSample();
    CFunctionSet* old = model.GetFunctionSet("SS");
    Install(model, "SS", false, false);
    EXPECT_NE(model.GetFunctionSet("SS"), old);
    EXPECT_FALSE(model.GetFunctionSet("SS")->IsReadable());
    // Lookup by key is case-sensitive.
    EXPECT_EQ(model.GetFunctionSet("ss"), nullptr);
    std::vector<std::string> visited;
    // The replacement SS keeps its place in the visit order.
    model.ForEachItem([&](CFunctionSet& item) { visited.push_back(item.GetKey()); });
    EXPECT_EQ(visited,
              (std::vector<std::string>{"RBD", "OAD", "PSWSD", "SS", "BUT", "BsBa", "DLOG"}));
}

TEST_F(ItemMapTest, WriteAllReportsARefusedItemAndGoesOn) {
    InstallSample();
    for (const char* key : {"RBD", "OAD", "PSWSD", "SS", "BUT", "BsBa"}) {
        model.GetFunctionSet(key)->SetValue("1");
        // Every write is first scripted as accepted; SS is then overridden with a refusal.
        conn->Answer(std::string("W") + key + "1", "OK");
    }
    conn->Answer("WSS1", "NAK");
    model.GetFunctionSet("DLOG")->SetValue("1");  // changed, but never savable
    conn->Answer("RBD", "5");
    std::string answer;
    // This read fills the cache and is the first entry of conn->sent, which is why the writes
    // below are taken from index 1.
    model.GetResponse("RBD", answer);

    tick.Advance(1);  // the write comes after that answer was fetched
    // A refused item makes WriteAll return false after one error box naming that item's label, and
    // the remaining items are still written.
    EXPECT_FALSE(model.WriteAll());
    EXPECT_EQ(
        notifier.ErrorTexts(),
        std::vector<std::string>{"UPS write error : " + model.GetFunctionSet("SS")->GetLabel()});
    EXPECT_EQ(conn->Count("WBsBa1"), 1u);  // items after the refused one are still written
    EXPECT_EQ(conn->Count("WDLOG1"), 0u);
    // Written in visiting order.
    std::vector<std::string> writes(conn->sent.begin() + 1, conn->sent.end());
    EXPECT_EQ(writes,
              (std::vector<std::string>{"WRBD1", "WOAD1", "WPSWSD1", "WSS1", "WBUT1", "WBsBa1"}));
    // The cache was invalidated: the earlier answer is asked again.
    model.GetResponse("RBD", answer);
    EXPECT_EQ(conn->Count("RBD"), 2u);
}

TEST_F(ItemMapTest, WriteAllSkipsUnchangedAndStopsAtALinkFailure) {
    InstallSample();
    model.GetFunctionSet("OAD")->SetValue("1");
    model.GetFunctionSet("BsBa")->SetValue("1");
    // A link failure, unlike a refusal, ends WriteAll with a thrown ErrorCode, so BsBa, which
    // comes after OAD in the visit order, is never sent.
    conn->Fail("WOAD1", kLinkUsbFailed).Answer("WBsBa1", "OK");
    EXPECT_THROW(model.WriteAll(), ErrorCode);
    // The link's own box, then the item's.
    ASSERT_EQ(notifier.ErrorTexts().size(), 2u);
    EXPECT_EQ(notifier.ErrorTexts()[1],
              "UPS write error : " + model.GetFunctionSet("OAD")->GetLabel());
    EXPECT_EQ(conn->sent, std::vector<std::string>{"WOAD1"});
}

TEST_F(ItemMapTest, ReadAllGoesOnPastAMissingAnswerAndStopsWhenTheLinkIsGone) {
    // Visiting order of the sample: RBD, OAD, PSWSD, SS, BUT, BsBa, DLOG.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, LinkResult>> failures;
        std::optional<ErrorCode> thrown;
        std::vector<std::string> unread;  // readable items left not known
        size_t butReads;                  // whether the read went on past SS
    };
    // A single timeout or failed USB exchange only leaves its item unread. kLinkLost and
    // kLinkNoUps end the read at once. Three items in a row that time out end it with
    // kLinkTimeout, while two separated by an answered item do not. After a throw, every later
    // item stays unread.
    const Case cases[] = {
        {"one late answer", {{"RSS", kLinkTimeout}}, std::nullopt, {"SS"}, 1},
        {"one failed USB exchange", {{"RSS", kLinkUsbFailed}}, std::nullopt, {"SS"}, 1},
        {"two silent items apart",
         {{"RPSWSD", kLinkTimeout}, {"RBUT", kLinkTimeout}},
         std::nullopt,
         {"PSWSD", "BUT"},
         1},
        {"the link lost", {{"RSS", kLinkLost}}, kLinkLost, {"SS", "BUT", "BsBa", "DLOG"}, 0},
        {"no connection any more",
         {{"RSS", kLinkNoUps}},
         kLinkNoUps,
         {"SS", "BUT", "BsBa", "DLOG"},
         0},
        {"a UPS that stopped answering",
         {{"RPSWSD", kLinkTimeout}, {"RSS", kLinkTimeout}, {"RBUT", kLinkTimeout}},
         kLinkTimeout,
         {"PSWSD", "SS", "BUT", "BsBa", "DLOG"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reinstalling replaces the previous case's items, so no value from an earlier case counts
        // as known.
        InstallSample();
        tick.Advance(1);
        model.InvalidateCache();  // every case asks the UPS afresh
        conn->sent.clear();
        notifier.messages.clear();
        for (const char* key : {"RBD", "PSWSD", "SS", "BUT", "BsBa", "DLOG"})
            conn->Answer(std::string("R") + key, "1");
        // OAD refuses in every case, so it is always unread and its error box always comes first.
        conn->Answer("ROAD", "NAK");
        for (const auto& [command, result] : c.failures) conn->FailOnce(command, result);
        std::optional<ErrorCode> thrown;
        try {
            model.ReadAll();
        } catch (ErrorCode code) {
            thrown = code;
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(conn->Count("RBUT"), c.butReads);
        std::vector<std::string> unread;
        for (CFunctionSet* item : model.GetUnreadItems()) unread.push_back(item->GetKey());
        std::vector<std::string> expected = c.unread;
        expected.push_back("OAD");  // refused: not known either
        std::sort(unread.begin(), unread.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(unread, expected);
        // The refusal is shown, and the failure that ended the read; the missing answers the
        // read went past are the caller's to name.
        std::vector<std::string> shown{"UPS read error : " +
                                       model.GetFunctionSet("OAD")->GetLabel()};
        // When the read ends with a throw, the link error's text follows the refusal's box.
        if (c.thrown) shown.push_back(LinkErrorText(static_cast<int>(*c.thrown)));
        EXPECT_EQ(notifier.ErrorTexts(), shown);
    }
}

TEST_F(ItemMapTest, WriteOnlyItemsInVisitingOrder) {
    // Write-only means writable but not readable. They come back in visit order rather than
    // install order, so RBD precedes PSWSD. BUT, which is neither, and the readable SS are left
    // out.
    Install(model, "PSWSD", false, true);
    Install(model, "RBD", false, true);
    Install(model, "SS", true, true);
    Install(model, "BUT", false, false);
    std::vector<CFunctionSet*> items;
    model.GetWriteOnlyItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetKey(), "RBD");
    EXPECT_EQ(items[1]->GetKey(), "PSWSD");
}

TEST_F(ItemMapTest, SaveWritesKnownValuesAsCrLfLinesAndNamesTheRest) {
    InstallSample();
    Install(model, "OAD", true, false);  // not writable: not saved
    Install(model, "MemRMemW", true, true, "MEMO");
    conn->Answer("RRBD", "030").Answer("RSS", "2").Answer("RBsBa", "NAK");
    // PSWSD's read times out and BsBa is refused, so neither gets a known value; the try around
    // each Read absorbs any thrown error.
    conn->Answer("RMemRMemW", "Rack 4, row 2").Fail("RPSWSD", kLinkTimeout);
    for (const char* key : {"RBD", "SS", "BsBa", "PSWSD", "MemRMemW"}) {
        try {
            model.GetFunctionSet(key)->Read();
        } catch (ErrorCode) {
        }
    }
    model.GetFunctionSet("BUT")->SetValue(":120");  // never read, but set by the operator
    // Known once, then a read that failed: no longer known.
    conn->Answer("RSS", "NAK");
    tick.Advance(1);
    // Advancing the tick before invalidating makes the next Read go to the UPS instead of reusing
    // the cached 2.
    model.InvalidateCache();
    EXPECT_THROW(model.GetFunctionSet("SS")->Read(), ErrorCode);

    std::ostringstream out;
    std::vector<CFunctionSet*> leftOut = model.SaveToFile(out);
    // Lines come in visit order as key, comma, value and CRLF, and the memo keeps its commas. OAD
    // is left out as unwritable and DLOG as not savable; BUT is saved from the operator's value.
    EXPECT_EQ(out.str(), "RBD,030\r\nBUT,:120\r\nMemRMemW,Rack 4, row 2\r\n");
    std::vector<std::string> keys;
    for (auto* item : leftOut) keys.push_back(item->GetKey());
    // Refused, no answer, never read (DLOG is no setting to save), and the failed re-read.
    EXPECT_EQ(keys, (std::vector<std::string>{"PSWSD", "SS", "BsBa"}));
    // Saving changes no item state, so a second save gives the same text.
    std::ostringstream again;
    model.SaveToFile(again);
    EXPECT_EQ(again.str(), out.str());
}

TEST_F(ItemMapTest, SaveReportsAFailingStream) {
    InstallSample();
    std::ostringstream out;
    // With badbit set every write to the stream fails, which SaveToFile reports by throwing
    // kFileWriteFailed.
    out.setstate(std::ios::badbit);
    try {
        model.SaveToFile(out);
        FAIL();
    } catch (ErrorCode code) {
        EXPECT_EQ(code, kFileWriteFailed);
    }
}

TEST_F(ItemMapTest, LoadHandsValuesToItemsAndLogsUnknownKeys) {
    test::LogCapture log;
    InstallSample();
    Install(model, "MemRMemW", true, true, "MEMO");
    // A key that no line of the file names keeps its earlier file value.
    model.GetFunctionSet("OAD")->SetFileValue("untouched");
    // The parser accepts this 200000-character line; as an unknown key it is only logged, and the
    // lines after it still load.
    std::string longLine(200000, 'x');
    // Line ends mix CRLF and LF. The DLOG value holds the bytes 0xFF, 0xFE and a NUL, kept because
    // the string is built with an explicit length of 9.
    std::string file =
        "BsBa,1\r\n"
        "RBD\n"
        "SS,,3\n"
        "BUT,:120,junk,more\n"
        "PSWSD ,1\n"
        "\n"
        ",,PSWSD,0\n" +
        longLine + "\n" + std::string("DLOG,\xff\xfe\0x", 9) + "\n" + "unknown\x1b[2J,1\n" +
        "MemRMemW,Rack 4, row 2      \r\n" + "SS,2";
    std::vector<SettingsLine> lines;
    ASSERT_TRUE(ParseSettingsText(file, lines));
    model.LoadFromFile(lines);
    EXPECT_EQ(model.GetFunctionSet("BsBa")->GetFileValue(), "1");
    EXPECT_EQ(model.GetFunctionSet("RBD")->GetFileValue(), "");
    EXPECT_EQ(model.GetFunctionSet("SS")->GetFileValue(), "2");  // last line without line end
    EXPECT_EQ(model.GetFunctionSet("BUT")->GetFileValue(), ":120");
    // ",,PSWSD,0" yields key PSWSD because leading empty fields are skipped, while "PSWSD ,1"
    // keeps the space in its key and is logged as unknown.
    EXPECT_EQ(model.GetFunctionSet("PSWSD")->GetFileValue(), "0");
    EXPECT_EQ(model.GetFunctionSet("OAD")->GetFileValue(), "untouched");
    // All four bytes reach the item, NUL included.
    EXPECT_EQ(model.GetFunctionSet("DLOG")->GetFileValue(), std::string("\xff\xfe\0x", 4));
    // The memo's text may hold commas: it keeps the whole rest of its line.
    EXPECT_EQ(model.GetFunctionSet("MemRMemW")->GetFileValue(), "Rack 4, row 2      ");
    // Loading changes no value and sends nothing.
    EXPECT_FALSE(model.GetFunctionSet("BsBa")->IsChanged());
    EXPECT_TRUE(conn->sent.empty());
    std::string text = log.Text();
    // An unknown line is logged with its whole text, and the empty line gives an empty token.
    EXPECT_NE(text.find("unkown token:PSWSD ,1\n"), std::string::npos);
    EXPECT_NE(text.find("unkown token:\n"), std::string::npos);
    // The file's control characters reach the log only as escapes.
    EXPECT_NE(text.find("unkown token:unknown\\x1b[2J,1\n"), std::string::npos) << text;
}

TEST(SettingsTextTest, LineRules) {
    // The key is the first non-empty field and the value the first non-empty field after it; rest
    // is everything after the key's comma. So "BsBa,,1" gives value 1 but rest ",1".
    struct Case {
        const char* line;
        const char* key;
        const char* value;
        const char* rest;  // what a free-text item (the memo) takes
    } cases[] = {
        {"BsBa,1", "BsBa", "1", "1"},
        {"BsBa,,1", "BsBa", "1", ",1"},
        {"BsBa,1,2", "BsBa", "1", "1,2"},
        {"BsBa", "BsBa", "", ""},
        {"BsBa,", "BsBa", "", ""},
        {",,MemRMemW,a, b", "MemRMemW", "a", "a, b"},
        {"BsBa ,1", "BsBa ", "1", "1"},  // keys are not trimmed
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        std::vector<SettingsLine> lines;
        // The CRLF ending is stripped before the line is split.
        ASSERT_TRUE(ParseSettingsText(std::string(c.line) + "\r\n", lines));
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].key, c.key) << c.line;
        EXPECT_EQ(lines[0].value, c.value) << c.line;
        EXPECT_EQ(lines[0].rest, c.rest) << c.line;
    }
    std::vector<SettingsLine> lines;
    EXPECT_TRUE(ParseSettingsText("", lines));
    EXPECT_TRUE(lines.empty());
    // A text may hold at most 4096 line ends. One more makes the parse fail and leaves lines
    // empty, even though the previous call had filled it.
    EXPECT_TRUE(ParseSettingsText(std::string(4096, '\n'), lines));
    EXPECT_FALSE(ParseSettingsText(std::string(4097, '\n'), lines));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace varnel
