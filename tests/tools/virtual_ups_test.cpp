/*
 * Tests a simulated UPS that answers text commands as its built-in profile says. Reads return
 * state strings, and writes answer "OK" or "NAK" and change what later reads return. Each test
 * builds a fresh VirtualUps through Ups, sends commands with Answer and checks settings with
 * Value. The fixture installs a fixed wall clock so clock replies can be repeated, and tests move
 * time with wall.Set. BitChar finds one bit in the space-separated bit groups of a status word.
 */
#include "tools/vups/virtual_ups.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "tests/support/fake_clocks.h"

namespace varnel::vups {
namespace {

// A profile name that is not found fails the test and shows the name, but a VirtualUps is still
// built from whatever p holds, so the test goes on.
VirtualUps Ups(const std::string& profileName) {
    VupsProfile p;
    EXPECT_TRUE(FindBuiltInProfile(profileName, p)) << profileName;
    return VirtualUps(p);
}

// The character that a bit term (byte b, bit n) of the program reads: 9b - n - 2.
char BitChar(const std::string& word, int byte, int bit) {
    // Bits run from most significant to least, eight characters per byte plus a separator. Byte 1
    // bit 7 is index 0, byte 1 bit 0 is index 7, and byte 2 bit 7 is index 9, just past the space
    // at 8. at() throws if the word is too short, for example "NAK".
    return word.at(static_cast<size_t>(9 * byte - bit - 2));
}

// wall is declared before scopedWall, so it is built first and destroyed last, and it outlives the
// scope that installs its address as the wall clock.
class VirtualUpsTest : public ::testing::Test {
protected:
    // Friday 2013-10-04 13:51:40.
    FixedWallClock wall{LocalTime{2013, 10, 4, 13, 51, 40, 0, 5}};
    ScopedWallClock scopedWall{&wall};
};

// Every command here is a read or is refused, so the cases share one ups and their order does not
// matter. The RRTC answer comes from the fixture's fixed time.
TEST_F(VirtualUpsTest, ReadCommandsAnswerInTheFormTheirReadExpressionsTakeApart) {
    VirtualUps ups = Ups("t3qe");
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"Si ?", "T3QE-48K48K1000YG"},
        {"FWV", "M:2.10"},
        {"CF6", "00011011 11000000 00000000 00000000 *01"},
        {"Ss ?", "1"},
        {"But ?", ":060"},
        {"Rbd ?", "000"},
        {"Rbv ?", "000"},
        {"Dcstart ?", "DC START DISABLE"},
        {"Dbs ?", "0030"},
        {"Dbu ?", "005"},
        {"Bst ?", "00"},
        {"RMTS ?", "RMTS00"},
        {"LDC ?", "0000"},
        {"OD ?", "A:00 B:00 C:00"},
        {"OF ?", "A:00 B:00 C:00"},
        {"Out ?", "245"},
        {"Fs ?", "0"},
        {"Plg ?", "30"},
        {"Tss ?", "2"},
        {"Mlt ?", "02"},
        {"Bld ?", "030"},
        {"UIR", "20240115"},
        {"BRR", "20240115"},
        {"Sne ?", "02"},
        {"BTUN", "NAK"},  // its battery count is read with "Sne ?"
        {"Drs1 ?", "1"},
        {"Drs3 ?", "3"},
        {"LS ?", "1"},
        {"LAO ?", "1"},
        {"MemR", "Rack 4, row B       "},
        {"RRTC", "1351004135140"},
        {"YBR", "001024"},
        {"Bms ?", "0"},
        {"UAS0", "1:240101081000"},
        {"UAS1", "No Record"},
        {"DIC9", "2:241010171900"},
        {"UAS10", "NAK"},
        {"Hello", "NAK"},
        {"", "NAK"},
    };
    for (const auto& c : cases) EXPECT_EQ(ups.Answer(c.command), c.answer) << c.command;
}

// Each write is followed by a read on the same ups, and later cases see earlier writes. A refused
// write such as "SS4" after "SS3" leaves the earlier value, so the read still gives "3".
TEST_F(VirtualUpsTest, WritesChangeTheStateOrAreRefused) {
    VirtualUps ups = Ups("t3qe");
    struct Case {
        const char* write;
        const char* answer;
        const char* read;
        const char* readAnswer;
    };
    const Case cases[] = {
        {"SS3", "OK", "Ss ?", "3"},
        {"SS4", "NAK", "Ss ?", "3"},
        {"SS", "NAK", "Ss ?", "3"},
        {"DCSTART1", "OK", "Dcstart ?", "DC START ENABLE"},
        {"RMTS10", "OK", "RMTS ?", "RMTS10"},
        {"RMTS01", "NAK", "RMTS ?", "RMTS10"},
        {"OBD:5", "OK", "OD ?", "A:00 B::5 C:00"},
        {"OCD.2", "OK", "OD ?", "A:00 B::5 C:.2"},
        {"OAD31", "NAK", "OD ?", "A:00 B::5 C:.2"},
        {"OFC30", "OK", "OF ?", "A:00 B:00 C:30"},
        {"OUT264", "OK", "Out ?", "264"},
        {"OUT230", "NAK", "Out ?", "264"},    // this model's output is 24.0 to 26.4 V
        {"BUT:005", "NAK", "But ?", ":060"},  // and its backup time at least 10 s
        {"BUT0120", "OK", "But ?", "0120"},
        {"DBU0.5", "OK", "Dbu ?", "0.5"},
        {"UIW20250230", "NAK", "UIR", "20240115"},
        {"BRW20250228", "OK", "BRR", "20250228"},
        {"SNE03", "OK", "Sne ?", "03"},
        {"DRS24", "OK", "Drs2 ?", "4"},
        {"MemW1ABC", "OK", "MemR", "ABC       w B       "},
        {"MemW2Z", "OK", "MemR", "ABC       Z         "},
        {"MemW1~", "NAK", "MemR", "ABC       Z         "},  // outside blank to "z"
        {"MemW2ABCDEFGHIJK", "NAK", "MemR", "ABC       Z         "},
        {"YBW000001", "NAK", "YBR", "001024"},
        {"YBW000000", "OK", "YBR", "000000"},
        {"WR1370106135140", "OK", "RRTC", "1370106135140"},   // two days ahead, a Sunday
        {"WR1351304135140", "NAK", "RRTC", "1370106135140"},  // month 13
        {"WR1350231000000", "NAK", "RRTC", "1370106135140"},  // 31 February
        {"DLOG", "OK", "DIC0", "No Record"},
        {"Bs", "OK", "V3", "00000000 00011000 00000000 00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        EXPECT_EQ(ups.Answer(c.write), c.answer);
        EXPECT_EQ(ups.Answer(c.read), c.readAnswer);
    }
}

// The answer is two year digits, a weekday digit, month and day, and then hours, minutes and
// seconds.
TEST_F(VirtualUpsTest, ClockKeepsRunningFromWhereItWasSet) {
    VirtualUps ups = Ups("zc-dk");
    ASSERT_EQ(ups.Answer("WR1351004134800"), "OK");  // 13:48:00, 3 min 40 s behind
    wall.Set(LocalTime{2013, 10, 4, 23, 59, 59, 0, 5});
    // Setting 13:48:00 while the wall reads 13:51:40 gives an offset of minus 3 min 40 s. The wall
    // at 23:59:59 minus that offset gives 23:56:19.
    EXPECT_EQ(ups.Answer("RRTC"), "1351004235619");
    wall.Set(LocalTime{2013, 10, 6, 0, 3, 41, 0, 0});
    // 2013-10-06 00:03:41 minus 3 min 40 s is 00:00:01, so the date rolls with the offset.
    EXPECT_EQ(ups.Answer("RRTC"), "1371006000001");  // Sunday is 7
}

// Where the program reads a setting in a status word: (word, byte, bit, inverted).
struct StatusBit {
    const char* key;
    const char* word;
    int byte;
    int bit;
    bool inverted;
};
const StatusBit kStatusBits[] = {
    {"BsBa", "V3", 2, 4, false},   {"BfBn", "V", 1, 6, false}, {"CSfCSn", "V3", 2, 3, false},
    {"FfFn", "V3", 2, 0, true},    {"ACAR", "V", 1, 5, true},  {"AfAn", "V2", 1, 7, true},
    {"AMaAMb", "V4", 1, 3, false}, {"BSM", "V4", 1, 1, false}, {"ECO", "V4", 1, 4, false},
    {"PSWSD", "V4", 1, 7, false},  {"BLC", "V4", 1, 6, false}, {"ULC", "V4", 1, 5, false},
};

void ExpectStatusWordsShow(VirtualUps& ups, bool pswsdInverted) {
    for (const auto& s : kStatusBits) {
        // PSWSD's polarity also depends on the profile's pswsdInverted flag, since its table entry
        // is never inverted.
        bool inverted = s.inverted || (pswsdInverted && std::string(s.key) == "PSWSD");
        char c = BitChar(ups.Answer(s.word), s.byte, s.bit);
        // The comparison is an exclusive or. With c == '1' and inverted true, the setting reads
        // "0".
        std::string read = (c == '1') != inverted ? "1" : "0";
        EXPECT_EQ(read, ups.Value(s.key)) << s.key;
    }
}

// The check runs on the defaults, again after every setting is flipped, and again after PSWSD0. It
// never assumes a default value, only that the status words and Value agree.
TEST_F(VirtualUpsTest, StatusWordsShowTheSettingsWhereTheProgramReadsThem) {
    for (const char* name : {"zc-dk", "t3qe"}) {
        SCOPED_TRACE(name);
        VirtualUps ups = Ups(name);
        bool inverted = ups.Profile().pswsdInverted;
        ExpectStatusWordsShow(ups, inverted);
        // Every setting the other way round.
        for (const char* write :
             {"Bs", "Bf", "CSf", "Ff", "AC", "Af", "AMb", "BSM1", "ECO1", "PSWSD1", "BLC1", "ULC1"})
            EXPECT_EQ(ups.Answer(write), "OK") << write;
        ExpectStatusWordsShow(ups, inverted);
        EXPECT_EQ(ups.Answer("PSWSD0"), "OK");
        ExpectStatusWordsShow(ups, inverted);
    }
}

TEST_F(VirtualUpsTest, OutputVoltageCodeInV3) {
    // "MIDCONV;V3,14,2": characters 14 and 15 of "V3".
    struct Case {
        const char* profile;
        const char* write;
        const char* code;
    };
    const Case cases[] = {
        {"zc-dk", "OUT100", "00"},  {"zc-dk", "OUT110", "01"},  {"zc-dk", "OUT115", "10"},
        {"zc-dk", "OUT120", "11"},  {"zc-4dk", "OUT200", "00"}, {"zc-4dk", "OUT220", "01"},
        {"zc-4dk", "OUT230", "10"}, {"zc-4dk", "OUT240", "11"},
    };
    for (const auto& c : cases) {
        VirtualUps ups = Ups(c.profile);
        ASSERT_EQ(ups.Answer(c.write), "OK") << c.profile << " " << c.write;
        // substr(14, 2) takes the two characters at zero-based positions 14 and 15.
        EXPECT_EQ(ups.Answer("V3").substr(14, 2), c.code) << c.profile << " " << c.write;
    }
    VirtualUps zc4 = Ups("zc-4dk");
    // The 230 V-class profile refuses a voltage from the other class's list.
    EXPECT_EQ(zc4.Answer("OUT100"), "NAK");
}

TEST_F(VirtualUpsTest, SensitivityAndOutputSwitchesInV) {
    // With the mappings in the comment, a set bit 3 reads as sensitivity 2 and a set bit 4 as
    // output 115. Both bits start clear and are set by VB and VH.
    VirtualUps ups = Ups("gd-jp");
    // "BITCONV;V,1,3;0,1;1,2" and "BITCONV;V,1,4;1,115;0,100".
    EXPECT_EQ(BitChar(ups.Answer("V"), 1, 3), '0');
    EXPECT_EQ(BitChar(ups.Answer("V"), 1, 4), '0');
    EXPECT_EQ(ups.Answer("VB"), "OK");
    EXPECT_EQ(ups.Answer("VH"), "OK");
    EXPECT_EQ(BitChar(ups.Answer("V"), 1, 3), '1');
    EXPECT_EQ(BitChar(ups.Answer("V"), 1, 4), '1');
    EXPECT_EQ(ups.Value("SS"), "2");
    EXPECT_EQ(ups.Value("OUT"), "115");
    EXPECT_EQ(ups.Answer("SS2"), "NAK");  // the sensitivity command is not this model's
}

// Each case gets a fresh ups, so the answers show only the profile's capabilities and not earlier
// writes.
TEST_F(VirtualUpsTest, CapabilityBitsDecideWhatIsAnswered) {
    struct Case {
        const char* profile;
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"generic", "CF4", "NAK"},
        {"generic", "Ss ?", "NAK"},
        {"generic", "SS1", "NAK"},
        {"generic", "UAS0", "NAK"},
        {"generic", "DLOG", "NAK"},
        {"generic", "MemR", "NAK"},
        {"generic", "OD ?", "NAK"},
        {"generic", "Bs", "OK"},
        {"generic", "RRTC", "1351004135140"},
        {"gd-jp", "VA", "OK"},
        {"zc-dk", "VA", "NAK"},
        {"zc-dk", "Out ?", "NAK"},
        {"kt-pm", "Out ?", "100"},
        {"zc-4dk", "OAD05", "NAK"},
        {"zc-4dk", "OBD05", "OK"},
        {"zc-dk", "LS1", "NAK"},
        {"zc-4dk", "LS0", "OK"},
        {"zc-dk-old", "RMTS ?", "NAK"},
        {"zc-dk-old", "DCSTART1", "OK"},
        {"zc-dk", "Sne ?", "NAK"},
        {"t3qe", "Sne ?", "02"},
    };
    for (const auto& c : cases) {
        VirtualUps ups = Ups(c.profile);
        EXPECT_EQ(ups.Answer(c.command), c.answer) << c.profile << " " << c.command;
    }
}

// "D" restores only values that come from the profile. SS and BfBn go back, while the clock offset
// and the log cleared by DLOG stay as they were.
TEST_F(VirtualUpsTest, RestoreBringsBackTheProfileValuesOnly) {
    VirtualUps ups = Ups("zc-dk");
    ASSERT_EQ(ups.Answer("SS1"), "OK");
    ASSERT_EQ(ups.Answer("Bf"), "OK");
    ASSERT_EQ(ups.Answer("WR1351004134800"), "OK");
    ASSERT_EQ(ups.Answer("DLOG"), "OK");
    EXPECT_EQ(ups.Answer("D"), "OK");
    EXPECT_EQ(ups.Value("SS"), "2");
    EXPECT_EQ(ups.Value("BfBn"), "0");
    EXPECT_EQ(ups.Answer("RRTC"), "1351004134800");  // the clock is not a setting
    EXPECT_EQ(ups.Answer("UAS0"), "No Record");      // nor are the logs
}

TEST_F(VirtualUpsTest, FaultsAndOverrides) {
    VirtualUps ups = Ups("zc-dk");
    // A pattern ending in '*' refuses every command that starts with what comes before it. "UAS0"
    // is refused, but "UOS0" still gets its normal answer.
    ups.SetNakCommands({"UAS*", "Si ?"});
    // An override replaces the answer to that one command, even when the answer breaks the usual
    // fixed length.
    ups.SetAnswerOverride("Q1", "(short");
    EXPECT_EQ(ups.Answer("UAS0"), "NAK");
    EXPECT_EQ(ups.Answer("Si ?"), "NAK");
    EXPECT_EQ(ups.Answer("UOS0"), "No Record");
    EXPECT_EQ(ups.Answer("Q1"), "(short");
}

TEST_F(VirtualUpsTest, StatusLineIsAlways46Characters) {
    // Every built-in profile must give a Q1 line of exactly 46 characters and a TRS answer that is
    // not empty and has at most 64 characters.
    for (const auto& profile : BuiltInProfiles()) {
        VirtualUps ups(profile);
        EXPECT_EQ(ups.Answer("Q1").size(), 46u) << profile.name << ": " << ups.Answer("Q1");
        std::string trs = ups.Answer("TRS");
        EXPECT_FALSE(trs.empty());
        EXPECT_LE(trs.size(), 64u) << trs;
    }
    VirtualUps zc = Ups("zc-4dk");
    EXPECT_EQ(zc.Answer("Q1"), "(230.0 230.0 230.0 012 50.0 2.27 25.0 00001001");
    VirtualUps t3 = Ups("t3qe");
    // Characters 13 to 17 of Q1 hold the output voltage field, five characters with one decimal.
    EXPECT_EQ(t3.Answer("Q1").substr(13, 5), "024.5");  // tenths of a volt
}

}  // namespace
}  // namespace varnel::vups
