#include "gui/pages/ups_io_setting_dlg.h"

#include <QComboBox>
#include <QStringList>
#include <set>

#include "base/text.h"
#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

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

CUpsIOSettingDlg::CUpsIOSettingDlg(QWidget* parent) : CUpsTablePage(kIddInOut, parent) {}

CUpsIOSettingDlg::~CUpsIOSettingDlg() {
    RowValues& voltage = Values(Row("OUT"));
    if (tenthsTarget == &voltage.text) tenthsTarget = nullptr;
    if (skippedListTarget == &voltage.index) skippedListTarget = nullptr;
}

void CUpsIOSettingDlg::AddModelRow(const PageRow& row, RowValues& v) {
    AddModelRowFor(row, v, false);
}

void CUpsIOSettingDlg::AddModelRowFor(const PageRow& row, RowValues& v, bool forModel) {
    CUPSModel* model = forModel ? CurrentModel() : nullptr;
    const int combo = row.controls.front();
    if (row.source == RowSource::kOutputVoltages) {
        // In tenths of a volt every supported entry stands for the whole range; the combobox
        // only names the voltage class then, since the page never writes that setting. Before
        // Adjust (not connected) every voltage, and no decimal mode.
        const bool tenths = forModel && DecimalOutputVoltageMode();
        const ModelChoices choices = OutputVoltageChoices(model, tenths);
        FillCombo(combo, choices.texts);
        CHFSModelChoiceBuilder<CHFSNumeric<int>> builder(
            row.key,
            std::make_unique<CThruNumericFormatString>(&v.text, OutputVoltageFormat(tenths)),
            Control(combo), v.index, choices.values);
        GetHFSs().Add(builder);
        if (tenths) {
            tenthsTarget = &v.text;
            skippedListTarget = &v.index;
        }
        return;
    }
    if (!forModel) {
        // The frequency ranges depend on the model: none before Adjust.
        FillCombo(combo, {});
        CHFSModelChoiceBuilder<CHFSNumList<int>> builder(
            row.key, std::make_unique<CThruString>(&v.text), Control(combo), v.index, "",
            &frequencyNote);
        GetHFSs().Add(builder);
        return;
    }
    // Each entry writes the value its own table entry shows, whichever entries the model lacks
    // before it ("50Hz" is "2" even as the first entry).
    const ModelChoices choices = FrequencyRangeChoices(model);
    FillCombo(combo, choices.texts);
    CHFSModelChoiceBuilder<CHFSNumeric<int>> builder(
        row.key, std::make_unique<CThruTableString>(&v.text, choices.table), Control(combo),
        v.index, choices.values, &frequencyNote);
    GetHFSs().Add(builder);
}

void CUpsIOSettingDlg::FillCombo(int id, const std::vector<CString>& texts) {
    auto* combo = DlgItem<QComboBox>(id);
    combo->clear();
    for (const auto& text : texts) combo->addItem(QString::fromStdString(text));
}

void CUpsIOSettingDlg::Build() {
    // Not connected: no decimal output-voltage mode.
    tenthsTarget = nullptr;
    skippedListTarget = nullptr;
    BuildRows();
    AddToolTips({{1029, kIdsTipOutputVoltage},
                 {1096, kIdsTipFrequencyRange},
                 {1030, kIdsTipInputPlug},
                 {1101, kIdsTipMomentaryLoss},
                 {1031, kIdsTipPowerSwitchMode}});
    frequencyNote.clear();
    AttachLayout();
    UpdateData(false);
}

void CUpsIOSettingDlg::Adjust() {
    tenthsTarget = nullptr;
    skippedListTarget = nullptr;
    for (const PageRow& row : Page().rows)
        if (row.kind == RowKind::kModelList) AddModelRowFor(row, Values(row), true);
    GetHFSs().Enable(true);
    UpdateData(false);
}

void CUpsIOSettingDlg::DoDataExchange(DataExchange& dx) {
    CUpsTablePage::DoDataExchange(dx);
    if (!dx.Saving()) DlgItem(1085)->setToolTip(QString::fromStdString(frequencyNote));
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
