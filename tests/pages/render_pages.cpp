// Renders the UPS Dry Contact, Load Segments, In/Out and Battery pages, filled with the values of
// virtual UPSs as the program shows them after "Auto Connect", in English, Japanese and Chinese
// into PNG files, so that a person can look at them. Runs offscreen.
//
//     render_pages OUTPUT_DIRECTORY
//
// writes OUTPUT_DIRECTORY/<template id>_<profile>_<en|ja|zh>.png.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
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

using namespace varnel;

namespace {

struct NamedLanguage {
    Language language;
    const char* suffix;
};
constexpr NamedLanguage kLanguages[] = {
    {Language::English, "en"}, {Language::Japanese, "ja"}, {Language::Chinese, "zh"}};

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

const PageShot kShots[] = {
    {kIddDryContact,
     Make<CUpsDryContactSettingDlg>,
     "zc-4dk",
     {{"LDC", "0011"}, {"DBU", "0.5"}, {"BST", "15"}}},
    {kIddLoadSegments, Make<CUpsOutputConcentSettingDlg>, "zc-dk", {}},
    {kIddInOut, Make<CUpsIOSettingDlg>, "zc-4dk", {}},
    {kIddInOut, Make<CUpsIOSettingDlg>, "t3qe", {}},
    {kIddBattery, Make<CUpsBatterySettingDlg>, "zc-dk", {{"UIRUIW", "20240131"}}},
};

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

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_pages OUTPUT_DIRECTORY\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(".")) {
        std::fprintf(stderr, "render_pages: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& [language, suffix] : kLanguages) {
        SetLanguage(language);
        CFSDefine::Reset();
        for (const auto& shot : kShots) {
            const QString file = output.filePath(
                QString("%1_%2_%3.png").arg(shot.templateId).arg(shot.profile).arg(suffix));
            if (!Render(shot, file)) {
                std::fprintf(stderr, "render_pages: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
