/*
 * Turns varnelctl's argument list into a CtlOptions value and checks that the options and the
 * command fit together. ParseCtlOptions runs in two passes. The first pass walks the words left to
 * right, filling option fields and taking the first free word as the command and later free words
 * as its arguments. The second pass rejects combinations that do not fit. WantsJson and
 * WantsJsonLines scan the raw words on their own, so a caller can choose the output form for a
 * usage error even when ParseCtlOptions has failed.
 */
#include "tools/varnelctl/ctl_options.h"

#include <set>

namespace varnel::ctl {
namespace {

// The command names the parser accepts. A name is checked against this set only after the whole
// command line has been read, so an unknown command is reported after any option error found while
// walking the words.
const std::set<std::string> kCommands = {"ports",
                                         "texts",
                                         "identify",
                                         "show",
                                         "get",
                                         "set",
                                         "save",
                                         "load",
                                         "sync-clock",
                                         "reset-log",
                                         "reset-battery-counter",
                                         "restore-defaults",
                                         "send",
                                         "history"};

// Takes the value of an option given as "--name=value" or "--name value".
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               std::string& value, std::string& error) {
    // Callers reach this only after Named matched, so arg is either exactly name or starts with
    // name followed by '='. For example, "--file=a.csv" gives "a.csv", and "--file=" gives an
    // empty value.
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    // The separate form needs a following word. "--port" as the last word fails with "--port needs
    // a value".
    if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
    }
    // Advances the caller's index, so the loop skips the consumed word. The next word is taken as
    // it is, even when it starts with a dash.
    value = args[++i];
    return true;
}

// Matches the option alone or with "=value", but not a longer option that merely shares the
// prefix. For example, "--portal" does not match "--port".
bool Named(const std::string& arg, const std::string& name) {
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

// Options may appear before or after the command, in any order. A repeated single-valued option
// keeps its last value, while --port accumulates. Fields not named on the command line keep the
// values they had in the CtlOptions passed in.
bool ParseCtlOptions(const std::vector<std::string>& args, CtlOptions& options,
                     std::string& error) {
    // Keeps the first free word as the command. Every free word after it goes into arguments.
    bool commandSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        // After "--" every remaining word is free. A word starting with a dash can then be a
        // command or an argument without being taken as an option.
        if (arg == "--") {
            for (++i; i < args.size(); ++i) {
                if (!commandSeen) {
                    options.command = args[i];
                    commandSeen = true;
                } else {
                    options.arguments.push_back(args[i]);
                }
            }
            break;
        }
        if (Named(arg, "--port")) {
            if (!TakeValue(args, i, "--port", value, error)) return false;
            options.ports.push_back(value);
        } else if (arg == "--usb") {
            options.usbOnly = true;
        } else if (arg == "--serial") {
            options.serialOnly = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--json-lines") {
            // --json-lines also sets json, so code that checks only json still picks JSON output.
            options.json = options.jsonLines = true;
        } else if (arg == "--yes" || arg == "-y") {
            options.yes = true;
        } else if (arg == "--write") {
            options.write = true;
        } else if (arg == "--check") {
            options.check = true;
        } else if (Named(arg, "--file")) {
            if (!TakeValue(args, i, "--file", value, error)) return false;
            options.file = value;
        } else if (Named(arg, "--since")) {
            if (!TakeValue(args, i, "--since", value, error)) return false;
            options.since = value;
        } else if (Named(arg, "--key")) {
            if (!TakeValue(args, i, "--key", value, error)) return false;
            options.key = value;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--log") {
            options.log.logEnabled = true;
        } else if (arg.rfind("--log=", 0) == 0) {
            options.log.logEnabled = true;
            // Six characters are skipped, the length of "--log=", so "--log=3" passes "3" to
            // ParseLogLevel.
            options.log.logLevel = ParseLogLevel(arg.substr(6));
        } else if (Named(arg, "--log-file")) {
            if (!TakeValue(args, i, "--log-file", value, error)) return false;
            options.log.logPath = value;
        } else if (arg == "--log-time") {
            options.log.timeStamps = true;
        } else if (arg == "--log-close") {
            options.log.closeEachLine = true;
        } else if (arg.size() > 1 && arg[0] == '-' && !(commandSeen && options.command == "send")) {
            error = "unknown option " + arg;
            return false;
        } else if (!commandSeen) {
            options.command = arg;
            commandSeen = true;
        } else {
            options.arguments.push_back(arg);
        }
    }
    // Help and version skip every check below, including the check that a command is present.
    // "varnelctl --help" therefore succeeds on its own.
    if (options.help || options.version) return true;
    // The link conflicts are checked before the command is. "--usb --serial" with no command
    // reports the conflict, not the missing command.
    if (options.usbOnly && options.serialOnly) {
        error = "--usb and --serial exclude each other";
        return false;
    }
    if (options.usbOnly && !options.ports.empty()) {
        error = "--port names serial devices; it cannot go with --usb";
        return false;
    }
    // An empty word list, or options alone, end here.
    if (!commandSeen) {
        error = "no command given";
        return false;
    }
    if (!kCommands.count(options.command)) {
        error = "unknown command " + options.command;
        return false;
    }
    const std::string& c = options.command;
    size_t n = options.arguments.size();
    // set may rely on --file alone. For example, "set --file s.csv" with no KEY=VALUE passes this
    // check.
    if (c == "set" && n == 0 && options.file.empty()) {
        error = "set needs at least one KEY=VALUE, or --file FILE";
        return false;
    }
    if (c == "get" && n == 0) {
        error = c + " needs at least one " + (c == "get" ? "KEY" : "KEY=VALUE");
        return false;
    }
    // save, load and send each take exactly one argument. A missing argument and an extra one give
    // the same message.
    if ((c == "save" || c == "load" || c == "send") && n != 1) {
        error = c + (c == "send" ? " needs exactly one COMMAND" : " needs exactly one FILE");
        return false;
    }
    // Every command outside get, set, save, load and send must have no arguments. For example,
    // "show x" fails here.
    if (c != "get" && c != "set" && c != "save" && c != "load" && c != "send" && n != 0) {
        error = c + " takes no arguments";
        return false;
    }
    // The option-to-command pairings are checked only after the argument counts have passed.
    // "load" with two files therefore reports the count, not the --write pairing.
    if (options.write && c != "load") {
        error = "--write goes with load";
        return false;
    }
    if (options.check && c != "set") {
        error = "--check goes with set";
        return false;
    }
    // When both --since and --key are given with a command other than history, the message names
    // --since.
    if ((!options.since.empty() || !options.key.empty()) && c != "history") {
        error = std::string(options.since.empty() ? "--key" : "--since") + " goes with history";
        return false;
    }
    // history accepts --port but rejects --usb and --serial.
    if (c == "history" && (options.usbOnly || options.serialOnly)) {
        error =
            "history reads the journal; it takes --port to choose changes, not --usb or --serial";
        return false;
    }
    // load takes its file as a positional argument, so --file with load is rejected here, even
    // though --file itself parsed.
    if (!options.file.empty() && c != "set") {
        error = "--file goes with set (load takes its FILE as an argument)";
        return false;
    }
    return true;
}

namespace {
// Compares whole words only, so "--json=x" does not count. The scan stops at "--", so a word after
// it that looks like an option is ignored, matching ParseCtlOptions.
bool HasOption(const std::vector<std::string>& args, const char* option) {
    for (const auto& arg : args) {
        if (arg == "--") return false;
        if (arg == option) return true;
    }
    return false;
}
}  // namespace

// A plain string scan that works even when ParseCtlOptions has failed. --json-lines counts as
// asking for JSON, as it does in the parser.
bool WantsJson(const std::vector<std::string>& args) {
    return HasOption(args, "--json") || WantsJsonLines(args);
}

bool WantsJsonLines(const std::vector<std::string>& args) { return HasOption(args, "--json-lines"); }

// The help text printed for --help. It lists the options, the commands and the exit statuses that
// ExitStatus encodes.
std::string CtlUsage() {
    return "Usage: varnelctl [OPTIONS] COMMAND [ARGS]\n"
           "Configures an uninterruptible power supply from the command line.\n"
           "\n"
           "Options:\n"
           "  --port PATH        serial device to use (repeatable); without it: USB first, then\n"
           "                     every discovered serial port\n"
           "  --usb | --serial   use only that kind of link\n"
           "  --json             machine-readable output (ports, identify, show, get, set, load,\n"
           "                     history); a failure prints its errors as JSON on standard output\n"
           "  --json-lines       one JSON object a line on standard output (progress, messages,\n"
           "                     questions, errors, the result last), nothing on standard error\n"
           "  --yes              answer yes to confirmations\n"
           "  --log[=LEVEL]      write the diagnostic log (as the desktop program's /L)\n"
           "  --log-file PATH    the log file (default Varnel.log)\n"
           "  --log-time         time-stamp every log line\n"
           "  --log-close        close the log file after every line\n"
           "  --help, --version\n"
           "\n"
           "Commands:\n"
           "  ports                        what the connect step would try\n"
           "  texts                        the window's texts another front end shows (buttons,\n"
           "                               messages) in the language in force; no UPS needed\n"
           "  identify                     connect; port, model, firmware, capability words\n"
           "  show                         read and show every setting\n"
           "  get KEY...                   read and show the named settings\n"
           "  set [--check] [--file FILE] [KEY=VALUE...]\n"
           "                               read the named settings, write those that differ,\n"
           "                               read back what was written; --check only compares;\n"
           "                               --file takes KEY,VALUE lines from a settings file\n"
           "  save FILE                    read every setting and write the settings file;\n"
           "                               settings that could not be read are left out;\n"
           "                               FILE \"-\": the file's text on standard output (with\n"
           "                               --json: in the object's \"file\")\n"
           "  load FILE [--write]          compare a settings file (or a pipe) with the UPS;\n"
           "                               with --write, write the differences\n"
           "  sync-clock                   set the UPS clock to this PC's local time\n"
           "  reset-log                    delete the UPS's internal log\n"
           "  reset-battery-counter        set the battery life counter to zero\n"
           "  restore-defaults             restore the factory settings, then show the values\n"
           "  send COMMAND                 send a raw command (at most 15 characters)\n"
           "  history [--since TIME] [--key KEY] [--port PATH]\n"
           "                               the changes recorded in the system journal, oldest\n"
           "                               first; TIME: \"YYYY-MM-DD [HH:MM[:SS]]\", today,\n"
           "                               yesterday, -1h, \"2 days ago\"\n"
           "\n"
           "Exit status: 0 success, 1 usage error or confirmation not given, 2 no UPS found,\n"
           "3 a command refused (\"NAK\"), a setting the UPS did not keep or a function it does\n"
           "not have, 4 link failure (lost, no answer, exchange failed) or a setting that could\n"
           "not be read (show, get, save), 5 unknown key, invalid value, unreadable file or a\n"
           "journal that cannot be read.\n";
}

}  // namespace varnel::ctl
