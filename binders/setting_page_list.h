// The window's setting pages in its tab order, one line a page: the stable id, the tab title
// (string id), the dialog template, the page's row table (binders/page_rows.cpp) and the Qt
// class that shows it (gui/pages/). Each reader defines VARNEL_SETTING_PAGE to take the columns
// it needs and includes this list: SettingPageTable() (binders, which drops the class) and
// SettingPageFactories() (gui, which makes each page from its class).
//
// No include guard: the list is meant to be included once per reader.

// clang-format off
//                  id               title                dialog            rows               page class
VARNEL_SETTING_PAGE("basic",         kIdsTabBasic,        kIddBasic,        kBasicRows,        CUpsBasicSettingDlg)
VARNEL_SETTING_PAGE("boot",          kIdsTabBoot,         kIddBoot,         kBootRows,         CUpsStartupSettingDlg)
VARNEL_SETTING_PAGE("dry_contact",   kIdsTabDryContact,   kIddDryContact,   kDryContactRows,   CUpsDryContactSettingDlg)
VARNEL_SETTING_PAGE("load_segments", kIdsTabLoadSegments, kIddLoadSegments, kLoadSegmentRows,  CUpsOutputConcentSettingDlg)
VARNEL_SETTING_PAGE("in_out",        kIdsTabInOut,        kIddInOut,        kInOutRows,        CUpsIOSettingDlg)
VARNEL_SETTING_PAGE("battery",       kIdsTabBattery,      kIddBattery,      kBatteryRows,      CUpsBatterySettingDlg)
VARNEL_SETTING_PAGE("lcd_other",     kIdsTabLcdOther,     kIddLcdOther,     kLcdOtherRows,     CUpsLCDSettingDlg)
VARNEL_SETTING_PAGE("send_command",  kIdsTabSendCommand,  kIddSendCommand,  kSendCommandRows,  CUpsSendCommandDlg)
// clang-format on
