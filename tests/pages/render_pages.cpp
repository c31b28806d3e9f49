// The UPS Dry Contact, Load Segments, In/Out and Battery pages filled with the values of virtual
// UPSs, as the program shows them after "Auto Connect".
#include "tests/pages/render_pages.h"

#include <QPixmap>
#include <functional>
#include <map>
#include <memory>

#include "definitions/catalogue.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "pages/ups_battery_setting_dlg.h"
#include "pages/ups_dry_contact_setting_dlg.h"
#include "pages/ups_io_setting_dlg.h"
#include "pages/ups_output_concent_setting_dlg.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

namespace varnel {
namespace {

struct PageShot {
    int templateId;
    std::function<std::unique_ptr<CUpsTabBase>()> make;
    const char* profile;
    std::map<std::string, std::string> values;  // settings of the UPS besides the profile's
};

template <typename Page>
std::unique_ptr<CUpsTabBase> Make() {
    return std::make_unique<Page>();
}

// clang-format off
const PageShot kShots[] = {
    {kIddDryContact,   Make<CUpsDryContactSettingDlg>,    "zc-4dk", {{"LDC", "0011"}, {"DBU", "0.5"}, {"BST", "15"}}},
    {kIddLoadSegments, Make<CUpsOutputConcentSettingDlg>, "zc-dk",  {}},
    {kIddInOut,        Make<CUpsIOSettingDlg>,            "zc-4dk", {}},
    {kIddInOut,        Make<CUpsIOSettingDlg>,            "t3qe",   {}},
    {kIddBattery,      Make<CUpsBatterySettingDlg>,       "zc-dk",  {{"UIRUIW", "20240131"}}},
};
// clang-format on

// The page as the main window shows it once the UPS has been identified and read.
bool Render(const PageShot& shot, const QString& file) {
    vups::VupsProfile profile;
    if (!vups::FindBuiltInProfile(shot.profile, profile)) return false;
    for (const auto& [key, value] : shot.values) profile.values[key] = value;
    vups::VirtualUps ups(profile);
    theConnection = std::make_unique<vups::VirtualUpsConnection>(ups);
    std::unique_ptr<CUPSModel> model =
        CUPSModelFactory().BuildModel(profile.model, profile.firmware);
    ScopedCurrentModel current(model.get());
    model->ReadAll();
    SetDecimalOutputVoltageMode(profile.outputTenths);

    std::unique_ptr<CUpsTabBase> page = shot.make();
    const UpsSettingPages pages{page.get()};
    ResetPages(pages);
    AttachPages(pages);
    EnablePages(pages);
    ShowPageValues(pages, true);
    page->show();
    const bool saved = page->grab().save(file);
    page.reset();
    theConnection.reset();
    SetDecimalOutputVoltageMode(false);
    return saved;
}

}  // namespace

QStringList RenderFilledPages(const QDir& output, Language language, const char* suffix) {
    SetLanguage(language);
    CFSDefine::Reset();  // the catalogue speaks the language the program starts in
    QStringList failed;
    for (const auto& shot : kShots) {
        const QString file = output.filePath(
            QString("%1_%2_%3.png").arg(shot.templateId).arg(shot.profile).arg(suffix));
        if (!Render(shot, file)) failed << file;
    }
    return failed;
}

}  // namespace varnel
