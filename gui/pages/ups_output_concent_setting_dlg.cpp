#include "gui/pages/ups_output_concent_setting_dlg.h"

#include <tuple>

#include "binders/hfs_minutes.h"

namespace varnel {
namespace {

// Where each delay of the row table stands: its group box, the layout name of the box's
// contents, and the unit labels after its seconds and minutes spins.
struct DelayBox {
    const char* key;
    const char* group;
    int box;
    int secondsUnit;
    int minutesUnit;
};

// The boxes in the order the layout takes them: the ON delays top to bottom, then the OFF delays.
constexpr DelayBox kDelayBoxes[] = {
    {"OAD", "R_OAD", 1150, 1156, 1157}, {"OBD", "R_OBD", 1152, 1158, 1159},
    {"OCD", "R_OCD", 1153, 1160, 1161}, {"OFA", "R_OFA", 1151, 1162, 1163},
    {"OFB", "R_OFB", 1154, 1164, 1165}, {"OFC", "R_OFC", 1155, 1166, 1167},
};

}  // namespace

void CUpsOutputConcentSettingDlg::Build() {
    BuildRows();
    AddToolTips({});
    AttachLayout();
    UpdateData(false);
}

void CUpsOutputConcentSettingDlg::RegisterLayout() {
    for (const DelayBox& d : kDelayBoxes) {
        const PageRow& row = Row(d.key);
        const std::vector<int>& c = row.controls;
        AddGroup(d.group, {row.valueBox, c[CHFSMinutes::kDisableRadio],
                           c[CHFSMinutes::kSecondsRadio], c[CHFSMinutes::kSecondsEdit],
                           c[CHFSMinutes::kSecondsSpin], d.secondsUnit,
                           c[CHFSMinutes::kMinutesRadio], c[CHFSMinutes::kMinutesEdit],
                           c[CHFSMinutes::kMinutesSpin], d.minutesUnit});
        LayoutStep(Resizer().AnchorPanel(d.group, kAnchorAll));
        LayoutStep(Resizer().AnchorControl(d.box, kAnchorAll));
        LayoutStep(Resizer().AdoptPanelUnderControl(d.group, d.box));
    }
    // Outlets side by side in columns: ON delay beside OFF delay, A above B above C.
    for (auto [name, on, off] :
         {std::tuple{"A", 1150, 1151}, {"B", 1152, 1154}, {"C", 1153, 1155}}) {
        LayoutStep(Resizer().SplitControls(name, on, off));
        LayoutStep(Resizer().AnchorPanel(name, kAnchorAll));
        LayoutStep(Resizer().FixSplitter(name, true));
    }
    for (auto [name, first, second] : {std::tuple{"AB", "A", "B"}, {"ABC", "AB", "C"}}) {
        LayoutStep(Resizer().SplitPanels(name, first, second));
        LayoutStep(Resizer().AnchorPanel(name, kAnchorAll));
        LayoutStep(Resizer().FixSplitter(name, true));
    }
}

}  // namespace varnel
