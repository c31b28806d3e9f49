#pragma once
// The About box (dialog template 100): the program's icon, name and "Version x.y.z".

#include <QDialog>

namespace varnel {

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version %s" with the program's version, in the user's language.
    static QString VersionText();
};

}  // namespace varnel
