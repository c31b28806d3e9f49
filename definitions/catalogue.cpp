/*
 * Keeps one process-wide localised copy of the catalogue, made by the first CFSDefine
 * construction, and answers key lookups and walks from it. Every static entry point constructs a
 * CFSDefine first so the copy exists, and Reset drops it so the next construction rebuilds it.
 * Lookups go through an index of pointers into that copy's record vector. The variant sets are
 * built once, on their first call, from the unlocalised catalogue records, so they keep the
 * default texts.
 */
#include "definitions/catalogue.h"

#include <memory>

#include "model/key_hash_map.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

struct Localised {
    std::vector<_FS_DEF> records;
    // Points into records of the same object, so records must not grow or shrink once the index is
    // filled.
    CKeyHashMap<const _FS_DEF*> index;  // its walk order is the catalogue walk order
};

std::unique_ptr<Localised>& State() {
    static std::unique_ptr<Localised> state;
    return state;
}

// Linear search of the unlocalised catalogue; an unknown key yields a default-constructed record
// with an empty key and zero ids, shared by every miss.
const _FS_DEF& Record(const std::string& key) {
    for (const auto& r : CatalogueRecords())
        if (r.key == key) return r;
    static const _FS_DEF none;
    return none;
}

// A catalogue record with some fields replaced.
_FS_DEF Variant(const std::string& key, const char* regex, const char* typeText,
                const char* readDefinition, const char* writeDefinition) {
    _FS_DEF r = Record(key);
    // A null argument keeps the catalogue text; an empty string replaces it with an empty one.
    if (regex) r.regex = regex;
    if (typeText) r.typeText = typeText;
    if (readDefinition) r.readDefinition = readDefinition;
    if (writeDefinition) r.writeDefinition = writeDefinition;
    return r;
}

const char* kPswsdInvertedRead = "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,1|BIT;V4,1,~7";
const char* kPswsdJapaneseType = "LIST;0,UPSシャットダウン;1,UPS+PCシャットダウン";

}  // namespace

CFSDefine::CFSDefine() {
    auto& state = State();
    // Already localised: a language change takes effect only after Reset.
    if (state) return;
    state = std::make_unique<Localised>();
    state->records = CatalogueRecords();
    for (auto& r : state->records) {
        std::string text;
        // An id of 0 or a failed load keeps the record's default text.
        if (r.labelId != 0 && TryLoadString(r.labelId, text)) r.label = text;
        if (r.typeId != 0 && TryLoadString(r.typeId, text)) r.typeText = text;
    }
    // Filled after localisation finishes, so the index points at the final texts.
    for (const auto& r : state->records) state->index.Set(r.key, &r);
}

void CFSDefine::Reset() { State().reset(); }

void CFSDefine::enumFSDEF(ICallbackFSDEF& callback) {
    // Constructed only so that the localised state exists before it is read.
    CFSDefine prepare;
    State()->index.ForEach(
        [&](const std::string&, const _FS_DEF* record) { callback.OnFSDEF(*record); });
}

const _FS_DEF* CFSDefine::Find(const std::string& key) {
    CFSDefine prepare;
    auto* found = State()->index.Find(key);
    return found ? *found : nullptr;
}

std::string CFSDefine::GetLabelByKey(const std::string& key) {
    const _FS_DEF* record = Find(key);
    return record ? record->label : std::string();
}

std::vector<std::string> CFSDefine::WalkOrder() {
    CFSDefine prepare;
    std::vector<std::string> keys;
    State()->index.ForEach([&](const std::string& key, const _FS_DEF*) { keys.push_back(key); });
    return keys;
}

const std::vector<_FS_DEF>& BaseOverrideSet() {
    // Built on the first call only; later calls return the same vector.
    static const std::vector<_FS_DEF> set = {Record("OUT")};
    return set;
}

const std::vector<_FS_DEF>& VariantSetA() {
    static const std::vector<_FS_DEF> set = {
        Variant("OUT", nullptr, nullptr,
                "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,200;01,220;10,230;11,240", nullptr),
    };
    return set;
}

const std::vector<_FS_DEF>& VariantSetB() {
    static const std::vector<_FS_DEF> set = {
        Variant("SS", "[1-2]", "LIST;1,標準;2,低感度", "BOOLBIT;CF,1,6|BITCONV;V,1,3;0,1;1,2",
                "BOOLBIT;CF,4,5;CF,4,6|CONV;1,VA;2,VB"),
        Variant("OUT", "100|115", "LIST;100,100V;115,115V",
                "BOOLBIT;CF,1,6|BITCONV;V,1,4;1,115;0,100",
                "BOOLBIT;CF,4,3;CF,4,4|CONV;100,VL;115,VH"),
    };
    return set;
}

const std::vector<_FS_DEF>& VariantSetC() {
    static const std::vector<_FS_DEF> set = {
        Record("OUT"),
        // The second "OUT" replaces the first: the value is "024" whichever the bit.
        Variant("OUT", nullptr, nullptr, "BOOLBIT;CF,1,6|BITCONV;CF5,1,4;1,024;0,024", nullptr),
        Variant("PSWSD", nullptr, kPswsdJapaneseType, kPswsdInvertedRead, nullptr),
    };
    return set;
}

const std::vector<_FS_DEF>& VariantSetD() {
    static const std::vector<_FS_DEF> set = {
        Variant("SS", "[13]", "LIST;1,標準;3,高感度", nullptr, nullptr),
    };
    return set;
}

const std::vector<_FS_DEF>& VariantSetE() {
    static const std::vector<_FS_DEF> set = {
        Record("OUT"),
        Variant("BUT", ":0[1-9][0-9]|:[1-9][0-9][0-9]|[0-9]{4}", nullptr, nullptr, nullptr),
        Variant("PSWSD", nullptr, kPswsdJapaneseType, kPswsdInvertedRead, nullptr),
    };
    return set;
}

}  // namespace varnel
