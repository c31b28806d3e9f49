#pragma once
// The window's setting pages in their tab order: one factory per line of the page list
// (binders/setting_page_list.h), the order of SettingPageTable() and SettingPages(), which give
// each page's id, dialog template, tab title and rows.

#include <vector>

class QWidget;

namespace varnel {

class CUpsTabBase;

using SettingPageFactory = CUpsTabBase* (*)(QWidget* parent);

// One factory per page, in tab order.
const std::vector<SettingPageFactory>& SettingPageFactories();

}  // namespace varnel
