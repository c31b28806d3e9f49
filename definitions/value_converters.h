#pragma once
// Value converters: each sits between one page variable (its target: a text, an integer or a
// date that the dialog data exchange moves to and from a control) and the setting texts of the
// UPS protocol. SetSettingText shows a setting text in the target; Evaluate makes the setting
// text from the target. The target is not owned; the page outlives its converters.

#include <map>
#include <string>
#include <vector>

#include "definitions/ole_date_time.h"
#include "definitions/operators.h"

namespace varnel {

template <typename T>
class IStringConverter : public IOperator<CString> {
public:
    explicit IStringConverter(T* target) : target(target) {}
    // The setting text made from the target.
    CString GetSettingText() { return Evaluate(); }
    // Sets the target from a setting text.
    virtual void SetSettingText(const CString& text) = 0;
    // Empties the target.
    virtual void Clear() = 0;

    T* Target() const { return target; }

protected:
    T* target;
};

// The In/Out page's targets of the decimal output-voltage mode (null outside that mode): the
// output-voltage text, which a numeric display converter fills with the value divided by 10,
// and the combobox index, which a value-list converter leaves alone when it reads a value.
inline CString* tenthsTarget = nullptr;
inline int* skippedListTarget = nullptr;

// The text as is.
class CThruString : public IStringConverter<CString> {
public:
    using IStringConverter::IStringConverter;
    CString Evaluate() override { return *target; }
    void SetSettingText(const CString& text) override { *target = text; }
    void Clear() override { target->clear(); }
};

// The text without trailing white space (the blanks that fill the 20-character memo).
class CThruTrimString : public CThruString {
public:
    using CThruString::CThruString;
    void SetSettingText(const CString& text) override;
};

// The clock item's status text, shown as it is.
class CThruRTCString : public CThruString {
public:
    using CThruString::CThruString;
};

// Looks texts up in a table "key,value;key,value;..." in both directions: a setting text (a key)
// shows as its value, and the target's text is taken as a key too. A text that is no key gives
// "". Throws std::invalid_argument for an entry without a comma.
class CThruTableString : public IStringConverter<CString> {
public:
    CThruTableString(CString* target, const CString& table);
    CString Evaluate() override { return Lookup(*target); }
    void SetSettingText(const CString& text) override { *target = Lookup(text); }
    void Clear() override { target->clear(); }

private:
    CString Lookup(const CString& key) const;
    std::map<CString, CString> table;
};

// The time codes: ".n" tenths of a minute and ":n" seconds (both shown in seconds), digits
// alone minutes. A zero time shows the text for a non-empty value, an empty text the other one.
class CThruMinutesString : public CThruString {
public:
    CThruMinutesString(CString* target, CString nonEmptyText, CString emptyText)
        : CThruString(target),
          nonEmptyText(std::move(nonEmptyText)),
          emptyText(std::move(emptyText)) {}
    void SetSettingText(const CString& text) override;

private:
    CString nonEmptyText;
    CString emptyText;
};

// A value without its leading zeros ("005" -> "5", "0.5" stays), put into a "%s" format.
class CThruTenfoldString : public CThruString {
public:
    CThruTenfoldString(CString* target, CString format)
        : CThruString(target), format(std::move(format)) {}
    void SetSettingText(const CString& text) override;

private:
    CString format;
};

// A setting text read as an integer and put into a numeric format ("%d sec."); on the
// tenthsTarget the integer is divided by 10 ("%.1fV": "240" -> "24.0V").
class CThruNumericFormatString : public CThruString {
public:
    CThruNumericFormatString(CString* target, CString format)
        : CThruString(target), format(std::move(format)) {}
    void SetSettingText(const CString& text) override;

private:
    CString format;
};

// "20240115" -> "2024-01-15".
class CThruDateString : public CThruString {
public:
    using CThruString::CThruString;
    void SetSettingText(const CString& text) override;
};

// An integer target offset by a bias: radio index 0 for the value "1" with bias 1; "%03d" with
// bias 0 for the three-digit values. A text without digits reads as 0.
class CThruBiasInt : public IStringConverter<int> {
public:
    CThruBiasInt(int* target, CString format, int bias)
        : IStringConverter(target), format(std::move(format)), bias(bias) {}
    CString Evaluate() override;
    void SetSettingText(const CString& text) override;
    void Clear() override {}

private:
    CString format;
    int bias;
};

// An index into a value list "00;01;05": the target is the position of the setting text.
// Throws kValueNotInList for a text outside the list and for an index without a value.
class CThruListInt : public IStringConverter<int> {
public:
    CThruListInt(int* target, const CString& list);
    CString Evaluate() override;
    void SetSettingText(const CString& text) override;
    void Clear() override {}

private:
    std::vector<CString> values;
    std::map<CString, int> indexes;  // a value listed twice keeps its last index
};

// A date as "%Y%m%d"; "00000000" stands for no date (an invalid date or one before 1900).
class CThruDate : public IStringConverter<COleDateTime> {
public:
    using IStringConverter::IStringConverter;
    CString Evaluate() override;
    void SetSettingText(const CString& text) override;
    void Clear() override { *target = COleDateTime::Cleared(); }
};

}  // namespace varnel
