#include "tools/varnelctl/ctl_commands.h"

#include <iostream>

#include "base/change_journal.h"
#include "link/connection.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/ctl_session.h"
#include "tools/varnelctl/json_lines.h"

namespace varnel::ctl {
namespace {

// The end of a run's output: the result with its errors, as --json prints it (when there is
// anything to say), or with --json-lines each error on a line and the result line last.
void WriteRunEnd(std::ostream& out, bool jsonLines, const std::optional<Json>& result,
                 const std::vector<CtlError>& errors, int status) {
    Json final = result ? *result : Json::Object();
    if (!errors.empty()) final.AddOnNewLine("errors", ErrorsJson(errors, status));
    if (jsonLines) {
        for (const CtlError* e : ReportOrder(errors, status)) WriteLine(out, ErrorLine(*e));
        WriteLine(out, ResultLine(status, std::move(final)));
    } else if (result || !errors.empty()) {
        out << final.Dump() << "\n";
    }
}

}  // namespace

int Ctl::Dispatch() {
    const std::string& c = options_.command;
    if (c == "ports") return Ports();
    if (c == "texts") return Texts();
    if (c == "identify") return IdentifyCommand();
    if (c == "show") return Show();
    if (c == "get") return Get();
    if (c == "set") return Set();
    if (c == "save") return Save();
    if (c == "load") return Load();
    if (c == "sync-clock") return Action("RRTCWR", SyncClock, "clock", 0);
    if (c == "reset-log") return Action("DLOG", ResetLog, "log", kIdsConfirmLogReset);
    if (c == "reset-battery-counter")
        return Action("BLACRBLACW", ResetBatteryCounter, "battery life counter",
                      kIdsConfirmBatteryCounterReset);
    if (c == "restore-defaults") return RestoreDefaults();
    if (c == "send") return Send();
    if (c == "history") return History();
    Stop(ErrorKind::kUsage, "", "unknown command " + c);
}

int Ctl::Run() {
    CVarnelCommandLineInfo info = options_.log;
    info.ports = options_.ports;
    app_.InitInstance(info);
    // Link failures are reported here, once, with the step they happened at, instead of a
    // message for each command that met them.
    CQuietLinkErrors quiet;
    int status = kExitOk;
    try {
        status = Dispatch();
    } catch (const Exit& e) {
        status = e.status;
    } catch (ErrorCode code) {
        status = LinkFailure(code, kStepCommand, nullptr);
    }
    EndProgress();
    DropConnection();
    if (options_.json || options_.jsonLines)
        WriteRunEnd(out_, options_.jsonLines, result_, errors_, status);
    return status;
}

int RunCtl(const CtlOptions& options, const CtlEnvironment& environment) {
    std::ostream& out = environment.out ? *environment.out : std::cout;
    std::ostream& err = environment.err ? *environment.err : std::cerr;
    TerminalNotifier notifier(options.yes, err, options.json, options.jsonLines ? &out : nullptr);
    ScopedNotifier scoped(&notifier);
    // A journal that cannot be reached is said once, in the form of the run's other messages
    // (a JSON line with --json). In English with its reason, as scripts know it; in another
    // language in the window's words, so that a front end in that language shows no English.
    SetJournalUnavailableHandler([&notifier](const std::string& text) {
        notifier.ShowNotice(CurrentLanguage() == Language::English ? text
                                                                   : LoadString(kIdsJournalUnavailable));
    });
    Ctl ctl(options, environment, notifier, out, err);
    const int status = ctl.Run();
    SetJournalUnavailableHandler(nullptr);
    out.flush();
    return status;
}

int ReportUsageError(const std::vector<std::string>& args, const std::string& error,
                     std::ostream& out, std::ostream& err) {
    const bool jsonLines = WantsJsonLines(args), json = !jsonLines && WantsJson(args);
    if (!json && !jsonLines) {
        err << "varnelctl: " << error << "\n\n" << CtlUsage();
        return kExitUsage;
    }
    TerminalNotifier notifier(false, err, json, jsonLines ? &out : nullptr);
    notifier.ShowError(error, "");
    WriteRunEnd(out, jsonLines, std::nullopt, {{ErrorKind::kUsage, "", "", error, {}}}, kExitUsage);
    return kExitUsage;
}

}  // namespace varnel::ctl
