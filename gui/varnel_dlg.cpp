#include "gui/varnel_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "app/varnel_app.h"
#include "app/workflows.h"
#include "base/change_journal.h"
#include "base/logger.h"
#include "base/notifier.h"
#include "base/text.h"
#include "binders/setting_description.h"
#include "binders/hfs_collection.h"
#include "gui/about_dlg.h"
#include "gui/pages/setting_pages.h"
#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/qt_layout_window.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/settings_file.h"
#include "model/ups_model.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// Control ids of template 102.
constexpr int kIdAutoConnect = 1000;
constexpr int kIdPort = 1001;
constexpr int kIdModel = 1002;
constexpr int kIdSaveFile = 1004;
constexpr int kIdLoadFile = 1005;
constexpr int kIdTabs = 1006;
constexpr int kIdReload = 1007;
constexpr int kIdRestore = 1008;
constexpr int kIdSaveToUps = 1009;
constexpr int kIdStatus = 1014;
constexpr int kIdExit = 1069;
constexpr int kIdConnectionBox = 1123;
// A page's control id is this plus its index.
constexpr int kFirstPageId = 2000;
// The height of the smallest page area, in dialog units: about three rows of a page.
constexpr int kSmallestPageHeight = 60;

QString Text(int id) { return QString::fromStdString(LoadString(id)); }

// The wait cursor for the life of a step.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The model's progress goes to the window only while a step reads or writes.
class ScopedProgress {
public:
    ScopedProgress(CUPSModel* model, CUPSModel::Progress progress) : model_(model) {
        if (model_) model_->SetProgress(std::move(progress));
    }
    ~ScopedProgress() {
        if (model_) model_->SetProgress(nullptr);
    }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    CUPSModel* model_;
};

// The window's frame: as the window system reports it once it has framed the window; before
// that, room for a title bar of up to two and a half text lines and thin borders.
QMargins FrameAllowance(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const int line = QFontMetrics(QApplication::font()).height();
    return {line / 4, 5 * line / 2, line / 4, line / 4};
}

// How long Load File waits for a slow source (a FIFO, a pipe) to end.
constexpr uint32_t kSettingsFileWaitMs = 30000;
// Lines of a settings file that one message names; the rest are counted.
constexpr size_t kMaxUnusedLinesNamed = 20;
// Characters of a key or value that such a line shows.
constexpr size_t kMaxShownCharacters = 40;

// Text of a file as a message shows it: control characters escaped, a long text cut.
std::string Shown(const std::string& text) {
    const std::string cut = FirstCodePoints(text, kMaxShownCharacters);
    return VisibleText(cut) + (cut.size() < text.size() ? "..." : "");
}

// The lines that Load File did not use, one per line of the message, in file order: those the
// model's settings cannot use, and those whose value a row could not show (named by the last
// line of their key, the one whose value counts).
std::string DescribeUnusedLines(const std::vector<SettingsLine>& lines,
                                std::vector<SettingsLineIssue> issues,
                                const std::vector<CFunctionSet*>& notShown) {
    for (CFunctionSet* item : notShown) {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->key != item->GetKey()) continue;
            issues.push_back({&*line, item, SettingsLineValue(*line, *item),
                              SettingsLineProblem::kRejectedValue});
            break;
        }
    }
    std::stable_sort(issues.begin(), issues.end(),
                     [](const auto& a, const auto& b) { return a.line->number < b.line->number; });
    std::string text;
    for (size_t i = 0; i < issues.size() && i < kMaxUnusedLinesNamed; ++i) {
        const SettingsLineIssue& issue = issues[i];
        const auto number = static_cast<long long>(issue.line->number);
        const std::string setting = issue.item ? SettingName(*issue.item) : std::string();
        std::string line;
        switch (issue.problem) {
            case SettingsLineProblem::kUnknownKey:
                line = FormatMessage(LoadString(kIdsFileLineUnknownKey),
                                     {number, Shown(issue.line->key)});
                break;
            case SettingsLineProblem::kNotSettable:
                line = FormatMessage(LoadString(kIdsFileLineNotSettable), {number, setting});
                break;
            case SettingsLineProblem::kInvalidText:
                line = FormatMessage(LoadString(kIdsFileLineInvalidText), {number, setting});
                break;
            case SettingsLineProblem::kRejectedValue:
                line = FormatMessage(LoadString(kIdsFileLineRejected),
                                     {number, setting, Shown(issue.value)});
                break;
        }
        text += (text.empty() ? "" : "\n") + line;
    }
    if (issues.size() > kMaxUnusedLinesNamed)
        text +=
            "\n" + FormatMessage(LoadString(kIdsFileLinesMore),
                                 {static_cast<long long>(issues.size() - kMaxUnusedLinesNamed)});
    return text;
}

}  // namespace

CVarnelDlg::CVarnelDlg(CVarnelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    BuildDialog(this, kIddMain);

    struct Button {
        int id;
        void (CVarnelDlg::*handler)();
    };
    // clang-format off
    const Button kButtons[] = {
        {kIdAutoConnect, &CVarnelDlg::OnAutoConnect},
        {kIdLoadFile,    &CVarnelDlg::OnLoadFile},
        {kIdSaveFile,    &CVarnelDlg::OnSaveFile},
        {kIdExit,        &CVarnelDlg::OnExit},
        {kIdReload,      &CVarnelDlg::OnReloadFromUps},
        {kIdRestore,     &CVarnelDlg::OnRestoreFactorySetting},
        {kIdSaveToUps,   &CVarnelDlg::OnSaveToUps},
    };
    // clang-format on
    for (const Button& b : kButtons)
        connect(DialogItem<QPushButton>(this, b.id), &QPushButton::clicked, this, b.handler);
    for (int step :
         {kConnectStep, kReadStep, kWriteStep, kRestoreStep, kReadAfterFailedWriteStep}) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, [this, step] { OnTimer(step); });
        timers_[step] = timer;
    }
    auto* about = new QShortcut(QKeySequence::HelpContents, this);
    connect(about, &QShortcut::activated, this, &CVarnelDlg::ShowAbout);
    // The tab control turns pages only while it has the focus; these work anywhere in the window.
    auto* tabs = DialogItem<QTabWidget>(this, kIdTabs);
    auto turn = [tabs](int by) {
        if (tabs->count() > 0)
            tabs->setCurrentIndex((tabs->currentIndex() + by + tabs->count()) % tabs->count());
    };
    for (auto [key, by] : {std::pair{QKeyCombination(Qt::CTRL, Qt::Key_Tab), 1},
                           {QKeyCombination(Qt::CTRL, Qt::Key_PageDown), 1},
                           {QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Backtab), -1},
                           {QKeyCombination(Qt::CTRL, Qt::Key_PageUp), -1}})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                [turn, by = by] { turn(by); });

    CreatePages();
    ShowOnlyPage(pages_, 0);
    // Where the system journal cannot take the record of a change, the status line says so
    // once, whenever it has nothing else to say.
    // The line is short and in the window's language; its tooltip gives the reason.
    SetJournalUnavailableHandler([this](const std::string& notice) {
        journalNotice_ = Text(kIdsJournalUnavailable);
        journalDetail_ = QString::fromStdString(notice);
        UpdateControls();
    });
    connect(tabs, &QTabWidget::currentChanged, this, &CVarnelDlg::OnTabChanged);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { ScrollToFocus(now); });

    // The engine keeps the window at least this size.
    setMinimumSize(MinimumWindowSize());
    AnchorControls();
    ResetToDisconnected();
    resizer_.ShowSizeGrip(true);
    FitToScreen();
    resizer_.LayoutNow();
}

CVarnelDlg::~CVarnelDlg() {
    SetJournalUnavailableHandler(nullptr);
    // The focus moves while the controls go away, after this part of the window is gone.
    disconnect(focusWatch_);
    // The pages belong to the tab control; the engine stops watching the window first.
    resizer_.OnDestroy();
}

void CVarnelDlg::CreatePages() {
    auto* tabs = DialogItem<QTabWidget>(this, kIdTabs);
    const auto& table = SettingPageFactories();
    const std::vector<PageDescription> described = SettingPages();
    for (size_t i = 0; i < table.size(); ++i) {
        // Each page fills its area and grows with it, but never gets smaller than what it shows
        // (its minimum size hint): in a smaller area it scrolls, as far as its last control.
        auto* area = new QScrollArea(tabs);
        CUpsTabBase* page = table[i](area);
        if (i >= described.size() || page->TemplateId() != described[i].templateId)
            throw std::logic_error("the window's pages and SettingPages() differ");
        const int id = kFirstPageId + static_cast<int>(i);
        page->setObjectName(QString::number(id));
        SetControlId(page, id);
        area->setWidget(page);
        area->setWidgetResizable(true);
        // The area adds nothing to see and no stop of its own in the tab chain.
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        area->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        tabs->addTab(area, QString::fromStdString(described[i].title));
        pageAreas_.push_back(area);
        pages_.push_back(page);
        if (auto* basic = dynamic_cast<CUpsBasicSettingDlg*>(page)) basicPage_ = basic;
        // A page action that finds the UPS gone ends as a write of Save to UPS does.
        connect(page, &CUpsTabBase::linkLost, this, &CVarnelDlg::DisconnectAfterLostWrite);
    }
}

QSize CVarnelDlg::MinimumWindowSize() const {
    const DialogTemplate& main = *FindDialogTemplate(kIddMain);
    const DialogBaseUnits base = BaseUnitsOf(font());
    const QSize full = MapDialogSize(main.width, main.height, base);
    const int tabsHeight = MapDialogRect(main.Find(kIdTabs)->rect, base).height();
    const int smallestTabs = DialogItem<QTabWidget>(this, kIdTabs)->tabBar()->sizeHint().height() +
                             MapDialogSize(0, kSmallestPageHeight, base).height();
    return {full.width(), full.height() - std::max(0, tabsHeight - smallestTabs)};
}

void CVarnelDlg::FitToScreen() {
    const QScreen* on = screen();
    if (!on) return;
    const QSize room = on->availableGeometry().size().shrunkBy(FrameAllowance(*this));
    resize(size().boundedTo(room).expandedTo(minimumSize()));
}

void CVarnelDlg::ScrollToFocus(QWidget* focus) {
    if (!focus) return;
    for (QScrollArea* area : pageAreas_)
        if (area->widget()->isAncestorOf(focus)) area->ensureWidgetVisible(focus);
}

void CVarnelDlg::AnchorControls() {
    AttachToWidget(resizer_, this);
    struct Anchor {
        int id;
        unsigned anchor;
    };
    // clang-format off
    constexpr Anchor kAnchors[] = {
        {kIdExit,          kAnchorTop | kAnchorRight},
        {kIdLoadFile,      kAnchorTop | kAnchorRight},
        {kIdSaveFile,      kAnchorTop | kAnchorRight},
        {kIdConnectionBox, kAnchorLeft | kAnchorTop | kAnchorRight},
        {kIdPort,          kAnchorLeft | kAnchorTop | kAnchorRight},
        {kIdModel,         kAnchorLeft | kAnchorTop | kAnchorRight},
        {kIdStatus,        kAnchorLeft | kAnchorRight | kAnchorBottom},
        {kIdSaveToUps,     kAnchorRight | kAnchorBottom},
        {kIdReload,        kAnchorLeft | kAnchorBottom},
        {kIdRestore,       kAnchorLeft | kAnchorBottom},
        // The pages live inside the tab control and grow with it.
        {kIdTabs,          kAnchorAll},
    };
    // clang-format on
    for (const Anchor& a : kAnchors) resizer_.AnchorControl(a.id, a.anchor);
}

// --- state ---------------------------------------------------------------------------------

void CVarnelDlg::UpdateControls() {
    DialogItem<QLineEdit>(this, kIdPort)->setText(portText_);
    DialogItem<QLineEdit>(this, kIdModel)->setText(modelText_);
    auto* status = DialogItem<QLineEdit>(this, kIdStatus);
    const bool notice = statusText_.isEmpty() && !journalNotice_.isEmpty();
    status->setText(notice ? journalNotice_ : statusText_);
    status->setToolTip(notice ? journalDetail_ : QString());
    // A line longer than the box shows its beginning.
    status->setCursorPosition(0);
}

void CVarnelDlg::EnableWorkflowButtons(bool identified, bool restore) {
    for (int id : {kIdLoadFile, kIdSaveFile, kIdReload, kIdSaveToUps})
        DialogItem<QPushButton>(this, id)->setEnabled(identified);
    DialogItem<QPushButton>(this, kIdRestore)->setEnabled(identified && restore);
}

void CVarnelDlg::ResetToDisconnected() {
    // The window's own focus child: right after a message box the window may not be active yet,
    // and then the application has no focus widget at all.
    QWidget* had = focusWidget();
    DropConnection();
    portText_ = modelText_ = Text(kIdsNotConnected);
    statusText_.clear();
    EnableWorkflowButtons(false, false);
    ResetPages(pages_);
    UpdateControls();
    // The control that had the focus (a button of the window or of a page) may be disabled
    // now, and Qt would hand the focus on to the next control, the status line or a tab; the
    // one thing left to do is to connect.
    QWidget* focus = focusWidget();
    if (!focus ||
        (focus != had || focus == DialogItem<QLineEdit>(this, kIdStatus) || !focus->isEnabled()))
        DialogItem<QPushButton>(this, kIdAutoConnect)->setFocus();
}

void CVarnelDlg::DisconnectAfterLostWrite() {
    ResetToDisconnected();
    DialogItem<QPushButton>(this, kIdAutoConnect)->setFocus();
}

int CVarnelDlg::PendingStep() const {
    for (const auto& [step, timer] : timers_)
        if (timer->isActive()) return step;
    return 0;
}

void CVarnelDlg::StartStep(int step) { timers_.at(step)->start(); }

void CVarnelDlg::OnTimer(int step) {
    if (inStep_) {
        // A step started while another blocks (its progress lets timers run): it waits its turn
        // rather than run inside the other.
        timers_.at(step)->start();
        return;
    }
    timers_.at(step)->stop();
    // The wait message stays in the box while the step blocks; the field is empty, so the
    // refresh at the end removes it unless the step started the next one with a new message.
    statusText_.clear();
    inStep_ = true;
    switch (step) {
        case kConnectStep: ConnectStep(); break;
        case kReadStep: ReadStep(true); break;
        case kReadAfterFailedWriteStep: ReadStep(false); break;
        case kWriteStep: WriteStep(); break;
        case kRestoreStep: RestoreStep(); break;
    }
    inStep_ = false;
    UpdateControls();
    if (closeRequested_) close();
}

void CVarnelDlg::ShowProgress(int formatId, size_t done, size_t total) {
    if (!progressPace_.Due(done, total)) return;
    const std::string text = FormatMessage(
        LoadString(formatId), {static_cast<long long>(done + 1), static_cast<long long>(total)});
    ShowStatusNow(text);
}

void CVarnelDlg::ShowStatusNow(const std::string& text) {
    DialogItem<QLineEdit>(this, kIdStatus)->setText(QString::fromStdString(text));
    // Paint, answer the window system, keep input for after the step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- connect and identify ------------------------------------------------------------------

void CVarnelDlg::OnAutoConnect() {
    ResetToDisconnected();
    statusText_ = Text(kIdsStatusConnecting);
    UpdateControls();
    StartStep(kConnectStep);
}

void CVarnelDlg::ConnectStep() {
    WaitCursor wait;
    // Another Varnel program may hold the UPS for a moment: the window waits its turn, saying
    // for whom, and keeps painting meanwhile.
    const ConnectOutcome outcome =
        ConnectUpsWaiting(ConnectOptions{}, kDefaultConnectWaitSeconds,
                          [this](const DeviceHolder& holder, unsigned secondsLeft) {
                              ShowStatusNow(WaitingStatusText(holder, secondsLeft));
                          });
    if (outcome.result != kLinkOk) {
        ResetToDisconnected();
        if (outcome.busy)
            TheNotifier().ShowError(BusyMessageText(outcome));
        else
            ShowLinkError(outcome.result);
        return;
    }
    portText_ = QString::fromStdString(theConnection->GetPortName());
    UpdateControls();
    IdentifyModel();
}

void CVarnelDlg::IdentifyModel() {
    const Identification id = varnel::IdentifyModel(app_, firmwareText_);
    modelText_ = QString::fromStdString(id.modelText);
    firmwareText_ = id.firmwareText;
    // The two models whose status can be read; the disconnected-state reset hid them.
    if (basicPage_ && id.showReadStatus) basicPage_->ShowReadStatus(true);
    UpdateControls();
    if (!id.identified) {
        // A UPS that went away while it was asked is not there to ask again; the box of the
        // query has said so.
        if (IsLinkGone(id.queryResult)) ResetToDisconnected();
        return;
    }

    EnableWorkflowButtons(true, CanRestoreFactorySettings(*app_.GetModel()));
    AttachPages(pages_);
    statusText_ = Text(kIdsStatusReading);
    UpdateControls();
    StartStep(kReadStep);
}

// --- read ----------------------------------------------------------------------------------

void CVarnelDlg::OnReloadFromUps() {
    app_.GetModel()->InvalidateCache();
    statusText_ = Text(kIdsStatusReading);
    UpdateControls();
    StartStep(kReadStep);
}

void CVarnelDlg::ReadStep(bool setControls) {
    WaitCursor wait;
    CUPSModel* model = app_.GetModel();
    try {
        ScopedProgress progress(model, [this](size_t done, size_t total) {
            ShowProgress(kIdsProgressReading, done, total);
        });
        // What it cannot read is named once, at the end, rather than in a box per setting.
        model->ReadAll(false);
    } catch (ErrorCode code) {
        VARNEL_LOG("Catch %d on LoadSetting\n", static_cast<int>(code));
        // The UPS went away or stopped answering, as ReadAll has said. Nothing of a read that
        // could not end may be written or saved: the window starts over, disconnected.
        ResetToDisconnected();
        return;
    }
    try {
        EnablePages(pages_);
        ShowPageValues(pages_, setControls);
    } catch (ErrorCode code) {
        VARNEL_LOG("Catch %d on LoadSetting\n", static_cast<int>(code));
    }
    const std::vector<CFunctionSet*> unread = model->GetUnreadItems();
    if (unread.empty()) return;
    UpdateControls();  // the progress leaves the status line before the message comes
    std::string labels;
    for (CFunctionSet* item : unread) labels += (labels.empty() ? "" : ", ") + item->GetLabel();
    TheNotifier().ShowError(FormatMessage(LoadString(kIdsSettingsNotRead), {labels}));
}

// --- write ---------------------------------------------------------------------------------

bool CVarnelDlg::ValidateAllPages() {
    size_t failed = 0;
    if (ValidatePages(pages_, &failed)) return true;
    DialogItem<QTabWidget>(this, kIdTabs)->setCurrentIndex(static_cast<int>(failed));
    return false;
}

void CVarnelDlg::OnSaveToUps() {
    if (!ValidateAllPages()) return;
    if (TheNotifier().AskYesNo(LoadString(kIdsConfirmWrite), LoadString(kIdsConfirmWriteCaption)) !=
        Answer::Yes)
        return;
    try {
        CollectPages(pages_);
    } catch (ErrorCode code) {
        VARNEL_LOG("Catch %d on FS\n", static_cast<int>(code));
        return;
    }
    std::vector<CFunctionSet*> writeOnly;
    app_.GetModel()->GetWriteOnlyItems(writeOnly);
    // A write-only setting that the operator (or a file) has not set has no value to write:
    // it is never written, so there is nothing to ask about it.
    std::erase_if(writeOnly, [](const CFunctionSet* item) { return !item->IsValueKnown(); });
    if (!writeOnly.empty()) {
        std::string labels;
        for (CFunctionSet* item : writeOnly)
            labels += (labels.empty() ? "" : ", ") + item->GetLabel();
        const Answer answer =
            TheNotifier().AskYesNoCancel(FormatMessage(LoadString(kIdsConfirmWriteOnly), {labels}),
                                         LoadString(kIdsConfirmWriteOnlyCaption));
        if (answer == Answer::Cancel) return;
        // Yes keeps them from being written; No writes them.
        for (CFunctionSet* item : writeOnly) item->SetChanged(answer == Answer::No);
    }
    statusText_ = Text(kIdsStatusWriting);
    UpdateControls();
    StartStep(kWriteStep);
}

void CVarnelDlg::WriteStep() {
    WaitCursor wait;
    CUPSModel* model = app_.GetModel();
    try {
        bool allWritten = false;
        {
            ScopedProgress progress(model, [this](size_t done, size_t total) {
                ShowProgress(kIdsProgressWriting, done, total);
            });
            allWritten = model->WriteAll();
        }
        statusText_ = Text(kIdsStatusReading);
        UpdateControls();
        StartStep(allWritten ? kReadStep : kReadAfterFailedWriteStep);
    } catch (ErrorCode code) {
        VARNEL_LOG("Catch %d on WriteSetting\n", static_cast<int>(code));
        // The link's box has said that the UPS is gone; nothing more can be sent.
        if (IsLinkGone(static_cast<int>(code))) DisconnectAfterLostWrite();
    }
}

// --- restore -------------------------------------------------------------------------------

void CVarnelDlg::OnRestoreFactorySetting() {
    if (TheNotifier().AskYesNo(LoadString(kIdsConfirmDefault),
                               LoadString(kIdsConfirmDefaultCaption)) != Answer::Yes)
        return;
    statusText_ = Text(kIdsStatusRestoring);
    UpdateControls();
    app_.GetModel()->InvalidateCache();
    StartStep(kRestoreStep);
}

void CVarnelDlg::RestoreStep() {
    WaitCursor wait;
    bool restored = false;
    LinkResult result = kLinkOk;
    try {
        restored = RestoreFactorySettings(&result);
    } catch (ErrorCode code) {
        VARNEL_LOG("Catch %d on ResetSettings\n", static_cast<int>(code));
    }
    if (!restored) {
        // As after a write of Save to UPS: the link's box has said that the UPS is gone.
        if (IsLinkGone(result)) DisconnectAfterLostWrite();
        return;
    }
    AttachPages(pages_);
    statusText_ = Text(kIdsStatusReading);
    UpdateControls();
    StartStep(kReadStep);
}

// --- settings files ------------------------------------------------------------------------

QString CVarnelDlg::FileFilter() const {
    // The table's filter is "description|pattern|...||"; Qt takes "description (pattern)"
    // entries separated by ";;".
    const QStringList parts = Text(kIdsSettingFileFilter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.contains(pattern) ? description
                                                  : description + " (" + pattern + ")");
    }
    return filters.join(";;");
}

QString CVarnelDlg::AskSaveFileName() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(FileFilter());
    dialog.setDefaultSuffix("dat");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString CVarnelDlg::AskLoadFileName() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FileFilter());
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

void CVarnelDlg::OnSaveFile() {
    if (!ValidateAllPages()) return;
    const QString name = AskSaveFileName();
    if (name.isEmpty()) return;
    CollectPages(pages_);
    // Written beside the file and renamed over it: a failure leaves the old file whole.
    const SettingsSave save = SaveSettingsFile(*app_.GetModel(), name.toStdString());
    const std::string caption = LoadString(kIdsFileSaveErrorCaption);
    if (save.NothingToSave()) {
        TheNotifier().ShowError(
            LoadString(save.leftOut.empty() ? kIdsUpsUnsupported : kIdsNothingToSave), caption);
    } else if (!save.file.Ok()) {
        TheNotifier().ShowError(LoadString(kIdsFileSaveFailed), caption);
    } else if (!save.leftOut.empty()) {
        TheNotifier().ShowError(
            FormatMessage(LoadString(kIdsSettingsLeftOut), {SettingNames(save.leftOut)}), caption);
    }
    UpdateControls();
}

void CVarnelDlg::OnLoadFile() {
    const QString name = AskLoadFileName();
    if (name.isEmpty()) return;
    std::vector<SettingsLine> lines;
    FileResult read;
    {
        // A pipe or FIFO may keep the read waiting (up to its bound): the window keeps painting
        // meanwhile and says what it waits for; a step or a close request waits for its end.
        WaitCursor wait;
        statusText_ = QString::fromStdString(
            FormatMessage(LoadString(kIdsStatusReadingFile), {name.toStdString()}));
        UpdateControls();
        inStep_ = true;
        read = ReadSettingsFile(
            name.toStdString(), lines,
            {kMaxSettingsFileBytes, kSettingsFileWaitMs,
             [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }});
        inStep_ = false;
        statusText_.clear();
        UpdateControls();
    }
    if (read.Ok()) {
        CUPSModel& model = *app_.GetModel();
        // The values of a file loaded before are no input of this one: a setting this file
        // lacks keeps what its row shows.
        model.ForEachItem([](CFunctionSet& item) { item.ForgetFileValue(); });
        model.LoadFromFile(lines);
        const std::vector<SettingsLineIssue> unusable = UnusableSettingsLines(model, lines);
        const std::vector<CFunctionSet*> notShown = ShowPageFileValues(pages_);
        const std::string unused = DescribeUnusedLines(lines, unusable, notShown);
        if (!unused.empty())
            TheNotifier().ShowError(FormatMessage(LoadString(kIdsFileLinesNotUsed), {unused}),
                                    LoadString(kIdsFileReadErrorCaption));
    } else {
        TheNotifier().ShowError(LoadString(kIdsFileReadFailed),
                                LoadString(kIdsFileReadErrorCaption));
    }
    UpdateControls();
    if (closeRequested_) close();
}

// --- window --------------------------------------------------------------------------------

void CVarnelDlg::OnTabChanged(int index) {
    if (index >= 0) ShowOnlyPage(pages_, static_cast<size_t>(index));
}

void CVarnelDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CVarnelDlg::OnExit() {
    DropConnection();
    done(QDialog::Accepted);
}

void CVarnelDlg::closeEvent(QCloseEvent* event) {
    if (inStep_) {
        // The step holds the connection; the window closes when it ends.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    DropConnection();
    QDialog::closeEvent(event);
}

void CVarnelDlg::keyPressEvent(QKeyEvent* event) {
    // Escape would end a dialog; the main window stays until the user exits or closes it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CVarnelDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    connect(menu.addAction(Text(kIdsAboutMenu)), &QAction::triggered, this, &CVarnelDlg::ShowAbout);
    menu.exec(event->globalPos());
}

}  // namespace varnel
