#include "gui/pages/ups_send_command_dlg.h"

#include <QKeyEvent>
#include <QPushButton>

#include "base/notifier.h"
#include "base/text.h"
#include "binders/setting_description.h"
#include "resources/strings/string_ids.h"

namespace varnel {

CUpsSendCommandDlg::CUpsSendCommandDlg(QWidget* parent)
    : CUpsTablePage(kIddSendCommand, parent) {
    connect(DlgItem<QPushButton>(Row("send_command").controls.back()), &QPushButton::clicked, this,
            &CUpsSendCommandDlg::OnSend);
}

void CUpsSendCommandDlg::Build() {
    BuildRows();
    AddToolTips({});
    DlgItem(1056)->setEnabled(false);
    DlgItem(1055)->setEnabled(false);
    command.clear();
    response.clear();
    AttachLayout();
    UpdateData(false);
}

void CUpsSendCommandDlg::Adjust() {
    DlgItem(1056)->setEnabled(true);
    DlgItem(1055)->setEnabled(true);
}

void CUpsSendCommandDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1056, command);
    dx.Text(1057, response);
}

void CUpsSendCommandDlg::RegisterLayout() {
    LayoutStep(Resizer().AnchorControl(1057, kAnchorAll));
    AddRow("L_COMMAND", 1192, 0, 1056, {1055});
    // Here the button keeps to the right and the edit grows.
    LayoutStep(Resizer().AnchorControl(1055, kAnchorRight));
    LayoutStep(Resizer().AnchorControl(1056, kAnchorAll));
}

// Enter anywhere on the page is the page's default command, "Send"; a line edit passes Enter on
// to its page. While "Send" is disabled (no model yet) Enter does nothing either.
void CUpsSendCommandDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier))
        return CUpsTablePage::keyPressEvent(event);
    event->accept();
    if (DlgItem(1055)->isEnabled()) OnSend();
}

void CUpsSendCommandDlg::OnSend() {
    UpdateData(true);
    if (CodePointCount(command) > kMaxRawCommandCharacters) {
        TheNotifier().ShowError(LoadString(kIdsCommandTooLong),
                                LoadString(kIdsCommandSendErrorCaption));
        return;
    }
    SendOperatorCommand(command, response, true);
    UpdateData(false);
}

}  // namespace varnel
