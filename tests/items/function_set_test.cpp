/*
 * Tests CFunctionSet items built from hand-written definitions through MakeBuilder. It covers
 * whole-text regex validation and its log line, and the changed and value-known flags across
 * SetValue, Read and SetFileValue. It also covers the readable, writable and savable flags fixed
 * when the item is made, and how Write picks a command, checks the answer and handles a refusal or
 * a missing connection. Most tests run on the ModelTest fixture, whose scripted connection maps
 * each command text to an answer or a failure and records what was sent; one swaps in a real
 * serial connection on a fake port.
 */
#include "items/function_set.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/fs_builder.h"
#include "link/serial_connection.h"
#include "model/ups_model.h"
#include "tests/support/core_fixture.h"
#include "tests/support/fake_serial_port.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

// Every item gets the NUMERIC type, so only the key, the read and write definitions and the rule
// differ between cases. The rule defaults to empty, which the validation cases show accepts any
// text.
std::unique_ptr<CFunctionSet> Item(CUPSModel* model, const char* key, const char* read,
                                   const char* write, const char* regex = "") {
    _FS_DEF d;
    d.key = key;
    d.typeText = "NUMERIC";
    d.readDefinition = read;
    d.writeDefinition = write;
    d.regex = regex;
    return MakeBuilder(d)->CreateItem(model);
}

// A match must cover the whole text, not a part of it. So 10 fails [0-1] although it holds a 1,
// Hello~ fails although Hello fits, and 21 digits fail the {0,20} rule although 20 of them fit.
// Japanese characters lie outside the \x20 to z range.
TEST(ValidationTest, WholeTextEcmaScriptMatch) {
    struct Case {
        const char* regex;
        const char* text;
        bool valid;
    } cases[] = {
        {"[0-1]", "", false},
        {"[0-1]", "1", true},
        {"[0-1]", "10", false},
        {"[\\x20-z]{0,20}", "", true},
        {"[\\x20-z]{0,20}", "Hello World", true},
        {"[\\x20-z]{0,20}", "Hello~", false},
        {"[\\x20-z]{0,20}", "123456789012345678901", false},
        {"[\\x20-z]{0,20}", "日本", false},
        {"[0]{6}", "000000", true},
        {"[0]{6}", "00000", false},
        {":[0-9]{3}|[0-9]{4}", ":120", true},
        {":[0-9]{3}|[0-9]{4}", "0120", true},
        {":[0-9]{3}|[0-9]{4}", "120", false},
        {"0.[1-9]|0[0-9]{2}|1[0-7][0-9]|180", "0.5", true},
        {"0.[1-9]|0[0-9]{2}|1[0-7][0-9]|180", "005", true},
        {"0.[1-9]|0[0-9]{2}|1[0-7][0-9]|180", "180", true},
        {"0.[1-9]|0[0-9]{2}|1[0-7][0-9]|180", "181", false},
        {"^[:][1-9]|[.][2-9]|[0-2][0-9]|[3][0]$", ":5", true},
        {"^[:][1-9]|[.][2-9]|[0-2][0-9]|[3][0]$", "31", false},
        {"", "", true},
        {"", "anything at all", true},
        {"[", "x", false},  // a broken rule accepts nothing rather than crashing
    };
    CGenericUPSModel model("");
    for (const auto& c : cases) {
        auto item = Item(&model, "K", "", "", c.regex);
        EXPECT_EQ(item->IsValid(c.text), c.valid) << c.regex << " / " << c.text;
    }
}

TEST(ValidationTest, MatchIsLogged) {
    test::LogCapture log;
    CGenericUPSModel model("");
    auto item = Item(&model, "K", "", "", "[0-1]");
    item->IsValid("1");
    item->IsValid("2");
    // A match writes a line of the form Regex:rule, text = 1. A text that does not match leaves no
    // line with that prefix at all.
    EXPECT_NE(log.Text().find("Regex:[0-1], 1 = 1\n"), std::string::npos);
    EXPECT_EQ(log.Text().find("Regex:[0-1], 2"), std::string::npos);
}

using FunctionSetTest = test::ModelTest;

TEST_F(FunctionSetTest, ChangedFlagIsStickyUntilTheNextRead) {
    conn->Answer("Rbd ?", "1");
    auto item = Item(&model, "RBD", "CONST;1|CMD;Rbd ?", "CONST;1|FORMAT;RBD%s");
    item->Read();
    EXPECT_EQ(item->GetValue(), "1");
    // Setting the text the item already holds after a read is no change.
    item->SetValue("1");
    EXPECT_FALSE(item->IsChanged());
    item->SetValue("0");
    item->SetValue("1");
    EXPECT_TRUE(item->IsChanged());  // back to the old text, still changed
    item->Read();
    EXPECT_FALSE(item->IsChanged());  // even though the value read equals the one set
    // SetFileValue with another text neither raises the flag nor replaces the value read from the
    // UPS.
    item->SetFileValue("0");
    EXPECT_FALSE(item->IsChanged());
    EXPECT_EQ(item->GetValue(), "1");
}

TEST_F(FunctionSetTest, WhileTheValueIsNotKnownEveryTextIsAChange) {
    conn->Answer("Rbd ?", "045");
    auto item = Item(&model, "RBD", "CONST;1|CMD;Rbd ?", "CONST;1|FORMAT;RBD%s");
    item->Read();
    // The same command now answers NAK, so Read throws and drops the value-known flag but keeps
    // the earlier text.
    conn->Answer("Rbd ?", "NAK");
    tick.Advance(1);
    model.InvalidateCache();
    EXPECT_THROW(item->Read(), ErrorCode);
    ASSERT_FALSE(item->IsValueKnown());
    EXPECT_EQ(item->GetValue(), "045");  // the text of the earlier read stays
    // The operator sets the text the UPS had before: the UPS may hold another one by now.
    item->SetValue("045");
    // So while the value is unknown, SetValue raises the flag even for the earlier text, and it
    // makes the value known again.
    EXPECT_TRUE(item->IsChanged());
    EXPECT_TRUE(item->IsValueKnown());
}

// With CF3 answered as shown, the BOOLBIT conditions ending in 0 hold and those ending in 1 do
// not, so the second case is unreadable but writable. Savable depends on the key as well: RBD
// stays savable while unreadable, while RRTCWR is readable and writable but not savable. An empty
// read definition leaves an item unreadable, and CONST;0 in the write definition leaves it
// unwritable.
TEST_F(FunctionSetTest, FlagsAreFixedAtConstructionAndLogged) {
    test::LogCapture log;
    conn->Answer("CF3", "00000000 00000000 00000000 00000001 *01");
    struct Case {
        const char* key;
        const char* read;
        const char* write;
        bool readable, writable, savable;
    } cases[] = {
        {"RBD", "BOOLBIT;CF3,4,0|CMD;R", "BOOLBIT;CF3,4,0|FORMAT;W%s", true, true, true},
        {"RBD", "BOOLBIT;CF3,4,1|CMD;R", "BOOLBIT;CF3,4,0|FORMAT;W%s", false, true, true},
        {"BLACRBLACW", "BOOLBIT;CF3,4,1|CMD;R", "BOOLBIT;CF3,4,0|FORMAT;W%s", false, true, false},
        {"RRTCWR", "CONST;1|CMD;R", "CONST;1|FORMAT;W%s", true, true, false},
        {"DLOG", "", "CONST;1|CMD;DLOG", false, true, false},
        {"SendCommand", "CONST;1|NULL", "CONST;0|NULL", true, false, false},
    };
    for (const auto& c : cases) {
        auto item = Item(&model, c.key, c.read, c.write);
        EXPECT_EQ(item->IsReadable(), c.readable) << c.key;
        EXPECT_EQ(item->IsWritable(), c.writable) << c.key;
        EXPECT_EQ(item->IsSavable(), c.savable) << c.key;
        EXPECT_EQ(item->IsSupported(), c.readable || c.writable) << c.key;
    }
    // The log line gives readable, writable and savable as 1 or 0, in that order, here for the
    // unreadable, writable, unsavable case.
    EXPECT_NE(log.Text().find("CFunctionSet(BLACRBLACW) = 0, 1, 0\n"), std::string::npos);
}

// A read that times out throws but keeps both the text set by SetValue and its changed flag.
TEST_F(FunctionSetTest, FailedReadLeavesValueAndChangedFlag) {
    conn->Answer("Rbd ?", "030");
    auto item = Item(&model, "RBD", "CONST;1|CMD;Rbd ?", "");
    item->Read();
    item->SetValue("060");
    conn->Fail("Rbd ?", kLinkTimeout);
    tick.Advance(1);
    model.InvalidateCache();
    EXPECT_THROW(item->Read(), ErrorCode);
    EXPECT_EQ(item->GetValue(), "060");
    EXPECT_TRUE(item->IsChanged());
}

// An unreadable item empties its value on Read and sends nothing at all.
TEST_F(FunctionSetTest, UnreadableItemReadsEmptyWithoutTraffic) {
    auto item = Item(&model, "RBD", "CONST;0|CMD;Rbd ?", "");
    item->SetValue("5");
    item->Read();
    EXPECT_EQ(item->GetValue(), "");
    EXPECT_TRUE(conn->sent.empty());
}

// Only an exact OK, optionally followed by a carriage return, is accepted. Lowercase, empty and
// longer answers throw kRefused.
TEST_F(FunctionSetTest, WritesAreCheckedForOk) {
    struct Case {
        const char* answer;
        bool throws;
    } cases[] = {{"OK", false}, {"OK\r", false}, {"NAK", true},
                 {"ok", true},  {"", true},      {"OKAY", true}};
    for (const auto& c : cases) {
        conn->Answer("RBD030", c.answer);
        auto item = Item(&model, "RBD", "", "CONST;1|FORMAT;RBD%s");
        item->SetValue("030");
        if (c.throws) {
            try {
                item->Write();
                ADD_FAILURE() << c.answer;
            } catch (ErrorCode code) {
                EXPECT_EQ(code, kRefused) << c.answer;
            }
        } else {
            EXPECT_NO_THROW(item->Write()) << c.answer;
        }
    }
}

TEST_F(FunctionSetTest, ConvTableTurnsValuesIntoCommands) {
    conn->Answer("Bf", "OK").Answer("Bn", "OK");
    // The CONV pairs map a value to a whole command: 1 sends Bf and 0 sends Bn, with no formatting
    // of the value.
    auto item = Item(&model, "BfBn", "", "CONST;1|CONV;1,Bf;0,Bn");
    item->SetValue("1");
    item->Write();
    item->SetValue("0");
    item->Write();
    EXPECT_EQ(conn->sent, (std::vector<std::string>{"Bf", "Bn"}));
}

TEST_F(FunctionSetTest, WriteTakesTheFirstAvailableAlternativeAndSkipsWhenNone) {
    conn->Answer("CF", "00000000 00000000 00000000 00000001 *01").Answer("B7", "OK");
    // Alternatives are separated by a tab and tried in order. With this CF answer, the condition
    // ending in 1 fails and the one ending in 0 holds, so only B7 goes out.
    auto item = Item(&model, "K", "", "BOOLBIT;CF,4,1|FORMAT;A%s\tBOOLBIT;CF,4,0|FORMAT;B%s");
    item->SetValue("7");
    item->Write();
    EXPECT_EQ(conn->Count("B7"), 1u);
    EXPECT_EQ(conn->Count("A7"), 0u);

    // When no alternative holds, Write sends nothing and does not throw; a placeholder item does
    // the same.
    auto none = Item(&model, "K", "", "BOOLBIT;CF,4,1|FORMAT;A%s");
    none->SetValue("7");
    EXPECT_NO_THROW(none->Write());
    EXPECT_EQ(conn->Count("A7"), 0u);
    auto noWriters = MakePlaceholderItem(&model, "RBD");
    EXPECT_NO_THROW(noWriters->Write());
}

TEST_F(FunctionSetTest, ValueCannotSmuggleASecondCommandOrAnEscape) {
    // The real serial link on a fake port: the link is where every command is checked.
    auto fake = std::make_unique<FakeSerialPort>();
    FakeSerialPort* port = fake.get();
    port->Add("/dev/ttyUSB0", FakeSerialPort::Answering("OK"));
    auto serial = std::make_unique<CUPS_SerialConnection>(std::move(fake));
    PortProbe probe;
    ASSERT_TRUE(serial->OpenPort("/dev/ttyUSB0", 2400, 3000, probe));
    theConnection = std::move(serial);
    auto item = Item(&model, "DBU", "", "CONST;1|FORMAT;DBU%s");
    // The escape is split into two literals because, in one literal, \x1b5 would take the 5 as
    // another hex digit of the escape.
    for (const char* value : {"030\rDLOG",
                              "0\x1b"
                              "5"}) {
        item->SetValue(value);
        try {
            item->Write();
            ADD_FAILURE() << value;
        } catch (ErrorCode code) {
            EXPECT_EQ(code, kRefused);
        }
    }
    // Both values are refused before anything reaches the port, and each refusal posts one error
    // text.
    EXPECT_TRUE(port->written.empty());
    EXPECT_EQ(notifier.ErrorTexts().size(), 2u);
}

// With no connection, Write does nothing: it does not throw and posts no message.
TEST_F(FunctionSetTest, NoConnectionWritesNothingAndRaisesNothing) {
    theConnection.reset();
    auto item = Item(&model, "RBD", "", "CONST;1|FORMAT;RBD%s");
    item->SetValue("030");
    EXPECT_NO_THROW(item->Write());
    EXPECT_TRUE(notifier.messages.empty());
}

}  // namespace
}  // namespace varnel
