#pragma once
// The template tables, each defined in the source file of its dialog and collected by
// AllDialogTemplates().

#include "resources/dialogs/dialog_template.h"

namespace varnel {

extern const DialogTemplate kAboutTemplate;
extern const DialogTemplate kMainTemplate;
extern const DialogTemplate kBootTemplate;
extern const DialogTemplate kBasicTemplate;
extern const DialogTemplate kDryContactTemplate;
extern const DialogTemplate kLoadSegmentsTemplate;
extern const DialogTemplate kSendCommandTemplate;
extern const DialogTemplate kBatteryTemplate;
extern const DialogTemplate kInOutTemplate;
extern const DialogTemplate kLcdOtherTemplate;

}  // namespace varnel
