#include "binders/model_choices.h"

#include <stdexcept>

#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// The output voltages in the order the combobox offers them: the capability bit that says the
// model has the voltage, and its setting text.
struct OutputVoltage {
    const char* expression;
    const char* code;
};
// clang-format off
constexpr OutputVoltage kOutputVoltages[] = {
    {"BOOLBIT;CFD,2,3", "100"}, {"BOOLBIT;CFD,2,2", "110"}, {"BOOLBIT;CFD,2,1", "115"},
    {"BOOLBIT;CFD,2,0", "120"}, {"BOOLBIT;CFD,3,7", "200"}, {"BOOLBIT;CFD,3,6", "208"},
    {"BOOLBIT;CFD,3,5", "220"}, {"BOOLBIT;CFD,3,4", "230"}, {"BOOLBIT;CFD,3,3", "240"},
    {"BOOLBIT;CFD,3,1", "024"},
};
// clang-format on

// In the decimal output-voltage mode the UPS holds the output voltage in tenths of a volt, from
// 24.0 V to 26.4 V.
constexpr int kTenthsLowest = 240;
constexpr int kTenthsHighest = 264;

// The ranges of the frequency combobox: strings made of the capability bit, the combobox text
// and the "value,text" entry of the current-value table.
constexpr int kFrequencyRanges[] = {kIdsFrequencyNormal, kIdsFrequencyWide,
                                    kIdsFrequencyNarrow, kIdsFrequencySuperNarrow,
                                    kIdsFrequency50Hz,   kIdsFrequency60Hz};

void Join(CString& list, const CString& value) { list = list.empty() ? value : list + ";" + value; }

std::vector<CString> Split(const CString& text, char separator) {
    std::vector<CString> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == CString::npos ? CString::npos : end - start));
        if (end == CString::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::vector<CString> StringListTexts(int stringId) {
    std::vector<CString> texts;
    std::vector<CString> fields = Split(LoadString(stringId), ';');
    // The first field is the list's type word "LIST".
    for (size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].empty()) continue;
        size_t comma = fields[i].find(',');
        if (comma == CString::npos)
            throw std::invalid_argument("string " + std::to_string(stringId) +
                                        ": a list entry without a comma");
        texts.push_back(fields[i].substr(comma + 1));
    }
    return texts;
}

ModelChoices OutputVoltageChoices(CUPSModel* model, bool tenths) {
    ModelChoices choices;
    for (const auto& voltage : kOutputVoltages) {
        if (model && !model->CheckSupport(voltage.expression)) continue;
        if (model && tenths) {
            for (int value = kTenthsLowest; value <= kTenthsHighest; ++value)
                Join(choices.values, std::to_string(value));
        } else {
            Join(choices.values, voltage.code);
        }
        choices.texts.push_back(CString(voltage.code) + "V");
    }
    return choices;
}

ModelChoices FrequencyRangeChoices(CUPSModel* model) {
    ModelChoices choices;
    if (!model) return choices;
    for (int id : kFrequencyRanges) {
        std::vector<CString> parts = Split(LoadString(id), '|');
        if (parts.size() < 3 || !model->CheckSupport(parts[0])) continue;
        Join(choices.table, parts[2]);
        Join(choices.values, parts[2].substr(0, parts[2].find(',')));
        choices.texts.push_back(parts[1]);
    }
    return choices;
}

}  // namespace varnel
