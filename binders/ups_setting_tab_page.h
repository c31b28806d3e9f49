#pragma once
// The contract between the main window and its setting pages, and the order in which the main
// window drives the pages (in the order of its page table) in each phase of its workflows.

#include <cstddef>
#include <vector>

namespace varnel {

class CFunctionSet;
class CHFSs;

class IUpsSettingTabPage {
public:
    virtual ~IUpsSettingTabPage() = default;
    // Shows and enables the page, or hides and disables it.
    virtual void Show(bool visible) = 0;
    // Creates the page's binders and prepares its controls.
    virtual void Build() = 0;
    // The page's own step after it has been enabled for a model (most pages do nothing).
    virtual void Adjust() = 0;
    virtual CHFSs& GetHFSs() = 0;
    // Dialog data exchange: false copies the variables into the controls; true copies the
    // controls into the variables and returns false when that fails.
    virtual bool UpdateData(bool save) = 0;
};

using UpsSettingPages = std::vector<IUpsSettingTabPage*>;

// Shows the page of the given index and hides the others.
void ShowOnlyPage(const UpsSettingPages& pages, size_t index);
// The disconnected state: every page rebuilt and its controls refreshed.
void ResetPages(const UpsSettingPages& pages);
// A model was identified (or restored): the binders take its items, the value boxes empty.
void AttachPages(const UpsSettingPages& pages);
// The model has read all items: the rows of its supported items are enabled, then each page
// adjusts itself.
void EnablePages(const UpsSettingPages& pages);
// The values read: in the current-value boxes, and with setControls in the inputs too.
void ShowPageValues(const UpsSettingPages& pages, bool setControls);
// The values of a loaded settings file, in the inputs; the other inputs keep what they hold.
// Returns the items whose file value a row could not show (its rule accepts it, the row's list
// lacks it); the other rows took theirs.
std::vector<CFunctionSet*> ShowPageFileValues(const UpsSettingPages& pages);
// Checks every page's input in turn. At the first page that fails, that page is shown (and
// the others hidden), its index goes to failedPage and the result is false.
bool ValidatePages(const UpsSettingPages& pages, size_t* failedPage = nullptr);
// Hands every page's input to the items (after a successful validation).
void CollectPages(const UpsSettingPages& pages);

}  // namespace varnel
