/*
 * Exercises the definition-expression parser through three entry points. Read expressions become
 * nodes that query the scripted connection and return text. Write expressions become interpreters
 * that turn a setting value into a command. Support expressions become nodes that evaluate to a
 * boolean. The ModelTest fixture supplies the shared model, the scripted conn (canned answers,
 * with a count of what was sent), the tick clock and theConnection. The file also checks that
 * malformed text throws DefinitionError quoting that text, and that keyword lookup is exact.
 */
#include "definitions/expression_parser.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/notifier.h"
#include "model/ups_model.h"
#include "tests/support/core_fixture.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

class ExpressionParserTest : public test::ModelTest {
protected:
    std::string Read(const std::string& expression) {
        auto node = ParseReadExpression(&model, expression);
        return node ? node->Evaluate() : "<none>";
    }
    std::string Write(const std::string& expression, const std::string& value) {
        auto interpreter = ParseWriteExpression(expression);
        return interpreter ? interpreter->Interpret(value) : "<none>";
    }
};

TEST_F(ExpressionParserTest, ReadExpressions) {
    // Worked traces. "BIT;V,1,4" on "00010000" picks character 3, which is '1'. "MID;OD ?,7,2" on
    // "A:00 B::0 C::0" takes characters 7 and 8, giving ":0". "MIDCONV;V3,14,2" on "00000000
    // 00000010" takes "01", and the table maps that to 110. The RMTS table lists both "RMTS10" and
    // bare "10" as keys.
    conn->Answer("Out ?", "230").Answer("V", "00010000").Answer("Dcstart ?", "DC START ENABLE");
    conn->Answer("RMTS ?", "RMTS10")
        .Answer("OD ?", "A:00 B::0 C::0")
        .Answer("V3", "00000000 00000010");
    conn->Answer("Short ?", "12345678").Answer("Tiny ?", "1234");
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"CMD;Out ?", "230"},  // the space belongs to the command
        {"BIT;V,1,4", "1"},
        {"BIT;V,1,~4", "0"},
        {"BITCONV;V,1,4;1,115;0,100", "115"},
        {"CMDCONV;Dcstart ?;DC START DISABLE,0;DC START ENABLE,1", "1"},
        {"CMDCONV;RMTS ?;RMTS00,00;RMTS10,10;RMTS11,11;00,00;10,10;11,11", "10"},
        {"CMDCONV;Out ?", ""},  // no table: nothing maps
        {"MID;OD ?,7,2", ":0"},
        {"MID;Short ?,7,2", "8"},
        {"MID;Tiny ?,7,2", ""},
        {"MID;OD ?,3", "0 B::0 C::0"},  // no count: to the end
        {"MIDCONV;V3,14,2;00,100;01,110;10,115;11,120", "110"},
        {"NULL", "<none>"},
        {"FORMAT;X%s", "<none>"},  // a write keyword means nothing in a read expression
        {"", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.expression), c.value) << c.expression;
}

// CMDCONV compares the answer exactly, so a lowercase answer matches no key and yields empty text.
TEST_F(ExpressionParserTest, CmdconvIsCaseSensitive) {
    conn->Answer("Dcstart ?", "dc start enable");
    EXPECT_EQ(Read("CMDCONV;Dcstart ?;DC START DISABLE,0;DC START ENABLE,1"), "");
}

TEST_F(ExpressionParserTest, RmtsTableAcceptsBothAnswerForms) {
    conn->Answer("RMTS ?", "10");
    EXPECT_EQ(Read("CMDCONV;RMTS ?;RMTS00,00;RMTS10,10;RMTS11,11;00,00;10,10;11,11"), "10");
}

TEST_F(ExpressionParserTest, WriteExpressions) {
    struct Case {
        const char* expression;
        const char* value;
        const char* command;
    } cases[] = {
        {"FORMAT;OUT%s", "100", "OUT100"},  {"DATE;BRW%s", "20240115", "BRW20240115"},
        {"CONV;1,Bf;0,Bn", "1", "Bf"},      {"CONV;1,Bf;0,Bn", "0", "Bn"},
        {"CONV;1,Bf;0,Bn", "2", ""},        {"CMD;DLOG", "anything", "DLOG"},
        {"MEMOWRITER", "1ABC", "MemW1ABC"}, {"NULL", "7", "<none>"},
        {"BIT;V,1,1", "7", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write(c.expression, c.value), c.command) << c.expression << " " << c.value;
}

// CF3 byte 4 bit 0 is the last digit of its fourth group. An all-zero CF3 makes the first term
// false, and evaluation returns before CF4 is ever sent.
TEST_F(ExpressionParserTest, BoolbitEvaluatesLeftToRightAndStopsAtFirstZero) {
    conn->Answer("CF3", "00000000 00000000 00000000 00000000 *01");
    conn->Answer("CF4", "11111111 11111111 11111111 11111111 *01");
    auto support = ParseSupportExpression(&model, "BOOLBIT;CF3,4,0;CF4,4,0");
    EXPECT_FALSE(support->Evaluate());
    EXPECT_EQ(conn->Count("CF4"), 0u);  // not even queried

    // The answer changes only for this second round. The clock advance and cache invalidation make
    // the model ask CF3 afresh rather than reuse the all-zero reply.
    conn->Answer("CF3", "00000000 00000000 00000000 00000001 *01");
    tick.Advance(1);
    model.InvalidateCache();
    // All three terms are now set. CF4 appears twice, once as 4.0 and once as 1.7, both read from
    // its all-ones answer.
    auto three = ParseSupportExpression(&model, "BOOLBIT;CF3,4,0;CF4,4,0;CF4,1,7");
    EXPECT_TRUE(three->Evaluate());
    // Each command is asked once; later terms on it come from the cache.
    EXPECT_EQ(conn->Count("CF4"), 1u);
}

TEST_F(ExpressionParserTest, ConstAndOtherSupportKeywords) {
    // CONST is true for any nonzero number, and tokens after the number are ignored. BIT is not a
    // support keyword, so the parser returns nullptr, as it does for empty text.
    EXPECT_TRUE(ParseSupportExpression(&model, "CONST;1")->Evaluate());
    EXPECT_FALSE(ParseSupportExpression(&model, "CONST;0")->Evaluate());
    EXPECT_TRUE(ParseSupportExpression(&model, "CONST;7;ignored")->Evaluate());
    EXPECT_EQ(ParseSupportExpression(&model, "BIT;CF,1,1"), nullptr);
    EXPECT_EQ(ParseSupportExpression(&model, ""), nullptr);
    EXPECT_TRUE(conn->sent.empty());  // parsing asks the UPS nothing
}

TEST_F(ExpressionParserTest, NoConnectionMakesEveryBitZeroEvenInverted) {
    // With the connection dropped every bit term reads zero, and the '~' inversion does not turn
    // that into one. CONST needs no link.
    theConnection.reset();
    EXPECT_FALSE(ParseSupportExpression(&model, "BOOLBIT;V,1,~5")->Evaluate());
    EXPECT_TRUE(model.CheckSupport("CONST;1"));
    EXPECT_FALSE(model.CheckSupport("BOOLBIT;CF3,1,1"));
}

TEST_F(ExpressionParserTest, DefinitionErrorsNameTheFaultyText) {
    struct Case {
        const char* text;
        int where;  // 0 support, 1 read, 2 write, 3 bit term
    } cases[] = {
        {"BOOLBIT", 0},  {"BOOLBIT;;", 0}, {"CONST", 0},   {"BIT", 1},
        {"CMD", 1},      {"BITCONV", 1},   {"CMDCONV", 1}, {"MID", 1},
        {"MID;OD ?", 1}, {"MIDCONV", 1},   {"LOG", 1},     {"FORMAT", 2},
        {"DATE", 2},     {"CMD", 2},       {"CF,1", 3},    {"CF,0,7", 3},
    };
    for (const auto& c : cases) {
        try {
            switch (c.where) {
                case 0: ParseSupportExpression(&model, c.text); break;
                case 1: ParseReadExpression(&model, c.text); break;
                case 2: ParseWriteExpression(c.text); break;
                default: ParseBitTerm(&model, c.text); break;
            }
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DefinitionError& e) {
            // Each message must contain the rejected text. For example, "CF,1" lacks its bit, and
            // "CF,0,7" names byte 0.
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

// Lookup is case sensitive and does not trim, so a trailing space misses just as lowercase does.
TEST(KeywordTest, ExactCaseSensitiveLookup) {
    EXPECT_EQ(LookupKeyword("BOOLBIT"), KW_BOOLBIT);
    EXPECT_EQ(LookupKeyword("SENDCOMMAND"), KW_SENDCOMMAND);
    EXPECT_EQ(LookupKeyword("boolbit"), KW_NONE);
    EXPECT_EQ(LookupKeyword("LIST "), KW_NONE);
    EXPECT_EQ(LookupKeyword(""), KW_NONE);
}

}  // namespace
}  // namespace varnel
