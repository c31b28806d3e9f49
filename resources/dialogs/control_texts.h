#pragma once
// Control texts that several templates share, in English, Japanese and Simplified Chinese.

#include "resources/dialogs/dialog_template.h"

namespace varnel::dialog_texts {

inline constexpr LocalText kNone{};
// The red mark of settings that can be written only while the UPS's power switch is off.
inline constexpr LocalText kMark{"*", "*", "*"};
inline constexpr LocalText kOnEnableOffDisable{"ON:Enable / OFF:Disable", "ON:有効 / OFF:無効",
                                               "ON:有效 / OFF:无效"};
inline constexpr LocalText kSecondsUnit{"(sec.)", "(秒)", "(秒)"};
inline constexpr LocalText kMinutesUnit{"(min.)", "(分)", "(分钟)"};
inline constexpr LocalText kPercentUnit{"(%)", "(%)", "(%)"};
// The three modes of a time given in seconds or minutes.
inline constexpr LocalText kDisable{"Disable", "無効", "无效"};
inline constexpr LocalText kSeconds{"Seconds", "秒", "秒"};
inline constexpr LocalText kMinutes{"Minutes", "分", "分钟"};
// The four dry-contact signals: backup, battery low, trouble, battery weak.
inline constexpr LocalText kBU{"BU", "BU", "BU"};
inline constexpr LocalText kBL{"BL", "BL", "BL"};
inline constexpr LocalText kTR{"TR", "TR", "TR"};
inline constexpr LocalText kWB{"WB", "WB", "WB"};

}  // namespace varnel::dialog_texts
