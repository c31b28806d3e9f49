/*
 * Builds the Basic page from its row table and starts it with the Read Status button and status
 * box hidden and empty. Adjust replaces the sensitivity row's binder with one over the radios the
 * current model accepts. Read Status sends its row's status query as an operator command and shows
 * the answer in the status box, which the page exchanges after the table's rows.
 */
#include "gui/pages/ups_basic_setting_dlg.h"

#include <QPushButton>

#include "binders/hfs_builders.h"
#include "model/current_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {

CUpsBasicSettingDlg::CUpsBasicSettingDlg(QWidget* parent) : CUpsTablePage(kIddBasic, parent) {
    // The read_status row's last control is the button that sends the query.
    connect(DlgItem<QPushButton>(Row("read_status").controls.back()), &QPushButton::clicked, this,
            &CUpsBasicSettingDlg::OnReadStatus);
}

void CUpsBasicSettingDlg::Build() {
    BuildRows();
    AddToolTips({{1036, kIdsTipAlarmOffAtBattery},
                 {1028, kIdsTipSensitivityLow},
                 {1032, kIdsTipSensitivityHigh},
                 {1031, kIdsTipColdStart},
                 {1033, kIdsTipBackupDisable},
                 {1034, kIdsTipBackupSeconds},
                 {1035, kIdsTipBackupMinutes},
                 {1037, kIdsTipBackupSecondsEdit},
                 {1038, kIdsTipBackupMinutesEdit}});

    AttachLayout();

    // An answer from an earlier UPS stays off the page until the status controls are shown again.
    ShowReadStatus(false);
    statusText.clear();
    UpdateData(false);
}

void CUpsBasicSettingDlg::Adjust() {
    // The binders stay disabled while the sensitivity row's binder is swapped.
    GetHFSs().Enable(false);
    const PageRow& sensitivity = Row("SS");
    CHFSBuilder removal(sensitivity.key, nullptr, {}, true);
    GetHFSs().Add(removal);
    AddRowBinder(sensitivity, RowControls(sensitivity, CurrentModel()));
    GetHFSs().Enable(true);
    UpdateData(false);
}

void CUpsBasicSettingDlg::ShowReadStatus(bool show) {
    DlgItem(1212)->setVisible(show);
    DlgItem(1122)->setVisible(show);
}

void CUpsBasicSettingDlg::DoDataExchange(DataExchange& dx) {
    CUpsTablePage::DoDataExchange(dx);
    dx.Text(1122, statusText);
}

void CUpsBasicSettingDlg::RegisterLayout() {
    AddGroup("sec", {1034, 1037, 1063, 1128});
    AddGroup("min", {1035, 1038, 1040, 1129});
    LayoutStep(Resizer().MakePanelFromControls("R_BUT", {1033}, true));
    LayoutStep(Resizer().AnchorPanel("R_BUT", kAnchorAll));
    LayoutStep(Resizer().AdoptPanel("sec", "R_BUT"));
    LayoutStep(Resizer().AdoptPanel("min", "R_BUT"));
    AddGroupBoxRow("R_BUT", "L_BUT", 1127, 0, 1026, 1062);
    AddRow("L_CSF_CSN", 1126, 0, 1025, {1031});
    AddFlowGroup("R_SS", {1027, 1028, 1032});
    AddGroupBoxRow("R_SS", "L_SS", 1125, 0, 1024, 1061);
    AddFlowGroup("R_BSBA", {1030, 1036, 1039});
    AddGroupBoxRow("R_BSBA", "L_BSBA", 1124, 0, 1022, 1064);
}

void CUpsBasicSettingDlg::OnReadStatus() {
    // Taking the inputs first keeps the operator's unsaved edits, since UpdateData(false) below
    // writes every row back to the controls.
    UpdateData(true);
    // The status query is the last argument of the row's command ("send", "TRS").
    SendOperatorCommand(Row("read_status").command.back(), statusText);
    UpdateData(false);
}

}  // namespace varnel
