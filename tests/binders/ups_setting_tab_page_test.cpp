// The order in which the main window's phases drive the pages and their collections.

#include "binders/ups_setting_tab_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binders/hfs_collection.h"

namespace varnel {
namespace {

using Log = std::vector<std::string>;

// A collection that records the phases run on it.
class RecordingHFSs : public CHFSs {
public:
    // Fakes of a settings page and of its collection that write "name:phase" entries into one
    // shared log, so a test can compare the order in which the phase functions reach every page.
    // Each RecordingPage owns a RecordingHFSs built with the same name and log, so page steps and
    // collection steps interleave in a single sequence. Both hold the log by reference, so it has
    // to outlive them. The fixture declares the log before the pages and builds UpsSettingPages
    // from their addresses in A, B, C order.
    RecordingHFSs(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void AttachFS() override { Record("AttachFS"); }
    void ClearView() override { Record("ClearView"); }
    void Enable(bool flag) override { Record(flag ? "Enable(1)" : "Enable(0)"); }
    void UIfromFS(bool set) override { Record(set ? "UIfromFS(1)" : "UIfromFS(0)"); }
    void UIfromFile() override { Record("UIfromFile"); }
    // Records the call before answering, so a failing validation still leaves its IsValid entry in
    // the log.
    bool IsValid() override {
        Record("IsValid");
        return valid;
    }
    void FSfromUI() override { Record("FSfromUI"); }

    // Cleared by a test to make this collection's validation fail.
    bool valid = true;

private:
    void Record(const std::string& what) { log.push_back(name + ":" + what); }
    Log& log;
    std::string name;
};

class RecordingPage : public IUpsSettingTabPage {
public:
    RecordingPage(Log& log, std::string name) : hfs(log, name), log(log), name(std::move(name)) {}
    void Show(bool visible) override { Record(visible ? "Show(1)" : "Show(0)"); }
    void Build() override { Record("Build"); }
    void Adjust() override { Record("Adjust"); }
    CHFSs& GetHFSs() override { return hfs; }
    // Loading controls never fails; saving fails only when exchangeOk is cleared, which stands for
    // a page refusing its own input.
    bool UpdateData(bool save) override {
        Record(save ? "UpdateData(1)" : "UpdateData(0)");
        return !save || exchangeOk;
    }

    RecordingHFSs hfs;
    bool exchangeOk = true;

private:
    void Record(const std::string& what) { log.push_back(name + ":" + what); }
    Log& log;
    std::string name;
};

class PagePhasesTest : public ::testing::Test {
protected:
    Log log;
    // Members are built in declaration order, so log exists before a, b and c take references to
    // it.
    RecordingPage a{log, "A"}, b{log, "B"}, c{log, "C"};
    UpsSettingPages pages{&a, &b, &c};
};

TEST_F(PagePhasesTest, EachPhaseVisitsThePagesInTableOrder) {
    struct Case {
        const char* phase;
        std::function<void(const UpsSettingPages&)> run;
        Log perPage;  // what each page sees, in order
    } cases[] = {
        {"reset", ResetPages, {"Build", "UpdateData(0)"}},
        {"attach", AttachPages, {"AttachFS", "ClearView"}},
        {"enable", EnablePages, {"Enable(1)", "UpdateData(0)", "Adjust"}},
        {"reload",
         [](const UpsSettingPages& p) { ShowPageValues(p, true); },
         {"UIfromFS(1)", "UpdateData(0)"}},
        {"refresh",
         [](const UpsSettingPages& p) { ShowPageValues(p, false); },
         {"UIfromFS(0)", "UpdateData(0)"}},
        // The inputs go into the variables first, so the rows the file lacks keep them.
        {"file", ShowPageFileValues, {"UpdateData(1)", "UIfromFile", "UpdateData(0)"}},
        {"collect", CollectPages, {"UpdateData(1)", "FSfromUI"}},
        {"validate",
         [](const UpsSettingPages& p) { EXPECT_TRUE(ValidatePages(p)); },
         {"UpdateData(1)", "IsValid"}},
    };
    for (const auto& phase : cases) {
        log.clear();
        phase.run(pages);
        Log expected;
        // The brackets matter: page + ":" would add two plain character pointers, while ":" + step
        // builds a std::string first, for example "B" and "Build" giving "B:Build".
        for (const char* page : {"A", "B", "C"})
            for (const auto& step : phase.perPage) expected.push_back(page + (":" + step));
        EXPECT_EQ(log, expected) << phase.phase;
    }
}

TEST_F(PagePhasesTest, ValidationStopsAtTheFirstFailingPageAndShowsIt) {
    struct Case {
        const char* what;
        bool exchangeOk, valid;
        Log expected;
    } cases[] = {
        {"exchange refused",
         false,
         true,
         {"A:UpdateData(1)", "A:IsValid", "B:UpdateData(1)", "B:Show(1)", "A:Show(0)",
          "C:Show(0)"}},
        {"invalid input",
         true,
         false,
         {"A:UpdateData(1)", "A:IsValid", "B:UpdateData(1)", "B:IsValid", "B:Show(1)", "A:Show(0)",
          "C:Show(0)"}},
    };
    // b keeps the values set here into the next case, so each case sets both exchangeOk and valid.
    for (const auto& c : cases) {
        log.clear();
        b.exchangeOk = c.exchangeOk;
        b.hfs.valid = c.valid;
        // 99 is not a valid page index, so the check below proves ValidatePages wrote the failing
        // index, 1 for page B.
        size_t failed = 99;
        EXPECT_FALSE(ValidatePages(pages, &failed)) << c.what;
        EXPECT_EQ(failed, 1u) << c.what;
        // Validation stops at B, so C is never exchanged; B is then shown and A and C are hidden,
        // and when B's exchange is refused its IsValid is skipped.
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace varnel
