// Whole identifications against the virtual UPS in-process: for each family, what the model
// can read and write and the values a full read gives. The virtual UPS and the core were
// written apart from each other, so agreement here is a real check of both.

#include <gtest/gtest.h>

#include "base/notifier.h"
#include "definitions/catalogue.h"
#include "items/fs_list_state.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/recording_notifier.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

namespace varnel {
namespace {

struct Expect {
    const char* key;
    bool readable, writable;
    const char* value;  // after a full read
    const char* text;   // display text of a list item, or nullptr
};

struct Family {
    const char* profile;
    std::vector<Expect> items;
};

TEST(FamilyProfileTest, EachFamilyReadsWhatItsUpsHolds) {
    ScopedLanguage english(Language::English);
    CFSDefine::Reset();
    const Family families[] = {
        {"gd-jp",
         {{"SS", true, true, "1", "標準"},  // variant set B: from "V", in Japanese
          {"OUT", true, true, "100", "100V"},
          {"CSfCSn", false, false, "", nullptr},  // V3SupportInfo is fixed to 0 for this family
          {"BUT", true, true, "0005", nullptr}}},
        {"kt-pm",
         {{"SS", true, true, "3", "高感度"},  // variant set D
          {"OUT", true, true, "100", nullptr},
          {"PLG", true, true, "15", "15A"}}},
        {"zc-4dk",
         {{"OUT", true, true, "230", nullptr},  // variant set A: from "V3"
          {"OAD", true, false, "00", nullptr},
          {"DRY_SIGNAL3", true, true, "4", "WB"},
          {"MemRMemW", true, true, "Server room A       ", nullptr}}},
        {"zc-dk-old",
         {{"DCStart", true, true, "1", "Enabled"},
          {"SS", false, false, "", ""}}},  // CF4 fixed by the family table for old firmware
        {"generic", {{"OUT", true, true, "100", nullptr}, {"SS", false, false, "", ""}}},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.profile);
        vups::VupsProfile profile;
        ASSERT_TRUE(vups::FindBuiltInProfile(family.profile, profile));
        vups::VirtualUps ups(profile);
        theConnection = std::make_unique<vups::VirtualUpsConnection>(ups);
        RecordingNotifier notifier;
        ScopedNotifier scoped(&notifier);
        CUPSModelFactory factory;
        auto model = factory.BuildModel(profile.model, profile.firmware);
        model->ReadAll();
        EXPECT_TRUE(notifier.messages.empty()) << notifier.messages[0].text;
        for (const auto& e : family.items) {
            CFunctionSet* item = model->GetFunctionSet(e.key);
            ASSERT_NE(item, nullptr) << e.key;
            EXPECT_EQ(item->IsReadable(), e.readable) << e.key;
            EXPECT_EQ(item->IsWritable(), e.writable) << e.key;
            EXPECT_EQ(item->GetValue(), e.value) << e.key;
            if (e.text) {
                auto* list = dynamic_cast<CFSListState*>(item);
                ASSERT_NE(list, nullptr) << e.key;
                EXPECT_EQ(list->GetValueText(), e.text) << e.key;
            }
        }
        theConnection.reset();
    }
    CFSDefine::Reset();
}

}  // namespace
}  // namespace varnel
