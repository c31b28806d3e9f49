#include "resources/dialogs/dialog_template.h"

#include <array>
#include <functional>

#include "resources/dialogs/page_templates.h"

namespace varnel {

const char* LocalText::In(Language language) const {
    const char* text = english;
    if (language == Language::Japanese) text = japanese;
    if (language == Language::Chinese) text = chinese;
    return text ? text : "";
}

const DialogControl* DialogTemplate::Find(int controlId) const {
    for (const auto& control : controls)
        if (control.id == controlId) return &control;
    return nullptr;
}

std::span<const DialogTemplate> AllDialogTemplates() {
    // The tables are constant-initialised (constinit), so copying them here on first use is
    // safe whatever order the translation units are initialised in.
    static const std::array kAll = {
        kAboutTemplate,      kMainTemplate,         kBootTemplate,        kBasicTemplate,
        kDryContactTemplate, kLoadSegmentsTemplate, kSendCommandTemplate, kBatteryTemplate,
        kInOutTemplate,      kLcdOtherTemplate};
    return kAll;
}

const DialogTemplate* FindDialogTemplate(int templateId) {
    for (const auto& t : AllDialogTemplates())
        if (t.id == templateId) return &t;
    return nullptr;
}

}  // namespace varnel
