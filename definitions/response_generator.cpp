/*
 * Evaluates the two leaves that query the UPS model: the answer to one command, and a count of log
 * records read through numbered commands for each prefix. With a null model the answer is empty
 * and the count stays 0. While counting, a kRefused error only ends the current prefix, and any
 * other error code is rethrown.
 */
#include "definitions/response_generator.h"

#include <strings.h>

#include "base/logger.h"
#include "base/text.h"
#include "link/link_result.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

CString CResponseGenerator::Evaluate() {
    std::string result;
    if (!model) return result;
    model->GetResponse(command, result);
    VARNEL_LOG("Generate %s = %s\n", CommandLogForm(command).c_str(), result.c_str());
    return result;
}

namespace {

// True when the answer ends with "No Record" in any letter case, so "01 no record" matches; an
// answer no longer than the marker is compared whole.
bool IsNoRecord(const std::string& answer) {
    static const std::string kNoRecord = "No Record";
    std::string tail =
        answer.size() > kNoRecord.size() ? answer.substr(answer.size() - kNoRecord.size()) : answer;
    return strcasecmp(tail.c_str(), kNoRecord.c_str()) == 0;
}

}  // namespace

CString CLogReader::Evaluate() {
    int count = 0;
    for (const auto& prefix : prefixes) {
        for (int n = 0; n < kMaxRecordsPerPrefix; ++n) {
            std::string answer;
            try {
                // The command is the prefix followed by the record number: prefix "UAS" with n = 3
                // asks "UAS3". A false return from GetResponse ends the prefix just as a null
                // model does.
                if (!model || !model->GetResponse(StringPrintf("%s%d", prefix.c_str(), n), answer))
                    break;
            } catch (ErrorCode code) {
                if (code != kRefused) throw;
                break;  // a refused log ends this prefix only
            }
            if (IsNoRecord(answer)) break;
            ++count;
        }
    }
    return FormatMessage(LoadString(kIdsLogItemsFormat), {count});
}

}  // namespace varnel
