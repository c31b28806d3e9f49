/*
 * Creates the binder for each setting row. Every builder makes its binder kind and runs the shared
 * Setup, which hands over the display converter and controls and attaches the current model's item
 * of the key. It then adds the kind's own pieces, such as check boxes, data converters or page
 * variables. Kinds that index controls first check that enough leading controls are given.
 */
#include "binders/hfs_builders.h"

#include <stdexcept>

#include "model/current_model.h"
#include "model/ups_model.h"

namespace varnel {

CHFSBuilder::CHFSBuilder(CString key, std::unique_ptr<DisplayConverter> display,
                         std::vector<IControl*> controls, bool remove)
    : key(std::move(key)),
      display(std::move(display)),
      controls(std::move(controls)),
      remove(remove) {}

CHFSBuilder::~CHFSBuilder() = default;

std::unique_ptr<CHFSBase> CHFSBuilder::Create() {
    auto binder = std::make_unique<CHFSBase>();
    Setup(*binder);
    return binder;
}

void CHFSBuilder::Setup(CHFSBase& binder) {
    // The display converter is moved out, so only the first binder set up by a builder receives
    // it; a later Setup hands over a null converter.
    binder.SetConverter(std::move(display), controls);
    CUPSModel* model = CurrentModel();
    binder.SetFS(model ? model->GetFunctionSet(key) : nullptr);
}

void CHFSBuilder::RequireControls(size_t count) const {
    // Counts only the leading non-null controls: {a, null, c} counts as one, so a row that needs
    // three fails even with three entries.
    size_t given = 0;
    while (given < controls.size() && controls[given]) ++given;
    if (given < count)
        throw std::invalid_argument("the row \"" + key + "\" needs " + std::to_string(count) +
                                    " controls, it has " + std::to_string(given));
}

std::unique_ptr<CHFSBase> CHFSCheckBuilder::Create() {
    RequireControls(1);
    auto binder = std::make_unique<CHFSCheckButton>(invert);
    Setup(*binder);
    binder->SetCheckBox(controls[0]);
    return binder;
}

std::unique_ptr<CHFSBase> CHFSMemoBuilder::Create() {
    auto binder = std::make_unique<CHFSDDX<CString>>();
    Setup(*binder);
    binder->SetDataConverter(std::make_unique<CThruTrimString>(&variable));
    return binder;
}

std::unique_ptr<CHFSBase> CHFSDateBuilder::Create() {
    auto binder = std::make_unique<CHFSDate>();
    Setup(*binder);
    binder->SetDataConverter(std::make_unique<CThruDate>(&variable));
    return binder;
}

std::unique_ptr<CHFSBase> CHFS4CheckBuilder::Create() {
    RequireControls(4);
    auto binder = std::make_unique<CHFS4CheckButton>();
    Setup(*binder);
    binder->SetCheckBoxes({controls[0], controls[1], controls[2], controls[3]});
    return binder;
}

std::unique_ptr<CHFSBase> CHFSDBUBuilder::Create() {
    auto binder = std::make_unique<CHFSDBU>();
    Setup(*binder);
    binder->SetStringVariable(&variable);
    return binder;
}

std::unique_ptr<CHFSBase> CHFSMinutesBuilder::Create() {
    // Both time forms require all seven controls before either is made.
    RequireControls(CHFSMinutes::kControlCount);
    std::unique_ptr<CHFSMinutes> binder;
    // fourDigits picks the four-character form; both forms share the page's mode, seconds and
    // minutes variables.
    if (fourDigits)
        binder = std::make_unique<CHFSMinutes4>(mode, seconds, minutes);
    else
        binder = std::make_unique<CHFSMinutes>(mode, seconds, minutes);
    Setup(*binder);
    return binder;
}

std::unique_ptr<CHFSBase> CHFSBuzzerBuilder::Create() {
    RequireControls(3);
    auto binder = std::make_unique<CHFSBuzzer>(secondKey);
    Setup(*binder);
    binder->SetRadioIndexVariable(&radioIndex);
    return binder;
}

}  // namespace varnel
