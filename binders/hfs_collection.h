#pragma once
// A page's binder collection: its binders by setting key. It carries out the phases the main
// window drives on every binder and reports the failures of a binder in message boxes.

#include <map>
#include <memory>

#include "binders/hfs_base.h"

namespace varnel {

class CHFSBuilder;

class CHFSs : public CHFSBase {
public:
    CHFSs();
    ~CHFSs() override;

    // Replaces the key's binder by the one the builder creates; a removal builder only deletes
    // the key's binder.
    virtual void Add(CHFSBuilder& builder);
    // Attaches to every binder the current model's item of its key (none when it has none).
    virtual void AttachFS();
    // The binder of a key, or null.
    virtual CHFSBase* Find(const CString& key) const;
    // The item attached to the key's binder; null without such a binder or item.
    virtual CFunctionSet* FindFS(const CString& key) const;

    void Enable(bool flag) override;
    // Hands every binder's input to its item. A failure shows the item and the error code and
    // ends the phase. While the decimal output-voltage mode is on, "OUT" is left out.
    void FSfromUI() override;
    void ClearView() override;
    // A failure of a binder with an item shows that item and the phase goes on; without an item
    // it shows the error code and ends the phase.
    void UIfromFS(bool setControls) override;
    // A row that cannot show its item's file value (a value the rule accepts but the row's
    // list lacks) keeps its input and the phase goes on; FileValuesNotShown names those items.
    void UIfromFile() override;
    // The items whose file value the last UIfromFile could not show, in key order.
    const std::vector<CFunctionSet*>& FileValuesNotShown() const { return notShown; }
    // The user changed the control: the row that holds it no longer shows an unknown value,
    // so all its inputs show what they hold and are taken as the user's input.
    void InputChangedByUser(const IControl* control);
    // False at the first bound row whose input its item rejects or that makes no setting text;
    // that row gets the focus and a message names it.
    bool IsValid() override;

    size_t Size() const { return binders.size(); }
    const std::map<CString, std::unique_ptr<CHFSBase>>& All() const { return binders; }

private:
    std::map<CString, std::unique_ptr<CHFSBase>> binders;
    std::vector<CFunctionSet*> notShown;
};

}  // namespace varnel
