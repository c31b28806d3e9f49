#pragma once
// The catalogue of setting definitions, its localisation and its fixed walk order, and the
// per-family variant records.

#include <string>
#include <vector>

namespace varnel {

// One setting definition.
struct _FS_DEF {
    std::string key;              // the item's name; also the settings-file key
    int labelId = 0;              // string-table id of the label; 0: none
    std::string label;            // default (Japanese) label, localised at start-up
    std::string regex;            // validation rule; empty accepts everything
    int typeId = 0;               // string-table id of the type text; 0: none
    std::string typeText;         // "KEYWORD;args" optionally followed by "|condition"
    std::string readDefinition;   // tab-separated "support|read expression" alternatives
    std::string writeDefinition;  // tab-separated "support|write expression" alternatives
};

// The catalogue walker's callback.
class ICallbackFSDEF {
public:
    virtual ~ICallbackFSDEF() = default;
    virtual void OnFSDEF(const _FS_DEF& record) = 0;
};

// The 48 records with their default texts, in catalogue order.
const std::vector<_FS_DEF>& CatalogueRecords();

// The owner of the localised catalogue (one per process).
class CFSDefine {
public:
    // Localises the records into the current language and indexes them by key; does nothing
    // when that has been done already.
    CFSDefine();

    // Calls the callback once per record in the fixed walk order. An error thrown by the
    // callback ends the walk and reaches the caller.
    static void enumFSDEF(ICallbackFSDEF& callback);
    // The localised label of a key; "" for a key outside the catalogue.
    static std::string GetLabelByKey(const std::string& key);
    // The localised record of a key, or null.
    static const _FS_DEF* Find(const std::string& key);
    // The keys in walk order.
    static std::vector<std::string> WalkOrder();

    // Drops the localisation so the next construction localises again (a language change in
    // tests).
    static void Reset();
};

// Variant records that replace catalogue records for some model families. They are used as
// stored: not localised, so their type texts stay in Japanese in every language.
const std::vector<_FS_DEF>& BaseOverrideSet();  // "OUT" as in the catalogue
const std::vector<_FS_DEF>& VariantSetA();      // ZC-4DK families: output voltage from "V3"
const std::vector<_FS_DEF>& VariantSetB();      // GD-JP: "SS" and "OUT" through "V" bits
const std::vector<_FS_DEF>& VariantSetC();      // T3QE-DQG
const std::vector<_FS_DEF>& VariantSetD();      // KT-PM/PMM: two sensitivities
const std::vector<_FS_DEF>& VariantSetE();      // T3QE

}  // namespace varnel
