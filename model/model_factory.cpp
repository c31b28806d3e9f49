/*
 * Chooses a model builder for a model name and firmware text, builds the model with it, then
 * installs one setting item per catalogue record. The builder's CreateModel walks the catalogue
 * once, filing an item builder per key (a registered variant replacing the catalogue record), and
 * loads the collected answers into the model cache. The factory then walks the catalogue again as
 * its own callback and asks the current builder for each key's item. Because CreateFunctionSet
 * reads the builders filed in that first walk, CreateModel must run before the factory's walk.
 * currentBuilder and model are set only for the length of BuildModelWith.
 */
#include "model/model_factory.h"

#include <regex>
#include <stdexcept>

#include "base/logger.h"
#include "definitions/expression_parser.h"
#include "definitions/fs_builder.h"
#include "definitions/string_interpreters.h"
#include "items/function_set.h"
#include "model/ups_model.h"

namespace varnel {
namespace {

// The capability answers every model starts from: fixed pseudo-words, and defaults that apply
// only when the UPS refuses the command.
const char* kGenericFixed =
    "V3SupportInfo;11110000 00000000 00000000 00000000 *04|"
    "FSRangeInfo;10000000 00000000 00000000 00000000 *01";
const char* kGenericDefaults =
    "CF3;00000000 00000000 00000000 00000001 *01|CF4;00000000 00000000 00000000 00000001 *01|"
    "CF5;00000000 00000000 00000000 00000001 *01|CF6;00000000 00000000 00000000 00000000 *00";
const char* kGenericDefaultCfd = "CFD;00000000 00001111 00000000 00011000 *02";

// regex_match succeeds only when the pattern covers the whole text, so a pattern that matches just
// a prefix of the model name fails; the pattern is compiled again on every call, and an invalid
// one throws std::regex_error.
bool FullMatch(const std::string& text, const std::string& pattern) {
    return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
}

// One consultation of a row; logs when the model pattern matches.
bool RowMatches(const _UPS_MODEL_DEFINE& row, const std::string& modelName,
                const std::string& firmware) {
    // The model pattern is tested first, so a row whose model pattern fails logs nothing.
    if (!FullMatch(modelName, row.modelPattern)) return false;
    if (FullMatch(firmware, row.firmwarePattern)) {
        VARNEL_LOG("Model Regex:(%s, %s), (%s, %s) = %d\n", row.modelPattern.c_str(),
                   modelName.c_str(), row.firmwarePattern.c_str(), firmware.c_str(), 1);
        return true;
    }
    // Logged only when the model pattern matched but the firmware pattern did not.
    VARNEL_LOG("Model Regex unmatch:%s, %s = %d\n", row.firmwarePattern.c_str(), firmware.c_str(),
               0);
    return false;
}

}  // namespace

// Each "|" piece is split on ";" into command and text, and any further parts are ignored: "CF3;00
// *01" sets answers["CF3"] to "00 *01". Entries before a malformed one stay in the map when it
// throws.
void ParseAnswerList(const std::string& list, std::map<std::string, std::string>& answers) {
    for (const auto& entry : SplitTokens(list, "|")) {
        auto parts = SplitTokens(entry, ";");
        if (parts.size() < 2) throw std::invalid_argument("answer entry \"" + entry + "\"");
        answers[parts[0]] = parts[1];
    }
}

CModelBuilder::~CModelBuilder() = default;

// The base builder accepts every model name.
bool CModelBuilder::IsMatch(const std::string&, const std::string&) { return true; }

// The base builder's model starts with no cached answers.
std::unique_ptr<CUPSModel> CModelBuilder::CreateModel(const std::string&, const std::string&) {
    return std::make_unique<CUPSModel>();
}

std::unique_ptr<CFunctionSet> CModelBuilder::CreateFunctionSet(CUPSModel* model,
                                                               const std::string& name) {
    // The base OnFSDEF files nothing, so a plain CModelBuilder gives a placeholder for every name;
    // a key filed with a null builder also falls through to the placeholder.
    auto it = fsBuilders.find(name);
    if (it != fsBuilders.end() && it->second) return it->second->CreateItem(model);
    return MakePlaceholderItem(model, name);
}

// The base constructor's virtual call reaches this class's RegisterDefinitions, so every generic
// and named builder starts with BaseOverrideSet as its overrides.
CGenModelBuilder::CGenModelBuilder() { RegisterDefinitions(&BaseOverrideSet()); }

CGenModelBuilder::~CGenModelBuilder() = default;

void CGenModelBuilder::RegisterDefinitions(const std::vector<_FS_DEF>* list) {
    if (!list) return;
    // overrides is never cleared, so registrations add up across calls, a later record of the same
    // key replacing the earlier one.
    for (const auto& record : *list) overrides[record.key] = record;
}

void CGenModelBuilder::OnFSDEF(const _FS_DEF& record) {
    auto it = overrides.find(record.key);
    // The filing stays under the catalogue record's key even when a variant is chosen.
    const _FS_DEF& chosen = it != overrides.end() ? it->second : record;
    fsBuilders[record.key] = MakeBuilder(chosen);
}

bool CGenModelBuilder::IsMatch(const std::string& modelName, const std::string&) {
    return !modelName.empty();
}

void CGenModelBuilder::SetCapabilities(const std::string&, const std::string&) {
    ParseAnswerList(kGenericFixed, fixedAnswers);
    ParseAnswerList(kGenericDefaults, defaultAnswers);
    ParseAnswerList(kGenericDefaultCfd, defaultAnswers);
}

std::unique_ptr<CUPSModel> CGenModelBuilder::CreateModel(const std::string& modelName,
                                                         const std::string& firmware) {
    auto model = std::make_unique<CGenericUPSModel>(modelName);
    // Cleared so that a repeated CreateModel does not keep builders filed by an earlier walk.
    fsBuilders.clear();
    CFSDefine::enumFSDEF(*this);
    // Virtual: a named builder adds its matching rows' answers here.
    SetCapabilities(modelName, firmware);
    // Defaults are added before fixed answers.
    for (const auto& [command, text] : defaultAnswers)
        model->AddCache(command, text, CACHE_DEFAULT);
    for (const auto& [command, text] : fixedAnswers)
        model->AddCache(command, text,
                        text.find('?') != std::string::npos ? CACHE_TEMPLATE : CACHE_FIXED);
    return model;
}

// Passing null registers nothing; the base constructor has already registered BaseOverrideSet.
CNamedModelBuilder::CNamedModelBuilder() { RegisterDefinitions(nullptr); }

CNamedModelBuilder::~CNamedModelBuilder() = default;

bool CNamedModelBuilder::IsMatch(const std::string& modelName, const std::string& firmware) {
    for (const auto& row : ModelDefines())
        if (RowMatches(row, modelName, firmware)) return true;
    return false;
}

std::unique_ptr<CUPSModel> CNamedModelBuilder::CreateModel(const std::string& modelName,
                                                           const std::string& firmware) {
    // Every matching row registers its variants in table order, so a later row wins for a shared
    // key. This must happen before the base CreateModel, whose catalogue walk reads overrides.
    for (const auto& row : ModelDefines())
        if (RowMatches(row, modelName, firmware)) RegisterDefinitions(row.definitions);
    return CGenModelBuilder::CreateModel(modelName, firmware);
}

void CNamedModelBuilder::SetCapabilities(const std::string& modelName,
                                         const std::string& firmware) {
    CGenModelBuilder::SetCapabilities(modelName, firmware);
    // ParseAnswerList replaces existing entries, so a row's answers override the generic ones for
    // the same command, and later rows override earlier ones.
    for (const auto& row : ModelDefines()) {
        if (!RowMatches(row, modelName, firmware)) continue;
        if (row.defaultAnswers) ParseAnswerList(row.defaultAnswers, defaultAnswers);
        if (row.fixedAnswers) ParseAnswerList(row.fixedAnswers, fixedAnswers);
    }
}

CUPSModelFactory::~CUPSModelFactory() = default;

void CUPSModelFactory::OnFSDEF(const _FS_DEF& record) {
    std::unique_ptr<CFunctionSet> item;
    try {
        // Only DefinitionError is caught here; an ErrorCode thrown while the item is built leaves
        // this method and ends the walk in BuildModelWith.
        item = currentBuilder->CreateFunctionSet(model, record.key);
    } catch (const DefinitionError& e) {
        // One broken definition must not hide every later setting: that item becomes a
        // placeholder that can do nothing, and the walk goes on.
        VARNEL_LOG("Definition error: %s\n", e.what());
        item = MakePlaceholderItem(model, record.key);
    }
    model->SetFunctionSet(record.key, std::move(item));
}

std::unique_ptr<CUPSModel> CUPSModelFactory::BuildModel(const std::string& modelName,
                                                        const std::string& firmware) {
    // Both builders are made on every call; the rows are matched (and logged) here and again in
    // the named builder's CreateModel and SetCapabilities.
    CNamedModelBuilder named;
    CGenModelBuilder generic;
    // The generic builder takes every model no family row matches, the empty name included.
    CModelBuilder& chosen =
        named.IsMatch(modelName, firmware) ? static_cast<CModelBuilder&>(named) : generic;
    return BuildModelWith(chosen, modelName, firmware);
}

std::unique_ptr<CUPSModel> CUPSModelFactory::BuildModelWith(CModelBuilder& builder,
                                                            const std::string& modelName,
                                                            const std::string& firmware) {
    currentBuilder = &builder;
    std::unique_ptr<CUPSModel> built = currentBuilder->CreateModel(modelName, firmware);
    // A raw pointer used by OnFSDEF; ownership stays with built.
    model = built.get();
    // Reset so that LastWalkError does not report a previous build's error.
    walkError = 0;
    try {
        CFSDefine::enumFSDEF(*this);
    } catch (ErrorCode code) {
        VARNEL_LOG("CFSDefine::enumFSDEF Exception(%d)\n", static_cast<int>(code));
        walkError = code;
    }
    // The builder belongs to the caller (in BuildModel a local), so neither pointer is kept past
    // this call. The model is returned even after an early stop, holding the items built so far.
    currentBuilder = nullptr;
    model = nullptr;
    return built;
}

}  // namespace varnel
