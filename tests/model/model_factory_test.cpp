/*
 * Tests how the model factory builds a model from a model name and a firmware string. Rows of a
 * family table, chosen by regular expressions, fix or template the capability words the model
 * caches. A walk over the item definitions then asks the UPS for the words still needed and
 * creates each item. The first tests inspect the cached words with no connection; the scripted
 * fixture answers the words and counts what is sent. The definition catalogue is static, so it is
 * reset around each test.
 */
#include "model/model_factory.h"

#include <gtest/gtest.h>

#include <set>

#include "base/notifier.h"
#include "definitions/catalogue.h"
#include "items/fs_list_state.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/core_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

class ModelFactoryTest : public ::testing::Test {
protected:
    ModelFactoryTest() { CFSDefine::Reset(); }
    ~ModelFactoryTest() override { CFSDefine::Reset(); }

    ScopedLanguage english{Language::English};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    CUPSModelFactory factory;

    static std::string Cached(CUPSModel& model, const std::string& command) {
        const _UPS_CMD_CACHE* record = model.FindCache(command);
        return record ? record->response : "<none>";
    }
    // -1 marks a missing record, apart from every CACHE_ kind.
    static int Kind(CUPSModel& model, const std::string& command) {
        const _UPS_CMD_CACHE* record = model.FindCache(command);
        return record ? record->kind : -1;
    }
};

TEST_F(ModelFactoryTest, OldZcDkFirmwareSelectsBothRowsAndFixesTheWords) {
    test::LogCapture log;
    // M:1.04 matches both the model row and the old-firmware row, so both apply and CF4, CF5 and
    // CFD come out fixed.
    auto model = factory.BuildModel("ZC1500DK", "M:1.04");
    EXPECT_EQ(Cached(*model, "CF4"), "00000000 00000000 00000000 00110000 *02");
    EXPECT_EQ(Kind(*model, "CF4"), CACHE_FIXED);
    EXPECT_EQ(Cached(*model, "CF5"), "00000000 00000000 00000000 00000000 *00");
    EXPECT_EQ(Kind(*model, "CF5"), CACHE_FIXED);
    EXPECT_EQ(Cached(*model, "CFD"), "00000000 00001111 00000000 00011000 *06");
    EXPECT_EQ(Kind(*model, "CFD"), CACHE_FIXED);
    EXPECT_EQ(Cached(*model, "FSRangeInfo"), "11000000 00000000 00000000 00000000 *02");
    std::string text = log.Text();
    // Each selected row logs its model and firmware patterns, the values tested and the result 1.
    EXPECT_NE(text.find("Model Regex:(ZC[0-9]+[05]DK, ZC1500DK), (.*, M:1.04) = 1\n"),
              std::string::npos);
    EXPECT_NE(
        text.find("Model Regex:(ZC[0-9]+[05]DK, ZC1500DK), (M:0.*|M:1\\.0[0-5].*, M:1.04) = 1\n"),
        std::string::npos);
}

TEST_F(ModelFactoryTest, NewerZcDkFirmwareKeepsTheTemplates) {
    test::LogCapture log;
    // M:1.06 falls outside M:1\.0[0-5], so the old-firmware row is skipped and CF4 stays a
    // template whose ? characters are filled from the UPS answer.
    auto model = factory.BuildModel("ZC1500DK", "M:1.06");
    EXPECT_EQ(Cached(*model, "CF4"), "???????? ???????? ???????? ??11???? *02");
    EXPECT_EQ(Kind(*model, "CF4"), CACHE_TEMPLATE);
    EXPECT_EQ(Kind(*model, "CF5"), CACHE_TEMPLATE);
    EXPECT_NE(log.Text().find("Model Regex unmatch:M:0.*|M:1\\.0[0-5].*, M:1.06 = 0\n"),
              std::string::npos);
}

TEST_F(ModelFactoryTest, ModelPatternMustCoverTheWholeName) {
    test::LogCapture log;
    // ZC[0-9]+4DK matches only a prefix of ZC1004DKH; the absence of its log line shows a pattern
    // must span the whole name.
    auto model = factory.BuildModel("ZC1004DKH", "X");
    EXPECT_EQ(Cached(*model, "CFD"), "00000000 00000000 00111000 00011000 *06");  // row 13's
    EXPECT_EQ(log.Text().find("Model Regex:(ZC[0-9]+4DK,"), std::string::npos);
}

TEST_F(ModelFactoryTest, UnknownModelGetsTheGenericAnswers) {
    auto model = factory.BuildModel("XX1000", "M:1.00");
    // An unknown model gets fixed V3SupportInfo and FSRangeInfo. The words CF3 to CFD get default
    // records, while CF gets no record and must come from the UPS.
    EXPECT_EQ(Cached(*model, "V3SupportInfo"), "11110000 00000000 00000000 00000000 *04");
    EXPECT_EQ(Cached(*model, "FSRangeInfo"), "10000000 00000000 00000000 00000000 *01");
    EXPECT_EQ(Kind(*model, "FSRangeInfo"), CACHE_FIXED);
    for (const char* word : {"CF3", "CF4", "CF5", "CF6", "CFD"})
        EXPECT_EQ(Kind(*model, word), CACHE_DEFAULT) << word;
    EXPECT_EQ(Kind(*model, "CF"), -1);
}

TEST_F(ModelFactoryTest, StartUpModelWithoutConnection) {
    auto model = factory.BuildModel("", "");
    std::set<std::string> keys;
    // Without a connection every item is still built, but none is writable and only SendCommand is
    // readable, and building raises no error box.
    model->ForEachItem([&](CFunctionSet& item) {
        keys.insert(item.GetKey());
        EXPECT_FALSE(item.IsWritable()) << item.GetKey();
        EXPECT_EQ(item.IsReadable(), item.GetKey() == "SendCommand") << item.GetKey();
    });
    EXPECT_EQ(keys.size(), 48u);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(ModelFactoryTest, ListsFollowLanguageButVariantsStayJapanese) {
    auto plain = factory.BuildModel("XX1000", "");
    auto* ss = dynamic_cast<CFSListState*>(plain->GetFunctionSet("SS"));
    ASSERT_NE(ss, nullptr);
    // The generic SS list follows the selected language. The KT70PM variant list keeps its own
    // values with Japanese texts only, so 2 is not a valid value there.
    EXPECT_EQ(ss->ValueSets().at("2").text, "Low");
    EXPECT_EQ(ss->GetLabel(), "Input voltage sensitivity");

    auto kt = factory.BuildModel("KT70PM", "");
    auto* variant = dynamic_cast<CFSListState*>(kt->GetFunctionSet("SS"));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->ValueSets().at("3").text, "高感度");
    EXPECT_EQ(variant->ValueSets().count("2"), 0u);
    EXPECT_EQ(variant->GetLabel(), "Input voltage sensitivity");  // the label stays localised
    EXPECT_FALSE(variant->IsValid("2"));
}

class ScriptedUpsTest : public ModelFactoryTest {
protected:
    ScriptedUpsTest() {
        // A UPS that answers every capability word with all bits clear unless a test says
        // otherwise ("CF" and "CF2" have no defaults: a refusal would end the walk).
        for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"})
            conn->Answer(word, test::CapabilityWord({}));
    }
    test::ScopedScriptedConnection conn;
};

TEST_F(ScriptedUpsTest, ZcDkProfileAndIdentificationTraffic) {
    // CF3: byte 4 bit 0 (the extended words exist), RBD read/write, clock read/write.
    conn->Answer("CF3", test::CapabilityWord({{4, 0}, {1, 4}, {1, 5}, {3, 1}, {3, 2}}));
    // CF4 is merged into the family's template "???????? ???????? ???????? ??11???? *02".
    conn->Answer("CF4", test::CapabilityWord({{4, 0}, {1, 4}, {1, 5}}));
    conn->Answer("CF5", test::CapabilityWord({{4, 0}, {1, 4}, {1, 1}, {1, 2}}));
    conn->Answer("CF6", test::CapabilityWord({}));
    conn->Answer("CF", test::CapabilityWord({{1, 6}, {2, 3}, {2, 4}}));
    conn->Answer("CF2", test::CapabilityWord({{2, 2}, {4, 6}}));
    // The UPS sets byte 1 bits 4 and 5 and byte 4 bit 0 of CF4. Bit 7 is the leftmost character of
    // a group, so the answer fills the template to 00110000 in the first group and 00110001 in the
    // fourth, whose 11 the template already fixed.
    auto model = factory.BuildModel("ZC1500DK", "M:1.10");

    struct Expect {
        const char* key;
        bool readable, writable, savable;
    } expected[] = {
        {"RBD", true, true, true},           {"SS", true, true, true},
        {"OUT", true, true, true},           {"FS", true, true, true},
        {"BfBn", true, true, true},          {"RRTCWR", true, true, false},
        {"DBS", false, false, false},        {"BMS", false, false, false},
        {"SendCommand", true, false, false},
    };
    // Savable takes more than read and write: the clock item RRTCWR has both yet is not saved.
    for (const auto& e : expected) {
        CFunctionSet* item = model->GetFunctionSet(e.key);
        ASSERT_NE(item, nullptr) << e.key;
        EXPECT_EQ(item->IsReadable(), e.readable) << e.key;
        EXPECT_EQ(item->IsWritable(), e.writable) << e.key;
        EXPECT_EQ(item->IsSavable(), e.savable) << e.key;
    }
    // The template's fixed characters win over the UPS's answer.
    EXPECT_EQ(Cached(*model, "CF4"), "00110000 00000000 00000000 00110001 *02");

    // Only capability words travel during identification, each once while fresh; a default
    // that the UPS answers is probed and then asked again; fixed words never travel.
    for (const auto& command : conn->sent) EXPECT_EQ(command.rfind("CF", 0), 0u) << command;
    // CF3 and CF6 have default records, so each is probed and then asked again. The templated CF4
    // and CF5 and the record-less CF and CF2 go once, and the fixed CFD not at all.
    EXPECT_EQ(conn->Count("CF3"), 2u);
    EXPECT_EQ(conn->Count("CF6"), 2u);
    EXPECT_EQ(conn->Count("CF4"), 1u);
    EXPECT_EQ(conn->Count("CF5"), 1u);
    EXPECT_EQ(conn->Count("CF"), 1u);
    EXPECT_EQ(conn->Count("CF2"), 1u);
    EXPECT_EQ(conn->Count("CFD"), 0u);
    ASSERT_GE(conn->sent.size(), 2u);
    EXPECT_EQ(conn->sent[0], "CF3");  // the walk starts with "BATTERY_UNIT2"
    EXPECT_EQ(conn->sent[1], "CF3");
}

TEST_F(ScriptedUpsTest, RefusedCf3FallsBackToTheDefaultForTheModelsLife) {
    conn->Answer("CF3", "NAK");
    auto model = factory.BuildModel("XX1000", "");
    // The refusal turns the default into a fixed record, used for the model's life and never asked
    // again, even after InvalidateCache.
    EXPECT_EQ(Cached(*model, "CF3"), "00000000 00000000 00000000 00000001 *01");
    EXPECT_EQ(Kind(*model, "CF3"), CACHE_FIXED);
    EXPECT_EQ(conn->Count("CF3"), 1u);
    model->InvalidateCache();
    // The default's only set bit, the last character of its fourth group, is byte 4 bit 0, so
    // CheckSupport answers true from the record without traffic.
    EXPECT_TRUE(model->CheckSupport("BOOLBIT;CF3,4,0"));
    EXPECT_EQ(conn->Count("CF3"), 1u);
}

TEST_F(ScriptedUpsTest, SecondOutOfVariantSetCWins) {
    // With these two bits set, the OUT item gets its value 024 without sending "Out ?", which
    // tells the chosen definition apart from one that queries the UPS.
    conn->Answer("CF", test::CapabilityWord({{1, 6}}))
        .Answer("CF5", test::CapabilityWord({{1, 4}}));
    auto model = factory.BuildModel("T3QE-48K48K10DQG", "");
    CFunctionSet* out = model->GetFunctionSet("OUT");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->IsReadable());
    out->Read();
    EXPECT_EQ(out->GetValue(), "024");
    EXPECT_EQ(conn->Count("Out ?"), 0u);
}

TEST_F(ScriptedUpsTest, LinkFailureEndsTheWalkButKeepsEarlierItems) {
    test::LogCapture log;
    // Every CF exchange now fails at the link, which ends the walk at the first item that asks CF.
    conn->Fail("CF", kLinkUsbFailed);
    auto model = factory.BuildModel("XX1000", "");
    // "BRRBRW" is the first item of the walk that asks "CF".
    EXPECT_NE(model->GetFunctionSet("DRY_SIGNAL1"), nullptr);
    EXPECT_EQ(model->GetFunctionSet("BRRBRW"), nullptr);
    EXPECT_EQ(model->GetFunctionSet("AMaAMb"), nullptr);
    EXPECT_NE(log.Text().find("CFSDefine::enumFSDEF Exception(913)\n"), std::string::npos);
    // The walk's error stays on the factory until a complete walk resets it to 0.
    EXPECT_EQ(factory.LastWalkError(), static_cast<ErrorCode>(kLinkUsbFailed));
    conn->Answer("CF", test::CapabilityWord({}));
    factory.BuildModel("XX1000", "");
    EXPECT_EQ(factory.LastWalkError(), 0u);  // a whole walk clears it
}

TEST_F(ScriptedUpsTest, BrokenDefinitionSkipsOnlyItsItem) {
    struct BrokenRbd : CGenModelBuilder {
        BrokenRbd() {
            // The capability bits answered below make this definition supported. Its fault shows
            // as IsSupported false and a logged definition error, and the walk does not stop.
            static const std::vector<_FS_DEF> broken = {{"RBD", 0, "", "", 0, "NUMERIC",
                                                         "BOOLBIT;CF3,1,4",
                                                         "BOOLBIT;CF3,1,5|FORMAT;RBD%s"}};
            RegisterDefinitions(&broken);
        }
    } builder;
    test::LogCapture log;
    conn->Answer("CF3", test::CapabilityWord({{1, 4}, {1, 5}, {4, 0}}));
    auto model = factory.BuildModelWith(builder, "XX1000", "");
    CFunctionSet* rbd = model->GetFunctionSet("RBD");
    ASSERT_NE(rbd, nullptr);
    EXPECT_FALSE(rbd->IsSupported());
    EXPECT_NE(model->GetFunctionSet("AMaAMb"), nullptr);  // the walk went on to the end
    EXPECT_NE(log.Text().find("Definition error: definition of \"RBD\""), std::string::npos);
}

TEST(AnswerListTest, ParsesEntriesAndRejectsHalfEntries) {
    std::map<std::string, std::string> answers;
    // Entries are command;answer separated by a pipe. The empty entry is skipped and the later CF3
    // replaces the earlier one, leaving two entries.
    ParseAnswerList("CF3;0001||CFD;1 *01|CF3;0002", answers);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers["CF3"], "0002");
    // An entry without a semicolon throws std::invalid_argument.
    EXPECT_THROW(ParseAnswerList("CF3", answers), std::invalid_argument);
}

}  // namespace
}  // namespace varnel
