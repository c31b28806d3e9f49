#pragma once
// A page of any template with nothing but the page base: the tests register rows on it with the
// base's layout routines, as a page's RegisterLayout does.

#include <functional>

#include "gui/widgets/ups_tab_base.h"

namespace varnel::test {

class LayoutPage : public CUpsTabBase {
public:
    using Rows = std::function<void(LayoutPage&)>;

    explicit LayoutPage(int templateId, Rows rows = {})
        : CUpsTabBase(templateId, nullptr), rows(std::move(rows)) {}

    void Build() override { AttachLayout(); }

    using CUpsTabBase::AddFlowGroup;
    using CUpsTabBase::AddGroup;
    using CUpsTabBase::AddGroupBoxRow;
    using CUpsTabBase::AddRow;
    using CUpsTabBase::FillComboFromList;
    using CUpsTabBase::LayoutStep;
    using CUpsTabBase::Resizer;

protected:
    void DoDataExchange(DataExchange&) override {}
    void RegisterLayout() override {
        if (rows) rows(*this);
    }

private:
    Rows rows;
};

}  // namespace varnel::test
