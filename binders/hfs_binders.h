#pragma once
// The binder kinds of the setting rows: check boxes, lists, numbers, texts, dates, the four
// contact-logic boxes, the BU delay and the push buttons. The time rows and the audible alarm
// have their own files.

#include <array>

#include "binders/hfs_base.h"

namespace varnel {

// One check box: "1" checked, "0" clear, both the other way round when inverted.
class CHFSCheckButton : public CHFSListState {
public:
    explicit CHFSCheckButton(bool invert) : invert(invert) {}
    CString GetUIValue() override;
    void SetUIValue(const CString& text) override;
    void SetCheckBox(IControl* checkBox) { this->checkBox = checkBox; }

private:
    bool invert;
    IControl* checkBox = nullptr;
};

// The kinds whose input is a page variable that the dialog data exchange moves: the binder keeps
// a data converter (owned) between the variable and the setting text.
template <typename T, typename Base>
class CHFSDataExchange : public Base {
public:
    using DataType = T;
    CString GetUIValue() override { return data ? data->Evaluate() : CString(); }
    void SetUIValue(const CString& text) override {
        if (data) data->SetSettingText(text);
    }
    void SetDataConverter(std::unique_ptr<IStringConverter<T>> converter) {
        data = std::move(converter);
    }
    IStringConverter<T>* GetDataConverter() const { return data.get(); }

private:
    std::unique_ptr<IStringConverter<T>> data;
};

// A radio group or a combobox; the current-value box shows the list text.
template <typename T>
class CHFSNumList : public CHFSDataExchange<T, CHFSListState> {};

// An edit with a spin button, or a combobox whose value the box shows as it is.
template <typename T>
class CHFSNumeric : public CHFSDataExchange<T, CHFSBase> {};

// An edit (text) or a date picker (date).
template <typename T>
class CHFSDDX : public CHFSDataExchange<T, CHFSBase> {};

// A date picker whose setting text "00000000" means no date: such a row is neither validated
// nor written.
class CHFSDate : public CHFSDDX<COleDateTime> {
public:
    void FSfromUI() override;
    bool IsValid() override;
};

// Four check boxes: "%d%d%d%d" of their states.
class CHFS4CheckButton : public CHFSBase {
public:
    CString GetUIValue() override;
    void SetUIValue(const CString& text) override;
    void SetCheckBoxes(const std::array<IControl*, 4>& boxes) { checkBoxes = boxes; }

private:
    std::array<IControl*, 4> checkBoxes{};
};

// The BU signal delay: three characters zero-padded on the left, edited without the padding.
class CHFSDBU : public CHFSBase {
public:
    CString GetUIValue() override;
    void SetUIValue(const CString& text) override;
    void SetStringVariable(CString* variable) { this->variable = variable; }

private:
    CString* variable = nullptr;
};

// The clock row's push button; it has no input of its own.
class CHFSRTCCmd : public CHFSBase {
public:
    // Sets the UPS clock to the PC's local time now: the item takes the clock command time and
    // writes it. A failed write throws its error code.
    void SetClock();
};

// A push button row without input (the log reset).
class CHFSCmd : public CHFSBase {};

}  // namespace varnel
