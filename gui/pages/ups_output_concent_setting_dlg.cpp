#include "gui/pages/ups_output_concent_setting_dlg.h"

#include <QAbstractButton>

#include "binders/hfs_builders.h"
#include "gui/widgets/spin_button.h"
#include "resources/strings/string_ids.h"

namespace varnel {
namespace {

// One delay: its group box, current-value box, the Disable, Seconds and Minutes radios, and the
// seconds and minutes edits with their spins and unit labels.
struct DelayRow {
    const char* key;
    const char* group;  // the layout name of the box's contents
    int box;
    int valueBox;
    int disable, seconds, minutes;
    int secondsEdit, secondsSpin, secondsUnit;
    int minutesEdit, minutesSpin, minutesUnit;
};

// clang-format off
constexpr std::array<DelayRow, 6> kDelayRows{{
    {"OAD", "R_OAD", 1150, 1043, 1045, 1046, 1051, 1021, 1064, 1156, 1053, 1039, 1157},
    {"OFA", "R_OFA", 1151, 1044, 1054, 1055, 1056, 1022, 1065, 1162, 1057, 1040, 1163},
    {"OBD", "R_OBD", 1152, 1047, 1058, 1059, 1060, 1023, 1066, 1158, 1061, 1041, 1159},
    {"OFB", "R_OFB", 1154, 1070, 1062, 1063, 1068, 1024, 1067, 1164, 1069, 1042, 1165},
    {"OCD", "R_OCD", 1153, 1049, 1072, 1073, 1075, 1025, 1074, 1160, 1076, 1048, 1161},
    {"OFC", "R_OFC", 1155, 1082, 1077, 1078, 1080, 1026, 1079, 1166, 1081, 1052, 1167},
}};
// clang-format on

// The boxes in the order the layout takes them: the ON delays top to bottom, then the OFF delays.
constexpr size_t kLayoutOrder[] = {0, 2, 4, 1, 3, 5};

}  // namespace

CUpsOutputConcentSettingDlg::CUpsOutputConcentSettingDlg(QWidget* parent)
    : CUpsTabBase(kIddLoadSegments, parent) {
    for (size_t i = 0; i < kDelayRows.size(); ++i) {
        const DelayRow& r = kDelayRows[i];
        for (int radio : {r.disable, r.seconds, r.minutes})
            connect(DlgItem<QAbstractButton>(radio), &QAbstractButton::clicked, this,
                    [this, i] { OnModeClicked(i); });
    }
}

void CUpsOutputConcentSettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    const CString notSet = LoadString(kIdsNotSet);
    const CString unknown = LoadString(kIdsUnknown);
    for (size_t i = 0; i < kDelayRows.size(); ++i) {
        const DelayRow& r = kDelayRows[i];
        Delay& d = delays[i];
        CHFSMinutesBuilder builder(r.key,
                                   std::make_unique<CThruMinutesString>(&d.text, notSet, unknown),
                                   Controls({r.disable, r.seconds, r.minutes, r.secondsEdit,
                                             r.secondsSpin, r.minutesEdit, r.minutesSpin}),
                                   d.mode, d.seconds, d.minutes, false);
        rows.Add(builder);
    }

    rows.Enable(false);
    AddToolTips({});

    for (size_t i = 0; i < kDelayRows.size(); ++i) {
        DlgItem<SpinButton>(kDelayRows[i].secondsSpin)->SetRange(1, 54);
        DlgItem<SpinButton>(kDelayRows[i].minutesSpin)->SetRange(1, 30);
        delays[i] = Delay{};
    }

    AttachLayout();
    UpdateData(false);
}

void CUpsOutputConcentSettingDlg::OnModeClicked(size_t row) {
    auto* binder = dynamic_cast<CHFSMinutes*>(GetHFSs().Find(kDelayRows[row].key));
    if (!binder) return;
    binder->Normalize();
    UpdateData(true);
    binder->Enable(true);
}

void CUpsOutputConcentSettingDlg::DoDataExchange(DataExchange& dx) {
    for (size_t i = 0; i < kDelayRows.size(); ++i) {
        const DelayRow& r = kDelayRows[i];
        dx.Text(r.valueBox, delays[i].text);
        dx.RadioIndex(r.disable, delays[i].mode);
        dx.Int(r.secondsEdit, delays[i].seconds);
        dx.Int(r.minutesEdit, delays[i].minutes);
    }
}

void CUpsOutputConcentSettingDlg::RegisterLayout() {
    for (size_t i : kLayoutOrder) {
        const DelayRow& r = kDelayRows[i];
        AddGroup(r.group, {r.valueBox, r.disable, r.seconds, r.secondsEdit, r.secondsSpin,
                           r.secondsUnit, r.minutes, r.minutesEdit, r.minutesSpin, r.minutesUnit});
        LayoutStep(Resizer().AnchorPanel(r.group, kAnchorAll));
        LayoutStep(Resizer().AnchorControl(r.box, kAnchorAll));
        LayoutStep(Resizer().AdoptPanelUnderControl(r.group, r.box));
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
