// The QApplication of a widget test program, made once for all its tests. The test main has
// chosen the offscreen platform. Widget test programs link this as an object library, so that
// the registration below is always part of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace varnel {
namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "varnel_qt_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace varnel
