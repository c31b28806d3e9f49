#pragma once
// A setting item: one setting of the connected UPS with its flags, its value as the exact text
// of the UPS protocol, the value loaded from a settings file, a sticky changed flag and a
// validation rule. What it can do is fixed by the reader and writer lists its builder made.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "model/readers_writers.h"

namespace varnel {

class CUPSModel;

// Keys of the action items that are never savable: never written by "Save to UPS" and never
// stored in a settings file (the clock, the log reset, the raw command row, the battery life
// counter reset).
const std::set<std::string>& NonSavableKeys();
bool IsNonSavableKey(const std::string& key);

class CFunctionSet {
public:
    // Evaluates the alternatives' conditions now to fix the readable, writable and savable
    // flags, and logs them.
    CFunctionSet(CUPSModel* model, std::string key, std::string label, std::string regex,
                 std::unique_ptr<CUPSReaders> readers, std::unique_ptr<CUPSWriters> writers,
                 std::string supportNote);
    virtual ~CFunctionSet();
    CFunctionSet(const CFunctionSet&) = delete;
    CFunctionSet& operator=(const CFunctionSet&) = delete;

    virtual bool IsChanged() const { return changed; }
    virtual void SetChanged(bool flag) { changed = flag; }
    virtual bool IsSupported() const { return readable || writable; }
    virtual bool IsReadable() const { return readable; }
    virtual bool IsWritable() const { return writable; }
    virtual bool IsSavable() const { return savable; }
    virtual std::string GetKey() const { return key; }
    virtual std::string GetValue() const { return value; }
    // Whether the value is what the UPS holds or what the operator set: true after a read that
    // succeeded and after SetValue changed the value; false before the first read and after a
    // read that failed. Only known values go into a settings file.
    bool IsValueKnown() const { return valueKnown; }
    // Whether the value is free text that may hold commas (the memo); a settings file line
    // then keeps everything after the key as the value.
    virtual bool IsFreeText() const { return false; }
    virtual std::string GetFileValue() const { return fileValue; }
    // Whether the text stands for the value the item holds, as the UPS would store it: the same
    // text, or for the memo the same text once both are filled to its 20 characters.
    virtual bool IsSameValue(const std::string& text) const { return text == value; }
    // Marks the item changed (and its value known) when the text stands for another value; the
    // mark stays until the next Read. A text that stands for the same value leaves the value
    // as it is. While the value is not known (a read that failed leaves the text it had before),
    // every text counts as a change: the UPS may hold anything.
    virtual void SetValue(const std::string& text);
    virtual void SetFileValue(const std::string& text) {
        fileValue = text;
        hasFileValue = true;
    }
    // Whether a settings file has given the item a value since it was built or since
    // ForgetFileValue: a file that lacks the setting does not set its input.
    bool HasFileValue() const { return hasFileValue; }
    void ForgetFileValue() {
        fileValue.clear();
        hasFileValue = false;
    }
    virtual std::string GetLabel() const { return label; }
    virtual std::string GetSupportNote() const { return supportNote; }
    // Whole-text match of the validation rule (ECMAScript); an empty rule accepts everything.
    virtual bool IsValid(const std::string& text) const;
    // Sends the value through the first available write alternative, and has the model record
    // the change (CUPSModel::WriteDone) when a command went out.
    void Write();
    // Reads the value through the first available read alternative ("" when not readable).
    // A failure propagates as an ErrorCode and leaves the value not known.
    virtual void Read();

    const std::string& GetRegex() const { return regex; }
    // The value as the last read that succeeded gave it; none before one, or after one that
    // failed. The value before a write, for the change journal.
    const std::optional<std::string>& GetLastRead() const { return lastRead; }

protected:
    // Sends the value's command(s); Write wraps it.
    virtual void Send();
    // Marks the value as read from the UPS.
    void SetReadValue(std::string text);

    CUPSModel* model;  // not owned
    std::unique_ptr<CUPSReaders> readers;
    std::unique_ptr<CUPSWriters> writers;
    bool changed = false;
    bool valueKnown = false;
    bool hasFileValue = false;
    bool readable = false;
    bool writable = false;
    bool savable = false;
    std::string label;
    std::string key;
    std::string regex;
    std::string value;
    std::string fileValue;
    std::string supportNote;
    std::optional<std::string> lastRead;
};

}  // namespace varnel
