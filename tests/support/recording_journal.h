#pragma once
// A change journal that keeps its records in memory, and can be made to refuse them as a
// machine without a journal does. Every test program starts with one installed (test_main), so
// that no test writes to the system journal of the machine it runs on unless it means to.

#include <string>
#include <vector>

#include "base/change_journal.h"

namespace varnel::test {

class RecordingJournal : public ChangeJournal {
public:
    std::string Record(const ChangeRecord& record) override {
        if (!unavailable.empty()) return unavailable;
        records.push_back(record);
        return {};
    }
    std::vector<ChangeRecord> records;
    std::string unavailable;  // not empty: every record is refused with this reason
};

// The journal test_main installs.
RecordingJournal& TestJournal();

// Installs a fresh recording journal for a scope and puts the test journal back afterwards.
class ScopedRecordingJournal : public RecordingJournal {
public:
    ScopedRecordingJournal() { SetChangeJournal(this); }
    ~ScopedRecordingJournal() override { SetChangeJournal(&TestJournal()); }
    ScopedRecordingJournal(const ScopedRecordingJournal&) = delete;
    ScopedRecordingJournal& operator=(const ScopedRecordingJournal&) = delete;
};

}  // namespace varnel::test
