// Templates 102 (the main window) and 100 (the About box).
#include "resources/dialogs/control_texts.h"
#include "resources/dialogs/page_templates.h"

namespace varnel {
namespace {

using enum ControlKind;
using namespace dialog_texts;

// clang-format off
constexpr DialogControl kMainControls[] = {
    // Connection: the connect button, the port and the model of the connected UPS
    {kGroupBox,    1123, {"UPS Connection", "UPS接続", "UPS连接"},                                    {7, 4, 272, 52},     kStyleNone,          0},
    {kPushButton,  1000, {"&Auto Connect", "自動接続(&A)", "自动连接(&A)"},                           {14, 18, 64, 30},    kStyleNone,          0},
    {kStatic,      1301, {"Port", "ポート", "端口"},                                                  {84, 17, 44, 14},    kStyleNone,          0},
    {kEdit,        1001, kNone,                                                                       {130, 17, 142, 14},  kReadOnly | kCentred, 1301},
    {kStatic,      1302, {"UPS model", "UPS機種", "UPS型号"},                                         {84, 35, 44, 14},    kStyleNone,          0},
    {kEdit,        1002, kNone,                                                                       {130, 35, 142, 14},  kReadOnly | kCentred, 1302},
    // Settings files and exit
    {kPushButton,  1005, {"&Load File", "ファイル読込(&L)", "读取文件(&L)"},                          {285, 6, 67, 15},    kStyleNone,          0},
    {kPushButton,  1004, {"Save &File", "ファイル保存(&F)", "保存文件(&F)"},                          {285, 23, 67, 15},   kStyleNone,          0},
    {kPushButton,  1069, {"E&xit", "終了(&X)", "退出(&X)"},                                           {285, 40, 67, 15},   kBold,               0},
    // The eight setting pages
    {kTabControl,  1006, kNone,                                                                       {7, 61, 345, 285},   kStyleNone,          0},
    // Workflows with the UPS
    {kPushButton,  1007, {"&Reload from UPS", "UPSから再読込(&R)", "从UPS重新读取(&R)"},              {7, 354, 84, 18},    kStyleNone,          0},
    {kPushButton,  1008, {"R&estore Factory Setting", "工場出荷時設定に戻す(&E)", "恢复出厂设置(&E)"}, {95, 354, 112, 18},  kStyleNone,          0},
    {kPushButton,  1009, {"&Save to UPS", "UPSへ書き込み(&S)", "写入UPS(&S)"},                        {268, 354, 84, 18},  kBold,               0},
    // Status line
    {kEdit,        1014, kNone,                                                                       {7, 380, 345, 14},   kReadOnly,           0},
};

// The statics 1310 and 1072 carry no text in this table, so anything they show is set elsewhere.
// The OK button uses kIdOk with kDefaultButton, and its right edge (150 + 50 = 200) and bottom (60
// + 14 = 74) stay inside the 210 by 82 box.
constexpr DialogControl kAboutControls[] = {
    {kStatic,      1310, kNone,                                                                       {10, 10, 21, 20},    kStyleNone,          0},
    {kStatic,      1311, {"Varnel", "Varnel", "Varnel"},                                              {40, 8, 160, 14},    kStyleNone,          0},
    {kStatic,      1072, kNone,                                                                       {40, 24, 160, 14},   kStyleNone,          0},
    {kStatic,      1312, {"UPS settings tool", "UPS設定ツール", "UPS设置工具"},                       {40, 40, 160, 14},   kStyleNone,          0},
    {kPushButton,  kIdOk, {"OK", "OK", "确定"},                                                        {150, 60, 50, 14},   kDefaultButton,      0},
};
// clang-format on

}  // namespace

// The size follows from the controls. The tab control and the status line span x 7 to 352, and the
// right-hand button column ends at 285 + 67 = 352, which leaves 7 units on each side of the 359
// width. Vertically, the tab control ends at 61 + 285 = 346, the workflow buttons fill 354 to 372
// and the status line fills 380 to 394, so 11 of the 405 units remain below it. The title is the
// same in all three languages.
constinit const DialogTemplate kMainTemplate{
    kIddMain, {"Varnel", "Varnel", "Varnel"}, 359, 405, kMainControls};
// Unlike the pages, the About box has a title for each language, and its 210 by 82 size holds
// every control listed above.
constinit const DialogTemplate kAboutTemplate{
    kIddAbout, {"About Varnel", "Varnelのバージョン情報", "关于 Varnel"}, 210, 82, kAboutControls};

}  // namespace varnel
