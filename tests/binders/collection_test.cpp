// A page's binder collection: adding and finding binders, and each phase with its failures.

#include <gtest/gtest.h>

#include "binders/hfs_builders.h"
#include "binders/hfs_collection.h"
#include "items/function_set.h"
#include "link/link_result.h"
#include "tests/binders/binder_fixture.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

// A display converter that tells when it is destroyed (with its binder).
class TrackedConverter : public CThruString {
public:
    TrackedConverter(CString* target, bool& destroyed)
        : CThruString(target), destroyed(destroyed) {}
    ~TrackedConverter() override { destroyed = true; }

private:
    bool& destroyed;
};

// A binder whose every phase fails with a link error.
class FailingBinder : public CHFSBase {
public:
    void UIfromFS(bool) override { throw ErrorCode{kLinkUsbFailed}; }
    void UIfromFile() override { throw ErrorCode{kLinkUsbFailed}; }
    void FSfromUI() override { throw ErrorCode{kLinkUsbFailed}; }
    bool IsValid() override { return false; }
};

class CollectionTest : public test::BinderTest {
protected:
    // A radio-index row of a key over a variable, with a bias converter (values "1", "2", ...).
    void AddList(const char* key, int& index, FakeRow<3>& radios, CString& shown) {
        CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(
            key, std::make_unique<CThruString>(&shown), radios.List(),
            std::make_unique<CThruBiasInt>(&index, "%d", 1));
        hfs.Add(builder);
    }
    // The "BS signal time" row over a value list that lacks most of the UPS's values.
    void AddNarrowList(int& index, FakeRow<3>& radios, CString& shown) {
        CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(
            "BST", std::make_unique<CThruString>(&shown), radios.List(),
            std::make_unique<CThruListInt>(&index, "01;05"));
        hfs.Add(builder);
    }

    CHFSs hfs;
};

TEST_F(CollectionTest, AddReplacesAndRemovesBinders) {
    Connect("zc-4dk");
    FakeRow<3> radios;
    CString shown;
    bool firstGone = false, secondGone = false;
    CHFSBuilder first("SS", std::make_unique<TrackedConverter>(&shown, firstGone), radios.List());
    hfs.Add(first);
    CHFSBase* binder = hfs.Find("SS");
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->GetFS(), &Item("SS"));

    CHFSBuilder second("SS", std::make_unique<TrackedConverter>(&shown, secondGone), radios.List());
    hfs.Add(second);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    EXPECT_NE(hfs.Find("SS"), nullptr);
    EXPECT_EQ(hfs.Size(), 1u);

    CHFSBuilder removal("SS", nullptr, {}, true);
    hfs.Add(removal);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(hfs.Find("SS"), nullptr);
    EXPECT_EQ(hfs.Size(), 0u);
}

TEST_F(CollectionTest, FindFSAndAttachFollowTheCurrentModel) {
    Connect("zc-4dk");
    FakeRow<3> radios;
    CString shown;
    for (const char* key : {"SS", "NOPE"}) {
        CHFSBuilder builder(key, std::make_unique<CThruString>(&shown), radios.List());
        hfs.Add(builder);
    }
    EXPECT_EQ(hfs.FindFS("SS"), &Item("SS"));
    EXPECT_EQ(hfs.FindFS("NOPE"), nullptr);     // the model has no such item
    EXPECT_EQ(hfs.FindFS("Unknown"), nullptr);  // no such binder

    Connect("gd-jp");
    hfs.AttachFS();
    EXPECT_EQ(hfs.FindFS("SS"), &Item("SS"));
    current.reset();  // no model at all
    hfs.AttachFS();
    EXPECT_EQ(hfs.FindFS("SS"), nullptr);
}

TEST_F(CollectionTest, BeforeIdentificationEveryRowIsDisabledAndEmpty) {
    // The start-up model: built without a UPS, nothing can be read or written.
    theConnection.reset();
    CUPSModelFactory factory;
    model = factory.BuildModel("", "");
    current.emplace(model.get());
    FakeRow<3> radios;
    FakeRow<1> box;
    CString sensitivity = "old", coldStart = "old";
    int index = 0;
    AddList("SS", index, radios, sensitivity);
    CHFSCheckBuilder check("CSfCSn", std::make_unique<CThruString>(&coldStart), box.List(), false);
    hfs.Add(check);

    hfs.Enable(true);
    hfs.UIfromFS(true);
    EXPECT_EQ(radios.Enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(box[0].enabled);
    EXPECT_EQ(sensitivity, "");
    EXPECT_EQ(coldStart, "");
}

TEST_F(CollectionTest, EnableOnlyWhatTheModelCanWrite) {
    Connect("gd-jp");  // sensitivity yes, cold start no
    FakeRow<3> radios;
    FakeRow<1> box;
    CString shown;
    int index = 0;
    AddList("SS", index, radios, shown);
    CHFSCheckBuilder check("CSfCSn", std::make_unique<CThruString>(&shown), box.List(), false);
    hfs.Add(check);
    hfs.Enable(false);
    EXPECT_EQ(radios.Enabled(), (std::vector<bool>{false, false, false}));
    hfs.Enable(true);
    EXPECT_EQ(radios.Enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(box[0].enabled);
}

TEST_F(CollectionTest, ShowingValuesGoesOnAfterARowWithAnItemFails) {
    Connect("zc-4dk");  // "BST" is "00", outside the narrow list; "SS" is "1"
    FakeRow<3> radios1, radios2;
    CString timeText = "old", sensitivity;
    int time = 9, index = 9;
    AddNarrowList(time, radios1, timeText);  // visited before "SS"
    AddList("SS", index, radios2, sensitivity);

    test::LogCapture log;
    hfs.UIfromFS(true);
    EXPECT_EQ(notifier.ErrorTexts(),
              std::vector<std::string>{"Setting value is invalid : BS signal time"});
    EXPECT_EQ(index, 0);
    EXPECT_EQ(sensitivity, "Normal");
    EXPECT_EQ(log.Text(), "before UIfromFS(1):BST, 00\nbefore UIfromFS(1):SS, 1\n");
}

TEST_F(CollectionTest, ShowingValuesStopsAtAFailingRowWithoutItem) {
    Connect("zc-4dk");
    CHFSBuilderTemplate<FailingBinder> failing("AAA", nullptr, {});  // visited first, no item
    hfs.Add(failing);
    FakeRow<3> radios;
    CString sensitivity;
    int index = 9;
    AddList("SS", index, radios, sensitivity);

    test::LogCapture log;
    hfs.UIfromFS(true);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"The UPS did not respond normally"});
    EXPECT_EQ(index, 9);
    EXPECT_EQ(sensitivity, "");
    EXPECT_EQ(log.Text(), "");  // no line for a row without an item
}

TEST_F(CollectionTest, HandingInputToTheItemsStopsAtTheFirstFailure) {
    Connect("zc-4dk");
    FakeRow<3> radios1, radios2;
    CString timeText, sensitivity;
    int time = 8, index = 2;  // the time index has no value
    AddNarrowList(time, radios1, timeText);
    AddList("SS", index, radios2, sensitivity);

    hfs.FSfromUI();
    EXPECT_EQ(
        notifier.ErrorTexts(),
        (std::vector<std::string>{"Setting value is invalid : BS signal time", "Unkown failed!"}));
    EXPECT_EQ(Item("SS").GetValue(), "1");  // the rows after it were skipped

    notifier.messages.clear();
    time = 1;
    hfs.FSfromUI();
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(Item("BST").GetValue(), "05");
    EXPECT_EQ(Item("SS").GetValue(), "3");
}

TEST_F(CollectionTest, DecimalVoltageModeLeavesTheOutputVoltageAlone) {
    Connect("zc-4dk");  // "OUT" is "230"
    FakeRow<1> combo;
    CString shown;
    int index = 1;
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        "OUT", std::make_unique<CThruString>(&shown), combo.List(),
        std::make_unique<CThruListInt>(&index, "200;220;230;240"));
    hfs.Add(builder);
    SetDecimalOutputVoltageMode(true);
    hfs.FSfromUI();
    SetDecimalOutputVoltageMode(false);
    EXPECT_EQ(Item("OUT").GetValue(), "230");
    EXPECT_FALSE(Item("OUT").IsChanged());
    hfs.FSfromUI();
    EXPECT_EQ(Item("OUT").GetValue(), "220");
}

TEST_F(CollectionTest, AFileValueARowCannotShowIsNamedAndTheOtherRowsTakeTheirs) {
    Connect("zc-4dk");
    FakeRow<3> radios1, radios2;
    CString timeText, sensitivity;
    int time = 0, index = 0;
    AddNarrowList(time, radios1, timeText);
    AddList("SS", index, radios2, sensitivity);
    Item("BST").SetFileValue("10");  // valid for the item, not in the row's list
    Item("SS").SetFileValue("3");

    test::LogCapture log;
    hfs.UIfromFile();
    // No box of its own: the caller names the value with the other lines it did not use.
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(hfs.FileValuesNotShown(), (std::vector<CFunctionSet*>{&Item("BST")}));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(index, 2);  // the row after it still took its value
    EXPECT_NE(log.Text().find("UIfromFile: BST not shown (1)\n"), std::string::npos);

    Item("BST").SetFileValue("05");
    hfs.UIfromFile();
    EXPECT_TRUE(hfs.FileValuesNotShown().empty());
    EXPECT_EQ(time, 1);
    EXPECT_EQ(index, 2);
}

TEST_F(CollectionTest, ValidationStopsAtTheFirstInvalidBoundRow) {
    Connect("zc-4dk");
    CHFSBuilderTemplate<FailingBinder> unbound("AAA", nullptr, {});  // invalid, but no item
    hfs.Add(unbound);
    FakeRow<3> radios1, radios2, radios3;
    CString shown;
    int backup = 0, sensitivity = 0, mode = 0;
    AddList("AMaAMb", mode, radios1, shown);
    AddList("BLC", backup, radios2, shown);
    AddList("SS", sensitivity, radios3, shown);
    EXPECT_TRUE(hfs.IsValid());
    EXPECT_TRUE(notifier.messages.empty());

    backup = 7;       // "8" for a "[0-1]" setting
    sensitivity = 7;  // "8" for "[1-3]"
    EXPECT_FALSE(hfs.IsValid());
    EXPECT_EQ(notifier.ErrorTexts(),
              std::vector<std::string>{"Invalid value : Battery Life Counter"});
    EXPECT_EQ(radios2[0].focusCount, 1);
    EXPECT_EQ(radios3[0].focusCount, 0);

    // A list index without a value is invalid input of its row.
    notifier.messages.clear();
    backup = 0;
    int time = 8;
    AddNarrowList(time, radios1, shown);
    EXPECT_FALSE(hfs.IsValid());
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"Invalid value : BS signal time"});
}

}  // namespace
}  // namespace varnel
