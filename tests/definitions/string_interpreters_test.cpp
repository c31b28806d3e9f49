/*
 * Tests string interpreters, objects that map one string to another: substring, single bit, lookup
 * table, fixed text and format. Each case also runs a Clone on the same input. The file covers
 * SplitTokens, the tokenizer for definition text. It also covers two leaf nodes that query the UPS
 * through the model. CResponseGenerator sends one command and returns its answer. CLogReader walks
 * numbered log slots under several command prefixes and reports a localized count of records.
 */
#include "definitions/string_interpreters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/notifier.h"
#include "definitions/response_generator.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/core_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

// Bit indexes count characters in an answer whose 8-digit groups are separated by single spaces.
// Index 34 is the last digit of the fourth group, and index 8 is the first blank. A blank or an
// index past the end reads "0", even when inverted. In tables, a later duplicate key overrides an
// earlier one, and a pair without a comma is skipped. The token-vector form starts reading pairs
// at token 2, after the keyword and the command. A '%' inside the value is copied literally, never
// treated as a format.
TEST(StringInterpretersTest, CasesTable) {
    using Make = std::function<std::unique_ptr<IStringInterpreter>()>;
    struct Case {
        const char* what;
        Make make;
        std::string input;
        std::string expected;
    } cases[] = {
        {"mid inside", [] { return std::make_unique<CSIMIDString>(14, 2); }, "00000000 00000010",
         "01"},
        {"mid reaching the end", [] { return std::make_unique<CSIMIDString>(7, 2); }, "12345678",
         "8"},
        {"mid past the end", [] { return std::make_unique<CSIMIDString>(9, 2); }, "12345678", ""},
        {"mid to the end", [] { return std::make_unique<CSIMIDString>(3, CSIMIDString::kToEnd); },
         "A:00 B::0", "0 B::0"},
        {"mid negative start and count", [] { return std::make_unique<CSIMIDString>(-4, -1); },
         "ABC", ""},
        {"mid whole", [] { return std::make_unique<CSIMIDString>(0, 3); }, "ABC", "ABC"},
        {"bit set", [] { return std::make_unique<CSISingleBit>(34, false); },
         "00000000 00000000 00000000 00000001 *01", "1"},
        {"bit of empty answer", [] { return std::make_unique<CSISingleBit>(34, false); }, "", "0"},
        {"inverted clear bit", [] { return std::make_unique<CSISingleBit>(2, true); }, "00000010",
         "1"},
        {"inverted blank is not a bit", [] { return std::make_unique<CSISingleBit>(8, true); },
         "00000010 00000000", "0"},
        {"inverted past the end", [] { return std::make_unique<CSISingleBit>(40, true); },
         "00000010", "0"},
        {"table hit", [] { return std::make_unique<CSITableConverter>("1,115;0,100", ";", ","); },
         "1", "115"},
        {"table miss", [] { return std::make_unique<CSITableConverter>("1,115;0,100", ";", ","); },
         "2", ""},
        {"table empty input",
         [] { return std::make_unique<CSITableConverter>("1,115;0,100", ";", ","); }, "", ""},
        {"table later key wins",
         [] { return std::make_unique<CSITableConverter>("00,00;10,10;00,99", ";", ","); }, "00",
         "99"},
        {"table pair without comma skipped",
         [] { return std::make_unique<CSITableConverter>("A;1,Bf", ";", ","); }, "1", "Bf"},
        {"table from tokens",
         [] {
             return std::make_unique<CSITableConverter>(
                 std::vector<std::string>{"MIDCONV", "V3,14,2", "00,100", "01,110"}, 2, ",");
         },
         "01", "110"},
        {"fixed", [] { return std::make_unique<CSIFixString>("DLOG"); }, "anything", "DLOG"},
        {"format", [] { return std::make_unique<CSIFormatConverter>("RBV%s"); }, "050", "RBV050"},
        {"format memo", [] { return std::make_unique<CSIFormatConverter>("MemW%s"); }, "1ABC",
         "MemW1ABC"},
        {"format value is never a format",
         [] { return std::make_unique<CSIFormatConverter>("OUT%s"); }, "%n%s%d", "OUT%n%s%d"},
        {"pass-through", [] { return std::make_unique<IStringInterpreter>(); }, "x y", "x y"},
    };
    // The clone must carry the full configuration, so it has to give the same result as the
    // original.
    for (const auto& c : cases) {
        auto interpreter = c.make();
        EXPECT_EQ(interpreter->Interpret(c.input), c.expected) << c.what;
        // A clone behaves the same.
        EXPECT_EQ(interpreter->Clone()->Interpret(c.input), c.expected) << c.what << " (clone)";
    }
}

TEST(StringInterpretersTest, SingleBitLogsAndRejectsNegativeIndex) {
    // The log line reads "BitCheck <answer>, <index> = <bit>". A negative index throws
    // std::invalid_argument instead of reading a bit.
    test::LogCapture log;
    CSISingleBit bit(34, false);
    bit.Interpret("00000000 00000000 00000000 00000001 *01");
    EXPECT_EQ(log.Text(), "BitCheck 00000000 00000000 00000000 00000001 *01, 34 = 1\n");
    CSISingleBit negative(-9, false);
    EXPECT_THROW(negative.Interpret("11111111"), std::invalid_argument);
}

TEST(StringInterpretersTest, SplitTokensSkipsEmptyTokensAndKeepsSpaces) {
    // Empty tokens from leading, doubled or trailing separators are dropped. Spaces inside a token
    // are kept, so "Out ?" survives intact.
    EXPECT_EQ(SplitTokens("CMD;Out ?", ";"), (std::vector<std::string>{"CMD", "Out ?"}));
    EXPECT_EQ(SplitTokens(";;LIST;;0,ON;;1,OFF;", ";"),
              (std::vector<std::string>{"LIST", "0,ON", "1,OFF"}));
    EXPECT_TRUE(SplitTokens(";;;", ";").empty());
    EXPECT_TRUE(SplitTokens("", ";").empty());
}

using LeafNodeTest = test::ModelTest;

TEST_F(LeafNodeTest, ResponseGeneratorAsksUnchangedCommandAndLogsBlacForm) {
    test::LogCapture log;
    // The commands go out exactly as given. Only the log line for YBR shows the name BLACR. With a
    // null model, Evaluate returns empty text and sends nothing.
    conn->Answer("YBR", "000123").Answer("CF3", "0001");
    EXPECT_EQ(CResponseGenerator(&model, "YBR").Evaluate(), "000123");
    EXPECT_EQ(CResponseGenerator(&model, "CF3").Evaluate(), "0001");
    EXPECT_EQ(conn->sent, (std::vector<std::string>{"YBR", "CF3"}));
    std::string text = log.Text();
    EXPECT_NE(text.find("Generate BLACR = 000123\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Generate CF3 = 0001\n"), std::string::npos) << text;
    EXPECT_EQ(CResponseGenerator(nullptr, "CF3").Evaluate(), "");
}

TEST_F(LeafNodeTest, LogReaderCountsRecordsUpToTheFirstEmptySlot) {
    // "No Record" ends a prefix's slots regardless of case or leading blanks. UAS0 and UOS0
    // therefore add nothing, DIC0–DIC3 add four records, and DIC5 is never asked.
    conn->Answer("UAS0", "No Record").Answer("UOS0", "no record");
    for (int n = 0; n < 4; ++n) conn->Answer("DIC" + std::to_string(n), "1:081310031700");
    conn->Answer("DIC4", "  No Record");
    CLogReader reader(&model, {"UAS", "UOS", "DIC"});
    EXPECT_EQ(reader.Evaluate(), "4 items");
    EXPECT_EQ(conn->Count("DIC5"), 0u);
    // Under Japanese the same count is worded with the Japanese counter instead of "items".
    ScopedLanguage ja(Language::Japanese);
    EXPECT_EQ(reader.Evaluate(), "4件");  // answers now come from the cache
}

TEST_F(LeafNodeTest, LogReaderSkipsRefusedPrefixAndStopsAtTenRecords) {
    // A NAK on slot 0 skips that prefix entirely, so UAS1 is not asked. UOS gives one record. DIC
    // stops after ten slots (DIC0–DIC9), making 1 + 10 = 11 records, and no user notice is raised.
    conn->Answer("UAS0", "NAK");
    for (int n = 0; n < 11; ++n) conn->Answer("DIC" + std::to_string(n), "rec");
    conn->Answer("UOS0", "rec").Answer("UOS1", "No Record");
    CLogReader reader(&model, {"UAS", "UOS", "DIC"});
    EXPECT_EQ(reader.Evaluate(), "11 items");
    EXPECT_EQ(conn->Count("UAS1"), 0u);
    EXPECT_EQ(conn->Count("UOS0"), 1u);
    EXPECT_EQ(conn->Count("DIC9"), 1u);
    EXPECT_EQ(conn->Count("DIC10"), 0u);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(LeafNodeTest, LogReaderRethrowsLinkFailures) {
    // A link timeout on UAS1 propagates as an ErrorCode, and the reader does not go on to the UOS
    // prefix.
    conn->Answer("UAS0", "rec").Fail("UAS1", kLinkTimeout);
    CLogReader reader(&model, {"UAS", "UOS"});
    EXPECT_THROW(reader.Evaluate(), ErrorCode);
    EXPECT_EQ(conn->Count("UOS0"), 0u);
}

// Outside the fixture no scripted connection is installed, and the reader reports zero records.
TEST(LogReaderWithoutUps, CountsZero) {
    CGenericUPSModel model("");
    EXPECT_EQ(CLogReader(&model, {"UAS", "UOS", "DIC"}).Evaluate(), "0 items");
}

}  // namespace
}  // namespace varnel
