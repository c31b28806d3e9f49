#pragma once
// Builders: a page makes one per setting row (key, converters, controls, page variables) and
// hands it to its binder collection, which asks it for the binder. Each builder hands its
// converters over to the one binder it creates.

#include <memory>
#include <vector>

#include "binders/hfs_binders.h"
#include "binders/hfs_buzzer.h"
#include "binders/hfs_minutes.h"

namespace varnel {

class CHFSBuilder {
public:
    // A removal builder (remove set) deletes the key's binder from the collection instead of
    // making one.
    CHFSBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                std::vector<IControl*> controls, bool remove = false);
    virtual ~CHFSBuilder();
    CHFSBuilder(const CHFSBuilder&) = delete;
    CHFSBuilder& operator=(const CHFSBuilder&) = delete;

    // A new binder of the builder's kind, set up and attached to the current model's item.
    // Throws std::invalid_argument when the row has fewer controls than the kind needs.
    virtual std::unique_ptr<CHFSBase> Create();
    virtual bool IsRemove() const { return remove; }
    // Gives the binder the display converter and the controls, and attaches the current
    // model's item of the key (none when the model has no such item).
    virtual void Setup(CHFSBase& binder);

    const CString& GetKey() const { return key; }

protected:
    void RequireControls(size_t count) const;

    CString key;
    std::unique_ptr<DisplayConverter> display;
    std::vector<IControl*> controls;
    bool remove;
};

// A check box (the first control); "1" checked unless inverted.
class CHFSCheckBuilder : public CHFSBuilder {
public:
    CHFSCheckBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                     std::vector<IControl*> controls, bool invert)
        : CHFSBuilder(std::move(key), std::move(display), std::move(controls)), invert(invert) {}
    std::unique_ptr<CHFSBase> Create() override;

private:
    bool invert;
};

// A binder kind with a data converter: CHFSNumList<int> or CHFSNumeric<int>.
template <typename Binder>
class CHFSBuilderDDXTemplate : public CHFSBuilder {
public:
    using Data = IStringConverter<typename Binder::DataType>;
    CHFSBuilderDDXTemplate(CString key, std::unique_ptr<DisplayConverter> display,
                           std::vector<IControl*> controls, std::unique_ptr<Data> data)
        : CHFSBuilder(std::move(key), std::move(display), std::move(controls)),
          data(std::move(data)) {}
    std::unique_ptr<CHFSBase> Create() override {
        auto binder = std::make_unique<Binder>();
        Setup(*binder);
        binder->SetDataConverter(std::move(data));
        return binder;
    }

private:
    std::unique_ptr<Data> data;
};

// A builder whose binder works on one page variable.
template <typename T>
class CHFSVariableBuilder : public CHFSBuilder {
public:
    CHFSVariableBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                        std::vector<IControl*> controls, T& variable)
        : CHFSBuilder(std::move(key), std::move(display), std::move(controls)),
          variable(variable) {}

protected:
    T& variable;
};

// The memo edit: the page's text variable through a converter that drops the filling blanks.
class CHFSMemoBuilder : public CHFSVariableBuilder<CString> {
public:
    using CHFSVariableBuilder::CHFSVariableBuilder;
    std::unique_ptr<CHFSBase> Create() override;
};

// A date picker over the page's date variable.
class CHFSDateBuilder : public CHFSVariableBuilder<COleDateTime> {
public:
    using CHFSVariableBuilder::CHFSVariableBuilder;
    std::unique_ptr<CHFSBase> Create() override;
};

// Four check boxes (the first four controls).
class CHFS4CheckBuilder : public CHFSBuilder {
public:
    using CHFSBuilder::CHFSBuilder;
    std::unique_ptr<CHFSBase> Create() override;
};

// The BU delay edit over the page's text variable.
class CHFSDBUBuilder : public CHFSVariableBuilder<CString> {
public:
    using CHFSVariableBuilder::CHFSVariableBuilder;
    std::unique_ptr<CHFSBase> Create() override;
};

// A time row over the page's mode, seconds and minutes variables; seven controls.
class CHFSMinutesBuilder : public CHFSBuilder {
public:
    CHFSMinutesBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                       std::vector<IControl*> controls, int& mode, int& seconds, int& minutes,
                       bool fourDigits)
        : CHFSBuilder(std::move(key), std::move(display), std::move(controls)),
          mode(mode),
          seconds(seconds),
          minutes(minutes),
          fourDigits(fourDigits) {}
    std::unique_ptr<CHFSBase> Create() override;

private:
    int& mode;
    int& seconds;
    int& minutes;
    bool fourDigits;
};

// The audible-alarm row: the row's key, the second key and the page's radio index variable.
class CHFSBuzzerBuilder : public CHFSBuilder {
public:
    CHFSBuzzerBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                      std::vector<IControl*> controls, CString secondKey, int& radioIndex)
        : CHFSBuilder(std::move(key), std::move(display), std::move(controls)),
          secondKey(std::move(secondKey)),
          radioIndex(radioIndex) {}
    std::unique_ptr<CHFSBase> Create() override;

private:
    CString secondKey;
    int& radioIndex;
};

// A binder kind that needs nothing but the base set-up: CHFSRTCCmd, CHFSCmd.
template <typename Binder>
class CHFSBuilderTemplate : public CHFSBuilder {
public:
    using CHFSBuilder::CHFSBuilder;
    std::unique_ptr<CHFSBase> Create() override {
        auto binder = std::make_unique<Binder>();
        Setup(*binder);
        return binder;
    }
};

}  // namespace varnel
