/*
 * Builders hold copies of one definition's texts and turn them into a setting item for a given
 * model. CreateItem first runs BuildReadersWriters, which splits the read and write definitions
 * into tab-separated "support|expression" alternatives and parses each into a reader or writer. It
 * then moves those lists into the new item, so the builder holds none afterwards and each
 * CreateItem parses again. MakeBuilder picks the builder class from the keyword at the head of the
 * type text.
 */
#include "definitions/fs_builder.h"

#include "definitions/expression_parser.h"
#include "items/fs_clock.h"
#include "items/fs_list_state.h"
#include "items/fs_memo.h"
#include "model/ups_model.h"

namespace varnel {

namespace {

// Splits a definition into its "support|expression" alternatives.
std::vector<std::pair<std::string, std::string>> Alternatives(const std::string& definition) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& alternative : SplitTokens(definition, "\t")) {
        // For "BOOLBIT;CF,1,6|BITCONV;V,1,3;0,1;1,2" the pair is the support and the read
        // expression; a third "|" part is dropped.
        auto parts = SplitTokens(alternative, "|");
        if (parts.size() < 2)
            throw DefinitionError("alternative \"" + alternative + "\" has no \"|\" part");
        result.emplace_back(parts[0], parts[1]);
    }
    return result;
}

}  // namespace

CFSBuilderBase::CFSBuilderBase(const _FS_DEF& record)
    : key(record.key),
      typeText(record.typeText),
      regex(record.regex),
      readDefinition(record.readDefinition),
      writeDefinition(record.writeDefinition) {}

std::string CFSBuilderBase::Label() const { return CFSDefine::GetLabelByKey(key); }

std::unique_ptr<IOperator<CString>> CFSBuilderBase::ParseReadExpression(CUPSModel* model,
                                                                        const std::string& text) {
    return varnel::ParseReadExpression(model, text);
}

std::unique_ptr<IStringInterpreter> CFSBuilderBase::ParseWriteExpression(const std::string& text) {
    return varnel::ParseWriteExpression(text);
}

void CFSBuilderBase::BuildReadersWriters(CUPSModel* model) {
    try {
        // Fresh lists replace the ones from an earlier build, whether or not that build's lists
        // were handed on.
        readers = std::make_unique<CUPSReaders>();
        for (const auto& [support, expression] : Alternatives(readDefinition))
            readers->Add(std::make_unique<CUPSReader>(ParseSupportExpression(model, support),
                                                      ParseReadExpression(model, expression)));
        writers = std::make_unique<CUPSWriters>(model);
        for (const auto& [support, expression] : Alternatives(writeDefinition))
            writers->Add(std::make_unique<CUPSWriter>(model, ParseSupportExpression(model, support),
                                                      ParseWriteExpression(expression)));
    } catch (const DefinitionError& e) {
        // A failed build leaves no partial lists for the next item; only DefinitionError is caught
        // and rewrapped with the key.
        readers.reset();
        writers.reset();
        throw DefinitionError("definition of \"" + key + "\": " + e.what());
    }
}

std::unique_ptr<CFunctionSet> CFSBuilderBase::CreatePlainItem(CUPSModel* model) {
    std::string note;
    auto parts = SplitTokens(typeText, "|");
    // The condition after "|" in the type text queries the model now; an unsupported item is still
    // built, only marked "NoSupport".
    if (parts.size() >= 2 && !model->CheckSupport(parts[1])) note = "NoSupport";
    BuildReadersWriters(model);
    return std::make_unique<CFunctionSet>(model, key, Label(), regex, std::move(readers),
                                          std::move(writers), note);
}

std::unique_ptr<CFunctionSet> CFSBuilderBase::CreateItem(CUPSModel* model) {
    return CreatePlainItem(model);
}

std::unique_ptr<CFunctionSet> CFSBListState::CreateItem(CUPSModel* model) {
    std::vector<_VALUESET> values;
    auto typeTokens = SplitTokens(typeText, ";");
    // Token 0 is the keyword; for "LIST;100,100V;115,115V" the pairs are (100, 100V) and (115,
    // 115V), with extra fields ignored.
    for (size_t i = 1; i < typeTokens.size(); ++i) {
        auto fields = SplitTokens(typeTokens[i], ",");
        if (fields.size() < 2)
            throw DefinitionError("definition of \"" + key + "\": list pair \"" + typeTokens[i] +
                                  "\" has no display text");
        values.push_back({fields[0], fields[1]});
    }
    BuildReadersWriters(model);
    return std::make_unique<CFSListState>(model, key, Label(), regex, std::move(readers),
                                          std::move(writers), values);
}

template <typename Item>
std::unique_ptr<CFunctionSet> CFSBuilderTemplate<Item>::CreateItem(CUPSModel* model) {
    BuildReadersWriters(model);
    return std::make_unique<Item>(model, key, Label(), regex, std::move(readers),
                                  std::move(writers));
}

// The template's CreateItem is defined in this file, so only these two item types link.
template class CFSBuilderTemplate<CFSMemo>;
template class CFSBuilderTemplate<CFSClock>;

std::unique_ptr<CFSBuilderBase> MakeBuilder(const _FS_DEF& record) {
    // The keyword is the first ";" token of the first "|" part of the type text.
    auto parts = SplitTokens(record.typeText, "|");
    auto words = parts.empty() ? std::vector<std::string>{} : SplitTokens(parts[0], ";");
    // For "LIST;0,a|cond" the word is "LIST"; an empty type text yields KW_NONE and so null.
    switch (words.empty() ? KW_NONE : LookupKeyword(words[0])) {
        case KW_LOG:
        case KW_DATE:
        case KW_SECTIME:
        case KW_MINTIME:
        case KW_NUMERIC: return std::make_unique<CFSBuilderBase>(record);
        case KW_LIST:
        case KW_SENDCOMMAND: return std::make_unique<CFSBListState>(record);
        case KW_MEMO: return std::make_unique<CFSBuilderTemplate<CFSMemo>>(record);
        case KW_CLOCK: return std::make_unique<CFSBuilderTemplate<CFSClock>>(record);
        default: return nullptr;
    }
}

std::unique_ptr<CFunctionSet> MakePlaceholderItem(CUPSModel* model, const std::string& key) {
    // Empty regex and note, no readers or writers.
    return std::make_unique<CFunctionSet>(model, key, CFSDefine::GetLabelByKey(key), "", nullptr,
                                          nullptr, "");
}

}  // namespace varnel
