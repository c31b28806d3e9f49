#include "gui/pages/ups_lcd_setting_dlg.h"

#include <QPushButton>

#include "base/notifier.h"
#include "binders/hfs_builders.h"
#include "items/fs_memo.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {

CUpsLCDSettingDlg::CUpsLCDSettingDlg(QWidget* parent) : CUpsTabBase(kIddLcdOther, parent) {
    connect(DlgItem<QPushButton>(1115), &QPushButton::clicked, this,
            &CUpsLCDSettingDlg::OnSynchronize);
    connect(DlgItem<QPushButton>(1116), &QPushButton::clicked, this,
            &CUpsLCDSettingDlg::OnResetLog);
}

void CUpsLCDSettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    auto listRow = [&](const char* key, CString& text, int& index, int combo) {
        CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(
            key, std::make_unique<CThruString>(&text), Controls({combo}),
            std::make_unique<CThruBiasInt>(&index, "%d", 0));
        rows.Add(builder);
    };
    listRow("LS", languageText, languageIndex, 1109);
    listRow("LAO", autoOffText, autoOffIndex, 1111);
    CHFSMemoBuilder memoRow("MemRMemW", std::make_unique<CThruString>(&memoText), Controls({1113}),
                            memo);
    rows.Add(memoRow);
    CHFSBuilderTemplate<CHFSRTCCmd> clock("RRTCWR", std::make_unique<CThruRTCString>(&calendarText),
                                          Controls({1115}));
    rows.Add(clock);
    CHFSBuilderTemplate<CHFSCmd> log("DLOG", std::make_unique<CThruString>(&logText),
                                     Controls({1116}));
    rows.Add(log);

    rows.Enable(false);
    AddToolTips({{1113, kIdsTipMemo}});

    // A memo of a UPS connected before must not stay in the edit.
    for (CString* text : {&languageText, &autoOffText, &memoText, &memo, &calendarText, &logText})
        text->clear();
    FillComboFromList(1109, kIdsTypeLS);
    FillComboFromList(1111, kIdsTypeLAO);
    languageIndex = 0;
    autoOffIndex = 0;

    AttachLayout();
    UpdateData(false);
}

void CUpsLCDSettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1108, languageText);
    dx.ComboIndex(1109, languageIndex, 0, 1);
    dx.Text(1110, autoOffText);
    dx.ComboIndex(1111, autoOffIndex, 0, 2);
    dx.Text(1112, memoText);
    dx.Text(1113, memo, static_cast<int>(CFSMemo::kLength));
    dx.Text(1080, calendarText);
    dx.Text(1085, logText);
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
// without a message, and the current-value boxes keep what the read left.
void CUpsLCDSettingDlg::OnSynchronize() {
    try {
        auto* clock = dynamic_cast<CHFSRTCCmd*>(GetHFSs().Find("RRTCWR"));
        if (!clock) return;
        clock->SetClock();
        ReadBack(clock->GetFS());
    } catch (ErrorCode) {
    }
}

void CUpsLCDSettingDlg::OnResetLog() {
    if (TheNotifier().AskOkCancel(LoadString(kIdsConfirmLogReset), {}) != Answer::Ok) return;
    try {
        CFunctionSet* item = GetHFSs().FindFS("DLOG");
        if (!item) return;
        item->Write();
        ReadBack(item);
    } catch (ErrorCode) {
    }
}

}  // namespace varnel
