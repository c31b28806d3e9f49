#include "app/workflows.h"

#include <gtest/gtest.h>

#include "app/varnel_app.h"
#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/catalogue.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/core_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

class WorkflowsTest : public ::testing::Test {
protected:
    WorkflowsTest() {
        CFSDefine::Reset();
        for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"})
            conn->Answer(word, test::CapabilityWord({}));
    }
    ~WorkflowsTest() override { CFSDefine::Reset(); }

    ScopedLanguage english{Language::English};
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    test::ScopedScriptedConnection conn;
    CVarnelApp app;
};

TEST_F(WorkflowsTest, IdentificationSetsModelAndDecimalVoltageMode) {
    struct Case {
        const char* model;
        const char* firmware;
        bool readStatus;
        bool decimal;
    } cases[] = {
        {"KT70PM", "M:1.00", true, false},
        {"KT70PMM", "M:1.00", true, false},
        {"KT70PMX", "M:1.00", false, false},  // the status query: only the two exact names
        {"KT70PMM ", "M:1.00", false, false},
        {"kt70pm", "M:1.00", false, false},
        {"KT70P", "M:1.00", false, false},
        {"T3QE-48K48K10YG", "M:2.00", false, true},
        {"T3QE-48K48K10YG-A", "M:1.90", false, false},  // third character 1: whole volts
        {"T3QE-48K48K10YG", "M:", false, false},        // no third character counts as 0
        {"T3QE-48K48K10YG", "M:x", false, false},
        {"T3QE-48K48KYG", "M:2.00", false, false},  // no digits: not the family
    };
    for (const auto& c : cases) {
        conn->Answer("Si ?", std::string(c.model) + "\r")
            .Answer("FWV", std::string(c.firmware) + "\r");
        Identification id = IdentifyModel(app);
        EXPECT_TRUE(id.identified) << c.model;
        EXPECT_EQ(id.modelText, c.model);
        EXPECT_EQ(id.firmwareText, c.firmware);
        EXPECT_EQ(id.showReadStatus, c.readStatus) << c.model;
        EXPECT_EQ(DecimalOutputVoltageMode(), c.decimal) << c.model << " " << c.firmware;
        EXPECT_EQ(static_cast<CGenericUPSModel*>(app.GetModel())->GetModelName(), c.model);
    }
    SetDecimalOutputVoltageMode(false);
}

TEST_F(WorkflowsTest, RefusedModelQueryLeavesTheOldModel) {
    app.ReplaceModel("", "");
    CUPSModel* before = app.GetModel();
    conn->Answer("Si ?", "NAK");
    Identification id = IdentifyModel(app);
    EXPECT_FALSE(id.identified);
    EXPECT_EQ(id.modelText, "Not connected");
    EXPECT_EQ(app.GetModel(), before);
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{"Failed in getting the UPS model"});
    EXPECT_EQ(conn->Count("FWV"), 0u);
}

// A UPS that goes away after answering "Si ?" is not identified, whichever command then found
// it gone; one that merely misses an answer to a capability word keeps the partial model built
// from the answers that came.
TEST_F(WorkflowsTest, LinkGoneAfterTheModelQueryEndsIdentification) {
    struct Case {
        const char* failing;
        LinkResult result;
        bool identified;
        LinkResult lost;
    } cases[] = {
        {"FWV", kLinkLost, false, kLinkLost}, {"CF3", kLinkLost, false, kLinkLost},
        {"CF", kLinkLost, false, kLinkLost},  {"CF", kLinkNoUps, false, kLinkNoUps},
        {"CF", kLinkUsbFailed, true, 0},      {"CF", kLinkTimeout, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + std::to_string(c.result));
        notifier.messages.clear();
        conn->Answer("Si ?", "ZC3004DK").Answer("FWV", "M:1.30");
        for (const char* word : {"CF", "CF3"}) conn->Answer(word, test::CapabilityWord({}));
        conn->Fail(c.failing, c.result);
        Identification id = IdentifyModel(app);
        EXPECT_EQ(id.identified, c.identified);
        EXPECT_EQ(id.lostResult, c.lost);
        EXPECT_EQ(id.queryResult, kLinkOk);
        EXPECT_EQ(notifier.ErrorTexts().size(), 1u);  // the link's one box
    }
}

TEST_F(WorkflowsTest, RefusedFirmwareQueryKeepsTheEarlierText) {
    conn->Answer("Si ?", "ZC1500DK").Answer("FWV", "NAK");
    Identification id = IdentifyModel(app, "M:1.04");
    EXPECT_TRUE(id.identified);
    EXPECT_EQ(id.firmwareText, "M:1.04");
    // ...and that text chose the family rows: the old-firmware answers are fixed.
    EXPECT_EQ(app.GetModel()->FindCache("CF5")->kind, CACHE_FIXED);
}

TEST_F(WorkflowsTest, RestoreNeedsAnOkAnswer) {
    struct Case {
        const char* answer;
        bool ok;
        size_t messages;
    } cases[] = {{"OK", true, 0}, {"OK\r", true, 0}, {"NAK", false, 1}, {"ERR", false, 0}};
    for (const auto& c : cases) {
        notifier.messages.clear();
        conn->Answer("D", c.answer);
        EXPECT_EQ(RestoreFactorySettings(), c.ok) << c.answer;
        EXPECT_EQ(notifier.messages.size(), c.messages) << c.answer;
        if (c.messages) {
            EXPECT_EQ(notifier.ErrorTexts()[0],
                      "The command to return all the UPS settings to default settings failed.");
        }
    }
}

TEST_F(WorkflowsTest, PageActionsWriteThenReadBack) {
    // Clock read/write (CF3 3.1, 3.2); the extended words (CF3 4.0, CF4 4.0, CF5 2.2) for the
    // log; the battery life counter (CF4 4.1, 4.2).
    conn->Answer("CF3", test::CapabilityWord({{3, 1}, {3, 2}, {4, 0}}));
    conn->Answer("CF4", test::CapabilityWord({{4, 0}, {4, 1}, {4, 2}}));
    conn->Answer("CF5", test::CapabilityWord({{2, 2}}));
    conn->Answer("Si ?", "XX1000").Answer("FWV", "M:1.00");
    ASSERT_TRUE(IdentifyModel(app).identified);
    CUPSModel& model = *app.GetModel();
    FixedWallClock wall({2013, 10, 6, 13, 51, 40, 0, 0});
    ScopedWallClock scopedWall(&wall);
    conn->Answer("WR1371006135140", "OK").Answer("RRTC", "1371006135140");
    conn->Answer("DLOG", "OK").Answer("YBW000000", "OK").Answer("YBR", "000000");
    conn->sent.clear();

    EXPECT_TRUE(SyncClock(model));
    EXPECT_EQ(model.GetFunctionSet("RRTCWR")->GetValue(), "Synchronized");
    EXPECT_TRUE(ResetBatteryCounter(model));
    EXPECT_EQ(model.GetFunctionSet("BLACRBLACW")->GetValue(), "000000");
    EXPECT_TRUE(ResetLog(model));
    EXPECT_EQ(conn->sent.front(), "WR1371006135140");
    EXPECT_EQ(conn->sent[1], "RRTC");
    EXPECT_EQ(conn->Count("YBW000000"), 1u);
    EXPECT_EQ(conn->Count("DLOG"), 1u);
}

}  // namespace
}  // namespace varnel
