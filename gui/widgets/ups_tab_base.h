#pragma once
// CUpsTabBase: the base of the eight setting pages. A page is a child widget built from its
// dialog template; it owns its binder collection, its layout engine and its data variables, and
// the main window drives it through IUpsSettingTabPage. The pages derive from CUpsTablePage
// (gui/pages/table_page.h), which adds their binders and exchanges their values from the page's
// row table; a page class adds its tooltips and registers its layout:
//
//     void CUpsStartupSettingDlg::Build() {
//         BuildRows();
//         AddToolTips({{1059, kIdsTipRebootDelay}});
//         AttachLayout();                  // the first time: RegisterLayout, LayoutNow
//         UpdateData(false);
//     }
//     void CUpsStartupSettingDlg::RegisterLayout() { AddRow("L_FF_FN", 1130, 1131, 1041, {1030}); }
//
// Statics whose text is exactly the red mark (string 142, "*") are painted pure red: they mark
// settings that can be written only while the UPS's power switch is off.

#include <QWidget>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "binders/hfs_collection.h"
#include "binders/ups_setting_tab_page.h"
#include "gui/widgets/data_exchange.h"
#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/qt_control.h"
#include "layout/wnd_resizer.h"
#include "link/link_result.h"

class QLabel;

namespace varnel {

// The error code a layout routine throws when the layout engine refuses one of its calls (the
// page's rows do not match its template).
inline constexpr ErrorCode kLayoutFailed = 1;

// A control and the string-table id of its tooltip.
struct ControlToolTip {
    int control;
    int stringId;
};

class CUpsTabBase : public QWidget, public IUpsSettingTabPage {
    Q_OBJECT

public:
    // Builds the page's template (in the current language) as a child of the parent. Throws
    // std::invalid_argument for an unknown template id.
    CUpsTabBase(int templateId, QWidget* parent);
    ~CUpsTabBase() override;

    // Shows and enables the page, or hides and disables it.
    void Show(bool visible) override;
    void Adjust() override {}
    CHFSs& GetHFSs() override { return hfss; }
    // The page's dialog data exchange (DoDataExchange); false when a field fails, after telling
    // the user.
    bool UpdateData(bool save) override;

    // Gives each control the text of its string as tooltip. Throws std::invalid_argument for a
    // control the template lacks.
    virtual void AddToolTips(std::initializer_list<ControlToolTip> tips);

    int TemplateId() const { return templateId; }
    // The widget of a control id, or null (also when it is of another kind than T).
    template <typename T = QWidget>
    T* DlgItem(int id) const {
        return DialogItem<T>(this, id);
    }
    // The control seam of a control id, the same one on every call. Throws
    // std::invalid_argument for a control the template lacks.
    IControl* Control(int id);
    // The control seams of several ids, in order: a builder's control list.
    std::vector<IControl*> Controls(const std::vector<int>& ids);

    // Whether a text is the red mark.
    static bool IsRedMark(const QString& text);

    // The least size that shows every control the page shows, with the margins of the template
    // around them, never more than the template's size: a page area that small shows all of it,
    // and one that is smaller scrolls no further than the last control. It follows the controls
    // the page shows or hides.
    QSize minimumSizeHint() const override;

signals:
    // An action of the page found the UPS gone (IsLinkGone): the link's message has been
    // shown; the window goes back to the disconnected state.
    void linkLost();

protected:
    // Moves the page's data variables to and from their controls.
    virtual void DoDataExchange(DataExchange& dx) = 0;
    // Registers the page's rows with the layout routines, in the page's order.
    virtual void RegisterLayout() {}

    // The first time: attaches the layout engine to the page, registers the rows
    // (RegisterLayout) and lays the page out. Later calls do nothing.
    void AttachLayout();
    bool IsLayoutAttached() const { return resizer.IsAttached(); }
    CWndResizer& Resizer() { return resizer; }

    // The layout routines. Each throws kLayoutFailed when a call of the layout engine fails.
    //
    // A setting row: the label (with its red mark, 0 for none), split from the current-value
    // box, split from the inputs. The first input's panel holds all inputs; the other inputs are
    // then anchored: spins and unit labels to the right, the rest to all four edges.
    void AddRow(const std::string& name, int label, int mark, int valueBox,
                const std::vector<int>& inputs);
    // The radio buttons or check boxes of a group box, flowing left to right.
    void AddFlowGroup(const std::string& name, const std::vector<int>& ids);
    // Controls that keep their places relative to each other.
    void AddGroup(const std::string& name, const std::vector<int>& ids);
    // A row whose input is a group box holding a group made before: the group anchored to all
    // edges, the row, then the box anchored to all edges and given the group.
    void AddGroupBoxRow(const std::string& group, const std::string& name, int label, int mark,
                        int valueBox, int groupBox);
    // Throws kLayoutFailed unless the layout call succeeded.
    static void LayoutStep(bool ok);

    // Empties the combobox and fills it from a "LIST;value,text;..." string: the text of each
    // field after the first, in order, so the index is the position of the value in the list.
    // Throws std::invalid_argument for a field without a comma.
    void FillComboFromList(int comboId, int stringId);

    // Sends a command the operator asked for (a raw command, a status query) through the
    // current connection, and puts what came back into the page's text: the response and a line
    // break, or "Failed" when there is no connection or the link fails; after an answer the
    // model's cache is invalidated, since the command may have changed a setting. A command the
    // links refuse (a control character, a character code page 932 lacks, too long for the
    // link) is never sent; the user is also told why. A lost link is shown and ends in
    // linkLost. A raw command (`raw`) is recorded in the change journal; a status query is
    // not. Returns the link's result.
    LinkResult SendOperatorCommand(const std::string& command, std::string& responseText,
                                   bool raw = false);
    // What an action ends with when it caught an error code: linkLost when the UPS is gone.
    void ActionFailed(ErrorCode code);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintMark(QLabel* label);

    const int templateId;
    // The units the template was built with.
    DialogBaseUnits baseUnits;
    CWndResizer resizer;
    // The binders point at the control seams, so the collection goes first. A change the user
    // makes to a row that shows an unknown value makes the whole row the user's input.
    CQtControls qtControls{[this](IControl* control) { hfss.InputChangedByUser(control); }};
    CHFSs hfss;
};

}  // namespace varnel
