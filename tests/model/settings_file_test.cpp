// The settings-file reader against hostile inputs, and the atomic save.
#include "model/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "definitions/fs_builder.h"
#include "items/function_set.h"
#include "model/ups_model.h"
#include "tests/support/core_fixture.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// Writes the bytes as given; binary mode keeps \r\n and NUL unchanged, and the temporary stream
// flushes and closes when the statement ends.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A pipe holding the text, as "/dev/fd/N" names it; its ends stay open in `fds` (the writing
// end too when the writer is to go on, never ending the input).
std::string Pipe(const std::string& text, bool writerGoesOn, std::vector<int>& fds) {
    // The whole text is written before anything reads, so it must fit in the pipe's buffer; the
    // short lines used here do.
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    EXPECT_EQ(write(p[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    fds.push_back(p[0]);
    // With the writing end kept open the reader never sees end of input and can only stop by
    // timing out; closing it gives end of input right after the text.
    if (writerGoesOn)
        fds.push_back(p[1]);
    else
        close(p[1]);
    // The /dev/fd path names the reading end only for as long as it stays open in fds.
    return "/dev/fd/" + std::to_string(p[0]);
}

TEST(SettingsFileReadTest, HostileInputs) {
    struct Case {
        const char* what;
        // Makes the input in the directory and returns its path; may keep descriptors open
        // until the end of the case.
        std::function<std::string(TempDir&, std::vector<int>&)> make;
        FileProblem problem;
        size_t lines;
        std::string firstLine;
    };
    // The explicit length 8 keeps the NUL after "RBD,0" and the two characters after it; a string
    // built from the pointer alone would stop at the NUL.
    const std::string nul(
        "RBD,0\x00"
        "30",
        8);
    // Each case gives the problem the reader must report, the number of lines it must return and
    // the first line's text; the \r\n or \n ending a line is not part of its text.
    const Case cases[] = {
        {"regular file",
         [](TempDir& d, auto&) {
             // Two lines ending in \r\n: the first comes back as RBD,030 with its ending stripped.
             Write(d.File("a.dat"), "RBD,030\r\nSS,2\r\n");
             return d.File("a.dat");
         },
         FileProblem::kNone, 2, "RBD,030"},
        // As process substitution and "< file" with /dev/stdin give it: read once, in full.
        {"pipe", [](TempDir&, std::vector<int>& fds) { return Pipe("RBD,045\n", false, fds); },
         FileProblem::kNone, 1, "RBD,045"},
        {"FIFO that nobody writes to",
         [](TempDir& d, auto&) {
             // A FIFO with no writer gives neither data nor end of input, so only the bounded wait
             // ends the read.
             EXPECT_EQ(mkfifo(d.File("fifo").c_str(), 0600), 0);
             return d.File("fifo");
         },
         FileProblem::kTimedOut, 0, ""},
        {"pipe whose writer never ends",
         [](TempDir&, std::vector<int>& fds) { return Pipe("RBD,045\n", true, fds); },
         FileProblem::kTimedOut, 0, ""},
        {"directory", [](TempDir& d, auto&) { return d.Path(); }, FileProblem::kIsDirectory, 0, ""},
        {"endless device", [](TempDir&, auto&) { return std::string("/dev/zero"); },
         FileProblem::kTooLarge, 0, ""},
        {"oversized file",
         [](TempDir& d, auto&) {
             // One byte over kMaxSettingsFileBytes is refused as too large, and no lines are
             // returned.
             Write(d.File("big.dat"), std::string(kMaxSettingsFileBytes + 1, 'x'));
             return d.File("big.dat");
         },
         FileProblem::kTooLarge, 0, ""},
        {"too many lines",
         [](TempDir& d, auto&) {
             // kMaxSettingsFileLines + 1 empty lines are small in bytes yet exceed the line count,
             // which is also reported as kTooLarge.
             Write(d.File("lines.dat"), std::string(kMaxSettingsFileLines + 1, '\n'));
             return d.File("lines.dat");
         },
         FileProblem::kTooLarge, 0, ""},
        {"missing file", [](TempDir& d, auto&) { return d.File("none.dat"); },
         FileProblem::kCannotOpen, 0, ""},
        // Content is not judged here: the lines carry the bytes as they are, and the rules of
        // the items and of the commands refuse what they must.
        {"invalid UTF-8",
         [](TempDir& d, auto&) {
             Write(d.File("u.dat"), "MemRMemW,\xC0\xAF\xFF\r\n");
             return d.File("u.dat");
         },
         FileProblem::kNone, 1, "MemRMemW,\xC0\xAF\xFF"},
        {"control characters",
         [](TempDir& d, auto&) {
             Write(d.File("c.dat"),
                   "DBU,0\x1b"
                   "5\r\n");
             return d.File("c.dat");
         },
         FileProblem::kNone, 1,
         "DBU,0\x1b"
         "5"},
        {"NUL",
         [nul](TempDir& d, auto&) {
             Write(d.File("n.dat"), nul);
             return d.File("n.dat");
         },
         FileProblem::kNone, 1, nul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<int> fds;
        std::string path = c.make(dir, fds);
        std::vector<SettingsLine> lines;
        // The second limit bounds the wait on a silent source; it is short so the timeout cases
        // end quickly, while regular files finish well before it.
        FileResult result = ReadSettingsFile(path, lines, {kMaxSettingsFileBytes, 200});
        // The descriptors are closed only after the read, since the /dev/fd paths name them until
        // then.
        for (int fd : fds) close(fd);
        EXPECT_EQ(result.problem, c.problem) << DescribeFileProblem(result);
        // ASSERT ends the case when the count differs, so the first line is compared only when the
        // count is right.
        ASSERT_EQ(lines.size(), c.lines);
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].text, c.firstLine);
        }
    }
}

TEST(SettingsFileReadTest, ASlowSourceLetsTheCallerWorkWhileItWaits) {
    // The writer comes while the reader waits: between the waits it is the caller's turn (in
    // the desktop program: painting), and the data still arrives.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int turns = 0;
    // The third limit is a callback run between waits. Its first run writes one line and closes
    // the writer, which gives end of input; later runs return at once, so the line is written only
    // once.
    FileReadLimits limits{kMaxSettingsFileBytes, 30000, [&] {
                              if (turns++ > 0) return;
                              EXPECT_EQ(write(p[1], "RBD,045\n", 8), 8);
                              close(p[1]);
                          }};
    std::vector<SettingsLine> lines;
    // The read succeeds only because the callback supplied the data while the reader waited.
    EXPECT_TRUE(ReadSettingsFile("/dev/fd/" + std::to_string(p[0]), lines, limits).Ok());
    close(p[0]);
    EXPECT_GE(turns, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "RBD,045");

    // Nobody writes: the caller gets its turns, and the bound on the whole wait still holds.
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    turns = 0;
    // A 350 bound on a FIFO that nobody opens for writing: the read must end with kTimedOut and
    // must still have called back at least once while it waited.
    limits = {kMaxSettingsFileBytes, 350, [&] { ++turns; }};
    EXPECT_EQ(ReadSettingsFile(dir.File("fifo"), lines, limits).problem, FileProblem::kTimedOut);
    EXPECT_GE(turns, 1);
}

// Items that read "R<key>" on a scripted UPS, as the model factory would install them.
class SettingsSaveTest : public test::ModelTest {
protected:
    SettingsSaveTest() {
        // Each item reads by sending R followed by its key and writes by formatting W followed by
        // its key around the value; the connection answers RRBD with 030 and RSS with 2.
        for (const char* key : {"RBD", "SS"}) {
            _FS_DEF d;
            d.key = key;
            d.typeText = "NUMERIC";
            d.readDefinition = std::string("CONST;1|CMD;R") + key;
            d.writeDefinition = std::string("CONST;1|FORMAT;W") + key + "%s";
            model.SetFunctionSet(key, MakeBuilder(d)->CreateItem(&model));
        }
        conn->Answer("RRBD", "030").Answer("RSS", "2");
        // Fixing the umask keeps the 0644 expected for newly made files independent of the
        // environment's umask.
        umask(022);
    }
    void ReadAll() {
        // Advancing the tick and invalidating first makes ReadAll fetch from the connection, not
        // reuse earlier answers, so the items hold the scripted values.
        tick.Advance(1);
        model.InvalidateCache();
        model.ReadAll();
    }
    TempDir dir;
};

TEST_F(SettingsSaveTest, ReplacesAtomicallyKeepingModeAndLinks) {
    // Each case gives the path to save to, the file under the case's directory that must end up
    // holding the lines, and the permission bits it must have.
    struct Case {
        const char* what;
        std::function<std::string(TempDir&)> make;  // returns the path to save to
        std::string written;                        // the file that must hold the lines
        mode_t mode;
    };
    const std::string lines = "RBD,030\r\nSS,2\r\n";
    const Case cases[] = {
        {"new file: the usual mode", [](TempDir& d) { return d.File("new.dat"); }, "new.dat", 0644},
        {"existing file keeps its permission bits",
         [](TempDir& d) {
             Write(d.File("old.dat"), "old");
             chmod(d.File("old.dat").c_str(), 0640);
             return d.File("old.dat");
         },
         "old.dat", 0640},
        {"symbolic link: written through to its target",
         [](TempDir& d) {
             fs::create_directory(d.File("real"));
             Write(d.File("real/ups.dat"), "old");
             chmod(d.File("real/ups.dat").c_str(), 0600);
             fs::create_symlink("real/ups.dat", d.File("link.dat"));
             return d.File("link.dat");
         },
         "real/ups.dat", 0600},
        {"dangling link: its target is made",
         [](TempDir& d) {
             fs::create_symlink("made.dat", d.File("dangling.dat"));
             return d.File("dangling.dat");
         },
         "made.dat", 0644},
    };
    // The values are read once; every case saves the same two lines.
    ReadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        std::string path = c.make(d);
        // save.lines counts the lines written, and leftOut names the items that could not be
        // saved.
        SettingsSave save = SaveSettingsFile(model, path);
        EXPECT_TRUE(save.file.Ok()) << DescribeFileProblem(save.file);
        EXPECT_EQ(save.lines, 2u);
        EXPECT_TRUE(save.leftOut.empty());
        EXPECT_EQ(ReadFile(d.File(c.written)), lines);
        EXPECT_EQ(fs::status(d.File(c.written)).permissions(), static_cast<fs::perms>(c.mode));
        // For a link the path still resolves, through the link, to the new content: the link was
        // not replaced by a plain file.
        if (fs::is_symlink(fs::symlink_status(path))) {
            EXPECT_EQ(ReadFile(path), lines);  // still a link, to the new content
        }
        // Nothing left behind beside the file.
        size_t files = 0;
        // is_regular_file follows links, so links are left out explicitly; exactly one regular
        // file means no temporary copy was left beside the target.
        for (const auto& entry : fs::recursive_directory_iterator(d.Path()))
            files += entry.is_regular_file() && !entry.is_symlink() ? 1 : 0;
        EXPECT_EQ(files, 1u);
    }
}

TEST_F(SettingsSaveTest, FailuresLeaveTheOldFileAsItWas) {
    Write(dir.File("ups.dat"), "RBD,045\r\nSS,3\r\n");
    // No setting read: nothing to save, and the existing file is not emptied.
    SettingsSave none = SaveSettingsFile(model, dir.File("ups.dat"));
    EXPECT_TRUE(none.NothingToSave());
    EXPECT_EQ(none.leftOut.size(), 2u);
    EXPECT_EQ(ReadFile(dir.File("ups.dat")), "RBD,045\r\nSS,3\r\n");

    ReadAll();
    struct Case {
        const char* what;
        std::string path;
        FileProblem problem;
    } cases[] = {
        {"a directory", dir.Path(), FileProblem::kIsDirectory},
        {"below a file", dir.File("ups.dat") + "/x.dat", FileProblem::kWriteFailed},
    };
    for (const auto& c : cases) {
        SettingsSave save = SaveSettingsFile(model, c.path);
        EXPECT_EQ(save.file.problem, c.problem) << c.what;
    }
    EXPECT_EQ(ReadFile(dir.File("ups.dat")), "RBD,045\r\nSS,3\r\n");
}

TEST_F(SettingsSaveTest, ReadBackOfASavedFileGivesTheSameValues) {
    ReadAll();
    // Round trip: the lines saved from the scripted values are read back as settings lines.
    ASSERT_TRUE(SaveSettingsFile(model, dir.File("ups.dat")).file.Ok());
    std::vector<SettingsLine> lines;
    ASSERT_TRUE(ReadSettingsFile(dir.File("ups.dat"), lines).Ok());
    // LoadFromFile gives each line's value to the item its key names, and GetFileValue returns it
    // exactly as it was saved.
    model.LoadFromFile(lines);
    EXPECT_EQ(model.GetFunctionSet("RBD")->GetFileValue(), "030");
    EXPECT_EQ(model.GetFunctionSet("SS")->GetFileValue(), "2");
}

using SettingsLinesTest = test::ModelTest;

TEST_F(SettingsLinesTest, UnusableLinesAreNamedWithTheirNumbersAndReasons) {
    struct Item {
        const char* key;
        const char* type;
        const char* regex;
        bool writable;
    };
    // RBD takes exactly three digits; MemRMemW takes up to 20 characters from space to 'z'; RRTCWR
    // is a clock; SS has a write definition that starts with CONST;0 where the others start with
    // CONST;1.
    for (const Item& i :
         {Item{"RBD", "NUMERIC", "[0-9][0-9][0-9]", true},
          Item{"MemRMemW", "MEMO", "[\\x20-z]{0,20}", true}, Item{"RRTCWR", "CLOCK", "", true},
          Item{"SS", "NUMERIC", "[1-3]", false}}) {
        _FS_DEF d;
        d.key = i.key;
        d.typeText = i.type;
        d.regex = i.regex;
        d.readDefinition = "CONST;1|NULL";
        d.writeDefinition = std::string(i.writable ? "CONST;1" : "CONST;0") + "|FORMAT;W%s";
        model.SetFunctionSet(i.key, MakeBuilder(d)->CreateItem(&model));
    }
    std::vector<SettingsLine> lines;
    ASSERT_TRUE(
        ParseSettingsText("RBD,030\r\n"   // 1 used
                          "\r\n"          // 2 empty: no problem
                          "NOPE,1\r\n"    // 3
                          "RBD ,030\r\n"  // 4 keys are not trimmed
                          ",,\r\n"        // 5 no key at all
                          "RBD,30\r\n"    // 6
                          "RBD,0\x1b"
                          "30\r\n"                      // 7
                          "MemRMemW,Rack \xC2\xA5\r\n"  // 8 comes back as "\\"
                          "MemRMemW,\xC0\xAF\r\n"       // 9 no UTF-8
                          "MemRMemW,Rack 4, row 2\r\n"  // 10 used, commas kept
                          "MemRMemW,Rack~4\r\n"         // 11
                          "RRTCWR,1351004135140\r\n"    // 12 an action
                          "SS,2\r\n",                   // 13 not writable here
                          lines));
    using P = SettingsLineProblem;
    // Line numbers count from 1 and include the empty line. Traced: RBD,30 has two digits against
    // [0-9][0-9][0-9] and is rejected; Rack~4 fails because '~' lies after 'z'; ESC and non-UTF-8
    // bytes fail as invalid text; "RBD " with a space matches no key.
    const std::vector<std::tuple<size_t, std::string, P>> expected = {
        {3, "1", P::kUnknownKey},
        {4, "030", P::kUnknownKey},
        {5, "", P::kUnknownKey},
        {6, "30", P::kRejectedValue},
        {7,
         "0\x1b"
         "30",
         P::kInvalidText},
        {8, "Rack \xC2\xA5", P::kInvalidText},
        {9, "\xC0\xAF", P::kInvalidText},
        {11, "Rack~4", P::kRejectedValue},
        {12, "1351004135140", P::kNotSettable},
        {13, "2", P::kNotSettable},
    };
    std::vector<std::tuple<size_t, std::string, P>> got;
    for (const auto& issue : UnusableSettingsLines(model, lines)) {
        // Only unknown keys come without an item; every other issue points at the item its key
        // names.
        got.emplace_back(issue.line->number, issue.value, issue.problem);
        EXPECT_EQ(issue.item, issue.problem == P::kUnknownKey
                                  ? nullptr
                                  : model.GetFunctionSet(issue.line->key));
    }
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace varnel
