// Renders the program's setting pages, showing the values of a virtual UPS, in English, Japanese
// and Chinese into PNG files, so that a person can look at them with real texts in every box.
// Runs offscreen, with the virtual UPS in-process.
//
//     render_pages OUTPUT_DIRECTORY [PROFILE]      (default profile: zc-4dk)
//
// writes OUTPUT_DIRECTORY/<template id>_<en|ja|zh>_<profile>.png.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/workflows.h"
#include "definitions/catalogue.h"
#include "gui/pages/setting_pages.h"
#include "gui/pages/ups_basic_setting_dlg.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "tests/gui/ui_languages.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

using namespace varnel;

namespace {

using test::kUiLanguages;

std::vector<std::unique_ptr<CUpsTabBase>> MakePages() {
    std::vector<std::unique_ptr<CUpsTabBase>> pages;
    for (SettingPageFactory make : SettingPageFactories()) pages.emplace_back(make(nullptr));
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: render_pages OUTPUT_DIRECTORY [PROFILE]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const std::string profileName = argc == 3 ? argv[2] : "zc-4dk";
    vups::VupsProfile profile;
    if (!output.mkpath(".") || !vups::FindBuiltInProfile(profileName, profile)) {
        std::fprintf(stderr, "render_pages: no output directory or no profile %s\n",
                     profileName.c_str());
        return 1;
    }
    for (const auto& [language, name, suffix] : kUiLanguages) {
        SetLanguage(language);
        CFSDefine::Reset();
        vups::VirtualUps ups(profile);
        theConnection = std::make_unique<vups::VirtualUpsConnection>(ups);
        std::unique_ptr<CUPSModel> model =
            CUPSModelFactory().BuildModel(profile.model, profile.firmware);
        ScopedCurrentModel current(model.get());
        model->ReadAll();
        SetDecimalOutputVoltageMode(profile.outputTenths);

        auto pages = MakePages();
        UpsSettingPages interfaces;
        for (auto& page : pages) interfaces.push_back(page.get());
        ResetPages(interfaces);
        AttachPages(interfaces);
        EnablePages(interfaces);
        ShowPageValues(interfaces, true);
        // The buttons that answer at once, pressed, so their answers show too.
        if (HasReadStatus(profile.model)) {
            static_cast<CUpsBasicSettingDlg*>(pages[0].get())->ShowReadStatus(true);
            pages[0]->DlgItem<QPushButton>(1212)->click();
        }
        CUpsTabBase& sendCommand = *pages.back();
        sendCommand.DlgItem<QLineEdit>(1056)->setText("Si ?");
        sendCommand.DlgItem<QPushButton>(1055)->click();

        for (auto& page : pages) {
            // Shown, as in the program, so that scroll bars and the like have their real state.
            page->show();
            QApplication::processEvents();
            const QString file = output.filePath(QString("%1_%2_%3.png")
                                                     .arg(page->TemplateId())
                                                     .arg(suffix)
                                                     .arg(profileName.c_str()));
            if (!page->grab().save(file)) {
                std::fprintf(stderr, "render_pages: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        pages.clear();
        theConnection.reset();
    }
    return 0;
}
