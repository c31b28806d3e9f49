#pragma once
// The set-up of binder tests: a virtual UPS of a built-in profile in-process as the current
// connection, the model identified for it and read in full, published as the current model,
// English texts and a recording notifier.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/catalogue.h"
#include "definitions/fs_builder.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/fake_control.h"
#include "tests/support/recording_notifier.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

namespace varnel::test {

class BinderTest : public ::testing::Test {
protected:
    BinderTest() { CFSDefine::Reset(); }
    ~BinderTest() override {
        current.reset();
        model.reset();
        theConnection.reset();
        CFSDefine::Reset();
    }

    // Identifies the profile's UPS and reads every setting.
    void Connect(const std::string& profileName) { Connect(Profile(profileName)); }
    void Connect(const vups::VupsProfile& profile) {
        current.reset();
        model.reset();
        ups = std::make_unique<vups::VirtualUps>(profile);
        theConnection = std::make_unique<vups::VirtualUpsConnection>(*ups);
        CUPSModelFactory factory;
        model = factory.BuildModel(profile.model, profile.firmware);
        current.emplace(model.get());
        model->ReadAll();
        ASSERT_TRUE(notifier.messages.empty()) << notifier.messages[0].text;
    }

    // A built-in profile, to be varied before connecting.
    static vups::VupsProfile Profile(const std::string& name) {
        vups::VupsProfile profile;
        if (!vups::FindBuiltInProfile(name, profile)) throw std::logic_error("no profile " + name);
        return profile;
    }

    // Replaces the model's item of the key by one with the given abilities and value.
    CFunctionSet& Install(const std::string& key, bool readable, bool writable,
                          const std::string& value, const std::string& regex = "[0-1]") {
        _FS_DEF def;
        def.key = key;
        def.label = key + " label";
        def.regex = regex;
        def.typeText = "LIST;0,Off;1,On";
        def.readDefinition = readable ? "CONST;1|NULL" : "CONST;0|NULL";
        def.writeDefinition = writable ? "CONST;1|FORMAT;W%s" : "CONST;0|FORMAT;W%s";
        std::unique_ptr<CFunctionSet> item = MakeBuilder(def)->CreateItem(model.get());
        item->SetValue(value);
        item->SetChanged(false);
        CFunctionSet& installed = *item;
        model->SetFunctionSet(key, std::move(item));
        return installed;
    }

    CFunctionSet& Item(const std::string& key) {
        CFunctionSet* item = model->GetFunctionSet(key);
        if (!item) throw std::logic_error("no item " + key);
        return *item;
    }

    ScopedLanguage english{Language::English};
    ManualTick tick{1000};
    ScopedTick scopedTick{&tick};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    std::unique_ptr<vups::VirtualUps> ups;
    std::unique_ptr<CUPSModel> model;
    std::optional<ScopedCurrentModel> current;
};

}  // namespace varnel::test
