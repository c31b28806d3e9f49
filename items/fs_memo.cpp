/*
 * Keeps the memo at exactly kLength code points, padded with spaces. It writes the memo in two
 * halves prefixed "1" and "2", and reads it in one piece.
 */
#include "items/fs_memo.h"

#include "base/text.h"
#include "link/link_result.h"

namespace varnel {

std::string CFSMemo::Filled(const std::string& text) {
    return FirstCodePoints(text + std::string(kLength, ' '), kLength);
}

// Compares after padding both sides, so trailing spaces never count as a change.
bool CFSMemo::IsSameValue(const std::string& text) const { return Filled(text) == Filled(value); }

void CFSMemo::Send() {
    value = Filled(value);
    if (!writers) return;
    // The split is counted in code points, so a multi-byte character is never cut. The second half
    // takes the rest.
    std::string first = FirstCodePoints(value, kLength / 2);
    std::string second = value.substr(first.size());
    writers->WriteValue("1" + first);
    writers->WriteValue("2" + second);
}

void CFSMemo::Read() {
    if (!model || !readable || !readers) return;
    valueKnown = false;
    lastRead.reset();
    try {
        value = readers->ReadValue();
    } catch (ErrorCode code) {
        // Only a timeout empties the memo; any other error code goes on to the caller.
        if (code != static_cast<ErrorCode>(kLinkTimeout)) throw;
        // The memo is shown empty; not being known, it is left out of a settings file.
        value.clear();
        return;
    }
    SetReadValue(value);
    changed = false;
}

}  // namespace varnel
