#pragma once
// Model identification: from the UPS's model name and firmware text, pick the family rows,
// build the model with its preloaded answers and family variants, and install one setting item
// per catalogue definition. The items' conditions, evaluated against the capability words
// while they are built, make up the capability profile of the UPS.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "definitions/catalogue.h"
#include "link/link_result.h"

namespace varnel {

class CUPSModel;
class CFunctionSet;
class CFSBuilderBase;

// One row of the model family table.
struct _UPS_MODEL_DEFINE {
    std::string familyName;
    std::string modelPattern;     // must match the whole model name (ECMAScript)
    std::string firmwarePattern;  // must match the whole firmware text
    const char* fixedAnswers;     // "command;answer|..."; answers with "?" are templates; or null
    const char* defaultAnswers;   // null in every row
    const std::vector<_FS_DEF>* definitions;  // the family's variant set, or null
};

// The family rows in consultation order.
const std::vector<_UPS_MODEL_DEFINE>& ModelDefines();

// Parses an answer list "command;text|command;text" into the map (a later entry replaces an
// earlier one). Throws std::invalid_argument for an entry without both parts.
void ParseAnswerList(const std::string& list, std::map<std::string, std::string>& answers);

class CModelBuilder : public ICallbackFSDEF {
public:
    ~CModelBuilder() override;
    void OnFSDEF(const _FS_DEF&) override {}
    virtual bool IsMatch(const std::string& modelName, const std::string& firmware);
    virtual std::unique_ptr<CUPSModel> CreateModel(const std::string& modelName,
                                                   const std::string& firmware);
    // The item of a name: made by its builder, or a placeholder that can do nothing.
    virtual std::unique_ptr<CFunctionSet> CreateFunctionSet(CUPSModel* model,
                                                            const std::string& name);

    const std::map<std::string, std::string>& FixedAnswers() const { return fixedAnswers; }
    const std::map<std::string, std::string>& DefaultAnswers() const { return defaultAnswers; }

protected:
    std::map<std::string, std::unique_ptr<CFSBuilderBase>> fsBuilders;
    std::map<std::string, std::string> fixedAnswers;
    std::map<std::string, std::string> defaultAnswers;
};

class CGenModelBuilder : public CModelBuilder {
public:
    CGenModelBuilder();
    ~CGenModelBuilder() override;
    // Files the item builder of the record (or of its family variant).
    void OnFSDEF(const _FS_DEF& record) override;
    // True for any non-empty model name.
    bool IsMatch(const std::string& modelName, const std::string& firmware) override;
    std::unique_ptr<CUPSModel> CreateModel(const std::string& modelName,
                                           const std::string& firmware) override;
    // Variant records replacing catalogue records of the same key; a later one wins.
    virtual void RegisterDefinitions(const std::vector<_FS_DEF>* list);
    // Collects the generic capability answers.
    virtual void SetCapabilities(const std::string& modelName, const std::string& firmware);

protected:
    std::map<std::string, _FS_DEF> overrides;
};

class CNamedModelBuilder : public CGenModelBuilder {
public:
    CNamedModelBuilder();
    ~CNamedModelBuilder() override;
    // True when at least one family row matches.
    bool IsMatch(const std::string& modelName, const std::string& firmware) override;
    std::unique_ptr<CUPSModel> CreateModel(const std::string& modelName,
                                           const std::string& firmware) override;
    // The generic answers, then every matching row's defaults and fixed answers.
    void SetCapabilities(const std::string& modelName, const std::string& firmware) override;
};

class CUPSModelFactory : public ICallbackFSDEF {
public:
    ~CUPSModelFactory() override;
    void OnFSDEF(const _FS_DEF& record) override;
    // Builds the model for a model name and firmware text. A UPS failure while the items are
    // built ends the walk; the model keeps the items built so far.
    std::unique_ptr<CUPSModel> BuildModel(const std::string& modelName,
                                          const std::string& firmware);
    // The same with a given model builder (the steps after choosing one).
    std::unique_ptr<CUPSModel> BuildModelWith(CModelBuilder& builder, const std::string& modelName,
                                              const std::string& firmware);
    // The error code that ended the last build's walk early (a capability word refused
    // without a default, a link failure), or 0 when every item was built.
    ErrorCode LastWalkError() const { return walkError; }

private:
    CModelBuilder* currentBuilder = nullptr;
    CUPSModel* model = nullptr;
    ErrorCode walkError = 0;
};

}  // namespace varnel
