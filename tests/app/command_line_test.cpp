/*
 * Checks how the command-line parser turns argument lists into the log switch, time stamps,
 * close-each-line, log level and log path, and how it reads the Linux long options for ports,
 * version, help and unknown flags. It then starts the application from parsed options. Ports named
 * on the command line and the current model are process-wide state. The start-up tests check them
 * and reset them so later tests begin clean.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/varnel_app.h"
#include "base/logger.h"
#include "items/function_set.h"
#include "link/port_discovery.h"
#include "model/current_model.h"
#include "model/ups_model.h"

namespace varnel {
namespace {

// Each row is an argument list and the fields Parse must leave. For example, {"/L", "2", "/T"}
// turns logging on at level 2 with time stamps. "7x" still gives level 7, so a leading number
// counts. A bare word with no flag before it becomes the log path.
TEST(CommandLineTest, Cases) {
    struct Case {
        std::vector<std::string> args;
        bool log, time, close;
        int32_t level;
        const char* path;
    } cases[] = {
        {{}, false, false, false, 0, "Varnel.log"},
        {{"/L"}, true, false, false, 0, "Varnel.log"},
        {{"/L", "2", "/T"}, true, true, false, 2, "Varnel.log"},
        {{"/L", "3"}, true, false, false, 3, "Varnel.log"},
        {{"/l", "/file", "C:\\temp\\x.log"}, true, true, false, 0, "C:\\temp\\x.log"},
        {{"/L", "abc"}, true, false, false, 0, "Varnel.log"},
        {{"mylog.txt", "/L"}, true, false, false, 0, "mylog.txt"},
        {{"/F"}, false, true, false, 0, "Varnel.log"},
        {{"-LOG", "-Time", "-c"}, true, true, true, 0, "Varnel.log"},
        {{"/L", "99999999999"}, true, false, false, 0, "Varnel.log"},  // out of 32-bit range
        {{"/L", "-2"}, true, false, false, 0, "Varnel.log"},  // "-2" is a flag, not a level
        {{"/L", "7x"}, true, false, false, 7, "Varnel.log"},
        {{"a.log", "b.log"}, false, false, false, 0, "b.log"},  // a later path wins
        // Absolute Linux paths are parameters, not flags.
        {{"/F", "/var/log/varnel.log"}, false, true, false, 0, "/var/log/varnel.log"},
        {{"/tmp/v.log", "/L", "2"}, true, false, false, 2, "/tmp/v.log"},
        {{"/L", "/tmp/v.log"}, true, false, false, 0, "Varnel.log"},  // taken as the level
        {{"/X", "-y"}, false, false, false, 0, "/X"},
    };
    for (const auto& c : cases) {
        CVarnelCommandLineInfo info;
        info.Parse(c.args);
        // Only the first argument labels a failing row, so rows that share it are told apart by
        // the field that failed.
        std::string what = c.args.empty() ? "(none)" : c.args[0] + "...";
        EXPECT_EQ(info.logEnabled, c.log) << what;
        EXPECT_EQ(info.timeStamps, c.time) << what;
        EXPECT_EQ(info.closeEachLine, c.close) << what;
        EXPECT_EQ(info.logLevel, c.level) << what;
        EXPECT_EQ(info.logPath, c.path) << what;
    }
}

TEST(CommandLineTest, LinuxOptions) {
    CVarnelCommandLineInfo info;
    // The port is given both as a separate argument and in "=" form, and both are kept in order.
    // "-zz" is stored without its dash.
    info.Parse({"--port", "/dev/pts/3", "--port=/dev/ttyUSB1", "--version", "--help", "-zz"});
    EXPECT_EQ(info.ports, (std::vector<std::string>{"/dev/pts/3", "/dev/ttyUSB1"}));
    EXPECT_TRUE(info.version);
    EXPECT_TRUE(info.help);
    EXPECT_EQ(info.unknownFlags, std::vector<std::string>{"zz"});
    EXPECT_EQ(info.logPath, "Varnel.log");  // the port path is not a log path
}

TEST(StartUpTest, WithoutLogOptionNothingIsLoggedAndAnInitialModelExists) {
    CVarnelApp app;
    CVarnelCommandLineInfo info;
    info.Parse({"--port", "/dev/null"});
    app.InitInstance(info);
    // Without /L the threshold is 99, above every level used, so no line reaches the log.
    EXPECT_EQ(CLogger::GetInstance().GetThreshold(), 99);
    // ExplicitPorts is process-wide, which is why the test clears it at the end.
    EXPECT_EQ(ExplicitPorts(), std::vector<std::string>{"/dev/null"});
    ASSERT_NE(app.GetModel(), nullptr);
    int items = 0;
    app.GetModel()->ForEachItem([&](CFunctionSet& item) {
        ++items;
        EXPECT_FALSE(item.IsWritable());
    });
    // The initial model has 48 items, and none of them can be written.
    EXPECT_EQ(items, 48);
    EXPECT_EQ(CurrentModel(), app.GetModel());
    SetExplicitPorts({});
}

TEST(StartUpTest, TheApplicationPublishesItsModelAsTheCurrentOne) {
    {
        CVarnelApp app;
        // An empty model and firmware and a named pair both go through ReplaceModel, and each
        // replacement is published as the current model.
        app.ReplaceModel("", "");
        EXPECT_EQ(CurrentModel(), app.GetModel());
        app.ReplaceModel("ZC1500DK", "M:1.10");
        EXPECT_EQ(CurrentModel(), app.GetModel());
    }
    // Gone with its owner: no one can reach a deleted model.
    EXPECT_EQ(CurrentModel(), nullptr);
}

}  // namespace
}  // namespace varnel
