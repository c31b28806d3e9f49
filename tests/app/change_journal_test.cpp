// The change journal as the core feeds it: one record per write that reaches the UPS, from the
// model's item writes, the page actions, the restore and the raw command; nothing for a read.
// The UPS is the virtual one, in-process.

#include "base/change_journal.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/varnel_app.h"
#include "app/workflows.h"
#include "definitions/catalogue.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/recording_journal.h"
#include "tests/support/recording_notifier.h"
#include "tools/vups/virtual_ups_connection.h"

namespace varnel {
namespace {

constexpr const char* kPort = "/dev/ttyTEST0";

class ChangeJournalTest : public ::testing::Test {
public:  // the cases' functions reach the UPS and the model
    ChangeJournalTest() {
        vups::VupsProfile profile;
        EXPECT_TRUE(vups::FindBuiltInProfile("zc-4dk", profile));
        ups = std::make_unique<vups::VirtualUps>(profile);
        auto connection = std::make_unique<vups::VirtualUpsConnection>(*ups, kPort);
        connection->Connect();
        link = connection.get();
        theConnection = std::move(connection);
        EXPECT_TRUE(IdentifyModel(app).identified);
        journal.records.clear();
    }
    ~ChangeJournalTest() override { DropConnection(); }

    CUPSModel& Model() { return *app.GetModel(); }
    CFunctionSet& Item(const char* key) { return *Model().GetFunctionSet(key); }

    ScopedLanguage english{Language::English};
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    test::ScopedRecordingJournal journal;
    CFSDefine catalogue;
    std::unique_ptr<vups::VirtualUps> ups;
    vups::VirtualUpsConnection* link = nullptr;
    CVarnelApp app;
};

// A write is recorded when the UPS answers it; a read back showing that the UPS did not keep
// the value adds a second record.
TEST_F(ChangeJournalTest, EachSettingWriteIsRecordedAtItsAnswerAndAgainWhenNotKept) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        bool readFirst;                                 // the value before is known
        std::function<void(ChangeJournalTest&)> fault;  // before the write
        std::vector<ChangeResult> results;
    };
    const Case cases[] = {
        {"written", "RBD", "045", true, nullptr, {ChangeResult::kWritten}},
        {"before not known", "RBD", "060", false, nullptr, {ChangeResult::kWritten}},
        {"refused", "SS", "3", true, [](auto& t) { t.ups->SetNakCommands({"SS*"}); },
         {ChangeResult::kRefused}},
        {"link lost", "RBD", "045", true,
         [](auto& t) { t.link->unplugAfter = t.link->sent.size(); }, {ChangeResult::kLinkLost}},
        // The read back is lost: the write stays recorded as the UPS answered it.
        {"link lost at the read back", "RBD", "045", true,
         [](auto& t) { t.link->unplugAfter = t.link->sent.size() + 1; },
         {ChangeResult::kWritten}},
        // The memo's two commands are one change, of the value the UPS keeps.
        {"memo", "MemRMemW", "Rack 4", true, nullptr, {ChangeResult::kWritten}},
        // The UPS says OK but its read answers the old value (last: the answer stays).
        {"not kept", "RBD", "045", true, [](auto& t) { t.ups->SetAnswerOverride("Rbd ?", "030"); },
         {ChangeResult::kWritten, ChangeResult::kNotKept}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ups->SetValue("RBD", "030");
        ups->SetNakCommands({});
        link->unplugAfter.reset();
        if (c.readFirst) {
            Model().InvalidateCache();
            Model().ReadItems({&Item(c.key)});
        } else {
            IdentifyModel(app);  // a fresh model: nothing read yet
        }
        CFunctionSet& target = Item(c.key);
        const std::optional<std::string> before = target.GetLastRead();
        ASSERT_EQ(before.has_value(), c.readFirst);
        journal.records.clear();
        if (c.fault) c.fault(*this);
        target.SetValue(c.value);
        target.SetChanged(true);
        try {
            // Time passes between the reads and the write, as on a real link: the read back
            // is not answered from the cache.
            tick.Advance(10);
            Model().WriteItems({&target});
            // Recorded before the read back starts.
            ASSERT_EQ(journal.records.size(), 1u);
            Model().ReadItems({&target});
        } catch (ErrorCode) {
        }
        ASSERT_EQ(journal.records.size(), c.results.size());
        for (size_t i = 0; i < c.results.size(); ++i) {
            const ChangeRecord& r = journal.records[i];
            EXPECT_EQ(r.key, c.key);
            EXPECT_EQ(r.label, EnglishLabel(c.key));
            EXPECT_FALSE(r.action);
            EXPECT_EQ(r.before, before);
            EXPECT_EQ(r.value,
                      std::string(c.key) == "MemRMemW" ? "Rack 4              " : c.value);
            EXPECT_EQ(r.result, c.results[i]) << ChangeResultWord(r.result);
            EXPECT_EQ(r.port, kPort);
            EXPECT_EQ(r.model, "ZC3004DK");
            EXPECT_EQ(r.firmware, "M:1.30");
            EXPECT_FALSE(r.program.empty());
            EXPECT_FALSE(r.user.empty());
        }
        // A later read of the same setting adds nothing.
        journal.records.clear();
        link->unplugAfter.reset();
        if (theConnection) {
            tick.Advance(10);
            Model().ReadItems({&target});
        }
        EXPECT_TRUE(journal.records.empty());
    }
}

TEST_F(ChangeJournalTest, ReadsAndWritesThatSendNothingAreNotRecorded) {
    Model().ReadAll(false);
    Model().InvalidateCache();
    Model().ReadAll(false);
    EXPECT_TRUE(journal.records.empty());
    // An unchanged item is not written; without a connection nothing goes out.
    Model().WriteAll();
    DropConnection();
    Item("RBD").SetValue("090");
    Model().WriteItems({&Item("RBD")});
    std::string answer;
    EXPECT_EQ(SendRawCommand("Si ?", answer), kLinkNoUps);
    EXPECT_FALSE(RestoreFactorySettings());
    EXPECT_TRUE(journal.records.empty());
}

TEST_F(ChangeJournalTest, ActionsRestoreAndRawCommandsAreRecordedAsCommands) {
    struct Case {
        const char* name;
        std::function<void(ChangeJournalTest&)> run;
        const char* key;
        const char* value;  // "" : any
        ChangeResult result;
    };
    const Case cases[] = {
        {"log reset", [](auto& t) { ResetLog(t.Model()); }, "DLOG", "", ChangeResult::kWritten},
        {"battery counter", [](auto& t) { ResetBatteryCounter(t.Model()); }, "BLACRBLACW", "000000",
         ChangeResult::kWritten},
        {"clock", [](auto& t) { SyncClock(t.Model()); }, "RRTCWR", "", ChangeResult::kWritten},
        {"restore", [](auto&) { RestoreFactorySettings(); }, "D", "D", ChangeResult::kWritten},
        {"restore refused",
         [](auto& t) {
             t.ups->SetNakCommands({"D"});
             RestoreFactorySettings();
         },
         "D", "D", ChangeResult::kRefused},
        {"raw command",
         [](auto&) {
             std::string answer;
             SendRawCommand("RBD090", answer);
         },
         "SendCommand", "RBD090", ChangeResult::kWritten},
        {"raw command refused",
         [](auto&) {
             std::string answer;
             SendRawCommand("NOPE", answer);
         },
         "SendCommand", "NOPE", ChangeResult::kRefused},
        {"raw command, link lost",
         [](auto& t) {
             t.link->unplugAfter = t.link->sent.size();
             std::string answer;
             SendRawCommand("RBD090", answer);
         },
         "SendCommand", "RBD090", ChangeResult::kLinkLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ups->SetNakCommands({});
        link->unplugAfter.reset();
        journal.records.clear();
        try {
            c.run(*this);
        } catch (ErrorCode) {
        }
        ASSERT_EQ(journal.records.size(), 1u);
        const ChangeRecord& r = journal.records[0];
        EXPECT_TRUE(r.action);
        EXPECT_EQ(r.key, c.key);
        if (*c.value) {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.result, c.result) << ChangeResultWord(r.result);
        EXPECT_EQ(r.port, kPort);
        EXPECT_EQ(r.model, "ZC3004DK");
    }
    // A raw command no link may carry never goes out, and is not a change.
    journal.records.clear();
    std::string answer;
    EXPECT_EQ(SendRawCommand("RBD\x1b", answer), kLinkCommandControlChar);
    EXPECT_TRUE(journal.records.empty());
}

TEST(ChangeRecordTest, TheMessageSaysWhatWhereFromWhatToWhatByWhomWithWhat) {
    ChangeRecord r;
    r.key = "RBD";
    r.label = "Reboot Delay Time";
    r.before = "045";
    r.value = "060";
    r.port = "/dev/ttyUSB0";
    r.model = "ZC1500DK";
    r.user = "alice";
    r.uid = 1000;
    r.through = "sudo";
    r.program = "varnelctl";
    const std::string where = "UPS setting Reboot Delay Time (RBD) on /dev/ttyUSB0 (ZC1500DK)";
    const std::string who = " by alice through sudo (uid 1000) with varnelctl";
    struct Case {
        ChangeResult result;
        bool beforeKnown;
        std::string message;
    } cases[] = {
        {ChangeResult::kWritten, true, where + " changed from 045 to 060" + who},
        {ChangeResult::kWritten, false, where + " changed from an unknown value to 060" + who},
        {ChangeResult::kRefused, true,
         where + " not changed from 045 to 060: the UPS refused it" + who},
        {ChangeResult::kNotKept, true,
         where + " not changed from 045 to 060: the UPS took the write but holds another value" +
             who},
        {ChangeResult::kLinkLost, true, where + ": the link was lost writing 060 (was 045)" + who},
    };
    for (const auto& c : cases) {
        r.result = c.result;
        r.before = c.beforeKnown ? std::optional<std::string>("045") : std::nullopt;
        EXPECT_EQ(ChangeMessage(r), c.message);
    }
    // A value holding control characters cannot act on a terminal showing the journal.
    r.value = "0\x1b[2J";
    EXPECT_EQ(ChangeMessage(r).find('\x1b'), std::string::npos);
}

// The user comes from the real user id; only root believes what sudo or pkexec left in the
// environment, a plain user's variables name nobody.
TEST(ChangeRecordTest, TheUserIsTheRealOneAndOnlyRootBelievesSudoOrPkexec) {
    const uint32_t plain = 4242;  // a user id no test machine gives a name
    struct Case {
        const char* name;
        uint32_t realUid;
        std::map<std::string, std::string> env;
        std::string user, through;
        std::optional<uint32_t> uid;
    } cases[] = {
        {"root", 0, {}, "root", "", 0},
        {"root through sudo", 0, {{"SUDO_USER", "alice"}, {"SUDO_UID", "1000"}}, "alice", "sudo",
         1000},
        // A name sudo gave without an id that the system knows: the id stays unknown.
        {"sudo without id", 0, {{"SUDO_USER", "nosuchuser9"}}, "nosuchuser9", "sudo", std::nullopt},
        {"sudo, id only", 0, {{"SUDO_UID", "0"}}, "root", "sudo", 0},
        {"sudo before pkexec", 0, {{"SUDO_USER", "alice"}, {"SUDO_UID", "1000"},
                                   {"PKEXEC_UID", "0"}}, "alice", "sudo", 1000},
        {"root through pkexec", 0, {{"PKEXEC_UID", "0"}}, "root", "pkexec", 0},
        {"pkexec id not a number", 0, {{"PKEXEC_UID", "12abc"}}, "root", "", 0},
        {"pkexec id -1", 0, {{"PKEXEC_UID", "4294967295"}}, "root", "", 0},
        {"empty sudo user", 0, {{"SUDO_USER", ""}}, "root", "", 0},
        {"plain user", plain, {}, "uid 4242", "", plain},
        {"plain user, forged sudo", plain, {{"SUDO_USER", "rackadmin9"}, {"SUDO_UID", "0"}},
         "uid 4242", "", plain},
        {"plain user, forged pkexec", plain, {{"PKEXEC_UID", "0"}}, "uid 4242", "", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AskingUserInfo user = AskingUser(c.realUid, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(user.name, c.user);
        EXPECT_EQ(user.through, c.through);
        EXPECT_EQ(user.uid, c.uid);
    }
}

TEST(ChangeRecordTest, AJournalThatCannotTakeTheRecordIsSaidOncePerRun) {
    test::ScopedRecordingJournal journal;
    journal.unavailable = "no journal: No such file or directory";
    std::vector<std::string> notices;
    SetJournalUnavailableHandler([&](const std::string& text) { notices.push_back(text); });
    ResetJournalUnavailableNotice();
    for (int i = 0; i < 3; ++i) RecordChange(ChangeRecord{});
    SetJournalUnavailableHandler(nullptr);
    ResetJournalUnavailableNotice();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("not recorded in the system journal (no journal: No such file"),
              std::string::npos)
        << notices[0];
}

}  // namespace
}  // namespace varnel
