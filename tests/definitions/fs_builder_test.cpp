/*
 * Tests builders that turn a function-set definition into items for a model. A definition
 * (_FS_DEF) carries a key, type text, read and write definitions, and a regex. A read or write
 * definition is a tab-separated list of alternatives, each "support|action". The first alternative
 * whose support holds decides what the item does. The type keyword picks the builder and item
 * class; an optional "|condition" after it sets the support note. DefinitionError messages must
 * quote both the key and the faulty text.
 */
#include "definitions/fs_builder.h"

#include <gtest/gtest.h>

#include "base/notifier.h"
#include "definitions/expression_parser.h"
#include "items/fs_clock.h"
#include "items/fs_list_state.h"
#include "items/fs_memo.h"
#include "model/ups_model.h"
#include "tests/support/core_fixture.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

const char* kOutRead =
    "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?\t"
    "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,100;01,110;10,115;11,120";

_FS_DEF Def(const char* key, const char* type, const char* read, const char* write,
            const char* regex = "") {
    _FS_DEF d;
    d.key = key;
    d.typeText = type;
    d.readDefinition = read;
    d.writeDefinition = write;
    d.regex = regex;
    return d;
}

// In the cases, Bits(1, 0) serves as a capability answer that lacks every bit under test.
std::string Bits(int byte, int bit) { return test::CapabilityWord({{byte, bit}}); }

class FSBuilderTest : public test::ModelTest {
protected:
    // Build returns null when MakeBuilder rejects the type text, for example an unknown or empty
    // keyword.
    std::unique_ptr<CFunctionSet> Build(const _FS_DEF& def) {
        auto builder = MakeBuilder(def);
        return builder ? builder->CreateItem(&model) : nullptr;
    }
};

TEST_F(FSBuilderTest, OutputVoltageReadsThroughTheFirstAvailableAlternative) {
    struct Case {
        const char* what;
        bool first;   // CF3 4.0, CF4 4.0 and CF5 1.4 all set
        bool second;  // CF2 2.2 set
        bool readable;
        const char* value;
    } cases[] = {
        {"first alternative", true, true, true, "230"},
        {"second alternative", false, true, true, "110"},
        {"neither", false, false, false, ""},
    };
    for (const auto& c : cases) {
        // Each case uses a fresh model so answers and support results cached in an earlier case
        // cannot decide this one.
        CGenericUPSModel fresh("X");
        conn->sent.clear();
        conn->Answer("CF3", c.first ? Bits(4, 0) : Bits(1, 0)).Answer("CF4", Bits(4, 0));
        conn->Answer("CF5", Bits(1, 4)).Answer("CF2", c.second ? Bits(2, 2) : Bits(1, 0));
        conn->Answer("Out ?", "230").Answer("V3", "00000000 00000010");
        auto item = MakeBuilder(Def("OUT", "NUMERIC", kOutRead, "BOOLBIT;CF2,4,6|FORMAT;OUT%s"))
                        ->CreateItem(&fresh);
        EXPECT_EQ(item->IsReadable(), c.readable) << c.what;
        item->Read();
        EXPECT_EQ(item->GetValue(), c.value) << c.what;
        // "Out ?" is sent only when the first alternative wins. The second alternative reads V3
        // instead.
        EXPECT_EQ(conn->Count("Out ?"), c.first ? 1u : 0u) << c.what;
    }
}

TEST_F(FSBuilderTest, BuilderIsChosenByTheTypeKeyword) {
    conn->Answer("CF", Bits(1, 1)).Answer("CFD", Bits(4, 4));
    struct Case {
        const char* type;
        const char* kind;  // "plain", "list", "memo", "clock", "none"
    } cases[] = {
        {"NUMERIC", "plain"},
        {"SECTIME;sec.", "plain"},
        {"MINTIME|BOOLBIT;CFD,4,4", "plain"},
        {"DATE", "plain"},
        {"LOG", "plain"},
        {"LIST;0,ON;1,OFF", "list"},
        {"SENDCOMMAND", "list"},
        {"MEMO", "memo"},
        {"CLOCK", "clock"},
        {"BOGUS;1,2", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) {
        // CF bit 1.1 is set, so every built item has a true read support. Only the type text
        // varies.
        auto item = Build(Def("K", c.type, "BOOLBIT;CF,1,1|CMD;X", ""));
        // The casts run in order, and anything that is not a list, memo or clock counts as plain.
        // SENDCOMMAND is expected to build a list-state item.
        std::string kind = !item                                     ? "none"
                           : dynamic_cast<CFSListState*>(item.get()) ? "list"
                           : dynamic_cast<CFSMemo*>(item.get())      ? "memo"
                           : dynamic_cast<CFSClock*>(item.get())     ? "clock"
                                                                     : "plain";
        EXPECT_EQ(kind, c.kind) << c.type;
    }
}

TEST_F(FSBuilderTest, ListPairsIgnoreEmptyTokens) {
    // The doubled ';' separators give empty tokens, which are skipped. That leaves the pairs
    // "0,ON" and "1,OFF".
    auto item = Build(Def("K", "LIST;;0,ON;;1,OFF", "CONST;1|NULL", ""));
    auto* list = dynamic_cast<CFSListState*>(item.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ValueSets().size(), 2u);
    EXPECT_EQ(list->ValueSets().at("1").text, "OFF");
}

// A false condition after '|' sets the note "NoSupport". A true condition, or no condition at all,
// leaves the note empty.
TEST_F(FSBuilderTest, TypeConditionSetsTheSupportNote) {
    struct Case {
        const char* type;
        std::string cfd;
        const char* note;
    } cases[] = {
        {"MINTIME|BOOLBIT;CFD,4,4", Bits(1, 0), "NoSupport"},
        {"MINTIME|BOOLBIT;CFD,4,4", Bits(4, 4), ""},
        {"MINTIME|CONST;1", Bits(1, 0), ""},
        {"MINTIME", Bits(1, 0), ""},
    };
    for (const auto& c : cases) {
        CGenericUPSModel fresh("X");
        conn->Answer("CFD", c.cfd);
        auto item = MakeBuilder(Def("BUT", c.type, "", ""))->CreateItem(&fresh);
        EXPECT_EQ(item->GetSupportNote(), c.note) << c.type << " " << c.cfd;
    }
}

TEST_F(FSBuilderTest, SendCommandRowIsReadableButNeverWritable) {
    // The read action NULL yields an empty value, and reading sends nothing.
    auto item = Build(Def("SendCommand", "SENDCOMMAND", "CONST;1|NULL", "CONST;0|NULL"));
    EXPECT_TRUE(item->IsReadable());
    EXPECT_FALSE(item->IsWritable());
    item->Read();
    EXPECT_EQ(item->GetValue(), "");
    EXPECT_TRUE(conn->sent.empty());
}

// Faults at every level surface with the key quoted: a read definition missing its '|', a CMD with
// no command, a bit term naming byte 0, and a LIST pair with no text.
TEST_F(FSBuilderTest, DefinitionErrorNamesTheKeyAndTheText) {
    struct Case {
        _FS_DEF def;
        const char* mentions;
    } cases[] = {
        {Def("RBD", "NUMERIC", "BOOLBIT;CF3,1,4", ""), "BOOLBIT;CF3,1,4"},
        {Def("RBD", "NUMERIC", "CONST;1|CMD", ""), "CMD"},
        {Def("RBD", "NUMERIC", "", "BOOLBIT;CF,0,7|FORMAT;X%s"), "CF,0,7"},
        {Def("SS", "LIST;1,Normal;2", "", ""), "2"},
    };
    for (const auto& c : cases) {
        try {
            Build(c.def);
            ADD_FAILURE() << c.mentions;
        } catch (const DefinitionError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("\"" + c.def.key + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

// One builder serves many models. Destroying a must leave b fully usable, so each CreateItem must
// build its own alternatives.
TEST_F(FSBuilderTest, EveryCreateItemMakesFreshListsForEachModel) {
    conn->Answer("CF", Bits(1, 1)).Answer("X", "7");
    auto builder = MakeBuilder(Def("K", "NUMERIC", "BOOLBIT;CF,1,1|CMD;X", ""));
    CGenericUPSModel other("Y");
    auto a = builder->CreateItem(&model);
    auto b = builder->CreateItem(&other);
    a.reset();  // b's lists must not have been shared with a
    b->Read();
    EXPECT_EQ(b->GetValue(), "7");
}

}  // namespace
}  // namespace varnel
