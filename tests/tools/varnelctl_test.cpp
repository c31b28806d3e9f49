// varnelctl end to end: the real program against varnel-vups on a pseudo-terminal, through
// the real serial link.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

using test::ProgramResult;
using test::ReadFile;
using test::RunProgram;
using test::TempDir;

class VarnelctlTest : public ::testing::Test {
protected:
    // Starts the virtual UPS with a profile and extra options.
    void StartUps(const std::string& profile, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--profile", profile, "--transcript",
                                         dir.File("transcript.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ups = std::make_unique<vups::VupsProcess>();
        ASSERT_TRUE(ups->Start(VARNEL_VUPS_PROGRAM, args, error)) << error;
    }

    ProgramResult Ctl(std::vector<std::string> args,
                      const std::optional<std::string>& input = std::nullopt) {
        args.insert(args.begin(), {"--port", ups->SlavePath()});
        return RunProgram(VARNELCTL_PROGRAM, args, 120, input);
    }

    // The commands the UPS received so far, in order.
    std::vector<std::string> Transcript() {
        std::vector<std::string> commands;
        std::istringstream in(ReadFile(dir.File("transcript.txt")));
        for (std::string line; std::getline(in, line);)
            commands.push_back(line.substr(line.find('\t') + 1));
        return commands;
    }
    std::vector<std::string> TranscriptSince(size_t start) {
        auto all = Transcript();
        return std::vector<std::string>(all.begin() + std::min(start, all.size()), all.end());
    }

    static bool Has(const std::vector<std::string>& commands, const std::string& command) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

    TempDir dir;
    std::unique_ptr<vups::VupsProcess> ups;
};

// One item's JSON object out of show/get output (the line that holds its key).
std::string ItemLine(const std::string& json, const std::string& key) {
    size_t at = json.find("{\"key\": \"" + key + "\"");
    if (at == std::string::npos) return {};
    return json.substr(at, json.find('}', at) - at + 1);
}

TEST_F(VarnelctlTest, ShowJsonForTwoFamilies) {
    struct Case {
        const char* profile;
        const char* model;
        std::vector<std::pair<const char*, const char*>> expect;  // key -> part of its object
    } cases[] = {
        {"zc-dk",
         "ZC1500DK",
         {{"RBD",
           "\"value\": \"030\", \"text\": \"030\", \"readable\": true, \"writable\": true, "
           "\"savable\": true"},
          {"SS", "\"value\": \"2\", \"text\": \"Low\""},
          {"MemRMemW", "\"readable\": false, \"writable\": false"},
          {"BLACRBLACW", "\"writable\": true, \"savable\": false"},
          {"SendCommand", "\"readable\": true, \"writable\": false"}}},
        {"t3qe",
         "T3QE-48K48K1000YG",
         {{"OUT", "\"value\": \"245\""},
          {"PSWSD", "\"value\": \"1\", \"text\": \"UPS+PCシャットダウン\""},
          {"MemRMemW", "\"value\": \"Rack 4, row B       \""},
          {"BUT", "\"value\": \":060\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        StartUps(c.profile);
        ProgramResult r = Ctl({"--json", "show"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("\"model\": \"") + c.model + "\""), std::string::npos);
        for (const auto& [key, part] : c.expect)
            EXPECT_NE(ItemLine(r.out, key).find(part), std::string::npos)
                << key << ": " << ItemLine(r.out, key);
        // Every item, in the visiting order.
        EXPECT_LT(r.out.find("{\"key\": \"RBD\""), r.out.find("{\"key\": \"OAD\""));
        EXPECT_LT(r.out.find("{\"key\": \"RRTCWR\""), r.out.find("{\"key\": \"SendCommand\""));
    }
}

TEST_F(VarnelctlTest, SetWritesNamedItemsInVisitingOrderAndReadsBack) {
    StartUps("zc-4dk");
    size_t before = Transcript().size();
    ProgramResult r = Ctl({"set", "MemRMemW=hello", "SS=3", "BUT=:120", "RBD=045"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto sent = TranscriptSince(before);
    std::vector<std::string> writes;
    for (const auto& c : sent)
        if (c == "RBD045" || c == "SS3" || c == "BUT:120" || c.rfind("MemW", 0) == 0)
            writes.push_back(c);
    EXPECT_EQ(writes, (std::vector<std::string>{"RBD045", "SS3", "BUT:120", "MemW1hello     ",
                                                "MemW2          "}));
    // Read back after the writes.
    auto lastWrite = std::find(sent.begin(), sent.end(), "MemW2          ");
    EXPECT_TRUE(std::find(lastWrite, sent.end(), "MemR") != sent.end());
    EXPECT_NE(r.out.find("RBD"), std::string::npos);
    EXPECT_NE(r.out.find("045"), std::string::npos);
    EXPECT_NE(r.out.find("hello"), std::string::npos);
}

TEST_F(VarnelctlTest, InvalidValueSendsNothing) {
    StartUps("zc-dk");
    // An unknown key is known before the UPS is asked anything.
    ProgramResult unknown = Ctl({"set", "RBD=045", "NOPE=1"});
    EXPECT_EQ(unknown.status, 5);
    EXPECT_NE(unknown.err.find("NOPE=1: unknown key"), std::string::npos) << unknown.err;
    EXPECT_TRUE(Transcript().empty());
    // The values are checked against this model's rules before any setting is read or written.
    ProgramResult r = Ctl({"set", "RBD=45", "SS=2", "DLOG=1"});
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("RBD=45"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[0-9][0-9][0-9]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("DLOG=1"), std::string::npos) << r.err;
    for (const auto& c : Transcript())
        EXPECT_TRUE(c == "Q1" || c == "Si ?" || c == "FWV" || c.rfind("CF", 0) == 0) << c;
}

TEST_F(VarnelctlTest, RefusedWriteIsExitThreeAndNamesTheItem) {
    StartUps("zc-dk", {"--nak", "RBD*"});
    ProgramResult r = Ctl({"set", "RBD=045", "SS=3"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("UPS write error : Reboot Delay Time"), std::string::npos) << r.err;
    EXPECT_TRUE(Has(Transcript(), "SS3"));  // the other item is still written
}

TEST_F(VarnelctlTest, SaveThenLoadRoundTrip) {
    StartUps("zc-dk");
    std::string file = dir.File("ups.dat");
    ProgramResult saved = Ctl({"save", file});
    ASSERT_EQ(saved.status, 0) << saved.err;
    std::string text = ReadFile(file);
    EXPECT_EQ(text.rfind("RBD,030\r\nOAD,00\r\n", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.find("RRTCWR"), std::string::npos);  // never saved
    EXPECT_EQ(text.find("BLACRBLACW"), std::string::npos);

    size_t before = Transcript().size();
    ProgramResult loaded = Ctl({"--json", "load", file});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_NE(loaded.out.find("\"differences\": []"), std::string::npos) << loaded.out;
    // Without --write only reads travel.
    for (const auto& c : TranscriptSince(before)) {
        EXPECT_NE(c.rfind("RBD0", 0), 0u) << c;
        EXPECT_NE(c, "SS2");
    }
}

TEST_F(VarnelctlTest, LoadWriteSkipsUnknownKeysAndInvalidValues) {
    StartUps("zc-dk");
    std::string file = dir.File("edit.dat");
    std::ofstream(file, std::ios::binary) << "RBD,060\r\nNOPE,1\r\nSS,9\r\nBLD,040\n";
    size_t before = Transcript().size();
    ProgramResult r = Ctl({"load", file, "--write"});
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("line 2: unknown key \"NOPE\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: SS=9"), std::string::npos) << r.err;
    auto sent = TranscriptSince(before);
    EXPECT_TRUE(Has(sent, "RBD060"));
    EXPECT_TRUE(Has(sent, "BLD040"));
    EXPECT_FALSE(Has(sent, "SS9"));
}

TEST_F(VarnelctlTest, SyncClockAndSend) {
    StartUps("zc-dk");
    ProgramResult clock = Ctl({"sync-clock"});
    EXPECT_EQ(clock.status, 0) << clock.err;
    // The clock is set to the whole second and read back a moment later, so it may already
    // be a second behind.
    EXPECT_TRUE(clock.out == "clock: Synchronized\n" || clock.out == "clock: 00:00:01 Behind\n")
        << clock.out;
    bool wrote = false;
    for (const auto& c : Transcript())
        wrote |= c.size() == 15 && c.rfind("WR", 0) == 0 &&
                 c.find_first_not_of("0123456789", 2) == std::string::npos;
    EXPECT_TRUE(wrote);

    ProgramResult send = Ctl({"send", "Si ?"});
    EXPECT_EQ(send.status, 0) << send.err;
    EXPECT_EQ(send.out, "ZC1500DK\n");
    ProgramResult tooLong = Ctl({"send", "ABCDEFGHIJKLMNOP"});
    EXPECT_EQ(tooLong.status, 5);
    EXPECT_NE(tooLong.err.find("too long"), std::string::npos) << tooLong.err;
}

TEST_F(VarnelctlTest, ConfirmationsNeedATerminalOrYes) {
    StartUps("zc-dk");
    size_t before = Transcript().size();
    ProgramResult r = Ctl({"reset-log"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--yes"), std::string::npos);
    EXPECT_EQ(Transcript().size(), before);  // asked before anything was sent
    ProgramResult yes = Ctl({"--yes", "reset-log"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_TRUE(Has(Transcript(), "DLOG"));
    EXPECT_NE(yes.out.find("log: 0 items"), std::string::npos) << yes.out;
}

// The UPS pulled out at a few steps over the real serial link (every step of every command is
// covered in-process): a lost link with its step, once, whatever the command; nothing shown or
// kept that was not read.
TEST_F(VarnelctlTest, UnpluggedUpsIsALostLinkAtEveryStep) {
    struct Case {
        std::vector<std::string> args;
        size_t unplugAfter;
        const char* step;
        const char* also;  // a further part of standard output
    } cases[] = {
        // The capability words: after "Q1", "Si ?", "FWV" and "CF3".
        {{"show"}, 4, "identify", ""},
        {{"get", "RBD"}, 4, "identify", ""},
        {{"sync-clock"}, 4, "identify", ""},
        // The second write: the first took, the UPS holds it, the second is not known.
        {{"set", "RBD=045", "SS=2"}, 14, "write", "\"written\": [\"RBD\"]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        StartUps("zc-4dk", {"--unplug-after", std::to_string(c.unplugAfter)});
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramResult r = Ctl(args);
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_NE(r.out.find("{\"kind\": \"link_lost\", \"key\": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("\"step\": \"") + c.step + "\""), std::string::npos);
        EXPECT_NE(r.out.find(c.also), std::string::npos) << r.out;
        size_t lost = r.err.find("The connection to the UPS was lost");
        EXPECT_NE(lost, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("The connection to the UPS was lost", lost + 1), std::string::npos);
        for (const char* wrong : {"unknown key", "does not support", "did not exist"})
            EXPECT_EQ(r.err.find(wrong), std::string::npos) << r.err;
        EXPECT_EQ(Transcript().size(), c.unplugAfter);
        EXPECT_EQ(ups->Stop(), 0);
    }
}

TEST_F(VarnelctlTest, NoUpsSaysWhatWasTried) {
    ProgramResult r = RunProgram(VARNELCTL_PROGRAM, {"--port", dir.File("no-such-tty"), "show"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("The connected UPS did not exist"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir.File("no-such-tty")), std::string::npos) << r.err;
}

// The UPS fails while "save" reads it: the file never holds a value that was not read, the
// settings left out are named, the exit status is 4, and the file is replaced only by one that
// holds settings.
struct SaveFault {
    const char* what;
    const char* profile;
    std::vector<std::string> fault;
    const char* message;
    const char* sent;                 // a command the UPS must have received
    std::vector<std::string> inFile;  // lines the new file holds ("" : the old file stays)
    std::vector<std::string> notInFile;
};

void PrintTo(const SaveFault& c, std::ostream* out) { *out << c.what; }

class VarnelctlSaveFaultTest : public VarnelctlTest,
                               public ::testing::WithParamInterface<SaveFault> {};

TEST_P(VarnelctlSaveFaultTest, SavesOnlyWhatWasRead) {
    const SaveFault& c = GetParam();
    StartUps(c.profile, c.fault);
    const std::string file = dir.File("ups.dat");
    std::ofstream(file, std::ios::binary) << "RBD,045\r\n";
    ProgramResult r = Ctl({"save", file});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(Has(Transcript(), c.sent));
    std::string text = ReadFile(file);
    if (c.inFile.empty()) {
        EXPECT_EQ(text, "RBD,045\r\n");
    }
    for (const auto& line : c.inFile) EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const auto& part : c.notInFile) EXPECT_EQ(text.find(part), std::string::npos) << part;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faults, VarnelctlSaveFaultTest,
    ::testing::Values(
        SaveFault{"refused read", "zc-4dk", {"--nak", "Ss ?"},
                  "read from the UPS: Input voltage sensitivity (SS)", "Ss ?",
                  {"RBD,000\r\n", "MemRMemW,Server room A       \r\n"}, {"\nSS,"}},
        // The memo's read is the one that ends in "no answer" without ending the read.
        SaveFault{"silent read", "zc-4dk", {"--silent", "MemR"},
                  "read from the UPS: Memorandum (MemRMemW)", "MemR",
                  {"\nSS,1\r\n", "AMaAMb,0\r\n"}, {"MemRMemW"}},
        // The answer comes after the link gave up; the settings read after it keep their own.
        SaveFault{"late answer", "zc-4dk", {"--late", "MemR"},
                  "read from the UPS: Memorandum (MemRMemW)", "MemR",
                  {"AMaAMb,0\r\n", "UIRUIW,20240115\r\n"}, {"MemRMemW", "Server room"}},
        // One setting without an answer: the read goes on and the rest is saved.
        SaveFault{"no answer to the first setting", "zc-dk", {"--silent", "Rbd ?"},
                  "read from the UPS: Reboot Delay Time (RBD)", "Rbd ?",
                  {"\nSS,", "BsBa,"}, {"RBD,"}},
        // A UPS that stops answering ends the read: nothing is saved over the old file.
        SaveFault{"no answer after the capabilities", "zc-dk", {"--silent", "Rbd ?,OD ?"},
                  "The connected UPS did not exist", "OD ?", {}, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });
// clang-format on

// Hostile settings files for "load": refused with exit 5 before the UPS is asked anything, or
// line by line with nothing of theirs written, and never echoed raw to the terminal.
struct LoadInput {
    const char* what;
    std::string path;  // "" : the file "in.dat" holding `content`
    std::string content;
    int status;
    const char* message;
    bool upsAsked;
    const char* neverSent;  // a command prefix that must not reach the UPS
};

void PrintTo(const LoadInput& c, std::ostream* out) { *out << c.what; }

class VarnelctlLoadInputTest : public VarnelctlTest,
                               public ::testing::WithParamInterface<LoadInput> {};

TEST_P(VarnelctlLoadInputTest, RefusesWhatItCannotUse) {
    const LoadInput& c = GetParam();
    StartUps("zc-4dk");
    std::string path = c.path == "<dir>" ? dir.Path() : c.path;
    if (path.empty()) {
        path = dir.File("in.dat");
        std::ofstream(path, std::ios::binary) << c.content;
    }
    ProgramResult r = Ctl({"load", path, "--write"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    auto sent = Transcript();
    EXPECT_EQ(!sent.empty(), c.upsAsked);
    for (const auto& command : sent) EXPECT_NE(command.rfind(c.neverSent, 0), 0u) << command;
    for (const std::string* text : {&r.out, &r.err}) {
        EXPECT_EQ(text->find('\x1b'), std::string::npos);
        EXPECT_EQ(text->find('\0'), std::string::npos);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs, VarnelctlLoadInputTest,
    ::testing::Values(
        LoadInput{"directory", "<dir>", "", 5, ": is a directory", false, ""},
        LoadInput{"endless device", "/dev/zero", "", 5, ": too large", false, ""},
        LoadInput{"oversized", "", std::string(300 * 1024, '\n'), 5, ": too large", false, ""},
        LoadInput{"invalid UTF-8", "", "MemRMemW,\xC0\xAF\r\n", 5,
                  "line 1: MemRMemW=\\xc0\\xaf: the value holds a character that the UPS "
                  "cannot receive", true, "MemW"},
        LoadInput{"control characters", "", "DBU,0\x1b" "5\r\n", 5,
                  "line 1: DBU=0\\x1b5: the value holds a control character", true, "DBU"},
        LoadInput{"NUL", "", std::string("RBD,0\0" "30\r\n", 10), 5,
                  "line 1: RBD=0\\x0030: the value holds a control character", true, "RBD"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });
// clang-format on

TEST_F(VarnelctlTest, PipedFileIsReadOnceAndItsDifferenceWritten) {
    StartUps("zc-4dk");
    ProgramResult r = Ctl({"load", "/dev/stdin", "--write"}, std::string("RBD,045\r\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("written: 1"), std::string::npos) << r.out;
    EXPECT_TRUE(Has(Transcript(), "RBD045"));
}

TEST_F(VarnelctlTest, MemoWithACommaSurvivesLoadAndSave) {
    StartUps("zc-4dk");
    const std::string file = dir.File("memo.dat");
    std::ofstream(file, std::ios::binary) << "MemRMemW,Rack 4, row 2\r\n";
    ProgramResult loaded = Ctl({"load", file, "--write"});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    auto sent = Transcript();
    EXPECT_TRUE(Has(sent, "MemW1Rack 4, ro"));
    EXPECT_TRUE(Has(sent, "MemW2w 2       "));
    ProgramResult saved = Ctl({"save", file});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(ReadFile(file).find("\r\nMemRMemW,Rack 4, row 2       \r\n"), std::string::npos)
        << ReadFile(file);
}

TEST_F(VarnelctlTest, ExitStatusThreeWhenTheUpsRefusesOrKeepsAnotherValue) {
    // "OK" to the write, but the UPS keeps "030".
    StartUps("zc-dk", {"--answer", "RBD045=OK"});
    ProgramResult send = Ctl({"send", "LS1"});  // no LCD on this model
    EXPECT_EQ(send.status, 3) << send.err;
    EXPECT_EQ(send.out, "NAK\n");

    ProgramResult set = Ctl({"set", "RBD=045", "SS=3"});
    EXPECT_EQ(set.status, 3);
    EXPECT_NE(set.err.find("RBD=045: the UPS holds \"030\" after the write"), std::string::npos)
        << set.err;
    EXPECT_EQ(set.err.find("SS=3"), std::string::npos) << set.err;  // that one was kept

    const std::string file = dir.File("edit.dat");
    std::ofstream(file, std::ios::binary) << "RBD,045\r\n";
    ProgramResult load = Ctl({"load", file, "--write"});
    EXPECT_EQ(load.status, 3);
    EXPECT_NE(load.err.find("RBD=045: the UPS holds \"030\""), std::string::npos) << load.err;
}

// The link lost between two read backs: the setting read back before it is still checked (and
// the journal has recorded it as not kept), the one after it cannot be.
TEST_F(VarnelctlTest, AReadBackBeforeALostLinkStillShowsTheValueWasNotKept) {
    // Identification (11 commands), RBD and SS read, written, and RBD read back: then unplugged.
    StartUps("zc-4dk", {"--answer", "RBD045=OK", "--unplug-after", "16"});
    ProgramResult set = Ctl({"--json", "set", "RBD=045", "SS=2"});
    EXPECT_EQ(set.status, 4) << set.err;
    EXPECT_NE(set.out.find("{\"kind\": \"link_lost\""), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("{\"kind\": \"not_kept\", \"key\": \"RBD\""), std::string::npos)
        << set.out;
    EXPECT_NE(set.out.find("\"before\": \"000\", \"wanted\": \"045\", \"result\": \"not_kept\""),
              std::string::npos)
        << set.out;
    EXPECT_EQ(Transcript().size(), 16u);
}

TEST_F(VarnelctlTest, TextFromTheUpsReachesTheTerminalOnlyVisibly) {
    StartUps("zc-4dk", {"--answer", "MemR=Rack\x1b]0;owned\x07", "--answer", "TRS=\x1b[2J"});
    ProgramResult get = Ctl({"get", "MemRMemW"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_NE(get.out.find("Rack\\x1b]0;owned\\x07"), std::string::npos) << get.out;
    ProgramResult json = Ctl({"--json", "get", "MemRMemW"});
    EXPECT_NE(json.out.find("Rack\\u001b]0;owned\\u0007"), std::string::npos) << json.out;
    ProgramResult send = Ctl({"send", "TRS"});
    EXPECT_EQ(send.out, "\\x1b[2J\n");
    ProgramResult bad = Ctl({"send", "SS\x1b"});
    EXPECT_EQ(bad.status, 5);
    EXPECT_NE(bad.err.find("control character"), std::string::npos) << bad.err;
    for (const auto* r : {&get, &json, &send, &bad}) {
        EXPECT_EQ(r->out.find('\x1b'), std::string::npos);
        EXPECT_EQ(r->err.find('\x1b'), std::string::npos);
    }
    EXPECT_FALSE(Has(Transcript(), "SS\\x1B"));  // never sent
}

// A front end that knows nothing of UPS models draws every page from `--json show` alone: this
// check reads the output as such a program would and fails on anything it could not draw.
constexpr char kDrawPages[] = R"PY(
import json, sys
data = json.loads(sys.stdin.read())
kinds = {"choice", "check", "number", "text", "flags", "date", "time", "action"}
pages = [p["id"] for p in data["pages"]]
assert len(pages) == 8 and len(set(pages)) == 8, pages
assert set(data["functions"]) == {"restore_defaults", "sync_clock", "reset_log",
                                  "reset_battery_counter", "raw_command"}, data["functions"]
rows = {}
for item in data["items"]:
    if item["page"] is None:
        assert item["input"] is None, item
        continue
    i = item["input"]
    assert i["kind"] in kinds, item
    assert item["row"] and "&" not in item["row"], item
    if i["kind"] == "choice":
        assert i["options"] and all(o["text"] for o in i["options"]), item
    if i["kind"] == "number":
        assert i["min"] <= i["max"] and ("values" in i or i["digits"] > 0), item
    if i["kind"] == "text":
        assert i["max_length"] > 0 and i["code_page"] == "932", item
    if i["kind"] == "time":
        assert [u["value"] for u in i["units"]] == ["disabled", "seconds", "minutes"], item
    if i["kind"] == "action":
        assert i["command"] and i["text"], item
    if not item["known"] and item["readable"]:
        assert item["value"] == "" and item["reason"], item
    rows.setdefault(item["page"]["id"], set()).add(item["place"])
for action in data["page_actions"]:
    rows.setdefault(action["page"]["id"], set()).add(action["place"])
for page, places in rows.items():
    assert sorted(places) == list(range(len(places))), (page, places)
assert any(a["name"] == "send_command" for a in data["page_actions"])
print(" ".join(sorted(rows)))
)PY";

TEST_F(VarnelctlTest, JsonShowDescribesEveryInputWithTheSameTraffic) {
    StartUps("zc-dk");
    ProgramResult plain = Ctl({"show"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const size_t before = Transcript().size();
    ProgramResult json = Ctl({"--json", "show"});
    ASSERT_EQ(json.status, 0) << json.err;
    // Describing asks the UPS nothing: the same commands in the same order.
    auto all = Transcript();
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + before), TranscriptSince(before));

    ProgramResult drawn = RunProgram("/usr/bin/python3", {"-c", kDrawPages}, 60, json.out);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.out,
              "basic battery boot dry_contact in_out lcd_other load_segments send_command\n");
    for (const auto& [key, part] : std::vector<std::pair<const char*, const char*>>{
             {"RBD", "\"row\": \"Reboot Delay Time\""},
             {"RBD", "\"input\": {\"kind\": \"number\", \"min\": 0, \"max\": 999, \"step\": 1"},
             {"SS", "\"options\": [{\"value\": \"1\", \"text\": \"Normal\"}"},
             {"MemRMemW", "\"max_length\": 20, \"code_page\": \"932\""},
             {"BsBa", "\"sets\": {\"BsBa\": \"0\", \"BfBn\": \"1\"}"},
             {"RRTCWR", "\"command\": [\"sync-clock\"]"}})
        EXPECT_NE(json.out.find(part, json.out.find("{\"key\": \"" + std::string(key) + "\"")),
                  std::string::npos)
            << key << ": " << part;
    EXPECT_NE(json.out.find("{\"id\": \"dry_contact\", \"title\": \"UPS Dry Contact\"}"),
              std::string::npos);

    // Progress: JSON lines only, rising from the first setting to done = total.
    std::istringstream err(json.err);
    size_t lines = 0, last = 0, total = 0;
    for (std::string line; std::getline(err, line); ++lines) {
        ASSERT_EQ(line.rfind("{\"progress\": {\"step\": \"read\", \"done\": ", 0), 0u) << line;
        size_t done = std::stoul(line.substr(line.find("\"done\": ") + 8));
        total = std::stoul(line.substr(line.find("\"total\": ") + 9));
        EXPECT_TRUE(lines == 0 ? done == 0 : done == last + 1) << line;
        last = done;
    }
    EXPECT_GT(total, 30u);
    EXPECT_EQ(last, total);
}

TEST_F(VarnelctlTest, DescriptionSpeaksTheLanguageInForce) {
    StartUps("zc-dk");
    struct Case {
        const char* language;
        const char* tab;
        const char* button;
    } cases[] = {{"ja", "基本", "\"auto_connect\": \"自動接続\""},
                 {"zh_CN", "基本", "\"auto_connect\": \"自动连接\""},
                 {"en", "Basic", "\"auto_connect\": \"Auto Connect\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::string language = std::string("LANGUAGE=") + c.language;
        ProgramResult texts = RunProgram("/usr/bin/env", {language, VARNELCTL_PROGRAM, "--json", "texts"});
        EXPECT_EQ(texts.status, 0) << texts.err;
        EXPECT_NE(texts.out.find(c.button), std::string::npos) << texts.out;
        ProgramResult get = RunProgram(
            "/usr/bin/env",
            {language, VARNELCTL_PROGRAM, "--port", ups->SlavePath(), "--json", "get", "SS"});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_NE(get.out.find(std::string("\"title\": \"") + c.tab + "\""), std::string::npos)
            << get.out;
    }
}

TEST_F(VarnelctlTest, SaveToStandardOutputIsTheFileSaveWrites) {
    StartUps("t3qe");
    const std::string file = dir.File("ups.dat");
    ASSERT_EQ(Ctl({"save", file}).status, 0);
    ProgramResult out = Ctl({"save", "-"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, ReadFile(file));
    ProgramResult json = Ctl({"--json", "save", "-"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"content\": \"RBD,000\\r\\nOAD,00\\r\\n"), std::string::npos)
        << json.out;
}

// A capability word that gets no answer during identification leaves the settings that depend
// on it not known - not unsupported: a second run may well find them.
TEST_F(VarnelctlTest, UnansweredCapabilityWordIsNoAnswerNotUnsupported) {
    StartUps("zc-dk", {"--silent", "CF"});
    ProgramResult show = Ctl({"--json", "show"});
    EXPECT_EQ(show.status, 4) << show.err;
    const size_t errors = show.out.find("\"errors\": [");
    ASSERT_NE(errors, std::string::npos) << show.out;
    EXPECT_EQ(show.out.find("\"kind\": ", errors), show.out.find("\"kind\": \"no_answer\"", errors))
        << show.out.substr(errors);
    // The audible alarm's item was never built: it is listed, not known for want of an answer.
    EXPECT_NE(ItemLine(show.out, "BsBa").find("\"known\": false, \"reason\": \"no_answer\""),
              std::string::npos)
        << ItemLine(show.out, "BsBa");
    EXPECT_EQ(show.out.find("\"kind\": \"unsupported\""), std::string::npos) << show.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "get", "BsBa"}, {"--json", "set", "BsBa=1"}}) {
        const size_t before = Transcript().size();
        ProgramResult r = Ctl(args);
        EXPECT_EQ(r.status, 4) << args[1] << ": " << r.out;
        EXPECT_NE(r.out.find("{\"kind\": \"no_answer\", \"key\": \"BsBa\""), std::string::npos)
            << r.out;
        for (const auto& command : TranscriptSince(before))
            EXPECT_EQ(command.rfind("Bs", 0), std::string::npos) << command;
    }
}

// What another front end needs from the commands that print text: load names why each line was
// not used, page actions and raw commands answer with JSON.
TEST_F(VarnelctlTest, JsonForLoadProblemsActionsAndRawCommands) {
    StartUps("zc-4dk");
    const std::string file = dir.File("lines.dat");
    std::ofstream(file, std::ios::binary) << "NOSUCH,1\r\nRBD,4x5\r\nSS,\x1b\r\nDLOG,1\r\nRBD,045\r\n";
    ProgramResult load = Ctl({"--json", "load", file});
    EXPECT_EQ(load.status, 5) << load.err;
    for (const char* part : {"{\"line\": 1, \"key\": \"NOSUCH\"", "\"kind\": \"unknown_key\"}",
                             "{\"line\": 2, \"key\": \"RBD\"", "\"kind\": \"rejected\"}",
                             "{\"line\": 3, \"key\": \"SS\"", "\"kind\": \"invalid_text\"}",
                             "\"passed_over\": [{\"line\": 4, \"key\": \"DLOG\"",
                             "\"kind\": \"not_settable\"}"})
        EXPECT_NE(load.out.find(part), std::string::npos) << part << "\n" << load.out;
    ProgramResult clock = Ctl({"--json", "sync-clock"});
    EXPECT_EQ(clock.status, 0) << clock.err;
    EXPECT_NE(clock.out.find("\"key\": \"RRTCWR\", \"value\": \""), std::string::npos) << clock.out;
    ProgramResult send = Ctl({"--json", "send", "Si ?"});
    EXPECT_EQ(send.status, 0) << send.err;
    EXPECT_EQ(send.out, "{\"command\": \"Si ?\", \"answer\": \"ZC3004DK\"}\n");
}

TEST(VarnelctlUsageTest, UsageErrorsAreExitOne) {
    for (std::vector<std::string> args : {std::vector<std::string>{},
                                          {"frobnicate"},
                                          {"get"},
                                          {"save"},
                                          {"--usb", "--serial", "show"},
                                          {"show", "extra"},
                                          {"--write", "show"}}) {
        ProgramResult r = RunProgram(VARNELCTL_PROGRAM, args);
        EXPECT_EQ(r.status, 1) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Usage: varnelctl"), std::string::npos);
    }
    ProgramResult help = RunProgram(VARNELCTL_PROGRAM, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("restore-defaults"), std::string::npos);
}

}  // namespace
}  // namespace varnel
