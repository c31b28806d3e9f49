// Templates 137 (LCD, Other page) and 134 (Send Command page).
#include "resources/dialogs/control_texts.h"
#include "resources/dialogs/page_templates.h"

namespace varnel {
namespace {

using enum ControlKind;
using namespace dialog_texts;

// Columns of a setting row: label, current-value box, inputs. The labels are short; the clock
// status and the memo need a wide current-value box.
constexpr int L = 7, LW = 80, V = 95, VW = 100, I = 199, IW = 124;

// clang-format off
constexpr DialogControl kLcdOtherControls[] = {
    {kStatic,      1187, {"LCD Lan&guage", "表示言語(&G)", "显示语言(&G)"},                       {L, 7, LW, 14},   kStyleNone, 0},
    {kEdit,        1108, kNone,                                                                   {V, 7, VW, 14},   kReadOnly,  1187},
    {kComboBox,    1109, kNone,                                                                   {I, 7, 80, 14},   kStyleNone, 1187},
    {kStatic,      1188, {"LCD Auto &OFF", "LCD自動オフ(&O)", "LCD自动关闭(&O)"},                 {L, 27, LW, 14},  kStyleNone, 0},
    {kEdit,        1110, kNone,                                                                   {V, 27, VW, 14},  kReadOnly,  1188},
    {kComboBox,    1111, kNone,                                                                   {I, 27, 80, 14},  kStyleNone, 1188},
    {kStatic,      1189, {"Me&morandum", "メモ(&M)", "备忘录(&M)"},                               {L, 47, LW, 14},  kStyleNone, 0},
    {kEdit,        1112, kNone,                                                                   {V, 47, VW, 14},  kReadOnly,  1189},
    {kEdit,        1113, kNone,                                                                   {I, 47, IW, 14},  kStyleNone, 1189},
    {kStatic,      1190, {"Calendar", "内蔵時計", "内置时钟"},                                    {L, 67, LW, 14},  kStyleNone, 0},
    {kEdit,        1080, kNone,                                                                   {V, 67, VW, 14},  kReadOnly,  1190},
    {kPushButton,  1115, {"S&ynchronize with PC", "PCと同期(&Y)", "与PC同步(&Y)"},                {I, 67, 100, 14}, kStyleNone, 1190},
    {kStatic,      1191, {"Log", "ログ件数", "日志条数"},                                         {L, 87, LW, 14},  kStyleNone, 0},
    {kEdit,        1085, kNone,                                                                   {V, 87, VW, 14},  kReadOnly,  1191},
    {kPushButton,  1116, {"Reset All Log &Data", "全ログデータ消去(&D)", "清除全部日志数据(&D)"}, {I, 87, 100, 14}, kStyleNone, 1191},
};

// The Send Command page puts the command box and the Send button on the top row, and the read-only
// multi-line response box fills the rest, from y 43 to 243 of the 250-unit page. The response
// box's right edge, 7 + 316 = 323, lines up with the Send button's 266 + 57, which leaves a 7-unit
// margin on the 330-unit width. As in the LCD rows, the last field of each box names the static
// that labels it, and controls that carry their own text hold 0.
constexpr DialogControl kSendCommandControls[] = {
    {kStatic,      1192, {"&Command", "コマンド(&C)", "命令(&C)"}, {7, 7, 50, 14},   kStyleNone, 0},
    {kEdit,        1056, kNone,                                    {60, 7, 200, 14}, kStyleNone, 1192},
    {kPushButton,  1055, {"Se&nd", "送信(&N)", "发送(&N)"},        {266, 7, 57, 14}, kStyleNone, 0},
    {kStatic,      1193, {"Res&ponse", "応答(&P)", "响应(&P)"},    {7, 28, 80, 14},  kStyleNone, 0},
    {kEdit,        1057, kNone,                                    {7, 43, 316, 200}, kReadOnly | kMultiLine, 1193},
};
// clang-format on

}  // namespace

// The rows start at y 7 and sit 20 units apart, and the columns follow from the constants: V = 7 +
// 80 + 8 = 95, I = 95 + 100 + 4 = 199, and the memo's input ends at 199 + 124 = 323. The empty
// title and the 330 by 250 size fit inside the main window's 345 by 285 tab control.
constinit const DialogTemplate kLcdOtherTemplate{kIddLcdOther, {}, 330, 250, kLcdOtherControls};
// This page has the same size and empty title as the LCD, Other page, so both fill the same area.
constinit const DialogTemplate kSendCommandTemplate{
    kIddSendCommand, {}, 330, 250, kSendCommandControls};

}  // namespace varnel
