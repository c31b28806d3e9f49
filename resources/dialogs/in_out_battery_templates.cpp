// Templates 136 (In/Out page) and 135 (Battery page).
#include "resources/dialogs/control_texts.h"
#include "resources/dialogs/page_templates.h"

namespace varnel {
namespace {

using enum ControlKind;
using namespace dialog_texts;

// clang-format off

// Columns of a setting row: label, "*" mark, current-value box, inputs.
namespace io {
// Each column starts just after the one before it: M = L + LW + 1 = 112, V = M + MW + 2 = 119, I =
// V + VW + 4 = 203, and the inputs end at I + IW = 323. The values are written out, not derived,
// so widening one column means shifting every later one by hand. The Dry Contact and Battery pages
// keep the same gaps and the same 323 right edge. The names sit in namespace io because the
// Battery page uses the same names with other values.
constexpr int L = 7, LW = 104, M = 112, MW = 5, V = 119, VW = 80, I = 203, IW = 120;
}

// Each row has a label with 0 in its last field, and the row's other controls carry that label's
// id. Only the output voltage, frequency range and input plug rows place the kMark static in the M
// column. Rows are 20 units apart until transfer sensitivity, whose 36-high group box (84 to 120)
// stacks two radios. That pushes its label down to 91 and the next row to 127. Check boxes sit one
// unit lower and two units shorter than the edits beside them (48/12 against 47/14), so both are
// centred on y = 54.
constexpr DialogControl kInOutControls[] = {
    // Output voltage
    {kStatic,      1169, {"&Output Voltage", "出力電圧設定(&O)", "输出电压设置(&O)"},                                   {io::L, 7, io::LW, 14},       kStyleNone,  0},
    {kStatic,      1176, kMark,                                                                               {io::M, 7, io::MW, 14},       kStyleNone,  1169},
    {kEdit,        1023, kNone,                                                                               {io::V, 7, io::VW, 14},       kReadOnly,   1169},
    {kComboBox,    1029, kNone,                                                                               {io::I, 7, 60, 14},           kStyleNone,  1169},
    // Acceptable input frequency range
    {kStatic,      1170, {"Fre&quency Range", "周波数同期モード(&Q)", "频率同步模式(&Q)"},                               {io::L, 27, io::LW, 14},      kStyleNone,  0},
    {kStatic,      1177, kMark,                                                                               {io::M, 27, io::MW, 14},      kStyleNone,  1170},
    {kEdit,        1085, kNone,                                                                               {io::V, 27, io::VW, 14},      kReadOnly,   1170},
    {kComboBox,    1096, kNone,                                                                               {io::I, 27, 90, 14},          kStyleNone,  1170},
    // ECO mode
    {kStatic,      1171, {"E&CO Mode", "ECOモード(&C)", "ECO模式(&C)"},                                                 {io::L, 47, io::LW, 14},      kStyleNone,  0},
    {kEdit,        1088, kNone,                                                                               {io::V, 47, io::VW, 14},      kReadOnly,   1171},
    {kCheckBox,    1103, kOnEnableOffDisable,                                                                 {io::I, 48, io::IW, 12},      kStyleNone,  1171},
    // Input plug
    {kStatic,      1172, {"Input &Plug", "入力プラグ(&P)", "输入插头(&P)"},                                             {io::L, 67, io::LW, 14},      kStyleNone,  0},
    {kStatic,      1178, kMark,                                                                               {io::M, 67, io::MW, 14},      kStyleNone,  1172},
    {kEdit,        1094, kNone,                                                                               {io::V, 67, io::VW, 14},      kReadOnly,   1172},
    {kComboBox,    1030, kNone,                                                                               {io::I, 67, 90, 14},          kStyleNone,  1172},
    // Transfer sensitivity
    {kStatic,      1173, {"&Transfar Sensitivity", "切換感度(&T)", "切换灵敏度(&T)"},                                   {io::L, 91, io::LW, 14},      kStyleNone,  0},
    {kEdit,        1097, kNone,                                                                               {io::V, 91, io::VW, 14},      kReadOnly,   1173},
    {kGroupBox,    1115, kNone,                                                                               {io::I, 84, io::IW, 36},      kStyleNone,  1173},
    {kRadioButton, 1116, {"Normal(1ms)", "標準(1ms)", "标准(1ms)"},                                          {io::I + 6, 92, 108, 12},     kGroupStart, 1173},
    {kRadioButton, 1117, {"High(No wait)", "高感度(待ちなし)", "高灵敏度(无等待)"},                           {io::I + 6, 104, 108, 12},    kStyleNone,  1173},
    // Longest momentary power loss that does not count as a failure
    {kStatic,      1174, {"Max. &Momentary Loss Time", "最大瞬停時間(&M)", "最大瞬停时间(&M)"},                         {io::L, 127, io::LW, 14},     kStyleNone,  0},
    {kEdit,        1100, kNone,                                                                               {io::V, 127, io::VW, 14},     kReadOnly,   1174},
    {kEdit,        1101, kNone,                                                                               {io::I, 127, 24, 14},         kStyleNone,  1174},
    {kSpin,        1102, kNone,                                                                               {io::I + 24, 127, 10, 14},    kStyleNone,  1174},
    {kStatic,      1179, kSecondsUnit,                                                                        {io::I + 37, 127, 30, 14},    kStyleNone,  1174},
    // What the power switch does when turned off
    {kStatic,      1175, {"Power S&W OFF Mode", "電源スイッチ機能(&W)", "电源开关功能(&W)"},                             {io::L, 147, io::LW, 14},     kStyleNone,  0},
    {kEdit,        1095, kNone,                                                                               {io::V, 147, io::VW, 14},     kReadOnly,   1175},
    {kComboBox,    1031, kNone,                                                                               {io::I, 147, io::IW, 14},     kStyleNone,  1175},
};

// Columns of the Battery page: its labels are short, and the first row needs room for a check
// box and the "Reset" button side by side.
namespace bat {
// Same gap rule as io: M = 7 + 90 + 1 = 98, V = 98 + 5 + 2 = 105, I = 105 + 70 + 4 = 179, and I +
// IW = 323. The wider input column (144) holds the first row's 98-wide check box with the Reset
// button beside it, and I + 100 = 279 plus 44 ends exactly at 323.
constexpr int L = 7, LW = 90, M = 98, MW = 5, V = 105, VW = 70, I = 179, IW = 144;
}

// Same row scheme as the In/Out page, with rows 20 units apart from y = 7 to y = 147 and the two
// date rows using kDatePicker in the input column. The last row combines kHidden with kReadOnly on
// its value box, yet still holds ids 1187, 1178, 1097, 1098, 1099 and 1128 on this page. Some ids
// also name other controls on the In/Out page: 1085, 1094 to 1097, 1117 (a radio there, the Reset
// button here) and 1178.
constexpr DialogControl kBatteryControls[] = {
    // Battery life counter, with the button that sets it to zero
    {kStatic,      1180, {"Battery Life &Counter", "バッテリ寿命カウンタ(&C)", "电池寿命计数器(&C)"},                   {bat::L, 7, bat::LW, 14},     kStyleNone,  0},
    {kEdit,        1074, kNone,                                                                               {bat::V, 7, bat::VW, 14},     kReadOnly,   1180},
    {kCheckBox,    1077, kOnEnableOffDisable,                                                                 {bat::I, 8, 98, 12},          kStyleNone,  1180},
    {kPushButton,  1117, {"Rese&t", "リセット(&T)", "重置(&T)"},                                                         {bat::I + 100, 7, 44, 14},    kStyleNone,  1180},
    // UPS life counter
    {kStatic,      1181, {"U&PS Life Counter", "UPS寿命カウンタ(&P)", "UPS寿命计数器(&P)"},                              {bat::L, 27, bat::LW, 14},    kStyleNone,  0},
    {kEdit,        1084, kNone,                                                                               {bat::V, 27, bat::VW, 14},    kReadOnly,   1181},
    {kCheckBox,    1078, kOnEnableOffDisable,                                                                 {bat::I, 28, 100, 12},        kStyleNone,  1181},
    // Low battery warning level
    {kStatic,      1182, {"Low Battery &Warning", "バッテリロー検出レベル(&W)", "“电池余量低” 检出水准(&W)"},           {bat::L, 47, bat::LW, 14},    kStyleNone,  0},
    {kEdit,        1091, kNone,                                                                               {bat::V, 47, bat::VW, 14},    kReadOnly,   1182},
    {kEdit,        1092, kNone,                                                                               {bat::I, 47, 28, 14},         kStyleNone,  1182},
    {kSpin,        1093, kNone,                                                                               {bat::I + 28, 47, 10, 14},    kStyleNone,  1182},
    {kStatic,      1183, kPercentUnit,                                                                        {bat::I + 41, 47, 24, 14},    kStyleNone,  1182},
    // Installation dates
    {kStatic,      1184, {"UPS &Installation", "UPS設置日(&I)", "UPS安装日(&I)"},                                        {bat::L, 67, bat::LW, 14},    kStyleNone,  0},
    {kEdit,        1044, kNone,                                                                               {bat::V, 67, bat::VW, 14},    kReadOnly,   1184},
    {kDatePicker,  1081, kNone,                                                                               {bat::I, 67, 64, 14},         kStyleNone,  1184},
    {kStatic,      1185, {"&Battery Installation", "バッテリ交換日(&B)", "电池更换日(&B)"},                              {bat::L, 87, bat::LW, 14},    kStyleNone,  0},
    {kEdit,        1045, kNone,                                                                               {bat::V, 87, bat::VW, 14},    kReadOnly,   1185},
    {kDatePicker,  1086, kNone,                                                                               {bat::I, 87, 64, 14},         kStyleNone,  1185},
    // Number of additional battery units
    {kStatic,      1186, {"A&dditional batteries", "増設バッテリ数(&D)", "附加电池(&D)"},                               {bat::L, 107, bat::LW, 14},   kStyleNone,  0},
    {kEdit,        1094, kNone,                                                                               {bat::V, 107, bat::VW, 14},   kReadOnly,   1186},
    {kEdit,        1095, kNone,                                                                               {bat::I, 107, 28, 14},        kStyleNone,  1186},
    {kSpin,        1096, kNone,                                                                               {bat::I + 28, 107, 10, 14},   kStyleNone,  1186},
    // Battery management system
    {kStatic,      1188, {"B&MS setting", "BMS設定(&M)", "BMS设置(&M)"},                                                 {bat::L, 127, bat::LW, 14},   kStyleNone,  0},
    {kEdit,        1085, kNone,                                                                               {bat::V, 127, bat::VW, 14},   kReadOnly,   1188},
    {kCheckBox,    1079, kOnEnableOffDisable,                                                                 {bat::I, 128, 100, 12},       kStyleNone,  1188},
    // Battery test time: kept in the dialog but never shown
    {kStatic,      1187, {"Battery Test Time", "バッテリテスト時間", "电池测试时间"},                          {bat::L, 147, bat::LW, 14},   kHidden,     0},
    {kStatic,      1178, kMark,                                                                               {bat::M, 147, bat::MW, 14},   kHidden,     1187},
    {kEdit,        1097, kNone,                                                                               {bat::V, 147, bat::VW, 14},   kReadOnly | kHidden, 1187},
    {kEdit,        1098, kNone,                                                                               {bat::I, 147, 28, 14},        kHidden,     1187},
    {kSpin,        1099, kNone,                                                                               {bat::I + 28, 147, 10, 14},   kHidden,     1187},
    {kStatic,      1128, {"(sec.) 0=UPS default", "(秒) 0=UPS既定値", "(秒) 0=UPS默认值"},                     {bat::I + 41, 147, 96, 14},   kHidden,     1187},
};
// clang-format on

}  // namespace

// Binds the In/Out controls to kIddInOut with the same 330 and 250 numbers as the other pages.
// Here the lowest row ends at 147 + 14 = 161 and the inputs at 323. As with constinit elsewhere, a
// dynamic initializer would be a compile error, so the object is complete before any code reading
// it runs.
constinit const DialogTemplate kInOutTemplate{kIddInOut, {}, 330, 250, kInOutControls};
// Battery page template. Its controls also stop at x = 323, and its hidden last row still lies
// inside the 250 units, ending at 147 + 14 = 161.
constinit const DialogTemplate kBatteryTemplate{kIddBattery, {}, 330, 250, kBatteryControls};

}  // namespace varnel
