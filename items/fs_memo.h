#pragma once
// The UPS's 20-character memo, written in two halves ("MemW1" + characters 1-10, then
// "MemW2" + characters 11-20).

#include "items/function_set.h"

namespace varnel {

class CFSMemo : public CFunctionSet {
public:
    static constexpr size_t kLength = 20;

    CFSMemo(CUPSModel* model, std::string key, std::string label, std::string regex,
            std::unique_ptr<CUPSReaders> readers, std::unique_ptr<CUPSWriters> writers)
        : CFunctionSet(model, std::move(key), std::move(label), std::move(regex),
                       std::move(readers), std::move(writers), "") {}

    // A UPS that gives no answer in time leaves the memo empty instead of failing the read.
    void Read() override;
    // The UPS keeps the memo filled with blanks to 20 characters: "Rack 4" is the memo it
    // answers as "Rack 4" and 14 blanks, and a text over 20 characters is stored cut.
    bool IsSameValue(const std::string& text) const override;
    // Keeps a new memo as the UPS will hold it, filled to 20 characters, so that a settings file
    // holds the same line whether the memo was read or typed.
    void SetValue(const std::string& text) override { CFunctionSet::SetValue(Filled(text)); }
    // The filled form of a memo text: what the UPS stores for it.
    static std::string Filled(const std::string& text);
    // The memo is free text: a comma belongs to it.
    bool IsFreeText() const override { return true; }

protected:
    // Pads the value to exactly 20 characters, then writes both halves.
    void Send() override;
};

}  // namespace varnel
