#pragma once
// The settings file: "key,value" lines, one per savable setting, each ended by CR LF. These
// are the one reader and the one writer of the file for every front end: varnelctl's load and
// save and the desktop program's "Load File" and "Save File".
//
//   Load:  ReadSettingsFile(path, lines)   the file read once, bounded, split into lines
//          model.LoadFromFile(lines)       each line's value to the item of its key
//   Save:  SaveSettingsFile(model, path)   the model's lines, written atomically; it says
//                                          which settings it left out (values not read)

#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"

namespace varnel {

class CFunctionSet;
class CUPSModel;

// Bounds of a settings file that the reader accepts. A real one has under fifty short lines.
inline constexpr size_t kMaxSettingsFileBytes = 256 * 1024;
inline constexpr size_t kMaxSettingsFileLines = 4096;

// One line of a settings file.
struct SettingsLine {
    size_t number = 0;  // from 1
    std::string text;   // without its line end (LF or CR LF)
    std::string key;    // the first token: leading commas skipped, up to the next comma
    std::string value;  // the next token the same way; empty when nothing follows
    std::string rest;   // everything after the comma that ends the key
};

// Splits text into lines. A last line without a line end counts; an empty text has no lines.
// Keys and values are not trimmed. False when there are more than maxLines lines.
bool ParseSettingsText(std::string_view text, std::vector<SettingsLine>& lines,
                       size_t maxLines = kMaxSettingsFileLines);

// Reads a settings file once into memory and splits it: a regular file, a pipe or process
// substitution, /dev/stdin. Refuses a directory, an input over kMaxSettingsFileBytes or
// kMaxSettingsFileLines (kTooLarge; also an endless device), input that does not end in time
// (a FIFO nobody writes to) and read errors. On a refusal `lines` is empty. A caller shows the
// refusal as "Failed in reading the file" (string 130) with DescribeFileProblem's detail.
FileResult ReadSettingsFile(const std::string& path, std::vector<SettingsLine>& lines,
                            const FileReadLimits& limits = {kMaxSettingsFileBytes, 30000});

// The value a line gives an item. A free-text item (the memo, whose text may hold commas)
// takes the whole rest of the line after its key, so that "Rack 4, row 2" comes back whole;
// every other item takes the next token, so "BsBa,,1" and "BsBa,1,2" both give "1", as files
// written elsewhere expect.
std::string SettingsLineValue(const SettingsLine& line, const CFunctionSet& item);

// Why a line of a settings file cannot be used.
enum class SettingsLineProblem {
    kUnknownKey,     // no setting has the line's key
    kNotSettable,    // this UPS cannot write the setting, or it is an action (the clock, the
                     // log, the raw command, the battery counter) that a file never sets
    kInvalidText,    // the value holds a control character, bytes that are no UTF-8, or a
                     // character code page 932 cannot carry exactly: no command may hold it
    kRejectedValue,  // the value does not match the setting's rule
};

struct SettingsLineIssue {
    const SettingsLine* line;  // the line, in the vector classified
    CFunctionSet* item;        // its setting; null for an unknown key
    std::string value;         // the value the line gives (SettingsLineValue)
    SettingsLineProblem problem;
};

// The lines of a settings file that the model's settings cannot use, in file order, each with
// its reason. Empty lines are no problem. A line whose value an item takes (what LoadFromFile
// hands over with SetFileValue) is used unless listed here.
std::vector<SettingsLineIssue> UnusableSettingsLines(CUPSModel& model,
                                                     const std::vector<SettingsLine>& lines);

// A setting named for a message: "label (key)"; several are joined with ", ".
std::string SettingName(const CFunctionSet& item);
std::string SettingNames(const std::vector<CFunctionSet*>& items);

struct SettingsSave {
    FileResult file;                     // why the file could not be written
    std::vector<CFunctionSet*> leftOut;  // savable settings whose value is not known
    size_t lines = 0;                    // settings written
    bool NothingToSave() const { return lines == 0; }
};

// Writes the model's settings file at `path` (CUPSModel::SaveToFile) atomically with
// ReplaceFile: the old file stays whole on any failure, a symbolic link is written through to
// its target, permission bits are kept. Settings whose value is not known (not read from the
// UPS, nor set by the operator) are left out and listed in `leftOut`, so the caller can name
// them. When no setting at all can be written, nothing is written and an existing file is
// left as it was (NothingToSave()).
SettingsSave SaveSettingsFile(CUPSModel& model, const std::string& path);
// The text SaveSettingsFile would write, without writing it (for a file that goes elsewhere,
// such as standard output).
SettingsSave SettingsFileText(CUPSModel& model, std::string& text);

}  // namespace varnel
