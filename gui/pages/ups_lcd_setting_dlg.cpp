#include "gui/pages/ups_lcd_setting_dlg.h"

#include <QPushButton>

#include "base/notifier.h"
#include "binders/hfs_builders.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {

CUpsLCDSettingDlg::CUpsLCDSettingDlg(QWidget* parent) : CUpsTablePage(kIddLcdOther, parent) {
    connect(DlgItem<QPushButton>(Row("RRTCWR").controls.front()), &QPushButton::clicked, this,
            &CUpsLCDSettingDlg::OnSynchronize);
    connect(DlgItem<QPushButton>(Row("DLOG").controls.front()), &QPushButton::clicked, this,
            &CUpsLCDSettingDlg::OnResetLog);
}

void CUpsLCDSettingDlg::Build() {
    // A memo of a UPS connected before must not stay in the edit: the rows start cleared.
    BuildRows();
    AddToolTips({{1113, kIdsTipMemo}});
    AttachLayout();
    UpdateData(false);
}

void CUpsLCDSettingDlg::RegisterLayout() {
    AddRow("L_LOG", 1191, 0, 1085, {1116});
    AddRow("L_RRTC", 1190, 0, 1080, {1115});
    AddRow("L_MEMR", 1189, 0, 1112, {1113});
    AddRow("L_LAO", 1188, 0, 1110, {1111});
    AddRow("L_LS", 1187, 0, 1108, {1109});
}

void CUpsLCDSettingDlg::ReadBack(CFunctionSet* item) {
    if (CUPSModel* model = CurrentModel()) model->InvalidateCache();
    if (item) item->Read();
    GetHFSs().UIfromFS(true);
    UpdateData(false);
}

// Both buttons act at once; a failure of the link, the write or the read ends the action
// without a message of its own (a lost link: the link's message, then the window goes back to
// disconnected), and the current-value boxes keep what the read left.
void CUpsLCDSettingDlg::OnSynchronize() {
    try {
        auto* clock = dynamic_cast<CHFSRTCCmd*>(GetHFSs().Find("RRTCWR"));
        if (!clock) return;
        clock->SetClock();
        ReadBack(clock->GetFS());
    } catch (ErrorCode code) {
        ActionFailed(code);
    }
}

void CUpsLCDSettingDlg::OnResetLog() {
    if (TheNotifier().AskOkCancel(LoadString(Row("DLOG").confirm), {}) != Answer::Ok) return;
    try {
        CFunctionSet* item = GetHFSs().FindFS("DLOG");
        if (!item) return;
        item->Write();
        ReadBack(item);
    } catch (ErrorCode code) {
        ActionFailed(code);
    }
}

}  // namespace varnel
