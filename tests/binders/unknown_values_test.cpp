// Rows of settings whose value is not known (the UPS refused its read): every binder kind shows
// that it is not known, takes nothing of an untouched row, and takes the row once the user has
// changed it.

#include <gtest/gtest.h>

#include <functional>

#include "binders/hfs_builders.h"
#include "binders/hfs_collection.h"
#include "items/function_set.h"
#include "tests/binders/binder_fixture.h"

namespace varnel {
namespace {

// The page's variables of one row.
struct Vars {
    CString shown, text;
    int index = 0, mode = 0, seconds = 1, minutes = 1;
    COleDateTime date;
};
using Controls = FakeRow<7>;

// The controls of a row: the first `count` of the fake controls.
std::vector<IControl*> First(Controls& row, size_t count) {
    auto list = row.List();
    list.resize(count);
    return list;
}

class UnknownValueTest : public test::BinderTest {
protected:
    // Connects, then reads everything again with the command refused.
    void ConnectRefusing(const std::string& profile, const std::string& command) {
        Connect(profile);
        ups->SetNakCommands({command});
        ReadAgain();
        ASSERT_TRUE(notifier.messages.empty()) << "the caller names what it could not read";
    }
    void ReadAgain() {
        tick.Advance(1);
        model->InvalidateCache();
        model->ReadAll(false);
    }
};

TEST_F(UnknownValueTest, EveryKindShowsItTakesNothingUntouchedAndTakesTheUsersChange) {
    struct Row {
        const char* what;
        const char* refused;  // the command of the read the UPS refuses
        const char* key;
        size_t controls;
        std::function<std::unique_ptr<CHFSBuilder>(Vars&, Controls&)> builder;
        // Leaves in the variables and controls what a page would hold: a value of its own.
        std::function<void(Vars&, Controls&)> leftover;
        // What the user chooses, and the setting text it makes.
        std::function<void(Vars&, Controls&)> user;
        std::string made;
    };
    auto display = [](Vars& v) { return std::make_unique<CThruString>(&v.shown); };
    const Row rows[] = {
        {"check box", "V3", "CSfCSn", 1,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSCheckBuilder>("CSfCSn", display(v), First(c, 1), false);
         },
         [](Vars&, Controls& c) { c[0].checked = true; },
         [](Vars&, Controls& c) { c[0].checked = true; }, "1"},
        {"radio list", "Ss ?", "SS", 3,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSBuilderDDXTemplate<CHFSNumList<int>>>(
                 "SS", display(v), First(c, 3), std::make_unique<CThruBiasInt>(&v.index, "%d", 1));
         },
         [](Vars& v, Controls&) { v.index = 2; }, [](Vars& v, Controls&) { v.index = 1; }, "2"},
        {"number with spin", "Bld ?", "BLD", 2,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSBuilderDDXTemplate<CHFSNumeric<int>>>(
                 "BLD", display(v), First(c, 2),
                 std::make_unique<CThruBiasInt>(&v.index, "%03d", 0));
         },
         [](Vars& v, Controls&) { v.index = 45; }, [](Vars& v, Controls&) { v.index = 40; }, "040"},
        {"memo", "MemR", "MemRMemW", 1,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSMemoBuilder>("MemRMemW", display(v), First(c, 1), v.text);
         },
         [](Vars& v, Controls&) { v.text = "Rack 9"; },
         [](Vars& v, Controls&) { v.text = "Rack 1"; }, "Rack 1" + std::string(14, ' ')},
        {"date", "UIR", "UIRUIW", 1,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSDateBuilder>("UIRUIW", display(v), First(c, 1), v.date);
         },
         [](Vars& v, Controls&) { v.date = COleDateTime(2020, 1, 1); },
         [](Vars& v, Controls&) { v.date = COleDateTime(2024, 2, 29); }, "20240229"},
        {"four check boxes", "LDC ?", "LDC", 4,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFS4CheckBuilder>("LDC", display(v), First(c, 4));
         },
         [](Vars&, Controls& c) {
             for (size_t i = 0; i < 4; ++i) c[i].checked = true;
         },
         [](Vars&, Controls& c) { c[1].checked = true; }, "0100"},
        {"BU delay", "Dbu ?", "DBU", 2,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSDBUBuilder>("DBU", display(v), First(c, 2), v.text);
         },
         [](Vars& v, Controls&) { v.text = "5"; }, [](Vars& v, Controls&) { v.text = "7"; }, "007"},
        {"time row", "But ?", "BUT", 7,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSMinutesBuilder>("BUT", display(v), First(c, 7), v.mode,
                                                         v.seconds, v.minutes, true);
         },
         [](Vars& v, Controls&) {
             v.mode = CHFSMinutes::kSeconds;
             v.seconds = 30;
         },
         [](Vars& v, Controls&) {
             v.mode = CHFSMinutes::kMinutes;
             v.minutes = 5;
         },
         "0005"},
        {"audible alarm", "V3", "BsBa", 3,
         [&](Vars& v, Controls& c) {
             return std::make_unique<CHFSBuzzerBuilder>(
                 "BsBa", std::make_unique<CThruTableString>(&v.shown, "00,ON;01,OFF;10,Off;11,Off"),
                 First(c, 3), "BfBn", v.index);
         },
         [](Vars& v, Controls&) { v.index = CHFSBuzzer::kOn; },
         [](Vars& v, Controls&) { v.index = CHFSBuzzer::kOffAnytime; }, "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ConnectRefusing("zc-4dk", r.refused);
        CFunctionSet& item = Item(r.key);
        ASSERT_FALSE(item.IsValueKnown());
        const std::string before = item.GetValue();
        Vars vars;
        Controls row;
        CHFSs rows;
        auto builder = r.builder(vars, row);
        rows.Add(*builder);
        rows.Enable(true);
        r.leftover(vars, row);
        rows.UIfromFS(true);

        // Shown as not known: the box says so, every input shows no value.
        EXPECT_EQ(vars.shown, "Not read");
        for (size_t i = 0; i < r.controls; ++i) EXPECT_TRUE(row[i].unknown) << i;
        // Nothing of it is taken, and what the variables hold is not checked.
        EXPECT_TRUE(rows.IsValid());
        rows.FSfromUI();
        EXPECT_FALSE(item.IsChanged());
        EXPECT_FALSE(item.IsValueKnown());
        EXPECT_EQ(item.GetValue(), before);
        // A refresh of the value boxes alone leaves the inputs as they are.
        rows.UIfromFS(false);
        EXPECT_TRUE(row[0].unknown);

        // The user changes one input: the row is the user's and is taken whole.
        r.user(vars, row);
        row[0].unknown = false;
        rows.InputChangedByUser(&row[0]);
        for (size_t i = 0; i < r.controls; ++i) EXPECT_FALSE(row[i].unknown) << i;
        EXPECT_TRUE(rows.IsValid());
        rows.FSfromUI();
        EXPECT_EQ(item.GetValue(), r.made);
        EXPECT_TRUE(item.IsChanged());
        EXPECT_TRUE(item.IsValueKnown());

        // Read again with an answer: the value is shown, the inputs take it.
        ups->SetNakCommands({});
        ReadAgain();
        r.leftover(vars, row);
        rows.UIfromFS(true);
        EXPECT_NE(vars.shown, "Not read");
        EXPECT_FALSE(row[0].unknown);
    }
}

TEST_F(UnknownValueTest, ATimeRowNotKnownChoosesNoUnitAndKeepsBothEditsOff) {
    ConnectRefusing("zc-4dk", "But ?");
    Controls row;
    CString shown;
    int mode = CHFSMinutes::kSeconds, seconds = 30, minutes = 5;
    CHFSMinutesBuilder builder("BUT", std::make_unique<CThruString>(&shown), row.List(), mode,
                               seconds, minutes, true);
    auto binder = builder.Create();
    binder->Enable(true);
    binder->UIfromFS(true);
    EXPECT_EQ(mode, CHFSMinutes::kDisabled);
    EXPECT_EQ(row.Enabled(), (std::vector<bool>{true, true, true, false, false, false, false}));
}

TEST_F(UnknownValueTest, AWriteOnlySettingShowsAnEmptyBoxAndNoInput) {
    vups::VupsProfile profile = Profile("zc-dk");
    // The read bit of the reboot delay (CF3 byte 1, bit 4) cleared: it can be written only.
    profile.words["CF3"] = "10100010 01100011 11110110 11111101 *01";
    Connect(profile);
    ASSERT_FALSE(Item("RBD").IsReadable());
    FakeRow<2> row;
    CString shown = "old";
    int delay = 30;
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        "RBD", std::make_unique<CThruString>(&shown), row.List(),
        std::make_unique<CThruBiasInt>(&delay, "%03d", 0));
    auto binder = builder.Create();
    binder->UIfromFS(true);
    EXPECT_EQ(shown, "");  // it cannot be read: nothing is missing
    EXPECT_EQ(row.Unknown(), (std::vector<bool>{true, true}));
    binder->FSfromUI();
    EXPECT_FALSE(Item("RBD").IsChanged());

    // A settings file line the rule accepts is the input, as a typed value is.
    Item("RBD").SetFileValue("045");
    binder->UIfromFile();
    EXPECT_EQ(row.Unknown(), (std::vector<bool>{false, false}));
    EXPECT_EQ(delay, 45);
    binder->FSfromUI();
    EXPECT_EQ(Item("RBD").GetValue(), "045");
    EXPECT_TRUE(Item("RBD").IsChanged());
}

}  // namespace
}  // namespace varnel
