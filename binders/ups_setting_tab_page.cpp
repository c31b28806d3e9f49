#include "binders/ups_setting_tab_page.h"

#include "binders/hfs_collection.h"

namespace varnel {

void ShowOnlyPage(const UpsSettingPages& pages, size_t index) {
    // The new page first, so the tab is never without a visible page.
    if (index < pages.size()) pages[index]->Show(true);
    for (size_t i = 0; i < pages.size(); ++i)
        if (i != index) pages[i]->Show(false);
}

void ResetPages(const UpsSettingPages& pages) {
    for (IUpsSettingTabPage* page : pages) {
        page->Build();
        page->UpdateData(false);
    }
}

void AttachPages(const UpsSettingPages& pages) {
    for (IUpsSettingTabPage* page : pages) {
        page->GetHFSs().AttachFS();
        page->GetHFSs().ClearView();
    }
}

void EnablePages(const UpsSettingPages& pages) {
    for (IUpsSettingTabPage* page : pages) {
        page->GetHFSs().Enable(true);
        page->UpdateData(false);
        page->Adjust();
    }
}

void ShowPageValues(const UpsSettingPages& pages, bool setControls) {
    for (IUpsSettingTabPage* page : pages) {
        page->GetHFSs().UIfromFS(setControls);
        page->UpdateData(false);
    }
}

std::vector<CFunctionSet*> ShowPageFileValues(const UpsSettingPages& pages) {
    std::vector<CFunctionSet*> notShown;
    for (IUpsSettingTabPage* page : pages) {
        // The inputs first go into the page's variables, so that the rows the file does not
        // set keep what the operator has typed or chosen when the variables go back.
        page->UpdateData(true);
        page->GetHFSs().UIfromFile();
        page->UpdateData(false);
        const auto& rows = page->GetHFSs().FileValuesNotShown();
        notShown.insert(notShown.end(), rows.begin(), rows.end());
    }
    return notShown;
}

bool ValidatePages(const UpsSettingPages& pages, size_t* failedPage) {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->UpdateData(true) && pages[i]->GetHFSs().IsValid()) continue;
        ShowOnlyPage(pages, i);
        if (failedPage) *failedPage = i;
        return false;
    }
    return true;
}

void CollectPages(const UpsSettingPages& pages) {
    for (IUpsSettingTabPage* page : pages) {
        page->UpdateData(true);
        page->GetHFSs().FSfromUI();
    }
}

}  // namespace varnel
