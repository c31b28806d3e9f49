#include "tools/varnelctl/ctl_commands.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "app/varnel_app.h"
#include "app/workflows.h"
#include "base/file_io.h"
#include "base/text.h"
#include "items/fs_list_state.h"
#include "link/connect_targets.h"
#include "link/connection.h"
#include "link/port_discovery.h"
#include "model/current_model.h"
#include "model/settings_file.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/terminal_notifier.h"

namespace varnel::ctl {
namespace {

constexpr size_t kMaxRawCommandLength = 15;

// A failure that ends the command with an exit status; its message has been shown.
struct Exit {
    int status;
};

const char* AccessWord(DeviceAccess access) {
    switch (access) {
        case DeviceAccess::kOk: return "ok";
        case DeviceAccess::kPermissionDenied: return "permission denied";
        case DeviceAccess::kBusy: return "busy";
        case DeviceAccess::kCannotOpen: return "cannot open";
    }
    return "cannot open";
}

// The exit status for an error code thrown by the command layer.
int StatusOf(ErrorCode code) { return code == kRefused ? kExitRefused : kExitLinkFailure; }

// Why a value cannot be written to an item, or "" when it can: a character no command may
// carry (the item's rule may let it through: "." matches any character), or the item's rule.
std::string ValueProblem(CFunctionSet& item, const std::string& value) {
    switch (CheckCommandText(value)) {
        case kLinkCommandControlChar:
            return "the value holds a control character, which cannot be sent to the UPS";
        case kLinkCommandNotInCodePage:
            return "the value holds a character that the UPS cannot receive (not in code page 932)";
        default: break;
    }
    if (!item.IsValid(value))
        return "the value does not match the rule \"" + item.GetRegex() + "\"";
    return {};
}

class Ctl {
public:
    Ctl(const CtlOptions& options, TerminalNotifier& notifier)
        : options_(options), notifier_(notifier) {}

    int Run();

private:
    // Steps shared by the commands.
    void Error(const std::string& text) { notifier_.ShowError(text); }
    void Confirm(const std::string& text, const std::string& caption);
    void Connect();
    void Identify();
    CUPSModel& Model() { return *app_.GetModel(); }
    CFunctionSet& ActionItem(const char* key);
    void ReadAll();
    bool WriteChanged();
    // Writes the values to their items (only these, in visiting order), reads everything back
    // and checks that the UPS kept what it took. False when a write was refused or the UPS
    // holds another value afterwards; each such setting is named.
    bool WriteAndCheck(const std::vector<std::pair<CFunctionSet*, std::string>>& values);
    void ShowProgress(const char* what, size_t done, size_t total);
    void EndProgress();

    // Output.
    void PrintHeader(std::ostream& out);
    void PrintItems(const std::vector<CFunctionSet*>& items);
    std::string ItemJson(CFunctionSet& item);
    std::vector<CFunctionSet*> AllItems();

    // Commands.
    int Ports();
    int IdentifyCommand();
    int Show();
    int Get();
    int Set();
    int Save();
    int Load();
    // The page actions: confirm when asked to, check the UPS can do it, run it, show the
    // item's value afterwards.
    int Action(const char* key, bool (*action)(CUPSModel&), const char* shown, int confirmId);
    int RestoreDefaults();
    int Send();

    const CtlOptions& options_;
    TerminalNotifier& notifier_;
    CVarnelApp app_;
    Identification id_;
    bool progressShown_ = false;
};

void Ctl::Confirm(const std::string& text, const std::string& caption) {
    if (notifier_.AskOkCancel(text, caption) == Answer::Ok) return;
    if (notifier_.Unanswered())
        Error("this needs a confirmation: run it on a terminal to be asked, or add --yes");
    else
        Error("cancelled; nothing was sent");
    throw Exit{kExitUsage};
}

void Ctl::Connect() {
    ConnectOptions connect;
    connect.usb = !options_.serialOnly && options_.ports.empty();
    connect.serial = !options_.usbOnly;
    std::vector<std::string> details;
    if (ConnectUps(connect, &details) == kLinkOk) return;
    std::string text = LoadString(kIdsUpsNotFound) + ". Tried:";
    for (const auto& line : details) text += "\n  " + line;
    Error(text);
    throw Exit{kExitNoUps};
}

void Ctl::Identify() {
    Connect();
    id_ = IdentifyModel(app_);
    if (id_.identified) return;
    if (id_.queryResult == kLinkRefused) throw Exit{kExitRefused};
    throw Exit{kExitLinkFailure};
}

CFunctionSet& Ctl::ActionItem(const char* key) {
    CFunctionSet* item = Model().GetFunctionSet(key);
    if (!item || !item->IsWritable()) {
        Error(LoadString(kIdsUpsUnsupported));
        throw Exit{kExitRefused};
    }
    return *item;
}

void Ctl::ShowProgress(const char* what, size_t done, size_t total) {
    if (!isatty(STDERR_FILENO)) return;
    std::fprintf(stderr, "\r%s %zu/%zu", what, done + 1, total);
    std::fflush(stderr);
    progressShown_ = true;
}

void Ctl::EndProgress() {
    if (!progressShown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    progressShown_ = false;
}

void Ctl::ReadAll() {
    Model().SetProgress(
        [this](size_t done, size_t total) { ShowProgress("Reading settings", done, total); });
    try {
        Model().ReadAll();
    } catch (ErrorCode code) {
        EndProgress();
        throw Exit{StatusOf(code)};
    }
    EndProgress();
    Model().SetProgress(nullptr);
}

bool Ctl::WriteChanged() {
    Model().SetProgress(
        [this](size_t done, size_t total) { ShowProgress("Writing settings", done, total); });
    bool ok = false;
    try {
        ok = Model().WriteAll();
    } catch (ErrorCode code) {
        EndProgress();
        throw Exit{StatusOf(code)};
    }
    EndProgress();
    Model().SetProgress(nullptr);
    return ok;
}

bool Ctl::WriteAndCheck(const std::vector<std::pair<CFunctionSet*, std::string>>& values) {
    Model().ForEachItem([](CFunctionSet& item) { item.SetChanged(false); });
    for (const auto& [item, value] : values) {
        item->SetValue(value);
        item->SetChanged(true);
    }
    bool ok = WriteChanged();
    // What went out: the memo pads its value to 20 characters as it writes it.
    std::vector<std::pair<CFunctionSet*, std::string>> written;
    for (const auto& [item, value] : values) written.emplace_back(item, item->GetValue());
    ReadAll();
    for (const auto& [item, value] : written) {
        // A setting that cannot be read back, or whose read failed, cannot be checked.
        if (!item->IsReadable() || !item->IsValueKnown() || item->GetValue() == value) continue;
        Error(VisibleText(item->GetKey()) + "=" + VisibleText(value) + ": the UPS holds \"" +
              VisibleText(item->GetValue()) + "\" after the write");
        ok = false;
    }
    return ok;
}

std::vector<CFunctionSet*> Ctl::AllItems() {
    std::vector<CFunctionSet*> items;
    Model().ForEachItem([&](CFunctionSet& item) { items.push_back(&item); });
    return items;
}

std::string ValueText(CFunctionSet& item) {
    if (auto* list = dynamic_cast<CFSListState*>(&item)) return list->GetValueText();
    return item.GetValue();
}

std::string Flags(CFunctionSet& item) {
    std::string flags;
    flags += item.IsReadable() ? 'R' : '-';
    flags += item.IsWritable() ? 'W' : '-';
    flags += item.IsSavable() ? 'S' : '-';
    return flags;
}

std::string Pad(const std::string& text, size_t width) {
    size_t n = CodePointCount(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

void Ctl::PrintHeader(std::ostream& out) {
    out << "port: " << VisibleText(theConnection ? theConnection->GetPortName() : "") << "\n"
        << "model: " << VisibleText(id_.modelText) << "\n"
        << "firmware: " << VisibleText(id_.firmwareText) << "\n";
}

std::string Ctl::ItemJson(CFunctionSet& item) {
    return "{\"key\": " + JsonString(item.GetKey()) +
           ", \"label\": " + JsonString(item.GetLabel()) +
           ", \"value\": " + JsonString(item.GetValue()) +
           ", \"text\": " + JsonString(ValueText(item)) +
           ", \"readable\": " + JsonBool(item.IsReadable()) +
           ", \"writable\": " + JsonBool(item.IsWritable()) +
           ", \"savable\": " + JsonBool(item.IsSavable()) +
           ", \"note\": " + JsonString(item.GetSupportNote()) + "}";
}

void Ctl::PrintItems(const std::vector<CFunctionSet*>& items) {
    std::ostringstream out;
    if (options_.json) {
        out << "{\"port\": " << JsonString(theConnection ? theConnection->GetPortName() : "")
            << ", \"model\": " << JsonString(id_.modelText)
            << ", \"firmware\": " << JsonString(id_.firmwareText) << ",\n \"items\": [";
        for (size_t i = 0; i < items.size(); ++i)
            out << (i ? ",\n  " : "\n  ") << ItemJson(*items[i]);
        out << "]}\n";
    } else {
        PrintHeader(out);
        // Values and display texts come from the UPS: shown visibly, never raw.
        struct Row {
            std::string key, label, value, text;
        };
        std::vector<Row> rows;
        size_t keyWidth = 3, labelWidth = 5, valueWidth = 5, textWidth = 4;
        for (auto* item : items) {
            Row row{VisibleText(item->GetKey()), VisibleText(item->GetLabel()),
                    VisibleText(item->GetValue()), VisibleText(ValueText(*item))};
            keyWidth = std::max(keyWidth, CodePointCount(row.key));
            labelWidth = std::max(labelWidth, CodePointCount(row.label));
            valueWidth = std::max(valueWidth, CodePointCount(row.value));
            textWidth = std::max(textWidth, CodePointCount(row.text));
            rows.push_back(std::move(row));
        }
        out << "\n"
            << Pad("KEY", keyWidth) << "  " << Pad("LABEL", labelWidth) << "  "
            << Pad("VALUE", valueWidth) << "  " << Pad("TEXT", textWidth) << "  FLAGS  NOTE\n";
        for (size_t i = 0; i < items.size(); ++i) {
            const Row& row = rows[i];
            out << Pad(row.key, keyWidth) << "  " << Pad(row.label, labelWidth) << "  "
                << Pad(row.value, valueWidth) << "  " << Pad(row.text, textWidth) << "  "
                << Flags(*items[i]);
            if (!items[i]->GetSupportNote().empty())
                out << "    " << VisibleText(items[i]->GetSupportNote());
            out << "\n";
        }
    }
    std::cout << out.str();
}

int Ctl::Ports() {
    ConnectTargets targets = ListConnectTargets();
    if (options_.json) {
        std::ostringstream out;
        out << "{\"explicit_ports\": " << JsonBool(targets.explicitPorts) << ", \"serial\": [";
        for (size_t i = 0; i < targets.serial.size(); ++i) {
            const auto& s = targets.serial[i];
            out << (i ? ", " : "") << "{\"path\": " << JsonString(s.path)
                << ", \"state\": " << JsonString(AccessWord(s.access)) << "}";
        }
        out << "], \"usb\": [";
        for (size_t i = 0; i < targets.usb.size(); ++i) {
            const auto& u = targets.usb[i];
            out << (i ? ", " : "") << "{\"path\": " << JsonString(u.info.path)
                << ", \"vendor_id\": " << u.info.vendorId
                << ", \"product_id\": " << u.info.productId
                << ", \"product\": " << JsonString(u.info.product)
                << ", \"in_range\": " << JsonBool(u.productIdInRange)
                << ", \"state\": " << JsonString(AccessWord(u.access)) << "}";
        }
        out << "]}\n";
        std::cout << out.str();
    } else {
        for (const auto& line : DescribeConnectTargets(targets)) std::cout << line << "\n";
    }
    return kExitOk;
}

int Ctl::IdentifyCommand() {
    Identify();
    std::vector<std::pair<std::string, std::string>> words;
    for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"}) {
        std::string answer;
        try {
            Model().GetResponse(word, answer);
        } catch (ErrorCode code) {
            if (code != kRefused) throw Exit{kExitLinkFailure};
            answer = "NAK";
        }
        words.emplace_back(word, answer);
    }
    std::ostringstream out;
    if (options_.json) {
        out << "{\"port\": " << JsonString(theConnection->GetPortName())
            << ", \"model\": " << JsonString(id_.modelText)
            << ", \"firmware\": " << JsonString(id_.firmwareText) << ", \"capabilities\": {";
        for (size_t i = 0; i < words.size(); ++i)
            out << (i ? ", " : "") << JsonString(words[i].first) << ": "
                << JsonString(words[i].second);
        out << "}, \"decimal_voltage\": " << JsonBool(DecimalOutputVoltageMode()) << "}\n";
    } else {
        PrintHeader(out);
        for (const auto& [word, answer] : words)
            out << Pad(word + ":", 5) << VisibleText(answer) << "\n";
        out << "decimal output voltage: " << (DecimalOutputVoltageMode() ? "yes" : "no") << "\n";
    }
    std::cout << out.str();
    return kExitOk;
}

int Ctl::Show() {
    Identify();
    ReadAll();
    PrintItems(AllItems());
    return kExitOk;
}

int Ctl::Get() {
    Identify();
    std::vector<CFunctionSet*> items;
    for (const auto& key : options_.arguments) {
        CFunctionSet* item = Model().GetFunctionSet(key);
        if (!item) {
            Error("unknown key \"" + VisibleText(key) + "\"");
            throw Exit{kExitInvalid};
        }
        items.push_back(item);
    }
    for (auto* item : items) {
        try {
            item->Read();
        } catch (ErrorCode code) {
            if (code != kRefused) throw Exit{kExitLinkFailure};
            Error(FormatMessage(LoadString(kIdsUpsReadError), {item->GetLabel()}));
        }
    }
    PrintItems(items);
    return kExitOk;
}

int Ctl::Set() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& arg : options_.arguments) {
        size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            Error("\"" + arg + "\" is not KEY=VALUE");
            throw Exit{kExitUsage};
        }
        pairs.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    Identify();
    // Every value is checked before anything is sent.
    std::map<std::string, std::string> values;
    std::vector<CFunctionSet*> items, writeOnly;
    bool bad = false;
    for (const auto& [key, value] : pairs) {
        CFunctionSet* item = Model().GetFunctionSet(key);
        std::string problem;
        if (!item)
            problem = "unknown key";
        else if (!item->IsWritable())
            problem = "this UPS cannot write it";
        else if (!item->IsSavable())
            problem =
                "it is an action, not a setting (see sync-clock, reset-log, "
                "reset-battery-counter, send)";
        else
            problem = ValueProblem(*item, value);
        if (!problem.empty()) {
            Error(VisibleText(key) + "=" + VisibleText(value) + ": " + problem);
            bad = true;
            continue;
        }
        if (!values.count(key)) {
            items.push_back(item);
            if (!item->IsReadable()) writeOnly.push_back(item);
        }
        values[key] = value;
    }
    if (bad) {
        Error("nothing was written");
        throw Exit{kExitInvalid};
    }
    if (!writeOnly.empty()) {
        std::string labels;
        for (auto* item : writeOnly) labels += (labels.empty() ? "" : ", ") + item->GetLabel();
        Confirm("The write-only items(" + labels +
                    ") cannot be read back from the UPS to check them. Write them?",
                LoadString(kIdsConfirmWriteOnlyCaption));
    }
    std::vector<std::pair<CFunctionSet*, std::string>> changes;
    for (auto* item : items) changes.emplace_back(item, values[item->GetKey()]);
    bool ok = WriteAndCheck(changes);
    PrintItems(items);
    return ok ? kExitOk : kExitRefused;
}

int Ctl::Save() {
    const std::string& path = options_.arguments[0];
    Identify();
    ReadAll();
    SettingsSave save = SaveSettingsFile(Model(), path);
    if (!save.leftOut.empty()) {
        std::string names;
        for (auto* item : save.leftOut)
            names += (names.empty() ? "" : ", ") + item->GetLabel() + " (" + item->GetKey() + ")";
        Error(FormatMessage(LoadString(kIdsSettingsLeftOut), {names}));
    }
    if (save.NothingToSave()) {
        // The file, if there is one, is left as it was.
        if (save.leftOut.empty()) {
            Error(LoadString(kIdsUpsUnsupported));
            return kExitRefused;
        }
        Error(LoadString(kIdsNothingToSave) + ": " + VisibleText(path));
        return kExitLinkFailure;
    }
    if (!save.file.Ok()) {
        Error(LoadString(kIdsFileSaveFailed) + ": " + VisibleText(path) + ": " +
              DescribeFileProblem(save.file));
        return kExitInvalid;
    }
    std::cout << "saved " << save.lines << " settings to " << VisibleText(path) << "\n";
    return save.leftOut.empty() ? kExitOk : kExitLinkFailure;
}

int Ctl::Load() {
    const std::string& path = options_.arguments[0];
    // Read once, before the UPS is asked anything: a file that cannot be read costs no traffic.
    std::vector<SettingsLine> lines;
    FileResult read = ReadSettingsFile(path, lines);
    if (!read.Ok()) {
        Error(LoadString(kIdsFileReadFailed) + ": " + VisibleText(path) + ": " +
              DescribeFileProblem(read));
        return kExitInvalid;
    }
    Identify();
    ReadAll();
    Model().LoadFromFile(lines);

    // Report the lines the import could not use, with their numbers.
    struct Problem {
        size_t line;
        std::string key, value, problem;
    };
    std::vector<Problem> problems;
    std::set<std::string> inFile;
    for (const auto& line : lines) {
        if (line.text.empty()) continue;
        CFunctionSet* item = line.key.empty() ? nullptr : Model().GetFunctionSet(line.key);
        std::string value = item ? SettingsLineValue(line, *item) : line.value;
        std::string problem = !item               ? "unknown key"
                              : item->IsSavable() ? ValueProblem(*item, value)
                                                  : "";
        if (problem.empty())
            inFile.insert(line.key);
        else
            problems.push_back({line.number, line.key, value, problem});
    }
    // The value that counts for a key is its last line's, as the import keeps it.
    struct Difference {
        CFunctionSet* item;
        std::string ups, file, note;
    };
    std::vector<Difference> differences;
    Model().ForEachItem([&](CFunctionSet& item) {
        if (!item.IsSavable() || !inFile.count(item.GetKey())) return;
        const std::string file = item.GetFileValue();
        if (!ValueProblem(item, file).empty()) return;
        if (!item.IsReadable())
            differences.push_back({&item, "", file, "write-only: written only with set"});
        else if (file != item.GetValue())
            differences.push_back({&item, item.GetValue(), file, ""});
    });
    for (const auto& p : problems) {
        if (p.problem == "unknown key")
            Error(StringPrintf("%s: line %zu: unknown key \"%s\" (not used)",
                               VisibleText(path).c_str(), p.line, VisibleText(p.key).c_str()));
        else
            Error(StringPrintf("%s: line %zu: %s=%s: %s (not used)", VisibleText(path).c_str(),
                               p.line, VisibleText(p.key).c_str(), VisibleText(p.value).c_str(),
                               p.problem.c_str()));
    }

    bool ok = true;
    size_t written = 0;
    if (options_.write) {
        std::vector<std::pair<CFunctionSet*, std::string>> changes;
        for (auto& d : differences)
            if (d.note.empty()) changes.emplace_back(d.item, d.file);
        written = changes.size();
        if (written) ok = WriteAndCheck(changes);
    }

    std::ostringstream out;
    if (options_.json) {
        out << "{\"port\": " << JsonString(theConnection->GetPortName())
            << ", \"model\": " << JsonString(id_.modelText)
            << ", \"firmware\": " << JsonString(id_.firmwareText)
            << ", \"file\": " << JsonString(path) << ",\n \"problems\": [";
        for (size_t i = 0; i < problems.size(); ++i)
            out << (i ? ", " : "") << "{\"line\": " << problems[i].line
                << ", \"key\": " << JsonString(problems[i].key)
                << ", \"value\": " << JsonString(problems[i].value)
                << ", \"problem\": " << JsonString(problems[i].problem) << "}";
        out << "],\n \"differences\": [";
        for (size_t i = 0; i < differences.size(); ++i) {
            const auto& d = differences[i];
            bool wasWritten = options_.write && d.note.empty();
            out << (i ? ",\n  " : "\n  ") << "{\"key\": " << JsonString(d.item->GetKey())
                << ", \"label\": " << JsonString(d.item->GetLabel())
                << ", \"ups\": " << JsonString(d.ups) << ", \"file\": " << JsonString(d.file)
                << ", \"written\": " << JsonBool(wasWritten)
                << ", \"now\": " << JsonString(d.item->GetValue())
                << ", \"note\": " << JsonString(d.note) << "}";
        }
        out << "]}\n";
    } else {
        PrintHeader(out);
        out << "file: " << VisibleText(path) << "\n";
        if (differences.empty()) out << "the file holds the UPS's settings\n";
        for (const auto& d : differences) {
            out << Pad(d.item->GetKey(), 14) << " UPS " << Pad("\"" + VisibleText(d.ups) + "\"", 10)
                << " file \"" << VisibleText(d.file) << "\"";
            if (!d.note.empty())
                out << "  (" << d.note << ")";
            else if (options_.write)
                out << "  -> now \"" << VisibleText(d.item->GetValue()) << "\"";
            out << "\n";
        }
        if (options_.write) out << "written: " << written << "\n";
    }
    std::cout << out.str();
    if (!ok) return kExitRefused;
    return problems.empty() ? kExitOk : kExitInvalid;
}

int Ctl::Action(const char* key, bool (*action)(CUPSModel&), const char* shown, int confirmId) {
    if (confirmId) Confirm(LoadString(confirmId), {});
    Identify();
    CFunctionSet& item = ActionItem(key);
    try {
        action(Model());
    } catch (ErrorCode code) {
        throw Exit{StatusOf(code)};
    }
    std::cout << shown << ": " << VisibleText(item.GetValue()) << "\n";
    return kExitOk;
}

int Ctl::RestoreDefaults() {
    Confirm(LoadString(kIdsConfirmDefault), LoadString(kIdsConfirmDefaultCaption));
    Identify();
    if (!Model().CheckSupport("BOOLBIT;CF3,1,1")) {
        Error(LoadString(kIdsUpsUnsupported));
        return kExitRefused;
    }
    Model().InvalidateCache();
    if (!RestoreFactorySettings()) {
        if (notifier_.Errors().empty()) Error("the UPS did not confirm the restore");
        return kExitRefused;
    }
    ReadAll();
    PrintItems(AllItems());
    return kExitOk;
}

int Ctl::Send() {
    const std::string& command = options_.arguments[0];
    if (CodePointCount(command) > kMaxRawCommandLength) {
        notifier_.ShowError(LoadString(kIdsCommandTooLong),
                            LoadString(kIdsCommandSendErrorCaption));
        return kExitInvalid;
    }
    // The links refuse such a command too; asking first spares the connect.
    LinkResult check = CheckCommandText(command);
    if (check != kLinkOk) {
        notifier_.ShowError(LinkErrorText(check), LoadString(kIdsCommandSendErrorCaption));
        return kExitInvalid;
    }
    Connect();
    std::string response;
    LinkResult result = theConnection->SendCommand(command, response);
    if (result != kLinkOk) {
        Error("Failed: " + LinkErrorText(result));
        return IsUnsendableCommand(result) ? kExitInvalid : kExitLinkFailure;
    }
    std::string answer = RemoveChar(response, '\r');
    std::cout << VisibleText(answer) << "\n";
    return answer.compare(0, 3, "NAK") == 0 ? kExitRefused : kExitOk;
}

int Ctl::Run() {
    CVarnelCommandLineInfo info = options_.log;
    info.ports = options_.ports;
    app_.InitInstance(info);
    int status = kExitOk;
    try {
        const std::string& c = options_.command;
        if (c == "ports")
            status = Ports();
        else if (c == "identify")
            status = IdentifyCommand();
        else if (c == "show")
            status = Show();
        else if (c == "get")
            status = Get();
        else if (c == "set")
            status = Set();
        else if (c == "save")
            status = Save();
        else if (c == "load")
            status = Load();
        else if (c == "sync-clock")
            status = Action("RRTCWR", SyncClock, "clock", 0);
        else if (c == "reset-log")
            status = Action("DLOG", ResetLog, "log", kIdsConfirmLogReset);
        else if (c == "reset-battery-counter")
            status = Action("BLACRBLACW", ResetBatteryCounter, "battery life counter",
                            kIdsConfirmBatteryCounterReset);
        else if (c == "restore-defaults")
            status = RestoreDefaults();
        else if (c == "send")
            status = Send();
    } catch (const Exit& e) {
        status = e.status;
    } catch (ErrorCode code) {
        status = StatusOf(code);
    }
    EndProgress();
    DropConnection();
    return status;
}

}  // namespace

int RunCtl(const CtlOptions& options) {
    TerminalNotifier notifier(options.yes);
    ScopedNotifier scoped(&notifier);
    Ctl ctl(options, notifier);
    return ctl.Run();
}

}  // namespace varnel::ctl
