/*
 * Starts and runs the desktop program. The command line is parsed twice: first before Qt exists,
 * so --help and --version answer without a display, then again after QApplication has taken out
 * Qt's own options. Translation, the core app and a message-box notifier are then set up. The main
 * window runs modally, and the connection is dropped once the window has been destroyed.
 * FirstPaint hands the window to the optional hook once, after its first paint.
 */
#include "gui/desktop_program.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/varnel_app.h"
#include "app/version.h"
#include "gui/message_box_notifier.h"
#include "gui/varnel_dlg.h"
#include "link/connection.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// Qt's own texts (standard buttons, file dialogs) in the language of the string table.
void InstallQtTranslation(QApplication& app) {
    const char* name = nullptr;
    switch (CurrentLanguage()) {
        case Language::Japanese: name = "qtbase_ja"; break;
        case Language::Chinese: name = "qtbase_zh_CN"; break;
        // English needs no translation, so no translator is created.
        case Language::English: return;
    }
    auto* translator = new QTranslator(&app);
    // A translator that fails to load is deleted at once instead of staying attached to the
    // application.
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

// Calls the hook after the window's first paint.
class FirstPaint : public QObject {
public:
    FirstPaint(CVarnelDlg& window, WindowShownHook hook) : window_(window), hook_(std::move(hook)) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter removes itself at the first paint, so the hook is queued at most once; with
        // an empty hook nothing is ever queued.
        if (watched == &window_ && event->type() == QEvent::Paint && hook_) {
            window_.removeEventFilter(this);
            // After the paint has finished.
            QTimer::singleShot(0, &window_, [hook = std::move(hook_), this] { hook(window_); });
        }
        // Returns false so the paint still reaches the window.
        return false;
    }

private:
    CVarnelDlg& window_;
    WindowShownHook hook_;
};

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    // Every bundled varnel-*.png is added as one more size of the same icon.
    for (const QString& name : QDir(":/icons").entryList({"varnel-*.png"}))
        icon.addFile(":/icons/" + name);
    return icon;
}

int RunDesktopProgram(int argc, char** argv, WindowShownHook shown) {
    CVarnelCommandLineInfo early;
    early.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help) {
        std::fputs(VarnelUsage().c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::printf("varnel %s\n", VARNEL_VERSION);
        return 0;
    }

    QApplication::setOrganizationName("VARNEL");
    QApplication::setApplicationName("Varnel");
    QApplication::setApplicationVersion(VARNEL_VERSION);
    QApplication::setDesktopFileName("io.github.varnel.Varnel");
    // Takes Qt's own options (-platform, -style ...) out of the arguments.
    QApplication qt(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    InstallQtTranslation(qt);

    CVarnelCommandLineInfo commandLine;
    // Parsed again because argv may now lack Qt's options, which the early pass might have
    // reported as unknown flags.
    commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& flag : commandLine.unknownFlags)
        std::fprintf(stderr, "varnel: unknown flag ignored: %s\n", flag.c_str());

    CVarnelApp app;
    app.InitInstance(commandLine);
    MessageBoxNotifier notifier;
    ScopedNotifier scopedNotifier(&notifier);
    {
        // The window lives in its own scope so that it, and the FirstPaint filter on it, are
        // destroyed before the connection is dropped.
        CVarnelDlg window(app);
        // From here on, message boxes open over the main window.
        notifier.SetParent(&window);
        FirstPaint firstPaint(window, std::move(shown));
        window.exec();
    }
    DropConnection();
    return 0;
}

}  // namespace varnel
