#pragma once
// Text-to-text transformations used by read expressions (answer -> value) and write
// expressions (value -> command).

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// The pass-through interpreter and the base of the family.
class IStringInterpreter {
public:
    virtual ~IStringInterpreter() = default;
    virtual std::string Interpret(const std::string& text) { return text; }
    virtual std::unique_ptr<IStringInterpreter> Clone() const {
        return std::make_unique<IStringInterpreter>(*this);
    }
};

// A fixed command whatever the input ("CMD;DLOG").
class CSIFixString : public IStringInterpreter {
public:
    explicit CSIFixString(std::string text) : text(std::move(text)) {}
    std::string Interpret(const std::string&) override { return text; }
    std::unique_ptr<IStringInterpreter> Clone() const override {
        return std::make_unique<CSIFixString>(*this);
    }

private:
    std::string text;
};

// A substring by 0-based start and count; kToEnd means the rest of the text.
class CSIMIDString : public IStringInterpreter {
public:
    static constexpr int kToEnd = INT_MAX;
    CSIMIDString(int start, int count) : start(start), count(count) {}
    std::string Interpret(const std::string& text) override;
    std::unique_ptr<IStringInterpreter> Clone() const override {
        return std::make_unique<CSIMIDString>(*this);
    }

private:
    int start;
    int count;
};

// One character of a bit string: "1" when it is "1" ("0" when inverted), else "0".
class CSISingleBit : public IStringInterpreter {
public:
    CSISingleBit(int index, bool inverted) : index(index), inverted(inverted) {}
    // Throws std::invalid_argument for a negative index (a definition error).
    std::string Interpret(const std::string& text) override;
    std::unique_ptr<IStringInterpreter> Clone() const override {
        return std::make_unique<CSISingleBit>(*this);
    }

private:
    int index;
    bool inverted;
};

// Puts the value in place of every "%s" of the format ("RBV%s" + "050" -> "RBV050"); "%%" is
// one "%". The value is inserted as it stands: it is never read as a format itself.
class CSIFormatConverter : public IStringInterpreter {
public:
    explicit CSIFormatConverter(std::string format) : format(std::move(format)) {}
    std::string Interpret(const std::string& text) override;
    std::unique_ptr<IStringInterpreter> Clone() const override {
        return std::make_unique<CSIFormatConverter>(*this);
    }

private:
    std::string format;
};

// Maps exact texts through a table; unknown texts give defaultText ("").
class CSITableConverter : public IStringInterpreter {
public:
    // From a table text such as "1,Bf;0,Bn": pairs split at pairSeparators, each split at
    // keySeparators; a pair with fewer than two fields is skipped, a later key replaces an
    // earlier one.
    CSITableConverter(const std::string& table, const std::string& pairSeparators,
                      const std::string& keySeparators);
    // From already split pair tokens, starting at index first.
    CSITableConverter(const std::vector<std::string>& tokens, size_t first,
                      const std::string& keySeparators);
    CSITableConverter(const CSITableConverter&) = default;

    std::string Interpret(const std::string& text) override;
    std::unique_ptr<IStringInterpreter> Clone() const override {
        return std::make_unique<CSITableConverter>(*this);
    }
    const std::map<std::string, std::string>& Table() const { return table; }

private:
    void AddPair(const std::string& pair, const std::string& keySeparators);

    std::map<std::string, std::string> table;
    std::string defaultText;
};

// The one tokenising rule of the definition language: the maximal runs of characters that are
// not separators, in order (no empty tokens).
std::vector<std::string> SplitTokens(const std::string& text, const std::string& separators);

}  // namespace varnel
