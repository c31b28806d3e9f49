#pragma once
// CUpsTablePage: a setting page built from its row table (binders/page_rows.h). The page's
// template finds its table in SettingPageTable(); BuildRows makes a binder for every row, clears
// the rows' values, sets the spins' ranges and fills the lists, and the data exchange moves each
// row's values (its current-value box and its inputs) in the table's order. A page class adds
// only what is its own: tooltips, layout, buttons that act at once, model-dependent lists.

#include <vector>

#include "binders/page_rows.h"
#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsTablePage : public CUpsTabBase {
    Q_OBJECT

public:
    // Throws std::invalid_argument when no page of SettingPageTable() has the template.
    CUpsTablePage(int templateId, QWidget* parent);

    const SettingPage& Page() const { return page; }

protected:
    // Adds the binder of every row, disables them, and clears the rows to a page that shows no
    // UPS: each value at its start, the spins at their ranges, the string-table lists filled.
    void BuildRows();
    // Adds the binder of a row over the given inputs (the model's sensitivity radios).
    void AddRowBinder(const PageRow& row, const std::vector<int>& controls);
    // The row of a key, and its values. Throw std::invalid_argument for a key the table lacks.
    const PageRow& Row(const CString& key) const;
    RowValues& Values(const PageRow& row);
    // A model-dependent list (kModelList): the page makes its binder.
    virtual void AddModelRow(const PageRow& row, RowValues& values);

    // Every row's values, in the table's order. A page with values of its own exchanges them
    // after calling this.
    void DoDataExchange(DataExchange& dx) override;

private:
    // A click on a time row's Disable, Seconds or Minutes radio: the row's edits are brought into
    // range, the page takes the new mode and the row enables the edits of that mode.
    void OnTimeModeClicked(const CString& key);

    const SettingPage& page;
    // One set per row of the table, in its order; the binders point into them.
    std::vector<RowValues> values;
    // The day a cleared date row shows.
    COleDateTime today;
};

}  // namespace varnel
