/*
 * Builds the UPS Dry Contact page from its row table and adds tooltips to the delay, valid-range,
 * remote-logic, contact-logic and signal-selection controls. Beyond the table's rows, the page
 * adds only those tooltips, the scroll-bar settings of the contact-logic box and its layout. The
 * layout registers the three selectable outputs and the contact logic as group-box rows, then the
 * remaining rows.
 */
#include "gui/pages/ups_dry_contact_setting_dlg.h"

#include <QPlainTextEdit>

#include "resources/strings/string_ids.h"

namespace varnel {

CUpsDryContactSettingDlg::CUpsDryContactSettingDlg(QWidget* parent)
    : CUpsTablePage(kIddDryContact, parent) {
    // The contact logic's texts take up to two lines, which the box shows whole: scroll bars
    // would only take their room.
    auto* contactLogic = DlgItem<QPlainTextEdit>(1108);
    contactLogic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contactLogic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CUpsDryContactSettingDlg::Build() {
    BuildRows();
    AddToolTips({{1060, kIdsTipBsDelay},     {1061, kIdsTipBuDelay},   {1107, kIdsTipBsValidRange},
                 {1104, kIdsTipRemoteLogic}, {1110, kIdsTipLogicBu},   {1111, kIdsTipLogicBl},
                 {1112, kIdsTipLogicTr},     {1113, kIdsTipLogicWb},   {1196, kIdsTipSignal1Bu},
                 {1197, kIdsTipSignal1Bl},   {1198, kIdsTipSignal1Tr}, {1199, kIdsTipSignal1Wb},
                 {1202, kIdsTipSignal2Bu},   {1203, kIdsTipSignal2Bl}, {1204, kIdsTipSignal2Tr},
                 {1205, kIdsTipSignal2Wb},   {1208, kIdsTipSignal3Bu}, {1209, kIdsTipSignal3Bl},
                 {1210, kIdsTipSignal3Tr},   {1211, kIdsTipSignal3Wb}});
    AttachLayout();
    // Shows the cleared row values once the layout is attached.
    UpdateData(false);
}

void CUpsDryContactSettingDlg::RegisterLayout() {
    // Each group-box row takes the flow group named just before it, so each AddFlowGroup must come
    // first.
    AddFlowGroup("R_DRS3", {1208, 1209, 1210, 1211});
    AddGroupBoxRow("R_DRS3", "L_DRS3", 1206, 0, 1207, 1064);
    AddFlowGroup("R_DRS2", {1202, 1203, 1204, 1205});
    AddGroupBoxRow("R_DRS2", "L_DRS2", 1200, 0, 1201, 1063);
    AddFlowGroup("R_DRS1", {1196, 1197, 1198, 1199});
    AddGroupBoxRow("R_DRS1", "L_DRS1", 1194, 0, 1195, 1062);
    AddFlowGroup("R_LDC", {1110, 1111, 1112, 1113});
    AddGroupBoxRow("R_LDC", "L_LDC", 1149, 0, 1108, 1168);
    AddRow("L_RMTS", 1148, 0, 1105, {1104});
    AddRow("L_BST", 1147, 0, 1109, {1114});
    AddRow("L_BSM", 1146, 0, 1106, {1107});
    AddRow("L_DBU", 1144, 0, 1043, {1061, 1053, 1145});
    AddRow("L_DBS", 1141, 1142, 1042, {1060, 1052, 1143});
}

}  // namespace varnel
