#include "gui/widgets/ups_tab_base.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <stdexcept>

#include "base/notifier.h"
#include "binders/model_choices.h"
#include "gui/widgets/qt_layout_window.h"
#include "gui/widgets/spin_button.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

namespace {

// The page's text for a command that got no answer.
constexpr char kCommandFailedText[] = "Failed";

constexpr unsigned kAnchorRightCentred = kAnchorRight | kAnchorCentreVertically;

[[noreturn]] void NoSuchControl(int templateId, int id) {
    throw std::invalid_argument("template " + std::to_string(templateId) + " has no control " +
                                std::to_string(id));
}

}  // namespace

CUpsTabBase::CUpsTabBase(int templateId, QWidget* parent)
    : QWidget(parent), templateId(templateId) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) throw std::invalid_argument("no dialog template " + std::to_string(templateId));
    baseUnits = BuildDialog(this, *t);
    // The marks are found when they are painted, so a static whose text changes follows; a
    // control shown or hidden changes what the page needs.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
}

CUpsTabBase::~CUpsTabBase() = default;

void CUpsTabBase::Show(bool visible) {
    setVisible(visible);
    setEnabled(visible);
}

bool CUpsTabBase::UpdateData(bool save) {
    DataExchange dx(this, save);
    DoDataExchange(dx);
    return dx.Ok();
}

void CUpsTabBase::AddToolTips(std::initializer_list<ControlToolTip> tips) {
    for (const auto& tip : tips) {
        QWidget* control = DlgItem(tip.control);
        if (!control) NoSuchControl(templateId, tip.control);
        control->setToolTip(QString::fromStdString(LoadString(tip.stringId)));
    }
}

IControl* CUpsTabBase::Control(int id) {
    QWidget* widget = DlgItem(id);
    if (!widget) NoSuchControl(templateId, id);
    return qtControls.For(widget);
}

std::vector<IControl*> CUpsTabBase::Controls(const std::vector<int>& ids) {
    std::vector<IControl*> list;
    for (int id : ids) list.push_back(Control(id));
    return list;
}

bool CUpsTabBase::IsRedMark(const QString& text) {
    return text == QString::fromStdString(LoadString(kIdsRedMark));
}

void CUpsTabBase::PaintMark(QLabel* label) {
    const QColor colour =
        IsRedMark(label->text()) ? QColor(255, 0, 0) : palette().color(QPalette::WindowText);
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

bool CUpsTabBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint)
        if (auto* label = qobject_cast<QLabel*>(watched)) PaintMark(label);
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

QSize CUpsTabBase::minimumSizeHint() const {
    const DialogTemplate& t = *FindDialogTemplate(templateId);
    // In dialog units, so the size depends neither on where the layout has moved the controls
    // nor on how far it has stretched them.
    int left = t.width, top = t.height, right = 0, bottom = 0;
    for (const auto& control : t.controls) {
        const QWidget* widget = DlgItem(control.id);
        if (!widget || widget->isHidden()) continue;
        left = std::min(left, control.rect.x);
        top = std::min(top, control.rect.y);
        right = std::max(right, control.rect.Right());
        bottom = std::max(bottom, control.rect.Bottom());
    }
    if (right == 0) return {};
    // The margin left of and above the controls, again right of and below them.
    return MapDialogSize(std::min(t.width, right + left), std::min(t.height, bottom + top),
                         baseUnits);
}

void CUpsTabBase::AttachLayout() {
    if (resizer.IsAttached()) return;
    LayoutStep(AttachToWidget(resizer, this));
    RegisterLayout();
    LayoutStep(resizer.LayoutNow());
}

void CUpsTabBase::LayoutStep(bool ok) {
    if (!ok) throw kLayoutFailed;
}

void CUpsTabBase::AddRow(const std::string& name, int label, int mark, int valueBox,
                         const std::vector<int>& inputs) {
    if (inputs.empty()) throw std::invalid_argument("row " + name + " without inputs");
    // The label with its mark.
    const std::string labelPanel = name + std::to_string(label);
    LayoutStep(resizer.MakePanelFromControls(
        labelPanel, mark ? std::vector<int>{label, mark} : std::vector<int>{label}, true));
    if (mark) LayoutStep(resizer.AnchorControl(mark, kAnchorRightCentred));
    LayoutStep(resizer.AnchorControl(label, kAnchorAll));
    LayoutStep(resizer.AnchorPanel(labelPanel, kAnchorAll));
    // Split from the current-value box.
    const std::string valuePanel = name + std::to_string(valueBox);
    LayoutStep(resizer.SplitPanelAndControl(valuePanel, labelPanel, valueBox));
    LayoutStep(resizer.FixSplitter(valuePanel, true));
    // Split from the inputs.
    const std::string inputPanel = name + std::to_string(inputs.front());
    LayoutStep(resizer.MakePanelFromControls(inputPanel, inputs, true));
    LayoutStep(resizer.AnchorPanel(inputPanel, kAnchorAll));
    LayoutStep(resizer.SplitPanels(name, valuePanel, inputPanel));
    LayoutStep(resizer.FixSplitter(name, true));
    // The inputs after the first keep to the right edge (a spin and its unit) or grow with the
    // row (an edit, a combobox, a check box, a button).
    for (auto id = inputs.begin() + 1; id != inputs.end(); ++id) {
        QWidget* input = DlgItem(*id);
        const bool edge = qobject_cast<SpinButton*>(input) || qobject_cast<QLabel*>(input);
        LayoutStep(resizer.AnchorControl(*id, edge ? kAnchorRight : kAnchorAll));
    }
}

void CUpsTabBase::AddFlowGroup(const std::string& name, const std::vector<int>& ids) {
    LayoutStep(resizer.MakeFlowPanelFromControls(name, ids, true));
    LayoutStep(resizer.SetFlowGapX(name, 1));
    LayoutStep(resizer.SetFlowGapY(name, 1));
}

void CUpsTabBase::AddGroup(const std::string& name, const std::vector<int>& ids) {
    LayoutStep(resizer.MakePanelFromControls(name, ids, true));
}

void CUpsTabBase::AddGroupBoxRow(const std::string& group, const std::string& name, int label,
                                 int mark, int valueBox, int groupBox) {
    LayoutStep(resizer.AnchorPanel(group, kAnchorAll));
    AddRow(name, label, mark, valueBox, {groupBox});
    LayoutStep(resizer.AnchorControl(groupBox, kAnchorAll));
    LayoutStep(resizer.AdoptPanelUnderControl(group, groupBox));
}

void CUpsTabBase::FillComboFromList(int comboId, int stringId) {
    auto* combo = DlgItem<QComboBox>(comboId);
    if (!combo) NoSuchControl(templateId, comboId);
    combo->clear();
    for (const CString& text : StringListTexts(stringId)) combo->addItem(QString::fromStdString(text));
}

LinkResult CUpsTabBase::SendOperatorCommand(const std::string& command, std::string& responseText) {
    std::string response;
    // The links refuse such a command themselves; asking first keeps the rule the same on every
    // link, whatever kind the current connection is.
    LinkResult result = CheckCommandText(command);
    if (result == kLinkOk)
        result = theConnection ? theConnection->SendCommand(command, response) : kLinkNoUps;
    if (result != kLinkOk) {
        responseText = kCommandFailedText;
        // "Failed" alone would not tell the operator that the command itself cannot be sent.
        if (IsUnsendableCommand(result))
            TheNotifier().ShowError(LinkErrorText(result), LoadString(kIdsCommandSendErrorCaption));
        return result;
    }
    responseText = response + "\r\n";
    if (CUPSModel* model = CurrentModel()) model->InvalidateCache();
    return result;
}

}  // namespace varnel
