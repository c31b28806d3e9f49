#pragma once
// The Qt application that widget tests need, made once per test program before its first test
// and destroyed after the last. Including this header in a test source registers it.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace varnel::test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Widget tests need no display; a platform chosen by hand still wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "varnel_qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] inline auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace varnel::test
