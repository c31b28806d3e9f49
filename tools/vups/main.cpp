// varnel-vups: a virtual UPS on a pseudo-terminal.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/vups/pty_server.h"
#include "tools/vups/virtual_ups.h"
#include "tools/vups/vups_profile.h"

namespace {

using namespace varnel::vups;

// Set only by OnStopSignal and read by PtyServer::Serve at the top of each loop round; volatile
// sig_atomic_t lets the handler and the loop share it without locks.
volatile std::sig_atomic_t stopRequested = 0;

// Installed for SIGTERM, SIGINT and SIGHUP; it only raises the flag and leaves the shutdown to the
// serving loop.
extern "C" void OnStopSignal(int) { stopRequested = 1; }

const char* kUsage = R"(Usage: varnel-vups [OPTIONS]

A virtual UPS that speaks the UPS command protocol on a pseudo-terminal, so that the serial
link, varnelctl and the GUI can run without hardware. The first line of standard output is the
pseudo-terminal to connect to (for example /dev/pts/5; pass it with --port). It serves commands
until it gets SIGTERM or SIGINT (Ctrl+C).

It keeps one value per setting, answers every read command in the form the UPS uses, answers
every accepted write "OK", and "NAK" to a write the capability words do not allow or whose
value the setting cannot take, and to unknown commands. "D" restores the profile's initial
values; "Q1" gives a 46-character status line; "TRS" a status text; "RRTC" a running clock.

Profile:
  --profile NAME|FILE   a built-in profile or a profile file (default: zc-dk)
  --list-profiles       describe the built-in profiles and exit
  --set KEY=VALUE       initial value of a setting (repeatable)
  --answer CMD=TEXT     answer CMD with TEXT instead of the UPS's own answer (repeatable),
                        e.g. --answer "Q1=(230.0 230.0" for a status line of the wrong length

Faults (LIST is commands separated by commas; a trailing "*" matches a prefix, e.g. "UAS*"):
  --nak LIST            refuse these commands ("NAK")
  --silent LIST         never answer these commands
  --late LIST           answer these commands only after --late-ms (default 3000) ms, so
                        the answer arrives after the link has given up (stale bytes)
  --split SIZE:GAP      send answers in pieces of SIZE bytes, GAP ms apart
  --split-only LIST     split only the answers to these commands
  --overlong LIST       stretch the answers to these commands to --overlong-length bytes
                        (default 100; the link keeps only 64)
  --garbage LIST        answer these commands with random bytes
  --line-feed LIST      end the answers to these commands with a line feed after the CR
  --garbage-after LIST  send random bytes after the CR of the answers to these commands
  --baud RATE           send at the pace of an 8N1 line of RATE baud (2400 is realistic)
  --delay MS            wait MS before starting each answer
  --unplug-after N      answer N commands, then, as a UPS unplugged, close the pseudo-terminal
                        when the next one comes (it is not answered) and end
  --unplug-in-answer N  answer N commands, then send the first half of the next answer and
                        close the pseudo-terminal (a cable pulled out midway) and end

Output:
  --transcript FILE     one line per command received: milliseconds since start, a tab,
                        the command (control characters as \xNN)
  --help                this text

)";

// Drops empty items, so "UAS*,,Q1," gives {"UAS*", "Q1"} and an empty argument adds nothing.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// Adds to `to` instead of replacing it, which makes the fault options repeatable: --nak A --nak
// B,C collects A, B and C.
void Append(std::vector<std::string>& to, const std::string& text) {
    for (auto& item : SplitList(text)) to.push_back(item);
}

// Only a whole decimal number passes: "12x" fails the end-pointer check, "" fails the emptiness
// check, a leading '-' is refused because strtoul would otherwise negate it into a huge value, and
// an out-of-range number fails through errno.
bool ReadUnsigned(const std::string& text, unsigned long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && text[0] != '-' && *end == '\0' && errno == 0;
}

// Exit status 2, which main returns at once for every bad argument, profile or pseudo-terminal
// failure.
int Fail(const std::string& message) {
    std::cerr << "varnel-vups: " << message << "\n";
    return 2;
}

}  // namespace

// All options are parsed first, then the UPS is built and configured, and only then is the
// pseudo-terminal opened, so a bad argument ends the program before any terminal exists.
int main(int argc, char** argv) {
    std::string profileName = "zc-dk";
    std::vector<std::pair<std::string, std::string>> sets, answers;
    std::vector<std::string> nak;
    ServeOptions options;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value; when none is left it returns false, the
        // branch is skipped and the final else reports a bad option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // Splits at the first '=', so "--answer Q1=A=B" answers Q1 with "A=B"; an empty key ("=x")
        // or a missing '=' fails, while an empty value is allowed.
        auto pair = [](const std::string& text, std::pair<std::string, std::string>& out) {
            size_t eq = text.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            out = {text.substr(0, eq), text.substr(eq + 1)};
            return true;
        };
        std::string v;
        unsigned long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << ProfileFormatHelp() << "\nBuilt-in profiles:\n";
            for (const auto& p : BuiltInProfiles())
                std::cout << "  " << p.name << ": " << p.model << ", firmware " << p.firmware
                          << "\n";
            std::cout << "(--list-profiles describes each in full)\n";
            return 0;
        } else if (arg == "--list-profiles") {
            for (const auto& p : BuiltInProfiles()) std::cout << DescribeProfile(p) << "\n";
            return 0;
        } else if (arg == "--profile" && value(v)) {
            profileName = v;
        } else if ((arg == "--set" || arg == "--answer") && value(v)) {
            std::pair<std::string, std::string> kv;
            if (!pair(v, kv)) return Fail(arg + " needs KEY=VALUE");
            (arg == "--set" ? sets : answers).push_back(kv);
        } else if (arg == "--nak" && value(v)) {
            Append(nak, v);
        } else if (arg == "--silent" && value(v)) {
            Append(options.silent, v);
        } else if (arg == "--late" && value(v)) {
            Append(options.late, v);
        } else if (arg == "--late-ms" && value(v) && ReadUnsigned(v, n)) {
            options.lateMs = static_cast<uint32_t>(n);
        } else if (arg == "--split" && value(v)) {
            size_t colon = v.find(':');
            unsigned long size = 0, gap = 0;
            // "8:50" sends answers 8 bytes at a time with 50 ms between pieces; a missing colon, a
            // non-number on either side or a size of 0 is refused.
            if (colon == std::string::npos || !ReadUnsigned(v.substr(0, colon), size) ||
                !ReadUnsigned(v.substr(colon + 1), gap) || size == 0)
                return Fail("--split needs SIZE:GAP_MS");
            options.splitSize = size;
            options.splitGapMs = static_cast<uint32_t>(gap);
        } else if (arg == "--split-only" && value(v)) {
            Append(options.splitOnly, v);
        } else if (arg == "--overlong" && value(v)) {
            Append(options.overlong, v);
        } else if (arg == "--overlong-length" && value(v) && ReadUnsigned(v, n)) {
            options.overlongLength = n;
        } else if (arg == "--garbage" && value(v)) {
            Append(options.garbage, v);
        } else if (arg == "--line-feed" && value(v)) {
            Append(options.lineFeed, v);
        } else if (arg == "--garbage-after" && value(v)) {
            Append(options.garbageAfter, v);
        } else if (arg == "--baud" && value(v) && ReadUnsigned(v, n) && n > 0) {
            options.baud = n;
        } else if (arg == "--delay" && value(v) && ReadUnsigned(v, n)) {
            options.delayMs = static_cast<uint32_t>(n);
        } else if (arg == "--unplug-after" && value(v) && ReadUnsigned(v, n)) {
            options.unplugAfter = n;
        } else if (arg == "--unplug-in-answer" && value(v) && ReadUnsigned(v, n)) {
            options.unplugInAnswer = n;
        } else if (arg == "--transcript" && value(v)) {
            options.transcriptPath = v;
        } else {
            return Fail("bad option or value: " + arg + " (see --help)");
        }
    }

    VupsProfile profile;
    // A built-in profile name wins; only when no built-in has that name is the argument read as a
    // profile file, and its error message is passed on.
    if (!FindBuiltInProfile(profileName, profile)) {
        std::string error;
        if (!LoadProfileFile(profileName, profile, error)) return Fail(error);
    }
    VirtualUps ups(profile);
    // Applied after the profile's own values, so they override them; the first value the setting
    // does not take ends the program.
    for (const auto& [key, value] : sets) {
        if (!ups.SetValue(key, value))
            return Fail("--set " + key + "=" + value + ": not a value this UPS takes");
    }
    for (const auto& [command, text] : answers) ups.SetAnswerOverride(command, text);
    // Answer checks the NAK patterns before the overrides, so a command given to both --nak and
    // --answer gets "NAK".
    ups.SetNakCommands(nak);

    // The handler interrupts Serve's ppoll, so a stop is seen at once and not only after up to 200
    // ms.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A write to a closed pipe, such as standard output read by a parent that has gone, then fails
    // with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    PtyServer server(ups, options);
    std::string error;
    if (!server.Open(error)) return Fail(error);
    // std::endl flushes, so a program reading standard output through a pipe gets the path as soon
    // as it exists; the readable notice goes to standard error, leaving this as the only line on
    // standard output.
    std::cout << server.SlavePath() << std::endl;
    std::cerr << "varnel-vups: " << profile.model << " (" << profile.name << ") on "
              << server.SlavePath() << "\n";
    // Returns when the stop flag is set or the UPS is unplugged by --unplug-after or
    // --unplug-in-answer; both end with status 0.
    server.Serve(stopRequested);
    return 0;
}
