#pragma once
// The Basic page (template 131): audible alarm, AC input sensitivity, cold start, maximum backup
// time, and the "Read Status" button with its status box, hidden unless the main window shows
// them for the models that answer a status query.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsBasicSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsBasicSettingDlg(QWidget* parent = nullptr);

    void Build() override;
    // Rebuilds the sensitivity row with the radios the model accepts: Normal with High when it
    // takes "3" (and Low too when it takes "2"), otherwise Normal with Low. The value is a
    // radio's place in the whole group plus one, whichever radios the row has.
    void Adjust() override;

    // Shows or hides the "Read Status" button and the status box (Build hides them); the main
    // window shows them for the models the identification names.
    void ShowReadStatus(bool show);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    void OnReadStatus();

    CString statusText;
};

}  // namespace varnel
