#pragma once
// The window's eight setting pages in their tab order, the order of SettingPages() (which gives
// each page's id, dialog template and tab title).

#include <vector>

class QWidget;

namespace varnel {

class CUpsTabBase;

using SettingPageFactory = CUpsTabBase* (*)(QWidget* parent);

// One factory per page, in tab order.
const std::vector<SettingPageFactory>& SettingPageFactories();

}  // namespace varnel
