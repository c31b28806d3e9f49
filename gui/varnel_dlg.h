#pragma once
// CVarnelDlg, the main window (dialog template 102): the connection controls, the eight setting
// pages in the tab control, and the buttons of the workflows. Every workflow that talks to the
// UPS is a button handler (confirmation, a wait message in the status line, a one-shot 100 ms
// timer) and a timer step that does the blocking work under the wait cursor. The 100 ms let the
// wait message paint before the step blocks; while a read or write runs, the status line shows
// its progress and the window keeps painting without taking input.

#include <QDialog>
#include <QSize>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "binders/ups_setting_tab_page.h"
#include "gui/repaint_pace.h"
#include "layout/wnd_resizer.h"

class QScrollArea;
class QTimer;

namespace varnel {

class CVarnelApp;
class CUpsBasicSettingDlg;
class CUpsTabBase;

class CVarnelDlg : public QDialog {
public:
    // The timer ids of the workflow steps.
    enum Step : int {
        kConnectStep = 1001,              // connect and identify
        kReadStep = 1002,                 // read all; the values go into the inputs too
        kWriteStep = 1003,                // write all
        kRestoreStep = 1004,              // restore the factory settings
        kReadAfterFailedWriteStep = 1005  // read all; only the current-value boxes change
    };

    explicit CVarnelDlg(CVarnelApp& app, QWidget* parent = nullptr);
    ~CVarnelDlg() override;

    // The button handlers, as the buttons call them.
    void OnAutoConnect();
    void OnReloadFromUps();
    void OnSaveToUps();
    void OnRestoreFactorySetting();
    void OnSaveFile();
    void OnLoadFile();
    void OnExit();
    void OnTabChanged(int index);
    void ShowAbout();

    // The step whose timer is running, or 0.
    int PendingStep() const;
    // The pages in tab order.
    const UpsSettingPages& Pages() const { return pages_; }

protected:
    // The file dialogs of "Save File" and "Load File"; an empty name: the user cancelled.
    virtual QString AskSaveFileName();
    virtual QString AskLoadFileName();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:

    void CreatePages();
    // The UPS went away during a write the operator started (Save to UPS, Restore Factory
    // Setting, a page action): the disconnected state, and the focus on Auto Connect whatever
    // control had it (a page's button need not take the focus when clicked).
    void DisconnectAfterLostWrite();
    // The smallest the window may get: the connection controls, the tab bar, a few rows of a
    // page and the bottom row; the pages scroll when their area is smaller than they are.
    QSize MinimumWindowSize() const;
    // Opens the window no larger than the screen it is on.
    void FitToScreen();
    // Scrolls the page that holds the focus widget until it is in view.
    void ScrollToFocus(QWidget* focus);
    void AnchorControls();
    void StartStep(int step);
    void OnTimer(int step);
    void ConnectStep();
    void IdentifyModel();
    void ReadStep(bool setControls);
    void WriteStep();
    void RestoreStep();
    void ResetToDisconnected();
    void EnableWorkflowButtons(bool identified, bool restore);
    bool ValidateAllPages();
    // Copies the port, model and status texts into their boxes.
    void UpdateControls();
    // Shows the progress of a read or write in the status line and lets the window paint, at
    // the pace of progressPace_.
    void ShowProgress(int formatId, size_t done, size_t total);
    // Puts the text into the status line and lets the window paint at once; user input waits.
    void ShowStatusNow(const std::string& text);
    QString FileFilter() const;

    CVarnelApp& app_;
    QString portText_;
    QString modelText_;
    std::string firmwareText_;
    QString statusText_;
    // The notice that changes are not recorded in the system journal (empty while they are).
    QString journalNotice_;
    QString journalDetail_;
    // Which progress steps of a read or write are painted.
    RepaintPace progressPace_;
    UpsSettingPages pages_;
    // The scroll area each page sits in, as the tab control's page, in tab order.
    std::vector<QScrollArea*> pageAreas_;
    QMetaObject::Connection focusWatch_;
    // The Basic page, which shows the "Read Status" controls for the models that have them.
    CUpsBasicSettingDlg* basicPage_ = nullptr;
    CWndResizer resizer_;
    std::map<int, QTimer*> timers_;
    // A step is running: a close request waits for its end.
    bool inStep_ = false;
    bool closeRequested_ = false;
};

}  // namespace varnel
