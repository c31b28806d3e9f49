// The LCD, Other and Send Command pages on a virtual UPS.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <set>

#include "base/clock.h"
#include "gui/pages/ups_lcd_setting_dlg.h"
#include "gui/pages/ups_send_command_dlg.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/pages/page_fixture.h"

namespace varnel {
namespace {

using LcdPageTest = test::PageTest<CUpsLCDSettingDlg>;
using SendCommandPageTest = test::PageTest<CUpsSendCommandDlg>;

// The UPS's LAO is set to 2 and read again before the page shows it, so the language list, its
// value box and the other rows all come from that read.
TEST_F(LcdPageTest, ListsAndTheMemoShowTheirSettings) {
    ConnectAndShow("zc-4dk", {{"LAO", "2"}});
    EXPECT_EQ(Combo(1109)->count(), 2);
    EXPECT_EQ(Combo(1109)->currentText(), "English");
    EXPECT_EQ(Text(1108), "English");
    EXPECT_EQ(Combo(1111)->currentText(), "3 min.");
    // The UPS fills the memo with blanks to 20 characters; the edit shows it without them.
    EXPECT_EQ(Text(1113), "Server room A");
    // Collect only moves what the controls hold into the items, writing nothing, so GetValue shows
    // what a save would send: choosing index 0 gives "0".
    Combo(1109)->setCurrentIndex(0);
    Edit(1113)->setText("Rack 7");
    Collect();
    EXPECT_EQ(Item("LS").GetValue(), "0");
    EXPECT_EQ(Item("MemRMemW").GetValue(), "Rack 7              ");  // as the UPS will hold it
}

// The edit refuses a 21st typed character, and validation refuses a memo that is too long or a
// list with nothing chosen, one error each.
TEST_F(LcdPageTest, TheMemoTakesTwentyCharactersAndAChoiceIsRequired) {
    ConnectAndShow("zc-4dk");
    QLineEdit* memo = Edit(1113);
    memo->setText("12345678901234567890");
    // With the edit already at 20 characters, this key press is dropped and the text stays as it
    // was.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(memo, &typed);
    EXPECT_EQ(memo->text(), "12345678901234567890");

    // A longer text that got there some other way fails the exchange, naming the field.
    memo->setMaxLength(100);
    memo->setText("123456789012345678901");
    // UpdateData(true) is the validating exchange; it returns false and reports one error whose
    // text names the field.
    EXPECT_FALSE(page.UpdateData(true));
    ASSERT_EQ(notifier.ErrorTexts().size(), 1u);
    EXPECT_NE(notifier.ErrorTexts()[0].find("Memorandum"), std::string::npos);

    // Earlier messages are cleared so only the error from the empty choice is counted.
    notifier.messages.clear();
    memo->setText("Rack 7");
    Combo(1111)->setCurrentIndex(-1);
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(notifier.ErrorTexts().size(), 1u);
}

TEST_F(LcdPageTest, SynchronizeSendsThePcTimeWithSundayAsSeven) {
    // The last LocalTime field is the weekday, 0 for Sunday and 1 for Monday, and the command
    // carries 7 and 1 in its place: Sunday 2024-01-07 13:45:30 gives "WR2" + "7" + "240107" +
    // "134530".
    const struct {
        LocalTime time;
        const char* command;
    } cases[] = {
        {{2024, 1, 7, 13, 45, 30, 0, 0}, "WR2470107134530"},  // Sunday
        {{2024, 1, 8, 9, 5, 0, 0, 1}, "WR2410108090500"},     // Monday
    };
    for (const auto& c : cases) {
        // A fixed wall clock for this pass makes the time the page sends known in advance.
        FixedWallClock wall(c.time);
        ScopedWallClock scoped(&wall);
        ConnectAndShow("zc-4dk");
        ASSERT_TRUE(Button(1115)->isEnabled());
        // This drains the commands sent while connecting and reading, so only the click's commands
        // are compared.
        Sent();
        // Time moves on so the read-back after the click is not answered from the cache filled in
        // the same millisecond.
        tick.Advance(1);
        Button(1115)->click();
        const std::vector<std::string> sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), c.command);
        // Read back from the UPS: its clock now agrees with the PC's.
        EXPECT_EQ(sent.back(), "RRTC");
        EXPECT_EQ(Text(1080).toStdString(), LoadString(kIdsClockSynchronized));
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST_F(LcdPageTest, ResettingTheLogAsksFirstAndShowsTheNewCount) {
    ConnectAndShow("zc-dk");  // 5 log records
    ASSERT_TRUE(Button(1116)->isEnabled());
    const QString before = Text(1085);
    Sent();
    tick.Advance(1);
    // The queued Cancel answers the confirmation box: nothing is sent and the count stays as it
    // was.
    notifier.QueueAnswer(Answer::Cancel);
    Button(1116)->click();
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].text, LoadString(kIdsConfirmLogReset));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Text(1085), before);

    // After Ok, "DLOG" goes out first and the read-back shows the emptied log as "0 items".
    notifier.QueueAnswer(Answer::Ok);
    Button(1116)->click();
    const std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "DLOG");
    EXPECT_NE(Text(1085), before);
    EXPECT_EQ(Text(1085), "0 items");
}

// "Synchronize with PC" and "Reset All Log Data" are usable exactly when the model can set its
// clock and delete its log.
TEST_F(LcdPageTest, ActionButtonsFollowWhatTheModelCanWrite) {
    // This collects every result seen, so the last check proves that some profile enables the
    // buttons and some other profile disables them.
    std::set<bool> seen;
    for (const auto& profile : vups::BuiltInProfiles()) {
        SCOPED_TRACE(profile.name);
        ConnectAndShow(profile.name);
        // Each button is paired with the item it needs: 1115 with "RRTCWR" and 1116 with "DLOG".
        for (auto [button, key] : {std::pair{1115, "RRTCWR"}, {1116, "DLOG"}}) {
            const bool writable = Item(key).IsSupported() && Item(key).IsWritable();
            EXPECT_EQ(Button(button)->isEnabled(), writable) << key;
            seen.insert(writable);
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "the profiles should have both cases";
}

// Before any model is connected, the command edit and the send button are both disabled.
TEST_F(SendCommandPageTest, TheCommandEditWaitsForAModel) {
    EXPECT_FALSE(Edit(1056)->isEnabled());
    EXPECT_FALSE(Button(1055)->isEnabled());
    ConnectAndShow("generic");
    EXPECT_TRUE(Edit(1056)->isEnabled());
    EXPECT_TRUE(Button(1055)->isEnabled());
}

// The limit counts characters, not bytes: the 15-character, 45-byte text goes out, while 16 ASCII
// characters are refused with a message.
TEST_F(SendCommandPageTest, CommandsOfUpToFifteenCharactersAreSent) {
    ConnectAndShow("generic");
    const struct {
        const char* command;
        bool sent;
    } cases[] = {
        {"Si ?", true},
        {"", true},                                // an empty command goes out too
        {"ABCDEFGHIJKLMNO", true},                 // 15
        {"テストテストテストテストテスト", true},  // 15 characters, 45 bytes
        {"ABCDEFGHIJKLMNOP", false},               // 16
    };
    // Each pass clears the messages and drains the sent commands, so the checks see this command
    // alone.
    for (const auto& c : cases) {
        notifier.messages.clear();
        Sent();
        Edit(1056)->setText(QString::fromUtf8(c.command));
        Button(1055)->click();
        const std::vector<std::string> sent = Sent();
        if (c.sent) {
            EXPECT_EQ(sent, std::vector<std::string>{c.command});
            EXPECT_TRUE(notifier.messages.empty()) << c.command;
        } else {
            EXPECT_TRUE(sent.empty()) << c.command;
            ASSERT_EQ(notifier.messages.size(), 1u) << c.command;
            EXPECT_EQ(notifier.messages[0].text, LoadString(kIdsCommandTooLong));
            EXPECT_EQ(notifier.messages[0].caption, LoadString(kIdsCommandSendErrorCaption));
        }
    }
    // The UPS's answer to "Si ?" appears in the response box followed by a newline.
    Edit(1056)->setText("Si ?");
    Button(1055)->click();
    EXPECT_EQ(MultiLineText(1057), "VX1000\n");
}

// The NUL case builds its string with an explicit length of 5, so the NUL and the "x" after it
// stay in the command.
TEST_F(SendCommandPageTest, ACommandThatCannotBeSentFailsAndSaysWhy) {
    ConnectAndShow("generic");
    const struct {
        std::string command;
        int reason;
    } cases[] = {
        {"SS1\rSS2", kIdsCommandControlCharacter},
        {"A\nB", kIdsCommandControlCharacter},
        {std::string("RBD\0x", 5), kIdsCommandControlCharacter},
        {"Si ?\x1b", kIdsCommandControlCharacter},
        {"RBD €", kIdsCommandNotInCodePage},
        {"MemW1\xC2\xA5", kIdsCommandNotInCodePage},  // would arrive as "\\"
    };
    // Each refused command sends nothing, shows "Failed" as the response and raises one box giving
    // the reason.
    for (const auto& c : cases) {
        notifier.messages.clear();
        Sent();
        Edit(1056)->setText(QString::fromStdString(c.command));
        Button(1055)->click();
        EXPECT_TRUE(Sent().empty()) << c.command;
        EXPECT_EQ(MultiLineText(1057), "Failed") << c.command;
        ASSERT_EQ(notifier.messages.size(), 1u) << c.command;
        EXPECT_EQ(notifier.messages[0].text, LoadString(c.reason));
        EXPECT_EQ(notifier.messages[0].caption, LoadString(kIdsCommandSendErrorCaption));
    }
}

// With the connection dropped, the response reads "Failed" but no box appears, unlike a refused
// command.
TEST_F(SendCommandPageTest, WithoutAUpsTheResponseIsFailed) {
    ConnectAndShow("generic");
    theConnection.reset();
    Edit(1056)->setText("Si ?");
    Button(1055)->click();
    EXPECT_EQ(MultiLineText(1057), "Failed");
    EXPECT_TRUE(notifier.messages.empty());
}

// The page sits in a dialog so that an Enter handled as the dialog's default action would show up
// as a hidden window; Return and keypad Enter must each send once instead.
TEST_F(SendCommandPageTest, EnterSendsAndLeavesThePageOpen) {
    ConnectAndShow("generic");
    QDialog window;
    page.setParent(&window);
    window.show();
    Edit(1056)->setFocus();
    Edit(1056)->setText("Si ?");
    Sent();
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent enter(QEvent::KeyPress, key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, "\r");
        QApplication::sendEvent(Edit(1056), &enter);
        EXPECT_EQ(Sent(), std::vector<std::string>{"Si ?"});
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(page.isVisible());
    }
    // The page is a fixture member, so it is detached before the local dialog is destroyed,
    // because a QObject parent deletes its children.
    page.setParent(nullptr);
}

}  // namespace
}  // namespace varnel
