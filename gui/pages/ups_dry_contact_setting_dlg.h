#pragma once
// The UPS Dry Contact page (template 132): the BS (battery shutdown) and BU (backup) signal
// delays, when the BS signal is valid and how long it must last, the remote ON/OFF logic, the
// logic of the four output contacts and the event each of the three selectable outputs reports.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsDryContactSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsDryContactSettingDlg(QWidget* parent = nullptr);

    void Build() override;

protected:
    void RegisterLayout() override;
};

}  // namespace varnel
