// varnelctl's commands run in the same process against the virtual UPS through the in-process
// link: fast enough to pull the UPS out after every single command of every command's traffic,
// and to check the errors as data and the compare-before-write of set without a terminal.

#include "tools/varnelctl/ctl_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "base/text.h"
#include "link/connection.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_journal.h"
#include "tools/varnelctl/json.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

namespace varnel::ctl {
namespace {

using test::ReadFile;
using test::TempDir;

struct CtlRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> sent;  // the commands the UPS answered, in order
};

// The in-process link: each exchange takes the time of a real one on the tick (an answer
// fetched at the tick of a cache invalidation would still count as fresh), and what was sent
// is handed over when the command drops the link.
class RecordedLink : public vups::VirtualUpsConnection {
public:
    RecordedLink(vups::VirtualUps& ups, ManualTick& tick, std::vector<std::string>& record)
        : VirtualUpsConnection(ups), tick_(tick), record_(record) {}
    ~RecordedLink() override { record_ = sent; }
    LinkResult SendCommand(const std::string& command, std::string& response) override {
        tick_.Advance(kExchangeMs);
        return VirtualUpsConnection::SendCommand(command, response);
    }

private:
    static constexpr uint32_t kExchangeMs = 150;
    ManualTick& tick_;
    std::vector<std::string>& record_;
};

// A virtual UPS of a profile and varnelctl commands run against it.
class InProcessUps {
public:
    explicit InProcessUps(const std::string& profile) {
        vups::VupsProfile p;
        EXPECT_TRUE(vups::FindBuiltInProfile(profile, p)) << profile;
        ups = std::make_unique<vups::VirtualUps>(p);
    }

    CtlRun Run(const std::vector<std::string>& args, std::optional<size_t> unplugAfter = {}) {
        CtlOptions options;
        std::string error;
        EXPECT_TRUE(ParseCtlOptions(args, options, error)) << error;
        CtlRun run;
        std::ostringstream out, err;
        CtlEnvironment environment;
        environment.out = &out;
        environment.err = &err;
        environment.connect = [&](const ConnectOptions&, std::vector<std::string>*) {
            DropConnection();
            auto link = std::make_unique<RecordedLink>(*ups, tick, run.sent);
            link->unplugAfter = unplugAfter;
            link->Connect();
            theConnection = std::move(link);
            return kLinkOk;
        };
        run.status = RunCtl(options, environment);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    std::unique_ptr<vups::VirtualUps> ups;
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One JSON object of the output that begins with the key, as text ("" when there is none).
std::string ItemOf(const std::string& json, const std::string& key) {
    size_t at = json.find("{\"key\": \"" + key + "\"");
    if (at == std::string::npos) return {};
    return json.substr(at, json.find('}', at) - at + 1);
}

// A string field of a JSON object's text, its escaped quotes and backslashes undone.
std::string Field(const std::string& object, const std::string& name) {
    const std::string head = "\"" + name + "\": \"";
    size_t at = object.find(head);
    if (at == std::string::npos) return {};
    std::string value;
    for (at += head.size(); at < object.size() && object[at] != '"'; ++at) {
        if (object[at] == '\\' && at + 1 < object.size()) ++at;
        value += object[at];
    }
    return value;
}

// The kind of the first error: the one the exit status stands for.
std::string FirstKind(const std::string& json) {
    size_t at = json.find("\"errors\": [");
    return at == std::string::npos ? std::string() : Field(json.substr(at), "kind");
}

std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

const std::vector<std::string> kIdentification = {"Si ?", "FWV", "CF3", "CF4", "CF5",
                                                  "CF5",  "CF6", "CF6", "CF2", "CF"};

// Whether every command is one that identification sends: the model, the firmware and the
// capability words.
bool OnlyIdentification(const std::vector<std::string>& sent) {
    static const std::set<std::string> commands = {"Si ?", "FWV", "CF",  "CF2", "CF3",
                                                   "CF4",  "CF5", "CF6", "CFD"};
    for (const auto& c : sent)
        if (!commands.count(c)) return false;
    return true;
}

// The commands after the identification, in order.
std::vector<std::string> AfterIdentification(const std::vector<std::string>& sent) {
    size_t at = 0;
    while (at < sent.size() && at < kIdentification.size() && sent[at] == kIdentification[at]) ++at;
    return std::vector<std::string>(sent.begin() + static_cast<long>(at), sent.end());
}

TEST(CtlSetTest, ReadsTheNamedSettingsWritesWhatDiffersAndReadsBackOnlyThat) {
    InProcessUps ups("zc-4dk");
    // SS and the memo already hold these values; the memo is compared without its filling.
    const std::vector<std::string> args = {"--json", "set",      "MemRMemW=Server room A",
                                           "SS=1",   "BUT=:120", "RBD=045"};
    CtlRun first = ups.Run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(AfterIdentification(first.sent),
              (std::vector<std::string>{"Rbd ?", "Ss ?", "But ?", "MemR",  // read, UPS order
                                        "RBD045", "BUT:120",               // what differs
                                        // read back (the condition of the backup time's read
                                        // asks its capability word again after the writes)
                                        "Rbd ?", "CF2", "But ?"}));
    EXPECT_EQ(Field(ItemOf(first.out, "RBD"), "result"), "written");
    EXPECT_NE(ItemOf(first.out, "RBD").find("\"before\": \"000\""), std::string::npos);
    EXPECT_EQ(Field(ItemOf(first.out, "MemRMemW"), "result"), "unchanged");
    EXPECT_EQ(Field(ItemOf(first.out, "SS"), "result"), "unchanged");
    EXPECT_NE(first.out.find("\"check\": false, \"written\": [\"BUT\", \"RBD\"]"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("\"errors\""), std::string::npos);

    CtlRun second = ups.Run(args);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(AfterIdentification(second.sent),
              (std::vector<std::string>{"Rbd ?", "Ss ?", "But ?", "MemR"}));
    EXPECT_NE(second.out.find("\"written\": []"), std::string::npos) << second.out;
}

// Without a journal the write goes through and one notice says so: in English with its reason,
// in another language in the window's words (a front end in that language shows it as it is).
TEST(CtlSetTest, TheNoticeOfAnUnreachableJournalIsInTheLanguageInForce) {
    struct Case {
        Language language;
        std::string notice;
    } cases[] = {
        {Language::English, "changes to the UPS are not recorded in the system journal (no journal: "
                            "test); the writes themselves go through"},
        {Language::Japanese, LoadString(kIdsJournalUnavailable, Language::Japanese)},
        {Language::Chinese, LoadString(kIdsJournalUnavailable, Language::Chinese)},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        test::ScopedRecordingJournal journal;
        journal.unavailable = "no journal: test";
        ResetJournalUnavailableNotice();
        InProcessUps ups("zc-4dk");
        CtlRun run = ups.Run({"--json-lines", "set", "RBD=045", "SS=2"});
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string line = "{\"type\": \"message\", \"level\": \"notice\", \"text\": " +
                                 JsonString(c.notice) + ", \"caption\": \"\"}\n";
        const size_t at = run.out.find(line);
        EXPECT_NE(at, std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(line, at + 1), std::string::npos) << "said once";
    }
}

TEST(CtlSetTest, CheckReadsOnlyAndSaysWhatWouldChange) {
    InProcessUps ups("zc-4dk");
    CtlRun run = ups.Run({"--json", "set", "--check", "RBD=045", "SS=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(AfterIdentification(run.sent), (std::vector<std::string>{"Rbd ?", "Ss ?"}));
    EXPECT_EQ(Field(ItemOf(run.out, "RBD"), "result"), "would_write");
    EXPECT_EQ(Field(ItemOf(run.out, "RBD"), "value"), "000");  // what the UPS holds
    EXPECT_EQ(Field(ItemOf(run.out, "SS"), "result"), "unchanged");
    EXPECT_NE(run.out.find("\"check\": true, \"written\": []"), std::string::npos);
    EXPECT_EQ(ups.ups->Value("RBD"), "000");

    CtlRun text = ups.Run({"set", "--check", "RBD=045"});
    EXPECT_NE(text.out.find("RBD: would_write \"045\" (the UPS holds \"000\")"), std::string::npos)
        << text.out;
}

TEST(CtlSetTest, FileLinesAreSettingsLikeArgumentsAndArgumentsWin) {
    TempDir dir;
    const std::string file = dir.File("wanted.dat");
    std::ofstream(file, std::ios::binary) << "RBD,030\r\nMemRMemW,Rack 4, row 2\r\n\r\nSS,2\r\n";
    InProcessUps ups("zc-4dk");
    CtlRun run = ups.Run({"--json", "set", "--file", file, "RBD=045"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ups.ups->Value("RBD"), "045");
    EXPECT_EQ(ups.ups->Value("SS"), "2");
    EXPECT_EQ(ups.ups->Value("MemRMemW"), "Rack 4, row 2       ");
    EXPECT_EQ(std::count(run.sent.begin(), run.sent.end(), "RBD045"), 1);
    EXPECT_EQ(std::count(run.sent.begin(), run.sent.end(), "RBD030"), 0);
}

TEST(CtlLoadTest, TheMemoInAFileIsTheMemoTheUpsHoldsFilledWithBlanks) {
    TempDir dir;
    const std::string file = dir.File("memo.dat");
    std::ofstream(file, std::ios::binary) << "MemRMemW,Server room A\r\nRBD,000\r\n";
    InProcessUps ups("zc-4dk");
    CtlRun run = ups.Run({"--json", "load", file, "--write"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"differences\": []"), std::string::npos) << run.out;
    for (const auto& c : run.sent) EXPECT_NE(c.rfind("MemW", 0), 0u) << c;
}

// Show and get mark a setting whose read failed as not known (not an empty value that looks
// real) and end with exit status 4; the settings read are shown.
TEST(CtlShowTest, ASettingNotReadIsNotKnownAndExitStatusFour) {
    for (const char* command : {"show", "get"}) {
        SCOPED_TRACE(command);
        InProcessUps ups("zc-4dk");
        ups.ups->SetNakCommands({"Rbd ?"});
        std::vector<std::string> args = {"--json", command};
        if (std::string(command) == "get") args.insert(args.end(), {"RBD", "SS"});
        CtlRun run = ups.Run(args);
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_NE(ItemOf(run.out, "RBD").find("\"value\": \"\", \"text\": \"\""),
                  std::string::npos);
        EXPECT_NE(ItemOf(run.out, "RBD").find("\"known\": false"), std::string::npos);
        EXPECT_NE(ItemOf(run.out, "SS").find("\"value\": \"1\""), std::string::npos);
        EXPECT_NE(ItemOf(run.out, "SS").find("\"known\": true"), std::string::npos);
        EXPECT_EQ(FirstKind(run.out), "not_read");
        EXPECT_NE(run.err.find("UPS read error : Reboot Delay Time"), std::string::npos);

        CtlRun text = ups.Run(std::vector<std::string>(args.begin() + 1, args.end()));
        EXPECT_EQ(text.status, 4);
        EXPECT_NE(text.out.find("RWS    not read"), std::string::npos) << text.out;
    }
}

// Every failure is data with --json: its kind, the key concerned and the message, the first
// entry being the failure the exit status stands for; what was sent shows where it stopped.
struct ErrorCase {
    const char* what;
    const char* profile;
    std::vector<std::string> args;  // after --json; "FILE" stands for a file of the case
    std::vector<std::string> nak;   // commands the UPS refuses
    std::vector<std::pair<std::string, std::string>> answers;  // answer overrides
    int status;
    const char* kind;
    const char* key;
    enum Traffic { kNothing, kIdentificationOnly, kAny } traffic;
    const char* also;  // another part of the output ("" none)
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.what; }

class CtlErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CtlErrorTest, KindKeyAndMessageOnStandardOutput) {
    const ErrorCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = {"--json"};
    for (const auto& a : c.args) args.push_back(a == "FILE" ? dir.File("x/y.dat") : a);
    InProcessUps ups(c.profile);
    ups.ups->SetNakCommands(c.nak);
    for (const auto& [command, answer] : c.answers) ups.ups->SetAnswerOverride(command, answer);
    CtlRun run = ups.Run(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(FirstKind(run.out), c.kind) << run.out;
    const std::string error = run.out.substr(run.out.find("\"errors\": ["));
    EXPECT_EQ(Field(error, "key"), c.key) << run.out;
    // The message shown on standard error (a JSON line there too) is the message of the data.
    EXPECT_NE(run.err.find("{\"message\": {\"text\": " +
                           JsonString(Field(error, "message")).substr(0, 20)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Count(run.out, "\"errors\""), 1u);
    if (c.traffic == ErrorCase::kNothing) {
        EXPECT_TRUE(run.sent.empty());
    }
    if (c.traffic == ErrorCase::kIdentificationOnly) {
        EXPECT_TRUE(OnlyIdentification(run.sent));
    }
    EXPECT_NE(run.out.find(c.also), std::string::npos) << run.out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, CtlErrorTest,
    ::testing::Values(
        ErrorCase{"unknown_key", "zc-4dk", {"set", "NOPE=1", "RBD=045"}, {}, {}, 5,
                  "unknown_key", "NOPE", ErrorCase::kNothing, ""},
        ErrorCase{"unknown_key_get", "zc-4dk", {"get", "RBD", "Rbd"}, {}, {}, 5, "unknown_key",
                  "Rbd", ErrorCase::kNothing, ""},
        ErrorCase{"invalid_value", "zc-4dk", {"set", "SS=1", "RBD=45"}, {}, {}, 5,
                  "invalid_value", "RBD", ErrorCase::kIdentificationOnly, "[0-9][0-9][0-9]"},
        ErrorCase{"not_writable", "zc-dk", {"set", "MemRMemW=Rack"}, {}, {}, 5, "not_writable",
                  "MemRMemW", ErrorCase::kIdentificationOnly, ""},
        ErrorCase{"action_key", "zc-4dk", {"set", "DLOG=1"}, {}, {}, 5, "action_key", "DLOG",
                  ErrorCase::kIdentificationOnly, ""},
        ErrorCase{"unreadable_file", "zc-4dk", {"set", "--file", "FILE"}, {}, {}, 5,
                  "unreadable_file", "", ErrorCase::kNothing, ""},
        ErrorCase{"file_write_failed", "zc-4dk", {"save", "FILE"}, {}, {}, 5,
                  "file_write_failed", "", ErrorCase::kAny, ""},
        ErrorCase{"usage", "zc-4dk", {"set", "RBD"}, {}, {}, 1, "usage", "",
                  ErrorCase::kNothing, ""},
        // After a refusal the other writes still go out, and the output says which took.
        ErrorCase{"refused", "zc-4dk", {"set", "RBD=045", "SS=2"}, {"RBD045"}, {}, 3,
                  "refused", "RBD", ErrorCase::kAny, "\"written\": [\"SS\"]"},
        ErrorCase{"not_kept", "zc-4dk", {"set", "RBD=045"}, {}, {{"RBD045", "OK"}}, 3,
                  "not_kept", "RBD", ErrorCase::kAny, "\"result\": \"not_kept\""},
        ErrorCase{"unsupported", "generic", {"--yes", "reset-battery-counter"}, {}, {}, 3,
                  "unsupported", "BLACRBLACW", ErrorCase::kIdentificationOnly, ""},
        ErrorCase{"refused_command", "zc-4dk", {"send", "XYZ"}, {}, {}, 3, "refused", "",
                  ErrorCase::kAny, "\"answer\": \"NAK\""},
        ErrorCase{"model_query_refused", "zc-4dk", {"show"}, {"Si ?"}, {}, 3, "refused", "",
                  ErrorCase::kAny, "\"step\": \"identify\""}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

// --- the UPS pulled out after every command index ------------------------------------------

struct UnplugCase {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for the settings file of the case
    std::string file;               // its content before the run
    // The settings the command brings to values: after any loss each that it reports
    // written holds the value on the UPS, and each it reports not sent still holds the old.
    std::vector<std::pair<const char*, const char*>> wanted;
};

void PrintTo(const UnplugCase& c, std::ostream* out) { *out << c.name; }

class CtlUnplugTest : public ::testing::TestWithParam<UnplugCase> {
protected:
    std::vector<std::string> Args() {
        std::vector<std::string> args = GetParam().args;
        for (auto& a : args)
            if (a == "FILE") a = dir.File("ups.dat");
        return args;
    }
    void WriteFile() { std::ofstream(dir.File("ups.dat"), std::ios::binary) << GetParam().file; }
    TempDir dir;
};

TEST_P(CtlUnplugTest, EveryStepReportsTheLostLinkOnceAndNothingUnread) {
    const UnplugCase& c = GetParam();
    const std::string lost = LoadString(kIdsLinkLost);
    size_t total = 0;
    {
        InProcessUps whole("zc-4dk");
        WriteFile();
        CtlRun run = whole.Run(Args());
        ASSERT_EQ(run.status, 0) << run.err;
        total = run.sent.size();
        ASSERT_GT(total, 0u);
    }
    for (size_t n = 0; n < total; ++n) {
        SCOPED_TRACE("unplugged after " + std::to_string(n) + " of " + std::to_string(total));
        InProcessUps fresh("zc-4dk");
        const std::map<std::string, std::string> initial = [&] {
            std::map<std::string, std::string> values;
            for (const auto& [key, value] : c.wanted) values[key] = fresh.ups->Value(key);
            return values;
        }();
        WriteFile();
        CtlRun run = fresh.Run(Args(), n);
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_EQ(run.sent.size(), n);
        EXPECT_EQ(FirstKind(run.out), "link_lost") << run.out;
        EXPECT_EQ(Count(run.err, lost), 1u) << run.err;
        EXPECT_EQ(Count(run.out, "\"errors\""), 1u) << run.out;
        // Nothing is shown as the UPS's value that was not read from it.
        EXPECT_EQ(run.out.find("\"capabilities\""), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("\"saved\""), std::string::npos) << run.out;
        if (c.wanted.empty()) {
            EXPECT_EQ(run.out.find("\"items\""), std::string::npos) << run.out;
        }
        if (!c.file.empty()) {
            EXPECT_EQ(ReadFile(dir.File("ups.dat")), c.file);
        }
        for (const auto& [key, wanted] : c.wanted) {
            const std::string item = ItemOf(run.out, key);
            const std::string result = Field(item, "result");
            const std::string now = TrimmedRight(fresh.ups->Value(key));
            if (result == "written") {
                EXPECT_EQ(now, wanted) << key;
            }
            if (result == "not_sent" || result.empty()) {
                EXPECT_EQ(now, TrimmedRight(initial.at(key))) << key;
            }
            if (item.find("\"known\": true") != std::string::npos) {
                EXPECT_EQ(TrimmedRight(Field(item, "value")), now) << item;
            }
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Commands, CtlUnplugTest,
    ::testing::Values(
        UnplugCase{"identify", {"--json", "identify"}, "", {}},
        UnplugCase{"show", {"--json", "show"}, "", {}},
        UnplugCase{"get", {"--json", "get", "RBD", "MemRMemW", "SS"}, "", {}},
        UnplugCase{"set_check", {"--json", "set", "--check", "RBD=045", "SS=2"}, "", {}},
        UnplugCase{"set", {"--json", "set", "RBD=045", "SS=2", "MemRMemW=Rack 9", "BUT=:120"},
                   "", {{"RBD", "045"}, {"SS", "2"}, {"MemRMemW", "Rack 9"}, {"BUT", ":120"}}},
        UnplugCase{"set_file", {"--json", "set", "--file", "FILE"}, "RBD,045\r\nSS,2\r\n",
                   {{"RBD", "045"}, {"SS", "2"}}},
        UnplugCase{"save", {"--json", "save", "FILE"}, "RBD,077\r\n", {}},
        UnplugCase{"load", {"--json", "load", "FILE"}, "RBD,045\r\nSS,2\r\n", {}},
        UnplugCase{"load_write", {"--json", "load", "FILE", "--write"},
                   "RBD,045\r\nSS,2\r\nMemRMemW,Rack 9\r\n",
                   {{"RBD", "045"}, {"SS", "2"}, {"MemRMemW", "Rack 9"}}},
        UnplugCase{"sync_clock", {"--json", "sync-clock"}, "", {}},
        UnplugCase{"reset_log", {"--json", "--yes", "reset-log"}, "", {}},
        UnplugCase{"reset_battery_counter", {"--json", "--yes", "reset-battery-counter"}, "", {}},
        UnplugCase{"restore_defaults", {"--json", "--yes", "restore-defaults"}, "", {}},
        UnplugCase{"send", {"--json", "send", "Si ?"}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace varnel::ctl
