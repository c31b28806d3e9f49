#include "gui/pages/ups_io_setting_dlg.h"

#include <QComboBox>
#include <QStringList>
#include <set>

#include "base/text.h"
#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "gui/widgets/spin_button.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// The plug combobox starts at "20A".
constexpr int kPlugStartIndex = 1;

// A combobox row whose entries depend on the model: its list may lack the UPS's value or offer
// nothing at all. While no entry is chosen the row makes no setting text, and then it is neither
// checked nor written: it never holds back the page's other rows and never sends a value the
// operator did not choose. A value from the UPS that the list lacks chooses no entry; the
// current-value box still shows what its converter makes of it. When the list offers entries,
// that value is also reported as an invalid setting value, as for any value list, unless the row
// says it reports none (the frequency range, whose converter never reports an error): then a
// note names the UPS's value, for the value box's tooltip. Without entries there is nothing to
// offer and the combobox stays disabled.
template <typename Binder>
class CHFSModelChoice : public Binder {
public:
    CHFSModelChoice(const CString& values, bool reportsUnlisted, CString* note)
        : offered(SplitValues(values)), reportsUnlisted(reportsUnlisted), note(note) {}

    void Enable(bool flag) override { Binder::Enable(flag && !offered.empty()); }
    void SetUIValue(const CString& text) override {
        try {
            Binder::SetUIValue(text);
        } catch (ErrorCode) {
            IStringConverter<int>* data = this->GetDataConverter();
            if (data && data->Target() != skippedListTarget) *data->Target() = -1;
            if (!offered.empty() && reportsUnlisted) throw;
        }
    }
    void ClearView() override {
        Binder::ClearView();
        if (note) note->clear();
    }
    void UIfromFS(bool setControls) override {
        if (note) *note = NoteFor(this->GetFS());
        try {
            Binder::UIfromFS(setControls);
        } catch (ErrorCode) {
            // The input took no entry; the current-value box still shows what the UPS holds.
            Binder::UIfromFS(false);
            throw;
        }
    }
    void FSfromUI() override {
        if (IsChosen()) Binder::FSfromUI();
    }
    bool IsValid() override { return !IsChosen() || Binder::IsValid(); }

private:
    static std::set<CString> SplitValues(const CString& values) {
        std::set<CString> split;
        for (const QString& value : QString::fromStdString(values).split(';', Qt::SkipEmptyParts))
            split.insert(value.toStdString());
        return split;
    }
    // What the UPS holds, when the list does not offer it.
    CString NoteFor(CFunctionSet* item) const {
        if (!item || !item->IsSupported() || item->GetValue().empty() ||
            offered.contains(item->GetValue()))
            return {};
        return FormatMessage(LoadString(kIdsValueNotOffered), {item->GetValue()});
    }
    bool IsChosen() {
        try {
            this->GetUIValue();
            return true;
        } catch (ErrorCode) {
            return false;
        }
    }

    std::set<CString> offered;
    bool reportsUnlisted;
    CString* note;
};

// Makes a model-choice row over the page's index variable and the ";"-separated values of the
// combobox's entries, in entry order. A row with a note reports no value the list lacks, but
// names it in the note.
template <typename Binder>
class CHFSModelChoiceBuilder : public CHFSBuilder {
public:
    CHFSModelChoiceBuilder(CString key, std::unique_ptr<DisplayConverter> display, IControl* combo,
                           int& index, CString values, CString* note = nullptr)
        : CHFSBuilder(std::move(key), std::move(display), {combo}),
          index(index),
          values(std::move(values)),
          note(note) {}

    std::unique_ptr<CHFSBase> Create() override {
        auto binder = std::make_unique<CHFSModelChoice<Binder>>(values, note == nullptr, note);
        Setup(*binder);
        binder->SetDataConverter(std::make_unique<CThruListInt>(&index, values));
        return binder;
    }

private:
    int& index;
    CString values;
    CString* note;
};


}  // namespace

CUpsIOSettingDlg::CUpsIOSettingDlg(QWidget* parent) : CUpsTabBase(kIddInOut, parent) {}

CUpsIOSettingDlg::~CUpsIOSettingDlg() {
    if (tenthsTarget == &outputVoltageText) tenthsTarget = nullptr;
    if (skippedListTarget == &outputVoltageIndex) skippedListTarget = nullptr;
}

void CUpsIOSettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    // Not connected: no decimal output-voltage mode.
    tenthsTarget = nullptr;
    skippedListTarget = nullptr;

    const ModelChoices allVoltages = OutputVoltageChoices(nullptr, false);
    CHFSModelChoiceBuilder<CHFSNumeric<int>> voltageRow(
        "OUT", std::make_unique<CThruNumericFormatString>(&outputVoltageText, "%dV"), Control(1029),
        outputVoltageIndex, allVoltages.values);
    rows.Add(voltageRow);
    // The frequency ranges depend on the model: none before Adjust.
    CHFSModelChoiceBuilder<CHFSNumList<int>> rangeRow(
        "FS", std::make_unique<CThruString>(&frequencyText), Control(1096), frequencyIndex, "",
        &frequencyNote);
    rows.Add(rangeRow);
    CHFSCheckBuilder ecoRow("ECO", std::make_unique<CThruString>(&ecoText), Controls({1103}),
                            false);
    rows.Add(ecoRow);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> plugRow(
        "PLG", std::make_unique<CThruString>(&plugText), Controls({1030}),
        std::make_unique<CThruListInt>(&plugIndex, kPlugValues));
    rows.Add(plugRow);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> transferRow(
        "TSS", std::make_unique<CThruString>(&transferText), Controls({1116, 1117}),
        std::make_unique<CThruBiasInt>(&transferIndex, "%d", 1));
    rows.Add(transferRow);
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> momentaryLossRow(
        "MLT",
        std::make_unique<CThruNumericFormatString>(&momentaryLossText,
                                                   LoadString(kIdsSecondsFormat)),
        Controls({1101, 1102}), std::make_unique<CThruBiasInt>(&momentaryLoss, kMomentaryLossRange.format, 0));
    rows.Add(momentaryLossRow);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> powerSwitchRow(
        "PSWSD", std::make_unique<CThruString>(&powerSwitchText), Controls({1031}),
        std::make_unique<CThruBiasInt>(&powerSwitchIndex, "%d", 0));
    rows.Add(powerSwitchRow);

    rows.Enable(false);
    AddToolTips({{1029, kIdsTipOutputVoltage},
                 {1096, kIdsTipFrequencyRange},
                 {1030, kIdsTipInputPlug},
                 {1101, kIdsTipMomentaryLoss},
                 {1031, kIdsTipPowerSwitchMode}});

    for (CString* text : {&outputVoltageText, &frequencyText, &frequencyNote, &ecoText, &plugText,
                          &transferText, &momentaryLossText, &powerSwitchText})
        text->clear();
    auto* voltages = DlgItem<QComboBox>(1029);
    voltages->clear();
    for (const auto& text : allVoltages.texts) voltages->addItem(QString::fromStdString(text));
    outputVoltageIndex = 0;
    DlgItem<QComboBox>(1096)->clear();
    frequencyIndex = 0;
    FillComboFromList(1030, kIdsTypePLG);
    plugIndex = kPlugStartIndex;
    FillComboFromList(1031, kIdsTypePSWSD);
    powerSwitchIndex = 0;
    momentaryLoss = 0;
    DlgItem<SpinButton>(1102)->SetRange(kMomentaryLossRange.lower, kMomentaryLossRange.upper);
    DlgItem<SpinButton>(1102)->SetPos(0);
    transferIndex = 0;

    AttachLayout();
    UpdateData(false);
}

void CUpsIOSettingDlg::Adjust() {
    CHFSs& rows = GetHFSs();
    CUPSModel* model = CurrentModel();
    tenthsTarget = nullptr;
    skippedListTarget = nullptr;
    const bool tenths = DecimalOutputVoltageMode();

    // The output voltages of the model. In tenths of a volt every supported entry stands for the
    // whole range; the combobox only names the voltage class then, since the page never writes
    // that setting.
    const ModelChoices voltageChoices = OutputVoltageChoices(model, tenths);
    auto* voltages = DlgItem<QComboBox>(1029);
    voltages->clear();
    for (const auto& text : voltageChoices.texts) voltages->addItem(QString::fromStdString(text));
    CHFSModelChoiceBuilder<CHFSNumeric<int>> voltageRow(
        "OUT",
        std::make_unique<CThruNumericFormatString>(&outputVoltageText, tenths ? "%.1fV" : "%dV"),
        Control(1029), outputVoltageIndex, voltageChoices.values);
    rows.Add(voltageRow);
    if (tenths) {
        tenthsTarget = &outputVoltageText;
        skippedListTarget = &outputVoltageIndex;
    }

    // The frequency ranges of the model. Each entry writes the value its own table entry shows,
    // whichever entries the model lacks before it ("50Hz" is "2" even as the first entry).
    const ModelChoices rangeChoices = FrequencyRangeChoices(model);
    auto* ranges = DlgItem<QComboBox>(1096);
    ranges->clear();
    for (const auto& text : rangeChoices.texts) ranges->addItem(QString::fromStdString(text));
    CHFSModelChoiceBuilder<CHFSNumeric<int>> rangeRow(
        "FS", std::make_unique<CThruTableString>(&frequencyText, rangeChoices.table),
        Control(1096), frequencyIndex, rangeChoices.values, &frequencyNote);
    rows.Add(rangeRow);

    rows.Enable(true);
    UpdateData(false);
}

void CUpsIOSettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1023, outputVoltageText);
    dx.ComboIndex(1029, outputVoltageIndex);
    dx.Text(1085, frequencyText);
    if (!dx.Saving()) DlgItem(1085)->setToolTip(QString::fromStdString(frequencyNote));
    dx.ComboIndex(1096, frequencyIndex);
    dx.Text(1088, ecoText);
    dx.Text(1094, plugText);
    dx.ComboIndex(1030, plugIndex);
    dx.Text(1097, transferText);
    dx.RadioIndex(1116, transferIndex, 0, 1);
    dx.Text(1100, momentaryLossText);
    dx.Int(1101, momentaryLoss);
    dx.Text(1095, powerSwitchText);
    dx.ComboIndex(1031, powerSwitchIndex);
}

void CUpsIOSettingDlg::RegisterLayout() {
    AddRow("L_PSWSD", 1175, 0, 1095, {1031});
    AddRow("L_MLT", 1174, 0, 1100, {1101, 1102, 1179});
    AddFlowGroup("R_TSS", {1116, 1117});
    AddGroupBoxRow("R_TSS", "L_TSS", 1173, 0, 1097, 1115);
    AddRow("L_PLUG", 1172, 1178, 1094, {1030});
    AddRow("L_ECO", 1171, 0, 1088, {1103});
    AddRow("L_FS", 1170, 1177, 1085, {1096});
    AddRow("L_OUT", 1169, 1176, 1023, {1029});
}

}  // namespace varnel
