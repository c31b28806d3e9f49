// The main window end to end, offscreen: the real window, the real serial link and varnel-vups
// on a pseudo-terminal (--port); questions answered and messages recorded by the notifier.
// Serial exchanges take a fifth of a second each, so the tests that only need a connected
// window share one per suite.

#include "gui/varnel_dlg.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "app/varnel_app.h"
#include "app/version.h"
#include "base/change_journal.h"
#include "base/notifier.h"
#include "base/text.h"
#include "gui/about_dlg.h"
#include "gui/desktop_program.h"
#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/ups_tab_base.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "link/device_lock.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tests/gui/ui_languages.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_journal.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/run_program.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

using test::ReadFile;
using test::TempDir;
using Commands = std::vector<std::string>;

// Control ids of the main window.
enum : int {
    kAutoConnect = 1000,
    kPort = 1001,
    kModel = 1002,
    kSaveFile = 1004,
    kLoadFile = 1005,
    kTabs = 1006,
    kReload = 1007,
    kRestore = 1008,
    kSaveToUps = 1009,
    kStatus = 1014,
    kExit = 1069,
};

// zc-dk's capability word CF3 with the read bit of the reboot delay (byte 1, bit 4) cleared:
// "RBD" becomes a write-only setting, which "Save to UPS" asks about.
constexpr char kCf3RbdWriteOnly[] = "10100010 01100011 11110110 11111101 *01";

// The window with the file dialogs answered by the test.
class TestWindow : public CVarnelDlg {
public:
    using CVarnelDlg::CVarnelDlg;
    QString saveName;
    QString loadName;

protected:
    QString AskSaveFileName() override {
        ++fileDialogs;
        return saveName;
    }
    QString AskLoadFileName() override {
        ++fileDialogs;
        return loadName;
    }

public:
    int fileDialogs = 0;
};

// A virtual UPS, the application core and the main window.
class Harness {
public:
    // With an empty profile no UPS is started and the only port to try does not exist.
    explicit Harness(const std::string& profile, const Commands& upsOptions = {}) {
        CVarnelCommandLineInfo commandLine;
        if (profile.empty()) {
            commandLine.ports = {dir.File("no-such-tty")};
        } else {
            Commands args = {"--profile", profile, "--transcript", dir.File("transcript.txt")};
            args.insert(args.end(), upsOptions.begin(), upsOptions.end());
            std::string error;
            ups = std::make_unique<vups::VupsProcess>();
            EXPECT_TRUE(ups->Start(VARNEL_VUPS_PROGRAM, args, error)) << error;
            commandLine.ports = {ups->SlavePath()};
        }
        app.InitInstance(commandLine);
        window = std::make_unique<TestWindow>(app);
        window->show();
    }
    ~Harness() {
        window.reset();
        DropConnection();
    }

    template <typename T = QWidget>
    T* Item(int id) const {
        return DialogItem<T>(window.get(), id);
    }
    QString Text(int id) const { return Item<QLineEdit>(id)->text(); }
    bool Enabled(int id) const { return Item(id)->isEnabled(); }
    void Click(int id) { Item<QPushButton>(id)->click(); }

    // Lets the timer steps run until none is pending, or until `step` is the one pending.
    bool RunSteps(int step = 0) {
        return QTest::qWaitFor(
            [&] {
                const int pending = window->PendingStep();
                return step ? pending == step : pending == 0;
            },
            120000);
    }
    bool Connect() {
        Click(kAutoConnect);
        return RunSteps();
    }

    // The page built from a dialog template, and a control on it.
    CUpsTabBase* Page(int templateId) const {
        for (IUpsSettingTabPage* page : window->Pages())
            if (auto* tab = dynamic_cast<CUpsTabBase*>(page); tab->TemplateId() == templateId)
                return tab;
        return nullptr;
    }
    template <typename T = QWidget>
    T* PageItem(int templateId, int id) const {
        return DialogItem<T>(Page(templateId), id);
    }
    QString PageText(int templateId, int id) const {
        return PageItem<QLineEdit>(templateId, id)->text();
    }
    // What the user does: choose the page's tab, then type into a control or click it.
    void SetPageText(int templateId, int id, const QString& text) {
        SelectPage(templateId);
        PageItem<QLineEdit>(templateId, id)->setText(text);
    }
    void ClickOnPage(int templateId, int id) {
        SelectPage(templateId);
        PageItem<QAbstractButton>(templateId, id)->click();
    }
    void SelectPage(int templateId) { Item<QTabWidget>(kTabs)->setCurrentIndex(TabOf(templateId)); }
    bool Checked(int templateId, int id) const {
        return PageItem<QAbstractButton>(templateId, id)->isChecked();
    }
    int CurrentTab() const { return Item<QTabWidget>(kTabs)->currentIndex(); }
    // The tab whose page area holds the page.
    int TabOf(int templateId) const {
        auto* tabs = Item<QTabWidget>(kTabs);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(Page(templateId))) return i;
        return -1;
    }

    CUPSModel& Model() { return *app.GetModel(); }
    CFunctionSet& Item(const char* key) { return *Model().GetFunctionSet(key); }

    // The commands the UPS received, in order; Mark and Since give those after a point.
    Commands Transcript() const {
        Commands commands;
        std::istringstream in(ReadFile(dir.File("transcript.txt")));
        for (std::string line; std::getline(in, line);)
            commands.push_back(line.substr(line.find('\t') + 1));
        return commands;
    }
    size_t Mark() const { return Transcript().size(); }
    Commands Since(size_t mark) const {
        Commands all = Transcript();
        return Commands(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    }

    TempDir dir;
    std::unique_ptr<vups::VupsProcess> ups;
    CVarnelApp app;
    std::unique_ptr<TestWindow> window;
};

bool Has(const Commands& commands, const std::string& command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// The buttons that only an identified UPS enables.
constexpr int kIdentifiedButtons[] = {kLoadFile, kSaveFile, kReload, kRestore, kSaveToUps};

// --- one connected window for the whole suite ---------------------------------------------

// Controls of the pages that the tests use.
enum : int {
    kSensitivityBox = 1024,  // Basic: the current value of "SS"
    kSensitivityLow = 1028,  // Basic: "SS" radios, Low (2) and High (3)
    kSensitivityHigh = 1032,
    kRebootDelayBox = 1042,  // Boot: "RBD"
    kRebootDelayEdit = 1059,
    kRebootBatteryBox = 1043,  // Boot: "RBV"
    kRebootBatteryEdit = 1060,
    kSelfTestBox = 1041,       // Boot: "FfFn"
    kReadStatusButton = 1212,  // Basic: shown for the models whose status can be read
};

class ConnectedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetNotifier(&notifier);
        harness = new Harness(
            "zc-dk", {"--answer", std::string("CF3=") + kCf3RbdWriteOnly, "--set", "BsBa=1"});
        ASSERT_TRUE(harness->Connect());
        // Every command of the connect and the full read; the tests tell writes by them.
        for (const auto& c : harness->Transcript()) reads.insert(c);
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
        SetNotifier(nullptr);
    }
    void SetUp() override {
        ASSERT_NE(theConnection, nullptr) << "an earlier test left the window disconnected";
        notifier.messages.clear();
        notifier.answers.clear();
    }
    // The commands since the mark that are no reads.
    Commands WritesSince(size_t mark) const {
        Commands writes;
        for (const auto& c : h.Since(mark))
            if (!reads.count(c)) writes.push_back(c);
        return writes;
    }
    // "Save to UPS" answered Yes, then the write-only question answered `writeOnly`, steps run.
    void SaveToUps(Answer writeOnly = Answer::Yes) {
        notifier.QueueAnswer(Answer::Yes);
        notifier.QueueAnswer(writeOnly);
        h.Click(kSaveToUps);
        ASSERT_TRUE(h.RunSteps());
    }

    static RecordingNotifier notifier;
    static Harness* harness;
    static std::set<std::string> reads;
    Harness& h = *harness;
};
RecordingNotifier ConnectedWindowTest::notifier;
Harness* ConnectedWindowTest::harness = nullptr;
std::set<std::string> ConnectedWindowTest::reads;

TEST_F(ConnectedWindowTest, AutoConnectShowsPortModelAndTheValuesOnThePages) {
    EXPECT_EQ(h.Text(kPort).toStdString(), h.ups->SlavePath());
    EXPECT_EQ(h.Text(kModel), "ZC1500DK");
    EXPECT_EQ(h.Text(kStatus), "");  // the read step removed its wait message
    for (int id : kIdentifiedButtons) EXPECT_TRUE(h.Enabled(id)) << id;
    EXPECT_TRUE(h.Enabled(kAutoConnect));
    EXPECT_TRUE(h.Enabled(kExit));
    // Identified, then every setting read.
    const Commands sent = h.Transcript();
    auto at = [&](const std::string& c) { return std::find(sent.begin(), sent.end(), c); };
    ASSERT_TRUE(Has(sent, "Si ?"));
    EXPECT_LT(at("Si ?"), at("FWV"));
    EXPECT_LT(at("FWV"), at("Rbv ?"));
    EXPECT_TRUE(notifier.messages.empty());

    // The profile's values in the current-value boxes and the inputs.
    struct Case {
        int page, box;
        const char* text;
    } cases[] = {
        {kIddBasic, kSensitivityBox, "Low"},
        {kIddBoot, kRebootBatteryBox, "50 %"},
        {kIddBoot, kSelfTestBox, "Enabled"},
        {kIddBoot, kRebootDelayBox, ""},      // write-only: never read
        {kIddDryContact, 1042, "30 sec."},    // "DBS"
        {kIddLoadSegments, 1049, "10 min."},  // "OCD"
        {kIddInOut, 1023, "100V"},            // "OUT"
        {kIddBattery, 1091, "30%"},           // "BLD"
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.PageText(c.page, c.box).toStdString(), c.text) << c.page << "/" << c.box;
    EXPECT_TRUE(h.Checked(kIddBasic, kSensitivityLow));
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit), "50");
    EXPECT_TRUE(h.PageItem(kIddBoot, kRebootDelayEdit)->isEnabledTo(h.Page(kIddBoot)));
}

TEST_F(ConnectedWindowTest, ReadShowsItsProgressInTheStatusLine) {
    // The read step lets timers run while it works (input waits): one samples the status line.
    QStringList seen;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen << h.Text(kStatus); });
    h.Click(kReload);
    EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsStatusReading));
    sampler.start(0);
    ASSERT_TRUE(h.RunSteps());
    sampler.stop();
    EXPECT_TRUE(seen.contains("Reading the settings 1/48")) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("Reading the settings 48/48"));
    EXPECT_EQ(h.Text(kStatus), "");
}

TEST_F(ConnectedWindowTest, SaveToUpsWritesWhatChangedOnThePagesThenReadsBack) {
    h.ClickOnPage(kIddBasic, kSensitivityHigh);
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "70");
    notifier.QueueAnswer(Answer::Yes);  // write the settings
    const size_t mark = h.Mark();
    h.Click(kSaveToUps);
    EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsStatusWriting));
    ASSERT_TRUE(h.RunSteps());

    // The write-only reboot delay was not set: nothing of it to write, nothing to ask.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Message::YesNo);
    EXPECT_EQ(notifier.messages[0].caption, LoadString(kIdsConfirmWriteCaption));
    EXPECT_EQ(WritesSince(mark), (Commands{"SS3", "RBV070"}));  // in the visiting order
    // Then everything is read again and shows what the UPS holds now.
    const Commands sent = h.Since(mark);
    EXPECT_NE(std::find(std::find(sent.begin(), sent.end(), "SS3"), sent.end(), "Ss ?"),
              sent.end());
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "High");
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryBox), "70 %");
    EXPECT_EQ(h.Text(kStatus), "");
}

TEST_F(ConnectedWindowTest, AStepStartedWhileAnotherBlocksWaitsForIt) {
    // The reload's timer fires while the write lets timers run for its progress.
    h.ClickOnPage(kIddBasic, kSensitivityLow);
    notifier.QueueAnswer(Answer::Yes);
    notifier.QueueAnswer(Answer::Yes);
    const size_t mark = h.Mark();
    h.Click(kSaveToUps);
    h.Click(kReload);
    ASSERT_TRUE(h.RunSteps());
    const Commands sent = h.Since(mark);
    const auto write = std::find(sent.begin(), sent.end(), "SS2");
    ASSERT_NE(write, sent.end());
    // "RRTC" is the last command of a full read: nothing was read inside the write, and the
    // read after it ran once.
    EXPECT_EQ(std::find(sent.begin(), write, "RRTC"), write);
    EXPECT_EQ(std::count(write, sent.end(), "RRTC"), 1);
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");
}

TEST_F(ConnectedWindowTest, WriteOnlyQuestionDecidesWhetherItIsWritten) {
    struct Case {
        Answer answer;
        bool written;
        bool stepStarted;
    } cases[] = {
        {Answer::Cancel, false, false},
        {Answer::Yes, false, true},
        {Answer::No, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        h.SetPageText(kIddBoot, kRebootDelayEdit, "45");
        notifier.QueueAnswer(Answer::Yes);
        notifier.QueueAnswer(c.answer);
        const size_t mark = h.Mark();
        h.Click(kSaveToUps);
        EXPECT_EQ(h.window->PendingStep() == CVarnelDlg::kWriteStep, c.stepStarted);
        ASSERT_TRUE(h.RunSteps());
        EXPECT_EQ(WritesSince(mark), c.written ? Commands{"RBD045"} : Commands{});
        if (!c.stepStarted) {
            EXPECT_TRUE(h.Since(mark).empty());
        }
    }
}

TEST_F(ConnectedWindowTest, NoToTheConfirmationWritesNothing) {
    h.ClickOnPage(kIddBasic, kSensitivityHigh);
    notifier.QueueAnswer(Answer::No);
    h.Click(kSaveToUps);
    EXPECT_EQ(h.window->PendingStep(), 0);
    EXPECT_EQ(notifier.messages.size(), 1u);
    h.ClickOnPage(kIddBasic, kSensitivityLow);
}

// Records where the keyboard focus is when an error shows.
class FocusNotingNotifier : public RecordingNotifier {
public:
    void ShowError(const std::string& text, const std::string& caption = {}) override {
        focusAtError.push_back(QApplication::focusWidget());
        RecordingNotifier::ShowError(text, caption);
    }
    std::vector<QWidget*> focusAtError;
};

// A page other than the first fails its check, while the user is on the first page with the
// focus on the tab bar: the failing page is chosen and its input has the focus, its text selected,
// already while the message shows. Nothing is asked, no file dialog opens.
TEST_F(ConnectedWindowTest, AValidationFailureChoosesThePageAndPutsTheFocusOnTheInput) {
    Harness& w = h;
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    auto* edit = w.PageItem<QLineEdit>(kIddBoot, kRebootBatteryEdit);
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"abc", "Reboot Battery Level (%): Enter a whole number."},  // the data exchange
        {"150", "Invalid value : Reboot Battery level"},             // the row's rule
    };
    const int dialogs = w.window->fileDialogs;
    const size_t mark = w.Mark();
    FocusNotingNotifier noting;
    SetNotifier(&noting);
    for (const auto& c : cases)
        for (int button : {kSaveToUps, kSaveFile}) {
            SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(button));
            w.SetPageText(kIddBoot, kRebootBatteryEdit, c.typed);
            w.SelectPage(kIddBasic);
            w.Item<QTabWidget>(kTabs)->tabBar()->setFocus();
            noting.messages.clear();
            noting.focusAtError.clear();
            w.Click(button);
            EXPECT_EQ(w.CurrentTab(), w.TabOf(kIddBoot));
            EXPECT_TRUE(w.Page(kIddBoot)->isVisible());
            EXPECT_FALSE(w.Page(kIddBasic)->isVisible());
            EXPECT_EQ(noting.ErrorTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(noting.focusAtError, std::vector<QWidget*>{edit});
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), c.typed);
            EXPECT_EQ(w.window->PendingStep(), 0);
        }
    SetNotifier(&notifier);
    EXPECT_EQ(w.window->fileDialogs, dialogs);
    EXPECT_TRUE(w.Since(mark).empty());
    w.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
}

TEST_F(ConnectedWindowTest, RestoreSendsDAndReadsAgain) {
    notifier.QueueAnswer(Answer::No);
    size_t mark = h.Mark();
    h.Click(kRestore);
    EXPECT_EQ(h.window->PendingStep(), 0);
    EXPECT_EQ(notifier.messages.at(0).caption, LoadString(kIdsConfirmDefaultCaption));

    h.ClickOnPage(kIddBasic, kSensitivityHigh);
    SaveToUps();
    ASSERT_EQ(h.PageText(kIddBasic, kSensitivityBox), "High");

    notifier.QueueAnswer(Answer::Yes);
    mark = h.Mark();
    h.Click(kRestore);
    EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsStatusRestoring));
    ASSERT_TRUE(h.RunSteps());
    const Commands sent = h.Since(mark);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "D");
    EXPECT_TRUE(Has(sent, "Ss ?"));
    // The profile's values again, in the boxes and the inputs.
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");
    EXPECT_TRUE(h.Checked(kIddBasic, kSensitivityLow));
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit), "50");
}

TEST_F(ConnectedWindowTest, SaveFileTakesThePagesAndLoadFilePutsTheFileIntoThem) {
    const std::string path = h.dir.File("ups.dat");
    h.window->saveName = QString::fromStdString(path);
    h.ClickOnPage(kIddBasic, kSensitivityHigh);
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "77");
    const size_t mark = h.Mark();
    h.Click(kSaveFile);
    const std::string text = ReadFile(path);
    // The inputs, not the UPS's values: nothing was written to the UPS.
    EXPECT_NE(text.find("\r\nSS,3\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nRBV,077\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("RRTCWR"), std::string::npos);  // actions are never stored
    // The write-only reboot delay has no value until the operator gives it one.
    EXPECT_EQ(text.find("RBD,"), std::string::npos);
    EXPECT_EQ(notifier.ErrorTexts(),
              (std::vector<std::string>{
                  FormatMessage(LoadString(kIdsSettingsLeftOut), {"Reboot Delay Time (RBD)"})}));
    notifier.messages.clear();

    std::ofstream(path, std::ios::binary) << "SS,2\r\nNOPE,1\r\nRBV,060\n";
    h.window->loadName = QString::fromStdString(path);
    h.Click(kLoadFile);
    EXPECT_TRUE(h.Checked(kIddBasic, kSensitivityLow));
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit), "60");
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");  // the UPS's value stays
    EXPECT_TRUE(h.Since(mark).empty());                        // nothing goes to the UPS
    EXPECT_EQ(notifier.ErrorTexts(),
              (std::vector<std::string>{FormatMessage(LoadString(kIdsFileLinesNotUsed),
                                                      {"Line 2: \"NOPE\" is not a setting"})}));
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
}

TEST_F(ConnectedWindowTest, LoadFileTakesWhatItCanOfAHostileFileAndNamesEveryLineItDidNot) {
    // The UPS's alarm is OFF at Anytime; the reboot battery level 50.
    const int kAlarmOn = 1030, kAlarmOffAnytime = 1039;
    const std::string alarm = "Audible Alarm(Active/Stop) (BsBa)";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> unused;  // the lines the message names; none: no message
        int alarmChecked;                 // the alarm's radio afterwards
        const char* rebootBattery;        // the reboot battery level's edit afterwards
    };
    std::string manyUnknown;
    for (int i = 1; i <= 23; ++i) manyUnknown += "K" + std::to_string(i) + ",1\n";
    std::vector<std::string> twentyNamed;
    for (int i = 1; i <= 20; ++i)
        twentyNamed.push_back("Line " + std::to_string(i) + ": \"K" + std::to_string(i) +
                              "\" is not a setting");
    twentyNamed.push_back("... and 3 more lines");
    // clang-format off
    const Case cases[] = {
        {"a value the alarm's rule rejects", "BsBa,7\r\nRBV,060\r\n",
         {"Line 1: " + alarm + ": \"7\" is not a valid value"}, kAlarmOffAnytime, "60"},
        {"bytes that are no text", "BsBa,\xff\xfe\r\n",
         {"Line 1: " + alarm + ": the value holds characters the UPS cannot take"},
         kAlarmOffAnytime, "50"},
        {"an escape in a value", "RBV,0\x1b[2J60\r\nBsBa,0\r\n",
         {"Line 1: Reboot Battery level (RBV): the value holds characters the UPS cannot take"},
         kAlarmOn, "50"},
        {"an action and a key no setting has", "RRTCWR,1351004135140\r\n\r\nrbv,060\r\n",
         {"Line 1: Calendar Setting (RRTCWR): this UPS does not take it from a file",
          "Line 3: \"rbv\" is not a setting"},
         kAlarmOffAnytime, "50"},
        {"a key of 5000 characters", std::string(5000, 'A') + "\x1b,1\r\n",
         {"Line 1: \"" + std::string(40, 'A') + "...\" is not a setting"}, kAlarmOffAnytime,
         "50"},
        {"many unusable lines", manyUnknown + "RBV,060\n", twentyNamed, kAlarmOffAnytime, "60"},
        {"a file without a line end", "RBV,060", {}, kAlarmOffAnytime, "60"},
    };
    // clang-format on
    const std::string path = h.dir.File("hostile.dat");
    h.window->loadName = QString::fromStdString(path);
    const size_t mark = h.Mark();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.ClickOnPage(kIddBasic, kAlarmOffAnytime);
        h.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
        notifier.messages.clear();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        h.Click(kLoadFile);
        std::string lines;
        for (const auto& line : c.unused) lines += (lines.empty() ? "" : "\n") + line;
        EXPECT_EQ(notifier.ErrorTexts(),
                  c.unused.empty()
                      ? std::vector<std::string>{}
                      : std::vector{FormatMessage(LoadString(kIdsFileLinesNotUsed), {lines})});
        EXPECT_TRUE(h.Checked(kIddBasic, c.alarmChecked));
        EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit).toStdString(), c.rebootBattery);
    }

    // What cannot be read as a settings file changes nothing and says so.
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string(300 * 1024, 'x');  // larger than any settings file
    for (const std::string& unreadable : {path, h.dir.Path()}) {
        notifier.messages.clear();
        h.window->loadName = QString::fromStdString(unreadable);
        h.Click(kLoadFile);
        EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{"Failed in reading the file"}));
        EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit).toStdString(), "50");
    }
    EXPECT_TRUE(h.Since(mark).empty());  // Load File never talks to the UPS
    h.ClickOnPage(kIddBasic, kAlarmOffAnytime);
}

TEST_F(ConnectedWindowTest, LoadFileOfASlowSourceKeepsTheWindowPaintingAndSaysWhatItWaitsFor) {
    const std::string fifo = h.dir.File("slow.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The writer gives the file only once the window has been seen waiting for it.
    std::atomic<bool> seenWaiting{false};
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);  // until the window opens it
        for (int i = 0; i < 1000 && !seenWaiting; ++i) usleep(10000);
        EXPECT_EQ(write(fd, "RBV,060\n", 8), 8);
        close(fd);
    });
    QString status;
    bool waitCursor = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        status = h.Text(kStatus);
        waitCursor = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seenWaiting = true;
    });
    sampler.start(0);
    h.window->loadName = QString::fromStdString(fifo);
    notifier.messages.clear();
    h.Click(kLoadFile);
    sampler.stop();
    writer.join();
    ASSERT_TRUE(seenWaiting) << "the window did not run its timers while it waited";
    EXPECT_EQ(status.toStdString(), FormatMessage(LoadString(kIdsStatusReadingFile), {fifo}));
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryEdit), "60");
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(h.Text(kStatus), "");
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
}

TEST_F(ConnectedWindowTest, FileDialogCancelledDoesNothing) {
    h.window->saveName.clear();
    h.window->loadName.clear();
    h.Click(kSaveFile);
    h.Click(kLoadFile);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(ConnectedWindowTest, AFileThatCannotBeReadShowsTheReadError) {
    h.window->loadName = QString::fromStdString(h.dir.File("missing.dat"));
    h.Click(kLoadFile);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Message::Error);
    EXPECT_EQ(notifier.messages[0].text, "Failed in reading the file");
    EXPECT_EQ(notifier.messages[0].caption, "File reading error");
}

TEST_F(ConnectedWindowTest, AFailedSaveLeavesTheEarlierFileWhole) {
    const std::string path = h.dir.File("kept.dat");
    h.window->saveName = QString::fromStdString(path);
    h.Click(kSaveFile);
    const std::string before = ReadFile(path);
    ASSERT_GT(before.size(), 100u);
    notifier.messages.clear();

    // Files of this process may not grow beyond 16 bytes: the new file fails part-way.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "99");
    h.Click(kSaveFile);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile(path), before);
    // No temporary file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(h.dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("kept") != std::string::npos) {
            EXPECT_EQ(name, "kept.dat");
        }
    }
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].text, "Failed in saving the file");
    EXPECT_EQ(notifier.messages[0].caption, "File saving error");
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "50");
}

TEST_F(ConnectedWindowTest, AutoConnectWhileConnectedResetsFirst) {
    h.Click(kAutoConnect);
    EXPECT_EQ(theConnection, nullptr);
    EXPECT_EQ(h.Text(kPort), "Not connected");
    EXPECT_EQ(h.Text(kModel), "Not connected");
    EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsStatusConnecting));
    for (int id : kIdentifiedButtons) EXPECT_FALSE(h.Enabled(id)) << id;
    // The pages are back to their disconnected state: empty and disabled.
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "");
    EXPECT_FALSE(h.PageItem(kIddBoot, kRebootBatteryEdit)->isEnabledTo(h.Page(kIddBoot)));
    ASSERT_TRUE(h.RunSteps());
    EXPECT_NE(theConnection, nullptr);
    EXPECT_EQ(h.Text(kModel), "ZC1500DK");
    for (int id : kIdentifiedButtons) EXPECT_TRUE(h.Enabled(id)) << id;
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");
}

// Another Varnel program at work on the UPS: Auto Connect waits its turn, says for whom in the
// status line, keeps running its timers (and painting) meanwhile, then connects.
TEST_F(ConnectedWindowTest, AutoConnectWaitsForAnotherVarnelProgramAndSaysForWhom) {
    h.Click(kAutoConnect);  // lets go of the port; the connect step waits for the event loop
    ASSERT_EQ(theConnection, nullptr);
    const std::string lockFile = LockFileOf(h.ups->SlavePath());
    ::unlink(lockFile.c_str());
    test::ProgramResult other;
    std::thread otherRun(
        [&] { other = test::RunProgram(VARNELCTL_PROGRAM, {"--port", h.ups->SlavePath(), "show"}); });
    for (int i = 0; i < 1000 && ReadLockFilePid(lockFile) == 0; ++i) usleep(10000);
    const int otherPid = ReadLockFilePid(lockFile);
    ASSERT_NE(otherPid, 0);

    QStringList seen;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen << h.Text(kStatus); });
    sampler.start(0);
    const bool done = h.RunSteps();
    sampler.stop();
    otherRun.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(other.status, 0) << other.err;
    const QString waiting = QString::fromStdString(
        StringPrintf("Waiting for varnelctl (process %d), which is using the UPS…", otherPid));
    EXPECT_FALSE(seen.filter(waiting).isEmpty()) << seen.join(" | ").toStdString();
    EXPECT_NE(theConnection, nullptr);
    EXPECT_EQ(h.Text(kModel), "ZC1500DK");
    EXPECT_TRUE(notifier.messages.empty());
}

// --- windows of their own --------------------------------------------------------------------

class WindowTest : public ::testing::Test {
protected:
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
};

TEST_F(WindowTest, StartsDisconnected) {
    Harness h("");
    EXPECT_EQ(h.window->windowTitle(), "Varnel");
    EXPECT_EQ(h.Text(kPort), "Not connected");
    EXPECT_EQ(h.Text(kModel), "Not connected");
    for (int id : kIdentifiedButtons) EXPECT_FALSE(h.Enabled(id)) << id;
    EXPECT_TRUE(h.Enabled(kAutoConnect));
    EXPECT_TRUE(h.Enabled(kExit));
    EXPECT_EQ(h.window->PendingStep(), 0);
}

TEST_F(WindowTest, NoUpsShowsDidNotExistAndStaysDisconnected) {
    Harness h("");
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{"The connected UPS did not exist"}));
    EXPECT_EQ(theConnection, nullptr);
    EXPECT_EQ(h.Text(kPort), "Not connected");
    for (int id : kIdentifiedButtons) EXPECT_FALSE(h.Enabled(id)) << id;
}

TEST_F(WindowTest, IdentificationDecidesRestoreDecimalVoltageAndReadStatus) {
    struct Case {
        const char* profile;
        Commands options;
        bool restore;
        bool decimal;
        bool readStatus;
    } cases[] = {
        {"zc-dk", {}, true, false, false},
        // CF3 byte 1 bit 1 cleared: the UPS cannot restore its factory settings.
        {"zc-dk", {"--answer", "CF3=10110000 01100011 11110110 11111101 *01"}, false, false, false},
        {"t3qe", {"--answer", "FWV=M:2.10"}, true, true, false},
        {"t3qe", {"--answer", "FWV=M:1.90"}, true, false, false},
        {"kt-pm", {}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + (c.options.empty() ? "" : c.options[1]));
        Harness h(c.profile, c.options);
        EXPECT_TRUE(h.PageItem(kIddBasic, kReadStatusButton)->isHidden());
        h.Click(kAutoConnect);
        // Identified: the read step is next.
        ASSERT_TRUE(h.RunSteps(CVarnelDlg::kReadStep));
        EXPECT_EQ(h.Enabled(kRestore), c.restore);
        EXPECT_TRUE(h.Enabled(kSaveToUps));
        EXPECT_EQ(DecimalOutputVoltageMode(), c.decimal);
        EXPECT_EQ(!h.PageItem(kIddBasic, kReadStatusButton)->isHidden(), c.readStatus);
        EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsStatusReading));
    }
}

TEST_F(WindowTest, SaveToUpsRecordsEachWriteAndSaysWhenTheJournalIsAbsent) {
    Harness h("zc-dk");
    ASSERT_TRUE(h.Connect());
    test::ScopedRecordingJournal journal;
    const std::optional<std::string> before = h.Item("RBV").GetLastRead();
    ASSERT_TRUE(before.has_value());
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "80");
    notifier.QueueAnswer(Answer::Yes);
    h.Click(kSaveToUps);
    ASSERT_TRUE(h.RunSteps());
    ASSERT_EQ(journal.records.size(), 1u);
    const ChangeRecord& r = journal.records[0];
    EXPECT_EQ(r.key, "RBV");
    EXPECT_EQ(r.before, before);
    EXPECT_EQ(r.value, "080");
    EXPECT_EQ(r.result, ChangeResult::kWritten);
    EXPECT_EQ(r.port, h.ups->SlavePath());
    EXPECT_EQ(r.model, "ZC1500DK");

    // No journal: the write goes through, and the status line says so once it is free.
    journal.unavailable = "no journal: /run/systemd/journal/socket is missing";
    ResetJournalUnavailableNotice();
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "90");
    notifier.QueueAnswer(Answer::Yes);
    h.Click(kSaveToUps);
    ASSERT_TRUE(h.RunSteps());
    ResetJournalUnavailableNotice();
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryBox), "90 %");
    EXPECT_EQ(h.Text(kStatus).toStdString(), LoadString(kIdsJournalUnavailable));
    EXPECT_NE(h.Item(kStatus)->toolTip().toStdString().find(
                  "no journal: /run/systemd/journal/socket is missing"),
              std::string::npos);
}

TEST_F(WindowTest, ModelQueryRefusedLeavesTheWorkflowsOff) {
    Harness h("zc-dk", {"--nak", "Si ?"});
    ASSERT_TRUE(h.Connect());
    EXPECT_NE(theConnection, nullptr);  // the connection stays
    EXPECT_EQ(h.Text(kModel), "Not connected");
    EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{"Failed in getting the UPS model"}));
    for (int id : kIdentifiedButtons) EXPECT_FALSE(h.Enabled(id)) << id;
}

TEST_F(WindowTest, RefusedWriteReadsOnlyTheValueBoxesAndRefusedRestoreSays135) {
    Harness h("zc-dk", {"--nak", "SS*,D"});
    ASSERT_TRUE(h.Connect());
    h.ClickOnPage(kIddBasic, kSensitivityHigh);
    h.SetPageText(kIddBoot, kRebootBatteryEdit, "70");
    notifier.QueueAnswer(Answer::Yes);
    size_t mark = h.Mark();
    h.Click(kSaveToUps);
    ASSERT_TRUE(h.RunSteps(CVarnelDlg::kReadAfterFailedWriteStep));
    EXPECT_EQ(notifier.ErrorTexts(),
              (std::vector<std::string>{"UPS write error : Input voltage sensitivity"}));
    ASSERT_TRUE(h.RunSteps());
    const Commands sent = h.Since(mark);
    EXPECT_TRUE(Has(sent, "SS3"));
    EXPECT_TRUE(Has(sent, "RBV070"));  // the other setting is still written
    EXPECT_TRUE(Has(sent, "Ss ?"));    // and everything read again
    // Only the current-value boxes show what the UPS holds; the inputs keep the operator's.
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");
    EXPECT_TRUE(h.Checked(kIddBasic, kSensitivityHigh));
    EXPECT_EQ(h.PageText(kIddBoot, kRebootBatteryBox), "70 %");

    notifier.messages.clear();
    notifier.QueueAnswer(Answer::Yes);
    mark = h.Mark();
    h.Click(kRestore);
    ASSERT_TRUE(h.RunSteps());
    EXPECT_EQ(h.Since(mark), Commands{"D"});  // no read follows
    EXPECT_EQ(notifier.ErrorTexts(),
              (std::vector<std::string>{
                  "The command to return all the UPS settings to default settings failed."}));
}

// A model no family row knows offers only "Normal Range" while its UPS holds "1": Auto Connect
// reads through without a message box (the read after a save is the same step); the frequency
// range's value box names the UPS's value in its tooltip.
TEST_F(WindowTest, AFrequencyRangeTheModelDoesNotOfferHoldsUpNoRead) {
    Harness h("zc-dk", {"--answer", "Si ?=VX1500"});
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(h.Text(kModel), "VX1500");
    EXPECT_TRUE(notifier.messages.empty()) << notifier.messages[0].text;
    EXPECT_EQ(h.PageText(kIddInOut, 1085), "");
    EXPECT_EQ(h.PageItem(kIddInOut, 1085)->toolTip(),
              "The UPS holds 1, which this model's list does not offer");
    EXPECT_EQ(h.PageItem<QComboBox>(kIddInOut, 1096)->currentIndex(), -1);
    EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "Low");  // the other rows are shown
}

TEST_F(WindowTest, ExceptionsOfAStepAreLoggedNotShown) {
    // The UPS stops answering after its capability words: three reads in a row time out and
    // the read step ends.
    Harness h("zc-dk", {"--silent", "Rbd ?,OD ?"});
    test::LogCapture log;
    ASSERT_TRUE(h.Connect());
    EXPECT_NE(log.Text().find("Catch 1000 on LoadSetting\n"), std::string::npos) << log.Text();
    EXPECT_EQ(h.Text(kStatus), "");
}

TEST_F(WindowTest, ExitDropsTheConnectionAndAccepts) {
    Harness h("zc-dk");
    h.Click(kAutoConnect);
    ASSERT_TRUE(h.RunSteps(CVarnelDlg::kReadStep));
    h.Click(kExit);
    EXPECT_EQ(theConnection, nullptr);
    EXPECT_EQ(h.window->result(), QDialog::Accepted);
    EXPECT_FALSE(h.window->isVisible());
}

TEST_F(WindowTest, EightPagesInTabOrderTurnedByKeysFromAnywhere) {
    Harness h("");
    auto* tabs = h.Item<QTabWidget>(kTabs);
    ASSERT_EQ(tabs->count(), 8);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Basic", "Boot", "UPS Dry Contact", "Load Segments", "In/Out",
                                   "Battery", "LCD, Other", "Send Command"}));
    EXPECT_EQ(h.Page(kIddBasic)->objectName(), "2000");
    EXPECT_EQ(h.Page(kIddSendCommand)->objectName(), "2007");
    // Only the page of the selected tab is shown.
    for (IUpsSettingTabPage* page : h.window->Pages())
        EXPECT_EQ(dynamic_cast<QWidget*>(page)->isVisible(), page == h.window->Pages()[0]);

    // The keys reach the focused button, outside the tab control.
    h.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.window.get()));
    QWidget* button = h.Item(kAutoConnect);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 1);
    QTest::keyClick(button, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 2);
    QTest::keyClick(button, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(h.CurrentTab(), 7);  // round to the last
    EXPECT_TRUE(h.Page(kIddSendCommand)->isVisible());
    EXPECT_FALSE(h.Page(kIddBasic)->isVisible());
}

TEST_F(WindowTest, ControlsFollowTheWindowWhenItGrows) {
    Harness h("");
    QWidget& w = *h.window;
    auto rect = [&](int id) { return h.Item(id)->geometry(); };
    const QRect exit = rect(kExit), tabs = rect(kTabs), status = rect(kStatus),
                save = rect(kSaveToUps), reload = rect(kReload), box = rect(1123);
    w.resize(w.width() + 200, w.height() + 100);
    QCoreApplication::processEvents();
    // Top right, right and bottom, left and bottom, all four edges, left right and bottom.
    EXPECT_EQ(rect(kExit), exit.translated(200, 0));
    EXPECT_EQ(rect(kSaveToUps), save.translated(200, 100));
    EXPECT_EQ(rect(kReload), reload.translated(0, 100));
    EXPECT_EQ(rect(kTabs), tabs.adjusted(0, 0, 200, 100));
    EXPECT_EQ(rect(kStatus), status.adjusted(0, 100, 200, 100));
    EXPECT_EQ(rect(1123), box.adjusted(0, 0, 200, 0));
    // Never smaller than the template.
    EXPECT_GE(w.minimumWidth(), exit.right());
}

// --- fault cases: what is sent, shown, said and saved -----------------------------------------

// Controls of the pages that the fault cases look at.
enum : int {
    kMemoBox = 1112,  // LCD, Other: "MemRMemW"
    kMemoEdit = 1113,
};

std::string NotRead(const std::string& labels) {
    return FormatMessage(LoadString(kIdsSettingsNotRead), {labels});
}
std::string LeftOut(const std::string& names) {
    return FormatMessage(LoadString(kIdsSettingsLeftOut), {names});
}

// The lines of a settings file, without their line ends.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool HasKey(const std::vector<std::string>& lines, const std::string& key) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(key + ",", 0) == 0; });
}

class FaultTest : public WindowTest {
protected:
    // The commands of a Save to UPS that are no reads of the connect.
    static Commands Writes(const Commands& sent, const std::set<std::string>& reads) {
        Commands writes;
        for (const auto& c : sent)
            if (!reads.count(c)) writes.push_back(c);
        return writes;
    }
    static void ExpectDisconnected(Harness& h) {
        EXPECT_EQ(theConnection, nullptr);
        EXPECT_EQ(h.Text(kPort), "Not connected");
        for (int id : kIdentifiedButtons) EXPECT_FALSE(h.Enabled(id)) << id;
        EXPECT_EQ(h.PageText(kIddBasic, kSensitivityBox), "");
        // A button that is off does nothing: nothing is read, written or saved.
        const size_t mark = h.Mark();
        for (int id : kIdentifiedButtons) h.Click(id);
        EXPECT_EQ(h.window->PendingStep(), 0);
        EXPECT_EQ(h.window->fileDialogs, 0);
        EXPECT_EQ(h.Mark(), mark);
    }
};

// One fault of the UPS, a row of the table below: Auto Connect, then Save to UPS (after the
// operator's changes, if any), then Save File.
struct FaultCase {
    const char* name;
    Commands faults;      // varnel-vups options
    std::string notRead;  // the settings the reads name as not read ("" for none)
    struct Shown {
        int page, id;
        std::string text;
    };
    std::vector<Shown> shows;  // texts of value boxes and edits after Auto Connect
    std::function<void(Harness&)> operatorChanges;
    Commands writes;                     // what Save to UPS sends besides reads
    std::string writeError;              // the message of Save to UPS's write ("" for none)
    std::vector<std::string> fileHas;    // lines of the settings file Save File writes
    std::vector<std::string> fileLacks;  // keys it leaves out (and names)
};

const std::vector<FaultCase>& FaultCases() {
    const std::string memo = "Server room A       ";
    // clang-format off
    static const std::vector<FaultCase> cases = {
        {"RefusedRead", {"--nak", "Rbd ?"}, "Reboot Delay Time",
         {{kIddBoot, kRebootDelayBox, "Not read"}, {kIddBoot, kRebootDelayEdit, ""},
          {kIddBoot, kRebootBatteryBox, "50 %"}},
         [](Harness& h) { h.SetPageText(kIddBoot, kRebootBatteryEdit, "70"); },
         {"RBV070"}, "",  // not the reboot delay the UPS did not give
         {"RBV,070", "BsBa,1", "MemRMemW," + memo}, {"RBD"}},
        {"LateFirstRead", {"--late", "Rbd ?"}, "Reboot Delay Time",
         {{kIddBoot, kRebootDelayBox, "Not read"}, {kIddBoot, kRebootBatteryBox, "50 %"},
          {kIddBasic, kSensitivityBox, "Normal"}},
         nullptr, {}, "",
         {"RBV,050", "SS,1", "MemRMemW," + memo}, {"RBD"}},
        {"LateMemo", {"--late", "MemR"}, "Memorandum",
         {{kIddLcdOther, kMemoBox, "Not read"}, {kIddLcdOther, kMemoEdit, ""}},
         nullptr, {}, "",  // no MemW1/MemW2 of an empty memo
         {"RBV,050", "BsBa,1"}, {"MemRMemW"}},
        {"RefusedWrite", {"--nak", "SS*"}, "",
         {{kIddBasic, kSensitivityBox, "Normal"}},
         [](Harness& h) {
             h.ClickOnPage(kIddBasic, kSensitivityHigh);
             h.SetPageText(kIddBoot, kRebootBatteryEdit, "70");
         },
         {"SS3", "RBV070"}, "UPS write error : Input voltage sensitivity",
         // The pages' inputs: the refused sensitivity as the operator left it.
         {"SS,3", "RBV,070", "MemRMemW," + memo}, {}},
        {"SplitAnswers", {"--split", "1:5", "--split-only", "Si ?,FWV,CF3,Ss ?,Rbd ?,Rbv ?,MemR"}, "",
         {{kIddBasic, kSensitivityBox, "Normal"}, {kIddBoot, kRebootBatteryBox, "50 %"},
          {kIddLcdOther, kMemoBox, memo}, {kIddLcdOther, kMemoEdit, "Server room A"}},
         nullptr, {}, "",  // the memo shown without its blanks is not written again
         {"SS,1", "RBD,000", "RBV,050", "BsBa,1", "MemRMemW," + memo}, {}},
    };
    // clang-format on
    return cases;
}

class FaultCaseTest : public FaultTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FaultCaseTest, WhatTheWindowSendsShowsSaysAndSaves) {
    const FaultCase& c = FaultCases()[GetParam()];
    const std::vector<std::string> notRead =
        c.notRead.empty() ? std::vector<std::string>{} : std::vector{NotRead(c.notRead)};
    Commands options = {"--set", "RBV=050", "--set", "BsBa=1"};
    options.insert(options.end(), c.faults.begin(), c.faults.end());
    Harness h("zc-4dk", options);
    ASSERT_TRUE(h.Connect());
    // One message names what could not be read; the rest is shown, and can be written.
    EXPECT_EQ(notifier.ErrorTexts(), notRead);
    for (int id : kIdentifiedButtons) EXPECT_TRUE(h.Enabled(id)) << id;
    for (const auto& s : c.shows)
        EXPECT_EQ(h.PageText(s.page, s.id).toStdString(), s.text) << s.page << "/" << s.id;
    const Commands connect = h.Transcript();
    const std::set<std::string> reads(connect.begin(), connect.end());

    notifier.messages.clear();
    if (c.operatorChanges) c.operatorChanges(h);
    notifier.QueueAnswer(Answer::Yes);
    const size_t mark = h.Mark();
    h.Click(kSaveToUps);
    ASSERT_TRUE(h.RunSteps());
    EXPECT_EQ(Writes(h.Since(mark), reads), c.writes);
    std::vector<std::string> saveSays = notRead;  // the read after the write
    if (!c.writeError.empty()) saveSays.insert(saveSays.begin(), c.writeError);
    EXPECT_EQ(notifier.ErrorTexts(), saveSays);

    notifier.messages.clear();
    const std::string path = h.dir.File("ups.dat");
    h.window->saveName = QString::fromStdString(path);
    h.Click(kSaveFile);
    const std::vector<std::string> lines = FileLines(path);
    for (const auto& line : c.fileHas)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    std::string leftOut;
    for (const auto& key : c.fileLacks) {
        EXPECT_FALSE(HasKey(lines, key)) << key;
        leftOut +=
            (leftOut.empty() ? "" : ", ") + h.Item(key.c_str()).GetLabel() + " (" + key + ")";
    }
    EXPECT_EQ(notifier.ErrorTexts(),
              c.fileLacks.empty() ? std::vector<std::string>{} : std::vector{LeftOut(leftOut)});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultCaseTest, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(FaultCases()[info.param].name);
                         });

TEST_F(FaultTest, AUpsLostMidReadLeavesTheWindowDisconnected) {
    // Unplugged in the middle of the read after Auto Connect.
    {
        Harness h("zc-4dk", {"--unplug-after", "20"});
        ASSERT_TRUE(h.Connect());
        EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{LoadString(kIdsLinkLost)}));
        EXPECT_EQ(h.Transcript().size(), 20u);  // the read stopped at the lost link
        ExpectDisconnected(h);
    }
    // Unplugged in the middle of "Reload from UPS", after a connect that read everything. The
    // answers come 20 ms late, so that the read is shown under way between its repaints.
    notifier.messages.clear();
    Harness h("zc-4dk", {"--delay", "20"});
    ASSERT_TRUE(h.Connect());
    ASSERT_TRUE(notifier.messages.empty());
    QTimer unplug;
    QObject::connect(&unplug, &QTimer::timeout, [&] {
        int done = 0, total = 0;
        if (std::sscanf(h.Text(kStatus).toStdString().c_str(), "Reading the settings %d/%d",
                        &done, &total) != 2 ||
            done < 10 || done >= total)
            return;
        unplug.stop();
        h.ups->Stop();
    });
    unplug.start(0);
    h.Item(kReload)->setFocus();
    h.Click(kReload);
    ASSERT_TRUE(h.RunSteps());
    EXPECT_FALSE(unplug.isActive()) << "the read did not come to the tenth setting";
    EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{LoadString(kIdsLinkLost)}));
    // The focus left the disabled Reload for the one thing there is to do.
    EXPECT_EQ(QApplication::focusWidget(), h.Item(kAutoConnect));
    ExpectDisconnected(h);
}

// Every write of the window ends as Save to UPS does when the UPS has gone away: the link's
// message, the disconnected state, the focus on Auto Connect, and the write recorded as lost.
TEST_F(FaultTest, AUpsLostAtAnyWriteOfTheWindowLeavesItDisconnected) {
    enum : int {
        kClockSync = 1115,     // LCD/Other page
        kLogReset = 1116,      // LCD/Other page
        kCounterReset = 1117,  // Battery page
        kCommandEdit = 1056,   // Send Command page
        kCommandSend = 1055,
    };
    struct Case {
        const char* name;
        std::vector<Answer> answers;  // to the confirmations
        int page, button;             // page 0: a button of the window
        const char* key;
    };
    const Case cases[] = {
        {"Restore Factory Setting", {Answer::Yes}, 0, kRestore, "D"},
        {"clock sync", {}, kIddLcdOther, kClockSync, "RRTCWR"},
        {"log reset", {Answer::Ok}, kIddLcdOther, kLogReset, "DLOG"},
        {"battery counter reset", {Answer::Ok}, kIddBattery, kCounterReset, "BLACRBLACW"},
        {"raw command", {}, kIddSendCommand, kCommandSend, "SendCommand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.messages.clear();
        Harness h("zc-4dk");
        ASSERT_TRUE(h.Connect());
        ASSERT_TRUE(notifier.messages.empty());
        test::ScopedRecordingJournal journal;
        if (c.page == kIddSendCommand) h.SetPageText(kIddSendCommand, kCommandEdit, "RBD090");
        QAbstractButton* button =
            c.page ? h.PageItem<QAbstractButton>(c.page, c.button) : h.Item<QPushButton>(c.button);
        if (c.page) h.SelectPage(c.page);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus();
        for (Answer a : c.answers) notifier.QueueAnswer(a);
        h.ups->Stop();  // unplugged
        button->click();
        ASSERT_TRUE(h.RunSteps());
        EXPECT_EQ(notifier.ErrorTexts(), (std::vector<std::string>{LoadString(kIdsLinkLost)}));
        EXPECT_EQ(QApplication::focusWidget(), h.Item(kAutoConnect));
        ExpectDisconnected(h);
        ASSERT_EQ(journal.records.size(), 1u);
        EXPECT_EQ(journal.records[0].key, c.key);
        EXPECT_EQ(journal.records[0].result, ChangeResult::kLinkLost);
    }
}

// --- the settings file of both programs -----------------------------------------------------

class FileTest : public WindowTest {};

TEST_F(FileTest, SaveFileWritesTheFileVarnelctlSaveWritesForTheSameUps) {
    // The memo, which the UPS fills with blanks and the edit shows without them, included.
    Harness h("zc-4dk", {"--set", "MemRMemW=Rack 4"});
    const std::string byVarnelctl = h.dir.File("varnelctl.dat");
    const test::ProgramResult saved =
        test::RunProgram(VARNELCTL_PROGRAM, {"--port", h.ups->SlavePath(), "save", byVarnelctl});
    ASSERT_EQ(saved.status, 0) << saved.err;

    ASSERT_TRUE(h.Connect());
    const std::string byWindow = h.dir.File("window.dat");
    h.window->saveName = QString::fromStdString(byWindow);
    h.Click(kSaveFile);
    EXPECT_TRUE(notifier.messages.empty());
    const std::string file = ReadFile(byWindow);
    EXPECT_NE(file.find("\r\nMemRMemW,Rack 4              \r\n"), std::string::npos) << file;
    EXPECT_EQ(file, ReadFile(byVarnelctl));
}

// --- the window on the screen -----------------------------------------------------------------

// CTest runs this suite on three offscreen screens: 1024x720, what a 1024x768 laptop screen
// leaves below a panel, 1024x768 and 1600x1200; the window meets each system font of
// test::kUiFonts. A Japanese or Chinese desktop has the CJK face as its system font, whose lines
// are a third taller than the Latin font's.
class ScreenFitTest : public WindowTest {
protected:
    // The size of a template built in the current language and font.
    static QSize TemplateSize(int templateId) {
        QWidget probe;
        BuildDialog(&probe, templateId);
        return probe.size();
    }
    static QScrollArea* AreaOf(QWidget* page) {
        for (QWidget* w = page; w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
        return nullptr;
    }
    // Chooses the page's tab, as the user does.
    static CUpsTabBase* Choose(Harness& h, IUpsSettingTabPage* p) {
        auto* page = dynamic_cast<CUpsTabBase*>(p);
        h.Item<QTabWidget>(kTabs)->setCurrentIndex(h.TabOf(page->TemplateId()));
        QCoreApplication::processEvents();
        return page;
    }
    // The controls the page shows.
    static QList<QWidget*> Shown(const CUpsTabBase& page) {
        QList<QWidget*> shown = page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        shown.removeIf([](const QWidget* w) { return w->isHidden(); });
        return shown;
    }
    // Whether the control lies whole in the part of the page its area shows.
    static bool InView(const CUpsTabBase& page, const QWidget& control) {
        const QScrollArea* area = AreaOf(const_cast<CUpsTabBase*>(&page));
        return area->viewport()->rect().contains(
            QRect(control.mapTo(area->viewport(), QPoint(0, 0)), control.size()));
    }
    // Every page, its tab chosen, scrolls as far as the end of its lowest control and no further:
    // a page taller than its area is as tall as it needs to be, not as its template.
    static void ExpectEveryPageReachable(Harness& h) {
        for (IUpsSettingTabPage* p : h.window->Pages()) {
            CUpsTabBase* page = Choose(h, p);
            SCOPED_TRACE(page->TemplateId());
            QScrollArea* area = AreaOf(page);
            ASSERT_NE(area, nullptr);
            const QSize needed = page->minimumSizeHint();
            EXPECT_GE(page->width(), needed.width());
            EXPECT_GE(page->height(), needed.height());
            if (page->height() > area->viewport()->height()) {
                EXPECT_EQ(page->height(), needed.height()) << "scrolls into blank space";
            }
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            const QList<QWidget*> shown = Shown(*page);
            const auto lowest =
                std::max_element(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
                    return a->geometry().bottom() < b->geometry().bottom();
                });
            ASSERT_NE(lowest, shown.end());
            const QPoint bottom =
                (*lowest)->mapTo(area->viewport(), (*lowest)->rect().bottomLeft());
            EXPECT_TRUE(area->viewport()->rect().contains(bottom))
                << (*lowest)->objectName().toStdString() << " ends at " << bottom.y()
                << " in an area " << area->viewport()->height() << " high";
        }
        h.Item<QTabWidget>(kTabs)->setCurrentIndex(0);
    }
    // Every page shows every control it has whole, without a scroll bar.
    static void ExpectEveryPageWhole(Harness& h) {
        for (IUpsSettingTabPage* p : h.window->Pages()) {
            CUpsTabBase* page = Choose(h, p);
            SCOPED_TRACE(page->TemplateId());
            QScrollArea* area = AreaOf(page);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0)
                << "a page " << page->minimumSizeHint().height() << " high in an area "
                << area->viewport()->height() << " high";
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            for (QWidget* control : Shown(*page))
                EXPECT_TRUE(InView(*page, *control)) << control->objectName().toStdString();
        }
        h.Item<QTabWidget>(kTabs)->setCurrentIndex(0);
    }
    // The bottom row and the status line lie below the tab control, inside the window.
    static void ExpectBottomRowShown(const Harness& h) {
        const QRect tabs = h.Item(kTabs)->geometry();
        for (int id : {kReload, kRestore, kSaveToUps, kStatus}) {
            const QRect control = h.Item(id)->geometry();
            EXPECT_TRUE(h.window->rect().contains(control)) << id;
            EXPECT_GT(control.top(), tabs.bottom()) << id;
        }
    }
};

TEST_F(ScreenFitTest, TheWindowOpensOnTheScreenAndAtItsTemplateSizeWhereThatFits) {
    for (const test::UiFont& font : test::kUiFonts) {
        SCOPED_TRACE(font.name);
        test::ScopedUiFont scoped(font);
        Harness h("");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
        const QSize full = TemplateSize(kIddMain);
        const QRect available = h.window->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(h.window->frameGeometry()))
            << "frame " << h.window->frameGeometry().height() << " high on a screen "
            << available.height() << " high";
        // With room for any title bar the window is as it always was; never larger.
        if (available.height() >= full.height() + 100) {
            EXPECT_EQ(h.window->size(), full);
        } else {
            EXPECT_LE(h.window->height(), full.height());
        }
        EXPECT_EQ(h.window->width(), full.width());
        ExpectBottomRowShown(h);
        ExpectEveryPageReachable(h);
    }
}

// What a laptop screen leaves below its panel shows every page whole, in every language and with
// either system font; the Basic page also with the "Read Status" rows of the models that have
// them.
TEST_F(ScreenFitTest, OnALaptopScreenEveryPageShowsAllItsRows) {
    for (const test::UiFont& font : test::kUiFonts) {
        SCOPED_TRACE(font.name);
        test::ScopedUiFont scoped(font);
        Harness h("");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
        ExpectEveryPageWhole(h);
        dynamic_cast<CUpsBasicSettingDlg*>(h.Page(kIddBasic))->ShowReadStatus(true);
        ExpectEveryPageWhole(h);
    }
}

TEST_F(ScreenFitTest, AtItsSmallestTheControlsStayApartAndThePagesScroll) {
    test::ScopedUiFont font(test::kUiFonts[3]);  // Japanese, CJK system font
    Harness h("");
    QWidget& w = *h.window;
    const QSize full = TemplateSize(kIddMain);
    const QRect exit = h.Item(kExit)->geometry(), box = h.Item(1123)->geometry();
    w.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), w.minimumSize());
    EXPECT_EQ(w.width(), full.width());
    EXPECT_LT(w.height(), full.height() / 2 + 100);
    // The top row as in the template; the tab bar and some rows of a page above the bottom row.
    EXPECT_EQ(h.Item(kExit)->geometry(), exit);
    EXPECT_EQ(h.Item(1123)->geometry(), box);
    auto* tabs = h.Item<QTabWidget>(kTabs);
    EXPECT_GT(tabs->y(), box.bottom());
    EXPECT_GE(tabs->currentWidget()->height(), 3 * w.fontMetrics().height());
    ExpectBottomRowShown(h);
    ExpectEveryPageReachable(h);

    // The focus brings its control into view: on the Basic page, scrolled to its end, one at the
    // top, then one at the bottom. (Disconnected, the rows are disabled; these two are enabled
    // to take the focus.)
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    CUpsTabBase& basic = *h.Page(kIddBasic);
    for (int id : {1030, 1035}) {
        QWidget* control = h.PageItem(kIddBasic, id);
        control->setEnabled(true);
        EXPECT_FALSE(InView(basic, *control)) << id << " in view before it has the focus";
        control->setFocus();
        EXPECT_TRUE(InView(basic, *control)) << id;
    }
}

TEST(ProgramTest, IconHasTheDesktopSizes) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
}

TEST(AboutBoxTest, ShowsTheVersion) {
    CAboutDlg about;
    EXPECT_EQ(DialogItem<QWidget>(&about, 1072)->property("text").toString(),
              QString("Version ") + VARNEL_VERSION);
}

}  // namespace
}  // namespace varnel
