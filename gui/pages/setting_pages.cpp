/*
 * Builds the list of page factories from the page list header. Each VARNEL_SETTING_PAGE line
 * expands to the MakePage instance for its page class, so the factories follow the header's order.
 * The static list is built on the first call and shared after that.
 */
#include "gui/pages/setting_pages.h"

#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/pages/ups_battery_setting_dlg.h"
#include "gui/pages/ups_dry_contact_setting_dlg.h"
#include "gui/pages/ups_io_setting_dlg.h"
#include "gui/pages/ups_lcd_setting_dlg.h"
#include "gui/pages/ups_output_concent_setting_dlg.h"
#include "gui/pages/ups_send_command_dlg.h"
#include "gui/pages/ups_startup_setting_dlg.h"

namespace varnel {
namespace {

template <typename Page>
CUpsTabBase* MakePage(QWidget* parent) {
    return new Page(parent);
}

}  // namespace

const std::vector<SettingPageFactory>& SettingPageFactories() {
    static const std::vector<SettingPageFactory> factories = {
#define VARNEL_SETTING_PAGE(id, title, dialog, rows, pageClass) MakePage<pageClass>,
#include "binders/setting_page_list.h"
#undef VARNEL_SETTING_PAGE
    };
    return factories;
}

}  // namespace varnel
