/*
 * Checks the setting catalogue's records: their commands and write formats hold no control
 * characters, the keys come back in one fixed walk order, every type starts with a known builder
 * keyword and every read and write definition parses, labels and types follow the chosen language,
 * and the variant record sets keep their own text. CatalogueIn localises the catalogue for the
 * length of a test by resetting CFSDefine around a ScopedLanguage.
 */
#include "definitions/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "definitions/expression_parser.h"
#include "definitions/string_interpreters.h"
#include "model/key_hash_map.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// All 48 catalogue keys, in the order the walk yields them.
const std::vector<std::string> kWalkOrder = {
    "BATTERY_UNIT2", "PSWSD",      "MLT",         "OCD",         "OAD",
    "RBD",           "RMTS",       "DCStart",     "CSfCSn",      "LAO",
    "ECO",           "BLACRBLACW", "BLC",         "SS",          "TSS",
    "OBD",           "BST",        "BUT",         "BMS",         "BLD",
    "DBS",           "LS",         "OUT",         "OFB",         "DBU",
    "OFC",           "ULC",        "DRY_SIGNAL1", "BRRBRW",      "PLG",
    "OFA",           "BsBa",       "DLOG",        "DRY_SIGNAL3", "AfAn",
    "ACAR",          "BfBn",       "DRY_SIGNAL2", "LDC",         "BSM",
    "RBV",           "MemRMemW",   "FS",          "FfFn",        "SendCommand",
    "RRTCWR",        "UIRUIW",     "AMaAMb"};

// Re-localises the catalogue in a language for the scope of a test.
class CatalogueIn {
public:
    // The constructor body's Reset runs after language_ has been set; the destructor's Reset runs
    // before language_ is destroyed.
    explicit CatalogueIn(Language language) : language_(language) { CFSDefine::Reset(); }
    ~CatalogueIn() { CFSDefine::Reset(); }

private:
    ScopedLanguage language_;
};

// The links refuse every command holding a control character; no command or write format of
// the catalogue may need one ("\t" only separates alternatives of a definition).
TEST(CatalogueTest, CommandsAndWriteFormatsArePrintableText) {
    for (const auto& record : CatalogueRecords()) {
        for (const std::string& definition : {record.readDefinition, record.writeDefinition}) {
            for (char c : definition) {
                unsigned char u = static_cast<unsigned char>(c);
                // A tab passes, and so does every byte from 0x20 up except 0x7F, which includes
                // bytes of 0x80 and above, so the Japanese and Chinese text of the records is
                // accepted.
                EXPECT_TRUE(c == '\t' || (u >= 0x20 && u != 0x7F))
                    << record.key << ": " << static_cast<int>(u);
            }
        }
    }
}

TEST(CatalogueTest, WalkVisitsEveryKeyOnceInTheFixedOrder) {
    CatalogueIn english(Language::English);
    EXPECT_EQ(CFSDefine::WalkOrder(), kWalkOrder);
    EXPECT_EQ(CatalogueRecords().size(), 48u);
    // The order comes from the 17-bucket hash over the catalogue order, not from a stored list.
    CKeyHashMap<int> index;
    for (const auto& r : CatalogueRecords()) index.Set(r.key, 0);
    std::vector<std::string> walked;
    index.ForEach([&](const std::string& key, int) { walked.push_back(key); });
    EXPECT_EQ(walked, kWalkOrder);
}

TEST(CatalogueTest, EveryRecordHasABuilderKeywordAndParsesCleanly) {
    std::set<std::string> keys;
    for (const auto& r : CatalogueRecords()) {
        EXPECT_TRUE(keys.insert(r.key).second) << "duplicate " << r.key;
        // For a type such as "LIST;1,Normal;2,Low;3,High", splitting on "|" and then ";" and
        // taking the first piece each time leaves "LIST".
        auto type = SplitTokens(SplitTokens(r.typeText, "|").at(0), ";").at(0);
        Keyword k = LookupKeyword(type);
        EXPECT_TRUE(k == KW_LIST || k == KW_NUMERIC || k == KW_SECTIME || k == KW_MINTIME ||
                    k == KW_DATE || k == KW_LOG || k == KW_MEMO || k == KW_CLOCK ||
                    k == KW_SENDCOMMAND)
            << r.key;
        for (const auto& def : {r.readDefinition, r.writeDefinition}) {
            // A definition may hold several alternatives separated by tabs; each must split on "|"
            // into a support expression and a read or write body.
            for (const auto& alternative : SplitTokens(def, "\t")) {
                auto parts = SplitTokens(alternative, "|");
                ASSERT_EQ(parts.size(), 2u) << r.key;
                EXPECT_NE(ParseSupportExpression(nullptr, parts[0]), nullptr) << r.key;
                if (&def == &r.readDefinition)
                    EXPECT_NO_THROW(ParseReadExpression(nullptr, parts[1])) << r.key;
                else
                    EXPECT_NO_THROW(ParseWriteExpression(parts[1])) << r.key;
            }
        }
    }
}

TEST(CatalogueTest, LabelsAndTypesFollowTheLanguage) {
    struct Case {
        Language language;
        const char* key;
        const char* label;
        const char* type;
    } cases[] = {
        {Language::English, "SS", "Input voltage sensitivity", "LIST;1,Normal;2,Low;3,High"},
        {Language::Japanese, "SS", "電圧感度モード設定", "LIST;1,標準;2,低感度;3,高感度"},
        {Language::Chinese, "SS", "电压灵敏度模式设置", "LIST;1,标准;2,低灵敏度;3,高灵敏度"},
        {Language::Japanese, "BATTERY_UNIT2", "増設バッテリ数", "NUMERIC"},
        {Language::Japanese, "BMS", "BMS設定", "LIST;0,有効;1,無効"},
        {Language::English, "BMS", "BMS setting", "LIST;0,Enabled;1,Disabled"},
        {Language::English, "TSS", "Transfar Sensitibity", "LIST;1,Standard;2,High"},
        {Language::Chinese, "FS", "频率同步模式", "LIST;0,標準;1,宽;2,窄;3,超窄"},
    };
    // Each case gets its own CatalogueIn, so the catalogue is reset into that case's language and
    // back again.
    for (const auto& c : cases) {
        CatalogueIn in(c.language);
        ASSERT_NE(CFSDefine::Find(c.key), nullptr);
        EXPECT_EQ(CFSDefine::GetLabelByKey(c.key), c.label) << c.key;
        EXPECT_EQ(CFSDefine::Find(c.key)->typeText, c.type) << c.key;
    }
}

TEST(CatalogueTest, UnknownKeyHasNoLabel) {
    // An unknown key yields an empty label rather than a failure.
    EXPECT_EQ(CFSDefine::GetLabelByKey("NOPE"), "");
    EXPECT_EQ(CFSDefine::Find("ss"), nullptr);  // keys are case-sensitive
}

TEST(CatalogueTest, VariantRecordsStayInJapanese) {
    // Even with English chosen, the variant records keep their Japanese type text, while their
    // read definitions are those of the matching main records.
    CatalogueIn english(Language::English);
    ASSERT_EQ(VariantSetD().size(), 1u);
    EXPECT_EQ(VariantSetD()[0].typeText, "LIST;1,標準;3,高感度");
    EXPECT_EQ(VariantSetD()[0].readDefinition, CFSDefine::Find("SS")->readDefinition);
    ASSERT_EQ(VariantSetC().size(), 3u);
    EXPECT_EQ(VariantSetC()[2].typeText, "LIST;0,UPSシャットダウン;1,UPS+PCシャットダウン");
    EXPECT_EQ(VariantSetC()[2].readDefinition, "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,1|BIT;V4,1,~7");
    EXPECT_EQ(VariantSetE()[1].regex, ":0[1-9][0-9]|:[1-9][0-9][0-9]|[0-9]{4}");
    EXPECT_EQ(VariantSetE()[1].readDefinition, CFSDefine::Find("BUT")->readDefinition);
}

}  // namespace
}  // namespace varnel
