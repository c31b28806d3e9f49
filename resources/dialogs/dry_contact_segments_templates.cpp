// Templates 132 (UPS Dry Contact page) and 133 (Load Segments page).
#include "resources/dialogs/control_texts.h"
#include "resources/dialogs/page_templates.h"

namespace varnel {
namespace {

using enum ControlKind;
using namespace dialog_texts;

// Columns of a setting row: label, "*" mark, current-value box, inputs. The inputs are wider
// than on other pages for the long check box text of the BS signal valid range.
constexpr int L = 7, LW = 92, M = 100, MW = 5, V = 107, VW = 76, I = 187, IW = 136;

// clang-format off
constexpr DialogControl kDryContactControls[] = {
    // BS (battery shutdown) signal delay; the spin's top step stands for 9999
    {kStatic,      1141, {"&BS Signal Delay Time", "BS信号遅延時間設定(&B)", "BS信号迟延时间设置(&B)"},                 {L, 7, LW, 14},        kStyleNone,  0},
    {kStatic,      1142, kMark,                                                                                 {M, 7, MW, 14},        kStyleNone,  1141},
    {kEdit,        1042, kNone,                                                                                 {V, 7, VW, 14},        kReadOnly,   1141},
    {kEdit,        1060, kNone,                                                                                 {I, 7, 28, 14},        kStyleNone,  1141},
    {kSpin,        1052, kNone,                                                                                 {I + 28, 7, 10, 14},   kStyleNone,  1141},
    {kStatic,      1143, {"(sec.) 9999=Disable", "(秒) 9999=無効", "(秒) 9999=无效"},                          {I + 41, 7, 92, 14},   kStyleNone,  1141},
    // BU (backup) signal delay
    {kStatic,      1144, {"BU Signal &Delay Time", "BU信号遅延時間設定(&D)", "BU信号迟延时间设置(&D)"},                 {L, 26, LW, 14},       kStyleNone,  0},
    {kEdit,        1043, kNone,                                                                                 {V, 26, VW, 14},       kReadOnly,   1144},
    {kEdit,        1061, kNone,                                                                                 {I, 26, 28, 14},       kStyleNone,  1144},
    {kSpin,        1053, kNone,                                                                                 {I + 28, 26, 10, 14},  kStyleNone,  1144},
    {kStatic,      1145, kSecondsUnit,                                                                          {I + 41, 26, 40, 14},  kStyleNone,  1144},
    // When the BS signal is valid
    {kStatic,      1146, {"BS Signal &Valid Range", "BS信号許可モード(&V)", "BS信号允许模式(&V)"},                       {L, 45, LW, 14},       kStyleNone,  0},
    {kEdit,        1106, kNone,                                                                                 {V, 45, VW, 14},       kReadOnly,   1146},
    {kCheckBox,    1107, {"ON:Battery mode only/OFF:Always", "ON:バッテリモードのみ/OFF:全モード",
                          "ON:仅电池模式/OFF:所有模式"},                                                        {I, 46, IW, 12},       kStyleNone,  1146},
    // BS signal time
    {kStatic,      1147, {"BS Signal &Time", "BS信号受付時間(&T)", "BS信号接受时间(&T)"},                                 {L, 64, LW, 14},       kStyleNone,  0},
    {kEdit,        1109, kNone,                                                                                 {V, 64, VW, 14},       kReadOnly,   1147},
    {kComboBox,    1114, kNone,                                                                                 {I, 64, 80, 14},       kStyleNone,  1147},
    // Remote ON/OFF logic
    {kStatic,      1148, {"Re&mote ON/OFF Logic", "リモート信号動作(&M)", "远程信号动作(&M)"},                            {L, 83, LW, 14},       kStyleNone,  0},
    {kEdit,        1105, kNone,                                                                                 {V, 83, VW, 14},       kReadOnly,   1148},
    {kComboBox,    1104, kNone,                                                                                 {I, 83, 80, 14},       kStyleNone,  1148},
    // Logic of the four output contacts; the current value takes two lines
    {kStatic,      1149, {"Dry &Contact Logic", "接点信号論理(&C)", "接点信号逻辑(&C)"},                                  {L, 109, LW, 14},      kStyleNone,  0},
    {kEdit,        1108, kNone,                                                                                 {V, 102, VW, 28},      kReadOnly | kMultiLine, 1149},
    {kGroupBox,    1168, {"Reverse", "反転", "反转"},                                                          {I, 101, IW, 30},      kStyleNone,  1149},
    {kCheckBox,    1110, kBU,                                                                                   {I + 6, 114, 30, 12},  kStyleNone,  1149},
    {kCheckBox,    1111, kBL,                                                                                   {I + 38, 114, 30, 12}, kStyleNone,  1149},
    {kCheckBox,    1112, kTR,                                                                                   {I + 70, 114, 30, 12}, kStyleNone,  1149},
    {kCheckBox,    1113, kWB,                                                                                   {I + 102, 114, 30, 12}, kStyleNone, 1149},
    // The three selectable output signals
    {kStatic,      1194, {"Selectable Output Signal &1", "可変出力信号線1(&1)", "可选择的输出信号1(&1)"},                {L, 142, LW, 14},      kStyleNone,  0},
    {kEdit,        1195, kNone,                                                                                 {V, 142, VW, 14},      kReadOnly,   1194},
    {kGroupBox,    1062, kNone,                                                                                 {I, 137, IW, 24},      kStyleNone,  1194},
    {kRadioButton, 1196, kBU,                                                                                   {I + 6, 143, 30, 12},  kGroupStart, 1194},
    {kRadioButton, 1197, kBL,                                                                                   {I + 38, 143, 30, 12}, kStyleNone,  1194},
    {kRadioButton, 1198, kTR,                                                                                   {I + 70, 143, 30, 12}, kStyleNone,  1194},
    {kRadioButton, 1199, kWB,                                                                                   {I + 102, 143, 30, 12}, kStyleNone, 1194},
    {kStatic,      1200, {"Selectable Output Signal &2", "可変出力信号線2(&2)", "可选择的输出信号2(&2)"},                {L, 170, LW, 14},      kStyleNone,  0},
    {kEdit,        1201, kNone,                                                                                 {V, 170, VW, 14},      kReadOnly,   1200},
    {kGroupBox,    1063, kNone,                                                                                 {I, 165, IW, 24},      kStyleNone,  1200},
    {kRadioButton, 1202, kBU,                                                                                   {I + 6, 171, 30, 12},  kGroupStart, 1200},
    {kRadioButton, 1203, kBL,                                                                                   {I + 38, 171, 30, 12}, kStyleNone,  1200},
    {kRadioButton, 1204, kTR,                                                                                   {I + 70, 171, 30, 12}, kStyleNone,  1200},
    {kRadioButton, 1205, kWB,                                                                                   {I + 102, 171, 30, 12}, kStyleNone, 1200},
    {kStatic,      1206, {"Selectable Output Signal &3", "可変出力信号線3(&3)", "可选择的输出信号3(&3)"},                {L, 198, LW, 14},      kStyleNone,  0},
    {kEdit,        1207, kNone,                                                                                 {V, 198, VW, 14},      kReadOnly,   1206},
    {kGroupBox,    1064, kNone,                                                                                 {I, 193, IW, 24},      kStyleNone,  1206},
    {kRadioButton, 1208, kBU,                                                                                   {I + 6, 199, 30, 12},  kGroupStart, 1206},
    {kRadioButton, 1209, kBL,                                                                                   {I + 38, 199, 30, 12}, kStyleNone,  1206},
    {kRadioButton, 1210, kTR,                                                                                   {I + 70, 199, 30, 12}, kStyleNone,  1206},
    {kRadioButton, 1211, kWB,                                                                                   {I + 102, 199, 30, 12}, kStyleNone, 1206},
};

// Six group boxes, one per outlet and delay: ON delays on the left, OFF delays on the right,
// outlets A, B and C from top to bottom. Each holds the current value, the mode radios and the
// seconds and minutes edits with their spins.
constexpr int A = 7, B = 88, C = 169;  // tops of the three outlet rows
// Column edges for the boxes. OFF = ON + BoxW + 8 = 7 + 154 + 8, so an 8-unit gap separates the
// two columns, and the right column ends at 169 + 154 = 323. That is the same right edge as the
// Dry Contact page's input column (I + IW = 187 + 136). The outlet rows step by 81 = BoxH + 5 (A =
// 7, B = 88, C = 169).
constexpr int ON = 7, OFF = 169;       // left edges of the two columns
// Size of every group box. The lowest controls inside a box sit at top + 58 with height 14, so
// they end at top + 72, four units above the box's bottom edge at top + 76. Positions inside a box
// are offsets from ON/OFF and A/B/C, so moving a box only means changing those constants. Widening
// BoxW by more than 8 would make the left boxes run into the right column unless OFF moves too.
constexpr int BoxW = 154, BoxH = 76;

// Each box is eleven entries in the same order. First comes the group box, with 0 in its last
// field. Then come a read-only current-value edit and the Disable, Seconds and Minutes radios,
// with an edit, a spin and a unit text on the Seconds and Minutes lines. Every entry after the
// group box carries the group box's id in its last field. Disable has kGroupStart, so each box's
// radios start a new set instead of joining the previous box's. Radios at top + 43 (height 12) and
// edits at top + 42 (height 14) share a centre line at top + 49.
constexpr DialogControl kLoadSegmentsControls[] = {
    {kGroupBox,    1150, {"ON Delay Outlet A", "コンセントA 出力開始遅延時間設定", "插座A输出开始延迟时间设置"},  {ON, A, BoxW, BoxH},            kStyleNone,  0},
    {kEdit,        1043, kNone,                                                                                   {ON + 8, A + 12, 70, 14},       kReadOnly,   1150},
    {kRadioButton, 1045, kDisable,                                                                                {ON + 8, A + 29, 60, 12},       kGroupStart, 1150},
    {kRadioButton, 1046, kSeconds,                                                                                {ON + 8, A + 43, 48, 12},       kStyleNone,  1150},
    {kEdit,        1021, kNone,                                                                                   {ON + 58, A + 42, 26, 14},      kStyleNone,  1150},
    {kSpin,        1064, kNone,                                                                                   {ON + 84, A + 42, 10, 14},      kStyleNone,  1150},
    {kStatic,      1156, kSecondsUnit,                                                                            {ON + 97, A + 42, 28, 14},      kStyleNone,  1150},
    {kRadioButton, 1051, kMinutes,                                                                                {ON + 8, A + 59, 48, 12},       kStyleNone,  1150},
    {kEdit,        1053, kNone,                                                                                   {ON + 58, A + 58, 26, 14},      kStyleNone,  1150},
    {kSpin,        1039, kNone,                                                                                   {ON + 84, A + 58, 10, 14},      kStyleNone,  1150},
    {kStatic,      1157, kMinutesUnit,                                                                            {ON + 97, A + 58, 28, 14},      kStyleNone,  1150},

    {kGroupBox,    1151, {"OFF Delay Outlet A", "コンセントA 出力停止遅延時間設定", "插座A输出停止延迟时间设置"}, {OFF, A, BoxW, BoxH},           kStyleNone,  0},
    {kEdit,        1044, kNone,                                                                                   {OFF + 8, A + 12, 70, 14},      kReadOnly,   1151},
    {kRadioButton, 1054, kDisable,                                                                                {OFF + 8, A + 29, 60, 12},      kGroupStart, 1151},
    {kRadioButton, 1055, kSeconds,                                                                                {OFF + 8, A + 43, 48, 12},      kStyleNone,  1151},
    {kEdit,        1022, kNone,                                                                                   {OFF + 58, A + 42, 26, 14},     kStyleNone,  1151},
    {kSpin,        1065, kNone,                                                                                   {OFF + 84, A + 42, 10, 14},     kStyleNone,  1151},
    {kStatic,      1162, kSecondsUnit,                                                                            {OFF + 97, A + 42, 28, 14},     kStyleNone,  1151},
    {kRadioButton, 1056, kMinutes,                                                                                {OFF + 8, A + 59, 48, 12},      kStyleNone,  1151},
    {kEdit,        1057, kNone,                                                                                   {OFF + 58, A + 58, 26, 14},     kStyleNone,  1151},
    {kSpin,        1040, kNone,                                                                                   {OFF + 84, A + 58, 10, 14},     kStyleNone,  1151},
    {kStatic,      1163, kMinutesUnit,                                                                            {OFF + 97, A + 58, 28, 14},     kStyleNone,  1151},

    {kGroupBox,    1152, {"ON Delay Outlet B", "コンセントB 出力開始遅延時間設定", "插座B输出开始延迟时间设置"},  {ON, B, BoxW, BoxH},            kStyleNone,  0},
    {kEdit,        1047, kNone,                                                                                   {ON + 8, B + 12, 70, 14},       kReadOnly,   1152},
    {kRadioButton, 1058, kDisable,                                                                                {ON + 8, B + 29, 60, 12},       kGroupStart, 1152},
    {kRadioButton, 1059, kSeconds,                                                                                {ON + 8, B + 43, 48, 12},       kStyleNone,  1152},
    {kEdit,        1023, kNone,                                                                                   {ON + 58, B + 42, 26, 14},      kStyleNone,  1152},
    {kSpin,        1066, kNone,                                                                                   {ON + 84, B + 42, 10, 14},      kStyleNone,  1152},
    {kStatic,      1158, kSecondsUnit,                                                                            {ON + 97, B + 42, 28, 14},      kStyleNone,  1152},
    {kRadioButton, 1060, kMinutes,                                                                                {ON + 8, B + 59, 48, 12},       kStyleNone,  1152},
    {kEdit,        1061, kNone,                                                                                   {ON + 58, B + 58, 26, 14},      kStyleNone,  1152},
    {kSpin,        1041, kNone,                                                                                   {ON + 84, B + 58, 10, 14},      kStyleNone,  1152},
    {kStatic,      1159, kMinutesUnit,                                                                            {ON + 97, B + 58, 28, 14},      kStyleNone,  1152},

    {kGroupBox,    1154, {"OFF Delay Outlet B", "コンセントB 出力停止遅延時間設定", "插座B输出停止延迟时间设置"}, {OFF, B, BoxW, BoxH},           kStyleNone,  0},
    {kEdit,        1070, kNone,                                                                                   {OFF + 8, B + 12, 70, 14},      kReadOnly,   1154},
    {kRadioButton, 1062, kDisable,                                                                                {OFF + 8, B + 29, 60, 12},      kGroupStart, 1154},
    {kRadioButton, 1063, kSeconds,                                                                                {OFF + 8, B + 43, 48, 12},      kStyleNone,  1154},
    {kEdit,        1024, kNone,                                                                                   {OFF + 58, B + 42, 26, 14},     kStyleNone,  1154},
    {kSpin,        1067, kNone,                                                                                   {OFF + 84, B + 42, 10, 14},     kStyleNone,  1154},
    {kStatic,      1164, kSecondsUnit,                                                                            {OFF + 97, B + 42, 28, 14},     kStyleNone,  1154},
    {kRadioButton, 1068, kMinutes,                                                                                {OFF + 8, B + 59, 48, 12},      kStyleNone,  1154},
    {kEdit,        1069, kNone,                                                                                   {OFF + 58, B + 58, 26, 14},     kStyleNone,  1154},
    {kSpin,        1042, kNone,                                                                                   {OFF + 84, B + 58, 10, 14},     kStyleNone,  1154},
    {kStatic,      1165, kMinutesUnit,                                                                            {OFF + 97, B + 58, 28, 14},     kStyleNone,  1154},

    {kGroupBox,    1153, {"ON Delay Outlet C", "コンセントC 出力開始遅延時間設定", "插座C输出开始延迟时间设置"},  {ON, C, BoxW, BoxH},            kStyleNone,  0},
    {kEdit,        1049, kNone,                                                                                   {ON + 8, C + 12, 70, 14},       kReadOnly,   1153},
    {kRadioButton, 1072, kDisable,                                                                                {ON + 8, C + 29, 60, 12},       kGroupStart, 1153},
    {kRadioButton, 1073, kSeconds,                                                                                {ON + 8, C + 43, 48, 12},       kStyleNone,  1153},
    {kEdit,        1025, kNone,                                                                                   {ON + 58, C + 42, 26, 14},      kStyleNone,  1153},
    {kSpin,        1074, kNone,                                                                                   {ON + 84, C + 42, 10, 14},      kStyleNone,  1153},
    {kStatic,      1160, kSecondsUnit,                                                                            {ON + 97, C + 42, 28, 14},      kStyleNone,  1153},
    {kRadioButton, 1075, kMinutes,                                                                                {ON + 8, C + 59, 48, 12},       kStyleNone,  1153},
    {kEdit,        1076, kNone,                                                                                   {ON + 58, C + 58, 26, 14},      kStyleNone,  1153},
    {kSpin,        1048, kNone,                                                                                   {ON + 84, C + 58, 10, 14},      kStyleNone,  1153},
    {kStatic,      1161, kMinutesUnit,                                                                            {ON + 97, C + 58, 28, 14},      kStyleNone,  1153},

    {kGroupBox,    1155, {"OFF Delay Outlet C", "コンセントC 出力停止遅延時間設定", "插座C输出停止延迟时间设置"}, {OFF, C, BoxW, BoxH},           kStyleNone,  0},
    {kEdit,        1082, kNone,                                                                                   {OFF + 8, C + 12, 70, 14},      kReadOnly,   1155},
    {kRadioButton, 1077, kDisable,                                                                                {OFF + 8, C + 29, 60, 12},      kGroupStart, 1155},
    {kRadioButton, 1078, kSeconds,                                                                                {OFF + 8, C + 43, 48, 12},      kStyleNone,  1155},
    {kEdit,        1026, kNone,                                                                                   {OFF + 58, C + 42, 26, 14},     kStyleNone,  1155},
    {kSpin,        1079, kNone,                                                                                   {OFF + 84, C + 42, 10, 14},     kStyleNone,  1155},
    {kStatic,      1166, kSecondsUnit,                                                                            {OFF + 97, C + 42, 28, 14},     kStyleNone,  1155},
    {kRadioButton, 1080, kMinutes,                                                                                {OFF + 8, C + 59, 48, 12},      kStyleNone,  1155},
    {kEdit,        1081, kNone,                                                                                   {OFF + 58, C + 58, 26, 14},     kStyleNone,  1155},
    {kSpin,        1052, kNone,                                                                                   {OFF + 84, C + 58, 10, 14},     kStyleNone,  1155},
    {kStatic,      1167, kMinutesUnit,                                                                            {OFF + 97, C + 58, 28, 14},     kStyleNone,  1155},
};
// clang-format on

}  // namespace

// Binds the Dry Contact control table to kIddDryContact. The table lives in the unnamed namespace,
// so this object is the only way other files reach it. constinit makes any initializer that cannot
// run at compile time a compile error, so the template is filled in before any dynamic
// initialization, whatever order files start in. The table fits within 330 and 250: its right edge
// is I + IW = 187 + 136 = 323, seven units short of 330 to mirror the left margin L = 7, and its
// lowest group box ends at 193 + 24 = 217.
constinit const DialogTemplate kDryContactTemplate{
    kIddDryContact, {}, 330, 250, kDryContactControls};
// Same shape as the Dry Contact template, holding the six outlet boxes: the right column ends at
// OFF + BoxW = 323 and the bottom row at C + BoxH = 169 + 76 = 245, under 250. Several ids here
// also appear in kDryContactControls for other controls. For example, 1043 is the outlet A ON
// value here and the BU delay value there, and 1052 is a spin on both pages but in different rows.
// So an id picks out a control only together with the page it belongs to. Group ids also do not
// follow layout order: outlet B OFF is 1154 and outlet C ON is 1153.
constinit const DialogTemplate kLoadSegmentsTemplate{
    kIddLoadSegments, {}, 330, 250, kLoadSegmentsControls};

}  // namespace varnel
