// Renders every dialog template in English, Japanese and Chinese into PNG files, so that a person
// can look at them: clipped or overlapping texts, empty boxes, missing glyphs. Runs offscreen.
//
//     render_dialogs OUTPUT_DIRECTORY
//
// writes OUTPUT_DIRECTORY/<template id>_<en|ja|zh>.png. The main window gets its eight tab
// titles and the Basic page on its first tab, as the program shows it.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

#include "gui/widgets/dialog_builder.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/ui_languages.h"

using namespace varnel;

namespace {

using test::kUiLanguages;

constexpr int kTabTitles[] = {kIdsTabBasic, kIdsTabBoot,    kIdsTabDryContact, kIdsTabLoadSegments,
                              kIdsTabInOut, kIdsTabBattery, kIdsTabLcdOther,   kIdsTabSendCommand};

void AddPages(QWidget& window, Language language) {
    auto* tabs = DialogItem<QTabWidget>(&window, 1006);
    if (!tabs) return;
    for (int title : kTabTitles) {
        auto* page = new QWidget;
        if (title == kIdsTabBasic) BuildDialog(page, kIddBasic, language);
        tabs->addTab(page, QString::fromStdString(LoadString(title, language)));
    }
}

// Every combobox shows its first entry, so that its drop-down look can be judged too.
void FillComboboxes(QWidget& dialog) {
    for (auto* combo : dialog.findChildren<QComboBox*>()) combo->addItem("0");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_dialogs OUTPUT_DIRECTORY\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(".")) {
        std::fprintf(stderr, "render_dialogs: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& dialogTemplate : AllDialogTemplates()) {
        for (const auto& [language, name, suffix] : kUiLanguages) {
            QWidget dialog;
            BuildDialog(&dialog, dialogTemplate, language);
            AddPages(dialog, language);
            FillComboboxes(dialog);
            const QString file =
                output.filePath(QString("%1_%2.png").arg(dialogTemplate.id).arg(suffix));
            if (!dialog.grab().save(file)) {
                std::fprintf(stderr, "render_dialogs: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
