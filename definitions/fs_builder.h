#pragma once
// Item builders: one per definition, they parse its read and write definitions into reader
// and writer lists for a model and make the setting item of the definition's kind.

#include <memory>
#include <string>

#include "definitions/catalogue.h"
#include "definitions/operators.h"
#include "model/readers_writers.h"

namespace varnel {

class CUPSModel;
class CFunctionSet;

class CFSBuilderBase {
public:
    explicit CFSBuilderBase(const _FS_DEF& record);
    virtual ~CFSBuilderBase() = default;

    // Makes the item for the model. Evaluates the item's conditions (capability queries).
    // Throws DefinitionError (naming the key) for a definition that cannot be parsed.
    virtual std::unique_ptr<CFunctionSet> CreateItem(CUPSModel* model);
    virtual std::unique_ptr<IOperator<CString>> ParseReadExpression(CUPSModel* model,
                                                                    const std::string& text);
    virtual std::unique_ptr<IStringInterpreter> ParseWriteExpression(const std::string& text);
    // Makes fresh reader and writer lists from the definitions.
    virtual void BuildReadersWriters(CUPSModel* model);

    const std::string& GetKey() const { return key; }

protected:
    std::unique_ptr<CFunctionSet> CreatePlainItem(CUPSModel* model);
    std::string Label() const;

    std::string key;
    std::string typeText;
    std::string regex;
    std::string readDefinition;
    std::string writeDefinition;
    // Made by the last BuildReadersWriters; handed to the next item built.
    std::unique_ptr<CUPSReaders> readers;
    std::unique_ptr<CUPSWriters> writers;
};

// "LIST" and "SENDCOMMAND": list-state items with the type's value pairs.
class CFSBListState : public CFSBuilderBase {
public:
    using CFSBuilderBase::CFSBuilderBase;
    std::unique_ptr<CFunctionSet> CreateItem(CUPSModel* model) override;
};

// "MEMO" and "CLOCK": the memo and clock items.
template <typename Item>
class CFSBuilderTemplate : public CFSBuilderBase {
public:
    using CFSBuilderBase::CFSBuilderBase;
    std::unique_ptr<CFunctionSet> CreateItem(CUPSModel* model) override;
};

// The builder for a definition, chosen by the keyword of its type text; null for a type that
// no builder handles (the item is then a placeholder that can do nothing).
std::unique_ptr<CFSBuilderBase> MakeBuilder(const _FS_DEF& record);

// An item that can do nothing: no readers, no writers, the catalogue label.
std::unique_ptr<CFunctionSet> MakePlaceholderItem(CUPSModel* model, const std::string& key);

}  // namespace varnel
