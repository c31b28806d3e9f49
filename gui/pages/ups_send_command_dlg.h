#pragma once
// The Send Command page (template 134): sends a command typed by the operator to the UPS and
// shows the raw response. Enter sends as "Send" does; it never closes anything.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsSendCommandDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsSendCommandDlg(QWidget* parent = nullptr);

    void Build() override;
    // Enables the command edit and "Send" once a model is identified.
    void Adjust() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSend();

    CString command;
    CString response;
};

}  // namespace varnel
