// Templates 131 (Basic page) and 130 (Boot page).
#include "resources/dialogs/control_texts.h"
#include "resources/dialogs/page_templates.h"

namespace varnel {
namespace {

using enum ControlKind;
using namespace dialog_texts;

// Columns of a setting row: label, "*" mark, current-value box, inputs (to the page's right
// margin at 323).
constexpr int L = 7, LW = 104, M = 112, MW = 5, V = 119, VW = 80, I = 203, IW = 120;

// clang-format off
constexpr DialogControl kBasicControls[] = {
    // Audible alarm
    {kStatic,      1124, {"Audi&ble Alarm", "ブザー(&B)", "蜂鸣器(&B)"},                       {L, 11, LW, 14},        kStyleNone,  0},
    {kEdit,        1022, kNone,                                                                {V, 11, VW, 14},        kReadOnly,   1124},
    {kGroupBox,    1064, kNone,                                                                {I, 4, IW, 48},         kStyleNone,  1124},
    {kRadioButton, 1030, {"ON", "ON", "ON"},                                                   {I + 6, 12, 108, 12},   kGroupStart, 1124},
    {kRadioButton, 1036, {"OFF at Battery Mode", "バッテリモード時OFF", "电池模式时OFF"},      {I + 6, 24, 108, 12},   kStyleNone,  1124},
    {kRadioButton, 1039, {"OFF at Anytime", "常時OFF", "始终OFF"},                             {I + 6, 36, 108, 12},   kStyleNone,  1124},
    // AC input sensitivity
    {kStatic,      1125, {"AC &Input Sensitivity", "AC入力感度(&I)", "AC输入灵敏度(&I)"},      {L, 64, LW, 14},        kStyleNone,  0},
    {kEdit,        1024, kNone,                                                                {V, 64, VW, 14},        kReadOnly,   1125},
    {kGroupBox,    1061, kNone,                                                                {I, 57, IW, 48},        kStyleNone,  1125},
    {kRadioButton, 1027, {"Normal", "標準", "标准"},                                           {I + 6, 65, 108, 12},   kGroupStart, 1125},
    {kRadioButton, 1028, {"Low", "低感度", "低灵敏度"},                                        {I + 6, 77, 108, 12},   kStyleNone,  1125},
    {kRadioButton, 1032, {"High", "高感度", "高灵敏度"},                                       {I + 6, 89, 108, 12},   kStyleNone,  1125},
    // Cold start
    {kStatic,      1126, {"&Cold start", "コールドスタート設定(&C)", "设置冷启动(&C)"},        {L, 111, LW, 14},       kStyleNone,  0},
    {kEdit,        1025, kNone,                                                                {V, 111, VW, 14},       kReadOnly,   1126},
    {kCheckBox,    1031, kOnEnableOffDisable,                                                  {I, 112, IW, 12},       kStyleNone,  1126},
    // Maximum backup time: disabled, in seconds or in minutes
    {kStatic,      1127, {"&Max backup Time", "最大バックアップ時間(&M)", "最大后备时间(&M)"}, {L, 138, LW, 14},       kStyleNone,  0},
    {kEdit,        1026, kNone,                                                                {V, 138, VW, 14},       kReadOnly,   1127},
    {kGroupBox,    1062, kNone,                                                                {I, 131, IW, 56},       kStyleNone,  1127},
    {kRadioButton, 1033, kDisable,                                                             {I + 6, 139, 60, 12},   kGroupStart, 1127},
    {kRadioButton, 1034, kSeconds,                                                             {I + 6, 155, 48, 12},   kStyleNone,  1127},
    {kEdit,        1037, kNone,                                                                {I + 56, 154, 24, 14},  kStyleNone,  1127},
    {kSpin,        1063, kNone,                                                                {I + 80, 154, 10, 14},  kStyleNone,  1127},
    {kStatic,      1128, kSecondsUnit,                                                         {I + 92, 154, 24, 14},  kStyleNone,  1127},
    {kRadioButton, 1035, kMinutes,                                                             {I + 6, 171, 48, 12},   kStyleNone,  1127},
    {kEdit,        1038, kNone,                                                                {I + 56, 170, 24, 14},  kStyleNone,  1127},
    {kSpin,        1040, kNone,                                                                {I + 80, 170, 10, 14},  kStyleNone,  1127},
    {kStatic,      1129, kMinutesUnit,                                                         {I + 92, 170, 24, 14},  kStyleNone,  1127},
    // Read Status: only for the models that have it
    {kPushButton,  1212, {"Rea&d Status", "ステータス読込(&D)", "读取状态(&D)"},               {L, 198, 80, 14},       kHidden,     0},
    {kEdit,        1122, kNone,                                                                {V, 198, 204, 44},      kReadOnly | kMultiLine | kHidden, 1212},
};

// Rows of the Boot page, in tab order, on the same columns as the Basic page: label from 7 to 111,
// the optional "*" mark from 112 to 117, the current-value box from 119 to 199, inputs from 203 to
// 323. Only the start-up self test and D.C. start rows carry the mark. Spin 1065 steps edit 1059
// (the reboot delay) and spin 1066 steps edit 1060 (the battery level), because each spin follows
// its edit. Group box 1063 (y 124 to 152) encloses the two mode radios (y 132 to 144), and Mode B
// ends at 319, inside the 323 margin. Radio 1119 starts the group, so Mode A is index 0 and Mode B
// index 1. Ids such as 1030, 1031 and 1061 to 1063 also appear in the Basic table, as other
// controls; ids need only be unique within one template.
constexpr DialogControl kBootControls[] = {
    // Start-up self test
    {kStatic,      1130, {"Start up Self &Test", "起動時の自己診断テスト(&T)", "启动时的自我诊断测试(&T)"},             {L, 7, LW, 14},       kStyleNone,  0},
    {kStatic,      1131, kMark,                                                                                         {M, 7, MW, 14},       kStyleNone,  1130},
    {kEdit,        1041, kNone,                                                                                         {V, 7, VW, 14},       kReadOnly,   1130},
    {kCheckBox,    1030, kOnEnableOffDisable,                                                                           {I, 8, IW, 12},       kStyleNone,  1130},
    // Self test every four weeks
    {kStatic,      1132, {"Every &4 Week Self Test", "４週間毎の自己診断テスト(&4)", "每隔四周的自我诊断测试(&4)"},     {L, 27, LW, 14},      kStyleNone,  0},
    {kEdit,        1044, kNone,                                                                                         {V, 27, VW, 14},      kReadOnly,   1132},
    {kCheckBox,    1031, kOnEnableOffDisable,                                                                           {I, 28, IW, 12},      kStyleNone,  1132},
    // Reboot delay
    {kStatic,      1133, {"Reboot &Delay Time", "起動遅延時間設定(&D)", "启动延迟时间设置(&D)"},                        {L, 47, LW, 14},      kStyleNone,  0},
    {kEdit,        1042, kNone,                                                                                         {V, 47, VW, 14},      kReadOnly,   1133},
    {kEdit,        1059, kNone,                                                                                         {I, 47, 28, 14},      kStyleNone,  1133},
    {kSpin,        1065, kNone,                                                                                         {I + 28, 47, 10, 14}, kStyleNone,  1133},
    {kStatic,      1139, kSecondsUnit,                                                                                  {I + 41, 47, 30, 14}, kStyleNone,  1133},
    // Battery level needed for a reboot
    {kStatic,      1134, {"Reboot &Battery Level", "起動バッテリ充電容量設定(&B)", "启动电池充电容量设置(&B)"},         {L, 67, LW, 14},      kStyleNone,  0},
    {kEdit,        1043, kNone,                                                                                         {V, 67, VW, 14},      kReadOnly,   1134},
    {kEdit,        1060, kNone,                                                                                         {I, 67, 28, 14},      kStyleNone,  1134},
    {kSpin,        1066, kNone,                                                                                         {I + 28, 67, 10, 14}, kStyleNone,  1134},
    {kStatic,      1140, kPercentUnit,                                                                                  {I + 41, 67, 30, 14}, kStyleNone,  1134},
    // Start on battery (DC start)
    {kStatic,      1135, {"D.&C. Start", "DC起動(&C)", "DC启动(&C)"},                                                   {L, 87, LW, 14},      kStyleNone,  0},
    {kStatic,      1136, kMark,                                                                                         {M, 87, MW, 14},      kStyleNone,  1135},
    {kEdit,        1089, kNone,                                                                                         {V, 87, VW, 14},      kReadOnly,   1135},
    {kCheckBox,    1061, kOnEnableOffDisable,                                                                           {I, 88, IW, 12},      kStyleNone,  1135},
    // Auto reboot
    {kStatic,      1137, {"Aut&o Reboot", "自動再起動(&O)", "自动重启(&O)"},                                            {L, 107, LW, 14},     kStyleNone,  0},
    {kEdit,        1118, kNone,                                                                                         {V, 107, VW, 14},     kReadOnly,   1137},
    {kCheckBox,    1062, kOnEnableOffDisable,                                                                           {I, 108, IW, 12},     kStyleNone,  1137},
    // Auto reboot mode
    {kStatic,      1138, {"Auto Reboot &Mode (BS Signal)", "自動再起動モード(BS信号)(&M)", "自动重启模式(BS信号)(&M)"}, {L, 131, LW, 14},     kStyleNone,  0},
    {kEdit,        1121, kNone,                                                                                         {V, 131, VW, 14},     kReadOnly,   1138},
    {kGroupBox,    1063, kNone,                                                                                         {I, 124, IW, 28},     kStyleNone,  1138},
    {kRadioButton, 1119, {"Mode A", "モードA", "模式A"},                                                                {I + 6, 132, 54, 12}, kGroupStart, 1138},
    {kRadioButton, 1120, {"Mode B", "モードB", "模式B"},                                                                {I + 62, 132, 54, 12}, kStyleNone, 1138},
};
// clang-format on

}  // namespace

// The Basic page's template: id 131, an empty caption because a page is not a top-level window,
// and the 330 by 250 page size. Its span refers to the file-local kBasicControls array, which has
// static storage, so the span stays valid for the whole program. Because it is constinit,
// AllDialogTemplates can copy it on first use whatever order the translation units are initialised
// in.
constinit const DialogTemplate kBasicTemplate{kIddBasic, {}, 330, 250, kBasicControls};
// The Boot page's template (id 130), with the same empty caption and page size. Its span refers to
// kBootControls in the same way, and FindDialogTemplate(kIddBoot) returns the copy held in
// AllDialogTemplates, not this object.
constinit const DialogTemplate kBootTemplate{kIddBoot, {}, 330, 250, kBootControls};

}  // namespace varnel
