/*
 * Builds the About box from its dialog template and fixes its size. It puts the application's
 * window icon in the icon label and the localized version text in the version label. OK closes the
 * box by accepting it.
 */
#include "gui/about_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/version.h"
#include "base/text.h"
#include "gui/widgets/dialog_builder.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"

namespace varnel {

QString CAboutDlg::VersionText() {
    return QString::fromStdString(FormatMessage(LoadString(kIdsVersionFormat), {VARNEL_VERSION}));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    BuildDialog(this, kIddAbout);
    // Locks the box at the size the template gave it.
    setFixedSize(size());
    // Each control is looked up by id and skipped when the lookup returns null.
    if (auto* icon = DialogItem<QLabel>(this, 1310)) {
        icon->setPixmap(QApplication::windowIcon().pixmap(icon->size()));
        icon->setAlignment(Qt::AlignCenter);
    }
    if (auto* version = DialogItem<QLabel>(this, 1072)) version->setText(VersionText());
    if (auto* ok = DialogItem<QPushButton>(this, kIdOk))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace varnel
