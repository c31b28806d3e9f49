/*
 * Drives a setting page that is described by a table of rows. The constructor finds the page's
 * description and allocates one RowValues per row. BuildRows creates each row's binder and sets up
 * its controls, and DoDataExchange moves every row's values to and from its controls according to
 * the row's kind. Time rows wire their three mode radios so that each click normalizes the row's
 * binder and enables it again.
 */
#include "gui/pages/table_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <algorithm>
#include <stdexcept>

#include "base/clock.h"
#include "binders/hfs_builders.h"
#include "gui/widgets/spin_button.h"
#include "items/fs_memo.h"

namespace varnel {

CUpsTablePage::CUpsTablePage(int templateId, QWidget* parent)
    : CUpsTabBase(templateId, parent), page(FindSettingPage(templateId)), values(page.rows.size()) {
    // The current date is read only when some row holds a date; it is passed to ClearRowValues for
    // every row.
    if (std::any_of(page.rows.begin(), page.rows.end(),
                    [](const PageRow& row) { return row.kind == RowKind::kDate; })) {
        const LocalTime now = Wall().Now();
        today = COleDateTime(now.year, now.month, now.day);
    }
    for (const PageRow& row : page.rows) {
        if (row.kind != RowKind::kTime) continue;
        // All three mode radios of a time row share one handler, which carries the row's key so it
        // can find the row's binder later.
        for (size_t i :
             {CHFSMinutes::kDisableRadio, CHFSMinutes::kSecondsRadio, CHFSMinutes::kMinutesRadio})
            connect(DlgItem<QAbstractButton>(row.controls[i]), &QAbstractButton::clicked, this,
                    [this, key = row.key] { OnTimeModeClicked(key); });
    }
}

const PageRow& CUpsTablePage::Row(const CString& key) const {
    for (const PageRow& row : page.rows)
        if (row.key == key) return row;
    // A key that is not on the page throws std::invalid_argument.
    throw std::invalid_argument("page " + CString(page.id) + " has no row " + key);
}

RowValues& CUpsTablePage::Values(const PageRow& row) {
    // The slot is the row's offset in page.rows, so row must refer to an element of that vector;
    // at() throws for an offset outside it.
    return values.at(static_cast<size_t>(&row - page.rows.data()));
}

void CUpsTablePage::AddRowBinder(const PageRow& row, const std::vector<int>& controls) {
    std::unique_ptr<CHFSBuilder> builder = MakeRowBuilder(row, Controls(controls), Values(row));
    // A row for which MakeRowBuilder returns null gets no binder.
    if (builder) GetHFSs().Add(*builder);
}

void CUpsTablePage::AddModelRow(const PageRow& row, RowValues&) {
    // Here a model-list row has no list to build, so it throws.
    throw std::logic_error("page " + CString(page.id) + " makes no list for " + row.key);
}

void CUpsTablePage::BuildRows() {
    for (const PageRow& row : page.rows) {
        if (row.kind == RowKind::kModelList)
            AddModelRow(row, Values(row));
        else
            AddRowBinder(row, row.controls);
    }
    // Every binder starts disabled before the loop below resets the values and the ranges of the
    // controls.
    GetHFSs().Enable(false);

    for (const PageRow& row : page.rows) {
        ClearRowValues(row, Values(row), today);
        const std::vector<int>& c = row.controls;
        switch (row.kind) {
            case RowKind::kNumber:
            case RowKind::kBuDelay: {
                auto* spin = DlgItem<SpinButton>(c[1]);
                // A step past the range's top may stand for a setting text of its own.
                spin->SetRange(row.range.lower, row.range.upper + (row.beyond ? 1 : 0));
                // With row.beyond set, a range of 0..10 becomes 0..11, and position 11 shows the
                // beyond text.
                if (row.beyond) spin->SetStepText(row.range.upper + 1, row.beyond);
                spin->SetPos(0);
                break;
            }
            case RowKind::kTime:
                DlgItem<SpinButton>(c[CHFSMinutes::kSecondsSpin])
                    ->SetRange(row.spins.secondsLower, row.spins.secondsUpper);
                DlgItem<SpinButton>(c[CHFSMinutes::kSecondsSpin])->SetPos(row.spins.seconds);
                DlgItem<SpinButton>(c[CHFSMinutes::kMinutesSpin])
                    ->SetRange(row.spins.minutesLower, row.spins.minutesUpper);
                DlgItem<SpinButton>(c[CHFSMinutes::kMinutesSpin])->SetPos(row.spins.minutes);
                break;
            // Filling the combobox also sets the item count that required list rows use as their
            // upper bound in DoDataExchange.
            case RowKind::kList: FillComboFromList(c.front(), row.list); break;
            default: break;
        }
    }
}

void CUpsTablePage::DoDataExchange(DataExchange& dx) {
    for (const PageRow& row : page.rows) {
        RowValues& v = Values(row);
        const std::vector<int>& c = row.controls;
        // A row's value box is exchanged before the controls for its kind.
        if (row.valueBox) dx.Text(row.valueBox, v.text);
        switch (row.kind) {
            case RowKind::kRadios:
            case RowKind::kAlarm:
                // Required radio rows are checked against 0..number of controls - 1, so four
                // radios allow 0..3; other rows use the exchange without bounds.
                if (row.required)
                    dx.RadioIndex(c.front(), v.index, 0, static_cast<int>(c.size()) - 1);
                else
                    dx.RadioIndex(c.front(), v.index);
                break;
            case RowKind::kList:
            case RowKind::kModelList:
                // The upper bound is the combobox's current count minus one: three entries allow
                // 0..2, and an empty combobox gives -1.
                if (row.required)
                    dx.ComboIndex(c.front(), v.index, 0,
                                  DlgItem<QComboBox>(c.front())->count() - 1);
                else
                    dx.ComboIndex(c.front(), v.index);
                break;
            case RowKind::kNumber: dx.Int(c.front(), v.number); break;
            // The BU delay edit is exchanged as text only: an integer exchange would refuse
            // "0.1" to "0.9", which the UPS accepts and reports.
            case RowKind::kBuDelay: dx.Text(c.front(), v.string, kBuDelayLength); break;
            case RowKind::kTime:
                dx.RadioIndex(c[CHFSMinutes::kDisableRadio], v.mode);
                dx.Int(c[CHFSMinutes::kSecondsEdit], v.seconds);
                dx.Int(c[CHFSMinutes::kMinutesEdit], v.minutes);
                break;
            case RowKind::kDate: dx.Date(c.front(), v.date); break;
            case RowKind::kMemo:
                // The memo text is limited to the memo's fixed length.
                dx.Text(c.front(), v.string, static_cast<int>(CFSMemo::kLength));
                break;
            default: break;
        }
    }
}

void CUpsTablePage::OnTimeModeClicked(const CString& key) {
    auto* binder = dynamic_cast<CHFSMinutes*>(GetHFSs().Find(key));
    // A key whose binder is missing or is not a minutes binder is ignored.
    if (!binder) return;
    // The binder normalizes first, then the page reads its controls into the row values, and only
    // after that is the binder enabled.
    binder->Normalize();
    UpdateData(true);
    binder->Enable(true);
}

}  // namespace varnel
