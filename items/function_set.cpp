/*
 * Keeps a setting item's state consistent. The constructor fixes its readable, writable and
 * savable flags from its reader and writer lists and its key. SetValue and Read move the changed
 * and known flags. Write calls the overridable Send and reports each outcome to the model's
 * WriteDone, passing the sent count taken before Send: 0 as the code on success, or the caught
 * code before rethrowing.
 */
#include "items/function_set.h"

#include <regex>

#include "base/change_journal.h"
#include "base/logger.h"
#include "base/text.h"
#include "link/link_result.h"
#include "model/ups_model.h"

namespace varnel {

const std::set<std::string>& NonSavableKeys() {
    static const std::set<std::string> keys = {"RRTCWR", "DLOG", "SendCommand", "BLACRBLACW"};
    return keys;
}

bool IsNonSavableKey(const std::string& key) { return NonSavableKeys().count(key) != 0; }

CFunctionSet::CFunctionSet(CUPSModel* model, std::string key, std::string label, std::string regex,
                           std::unique_ptr<CUPSReaders> readers,
                           std::unique_ptr<CUPSWriters> writers, std::string supportNote)
    : model(model),
      readers(std::move(readers)),
      writers(std::move(writers)),
      label(std::move(label)),
      key(std::move(key)),
      regex(std::move(regex)),
      supportNote(std::move(supportNote)) {
    readable = this->readers && this->readers->IsAvailable();
    writable = this->writers && this->writers->IsAvailable();
    // Savable requires writable, and a key in the non-savable set stays unsavable even when it can
    // be written.
    savable = writable && !IsNonSavableKey(this->key);
    VARNEL_LOG("CFunctionSet(%s) = %d, %d, %d\n", this->key.c_str(), readable ? 1 : 0,
               writable ? 1 : 0, savable ? 1 : 0);
}

CFunctionSet::~CFunctionSet() = default;

void CFunctionSet::SetValue(const std::string& text) {
    if (valueKnown && IsSameValue(text)) return;
    changed = valueKnown = true;
    value = text;
}

bool CFunctionSet::IsValid(const std::string& text) const {
    if (regex.empty()) return true;
    bool match = false;
    try {
        // The rule is compiled on every call, and regex_match must cover the whole text, so the
        // rule "[0-9]+" rejects "12a".
        match = std::regex_match(text, std::regex(regex, std::regex::ECMAScript));
    } catch (const std::regex_error&) {
        return false;  // a broken rule accepts nothing
    }
    if (match) VARNEL_LOG("Regex:%s, %s = %d\n", regex.c_str(), VisibleText(text).c_str(), 1);
    return match;
}

void CFunctionSet::Send() {
    if (writers) writers->WriteValue(value);
}

void CFunctionSet::Write() {
    // A stop signal waits until the write is recorded.
    UnrecordedWrite open;
    const uint64_t sent = model ? model->SentCount() : 0;
    try {
        Send();
    } catch (ErrorCode code) {
        // The failed attempt is still recorded with its code before the error goes on to the
        // caller.
        if (model) model->WriteDone(*this, sent, code);
        throw;
    }
    if (model) model->WriteDone(*this, sent, 0);
}

void CFunctionSet::SetReadValue(std::string text) {
    value = std::move(text);
    lastRead = value;
    valueKnown = true;
}

void CFunctionSet::Read() {
    // These are cleared before ReadValue, so a read that throws leaves them cleared. The value
    // keeps its old text, and changed keeps its mark because the reset below is never reached.
    valueKnown = false;
    lastRead.reset();
    if (model && readable && readers) {
        SetReadValue(readers->ReadValue());
    } else {
        // An item that cannot be read ends with an empty value that is still not known.
        value.clear();
    }
    changed = false;
}

}  // namespace varnel
