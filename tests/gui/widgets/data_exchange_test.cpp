// The dialog data exchange on the real page templates: values into the controls and back, the
// checks, and what the user is told when a field cannot take what it holds.
#include "gui/widgets/data_exchange.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <stdexcept>

#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/qt_control.h"
#include "tests/support/recording_notifier.h"

namespace varnel {
namespace {

// Each test builds one page template into a fresh top-level widget, and the notifier stays
// installed for the fixture's lifetime. Every message that DataExchange sends to the user is
// recorded there, so a test can read the messages back as plain texts.
class DataExchangeTest : public ::testing::Test {
protected:
    // Builds the page template into the dialog.
    void Build(int templateId, Language language = Language::English) {
        // The language picks which texts the built template's labels carry, and the error prompts
        // quote those labels.
        ASSERT_TRUE(BuildDialog(&dialog, templateId, language));
    }
    // Looks a control up by its template id as a line edit. Tests call it only on ids that the
    // template makes edits.
    QLineEdit* Edit(int id) { return DialogItem<QLineEdit>(&dialog, id); }
    // Returns every error text recorded since the fixture started, or since the last clear of
    // notifier.messages.
    std::vector<std::string> Errors() const { return notifier.ErrorTexts(); }

    QWidget dialog;
    RecordingNotifier notifier;
    // It is declared after notifier, so it is constructed after it and destroyed before it, and
    // the recorder is never used after it is gone.
    ScopedNotifier scoped{&notifier};
};

TEST_F(DataExchangeTest, IntegersParseAsTheFrameworkDoes) {
    Build(kIddBoot);
    // The -2147483647 - 1 below spells INT_MIN this way because 2147483648 is not an int literal,
    // so its negation would not be an int.
    struct Case {
        const char* text;
        bool ok;
        int value;  // the variable after saving
    } cases[] = {
        {"30", true, 30},
        {" 45 ", true, 45},
        {"+7", true, 7},
        {"-3", true, -3},
        {"007", true, 7},
        {"", false, 99},
        {"12a", false, 99},
        {"3.5", false, 99},
        {"0x1F", false, 99},
        {"- 3", false, 99},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 99},
        {"-2147483648", true, -2147483647 - 1},
        {"99999999999999999999", false, 99},
    };
    for (const auto& c : cases) {
        // Clearing before each case makes the count of one error, or none, belong to this case
        // alone.
        notifier.messages.clear();
        Edit(1059)->setText(c.text);
        int value = 99;
        // True means save, from control to variable. The loads further down pass false, from
        // variable to control.
        DataExchange dx(&dialog, true);
        dx.Int(1059, value);
        EXPECT_EQ(dx.Ok(), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(Errors().size(), c.ok ? 0u : 1u) << c.text;
    }
    // Only the last case's message is left. That case fails with no range given, so the prompt
    // names no range.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Reboot Delay Time (sec.): Enter a whole number."}));

    // A load writes the value back as plain decimal text.
    int value = 120;
    DataExchange load(&dialog, false);
    load.Int(1059, value);
    EXPECT_EQ(Edit(1059)->text(), "120");
}

TEST_F(DataExchangeTest, AFailedFieldTellsTheUserTakesTheFocusAndStopsTheExchange) {
    Build(kIddBoot);
    Edit(1059)->setText("1000");
    Edit(1060)->setText("50");
    Edit(1042)->setText("shown");
    int delay = 0, level = 0;
    std::string delayText = "before";
    // One exchange object runs all three fields in order.
    DataExchange dx(&dialog, true);
    dx.Int(1059, delay, 0, 999);
    dx.Int(1060, level, 0, 100);
    dx.Text(1042, delayText);
    EXPECT_FALSE(dx.Ok());
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Reboot Delay Time (sec.): Enter a whole number between 0 and 999."}));
    // The failed field takes the focus and all its text is selected, ready to be retyped.
    EXPECT_EQ(dialog.focusWidget(), Edit(1059));
    EXPECT_EQ(Edit(1059)->selectedText(), "1000");
    // The framework stops at the first failure: nothing after it is exchanged.
    EXPECT_EQ(level, 0);
    EXPECT_EQ(delayText, "before");
    // The parsed number is stored even though the range check then fails: 1000 reaches the
    // variable before 0..999 rejects it.
    EXPECT_EQ(delay, 1000);

    // A ranged field that holds no number says the range too.
    notifier.messages.clear();
    Edit(1060)->setText("lots");
    // A new exchange starts with no failure. The earlier one stopped at 1059 and never reached
    // 1060.
    DataExchange again(&dialog, true);
    again.Int(1060, level, 0, 100);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Reboot Battery Level (%): Enter a whole number between 0 and 100."}));
}

// Both the prompt language and the template are switched, so the label and the sentence around it
// come out in Japanese.
TEST_F(DataExchangeTest, PromptsComeInTheUsersLanguage) {
    ScopedLanguage japanese(Language::Japanese);
    Build(kIddBoot, Language::Japanese);
    Edit(1059)->setText("abc");
    int delay = 0;
    DataExchange dx(&dialog, true);
    dx.Int(1059, delay, 0, 999);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "起動遅延時間設定 (秒)：0から999までの整数を入力してください。"}));
}

TEST_F(DataExchangeTest, MaximumLengthStopsTypingAndFailsALongerText) {
    Build(kIddLcdOther);
    std::string memo = "UPS in rack 3";
    DataExchange load(&dialog, false);
    // Loading with a limit of 20 sets the edit's maximum length as well as its text.
    load.Text(1113, memo, 20);
    EXPECT_EQ(Edit(1113)->text(), "UPS in rack 3");
    Edit(1113)->setText("");
    // Typing 21 characters into the limited edit keeps the first 20, so the trailing u is dropped.
    Edit(1113)->insert("abcdefghijklmnopqrstu");  // 21 characters typed
    EXPECT_EQ(Edit(1113)->text(), "abcdefghijklmnopqrst");

    // Twenty characters count as twenty whatever their UTF-8 length.
    Edit(1113)->setText("あいうえおかきくけこさしすせそたちつてと");
    // These twenty characters are 60 bytes in UTF-8, yet they pass, because the limit counts
    // characters.
    DataExchange save(&dialog, true);
    save.Text(1113, memo, 20);
    EXPECT_TRUE(save.Ok());
    EXPECT_EQ(memo, "あいうえおかきくけこさしすせそたちつてと");

    // A longer text that is already there stays whole, and saving says what is wrong.
    memo = "0123456789012345678901234";
    DataExchange loadLong(&dialog, false);
    // A 25-character value is shown in full. The limit stops only what the user types.
    loadLong.Text(1113, memo, 20);
    EXPECT_EQ(Edit(1113)->text(), "0123456789012345678901234");
    DataExchange saveLong(&dialog, true);
    // On save, 25 characters against the limit of 20 fails and prompts.
    saveLong.Text(1113, memo, 20);
    EXPECT_FALSE(saveLong.Ok());
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Memorandum: Enter no more than 20 characters."}));
}

TEST_F(DataExchangeTest, MultiLineTextTravelsWithCarriageReturns) {
    Build(kIddSendCommand);
    std::string response = "OK\r\n(230.0 000 230.0)\r\n";
    DataExchange load(&dialog, false);
    // The variable ends its lines with CR LF and the control shows bare LF. Saving puts the CR
    // back, so the round trip is exact.
    load.Text(1057, response);
    EXPECT_EQ(DialogItem<QPlainTextEdit>(&dialog, 1057)->toPlainText(), "OK\n(230.0 000 230.0)\n");
    std::string back;
    DataExchange save(&dialog, true);
    save.Text(1057, back);
    EXPECT_EQ(back, response);
}

TEST_F(DataExchangeTest, RadioIndexCountsOnlyTheRadiosOfTheGroup) {
    Build(kIddBasic);
    // The backup time group has edits and spins between its radios.
    DialogItem<QRadioButton>(&dialog, 1035)->setChecked(true);
    int mode = -5;
    DataExchange save(&dialog, true);
    // The group is named by its first radio, 1033. 1035 is counted as the third radio, and the
    // non-radio controls between them are skipped, giving 2 in place of the -5 preset.
    save.RadioIndex(1033, mode);
    EXPECT_EQ(mode, 2);

    struct Case {
        int index;
        std::vector<bool> checked;  // 1030, 1036, 1039
    } cases[] = {{1, {false, true, false}},
                 {0, {true, false, false}},
                 {-1, {false, false, false}},
                 {3, {false, false, false}}};
    // The cases run in order on the same controls. Loading -1, or 3 (past the group's three
    // radios), must uncheck the radio an earlier case checked.
    for (auto c : cases) {
        DataExchange load(&dialog, false);
        load.RadioIndex(1030, c.index);
        const std::vector<bool> checked = {DialogItem<QRadioButton>(&dialog, 1030)->isChecked(),
                                           DialogItem<QRadioButton>(&dialog, 1036)->isChecked(),
                                           DialogItem<QRadioButton>(&dialog, 1039)->isChecked()};
        EXPECT_EQ(checked, c.checked) << c.index;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataExchangeTest, AGroupOrComboboxWithNothingChosenFailsItsRange) {
    Build(kIddInOut);
    int index = 0;
    // Only this exchange's call matters. Loading -1 leaves the group with no radio checked.
    DataExchange clear(&dialog, false);
    index = -1;
    clear.RadioIndex(1116, index);
    DataExchange unranged(&dialog, true);
    // With no range given, nothing chosen saves as -1 and counts as success.
    unranged.RadioIndex(1116, index);
    EXPECT_TRUE(unranged.Ok());
    EXPECT_EQ(index, -1);
    DataExchange ranged(&dialog, true);
    ranged.RadioIndex(1116, index, 0, 1);
    EXPECT_FALSE(ranged.Ok());
    // The failure focuses the group's first radio, the id the group was named by.
    EXPECT_EQ(dialog.focusWidget(), DialogItem(&dialog, 1116));

    auto* plug = DialogItem<QComboBox>(&dialog, 1030);
    plug->addItems({"15A", "20A", "30A", "Hard wire/50A"});
    struct Case {
        int load;
        int selected;
    } cases[] = {{1, 1}, {3, 3}, {4, -1}, {-1, -1}};
    for (auto c : cases) {
        DataExchange load(&dialog, false);
        load.ComboIndex(1030, c.load);
        EXPECT_EQ(plug->currentIndex(), c.selected) << c.load;
    }
    DataExchange combo(&dialog, true);
    // index is still -1 from the radio checks. The combo shows nothing, so the range 0..3 fails.
    combo.ComboIndex(1030, index, 0, 3);
    EXPECT_FALSE(combo.Ok());
    // The notifier is never cleared in this test, so the earlier radio failure comes first.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Transfar Sensitivity: Select one of the choices.",
                                        "Input Plug: Select one of the choices."}));
    plug->setCurrentIndex(2);
    DataExchange chosen(&dialog, true);
    chosen.ComboIndex(1030, index, 0, 3);
    EXPECT_TRUE(chosen.Ok());
    EXPECT_EQ(index, 2);
}

TEST_F(DataExchangeTest, AControlShowingAnUnknownValueIsLeftAloneBothWays) {
    Build(kIddInOut);
    auto* plug = DialogItem<QComboBox>(&dialog, 1030);
    plug->addItems({"15A", "20A", "30A", "Hard wire/50A"});
    // For returns the object that wraps a widget, and ShowUnknown marks that control as showing no
    // known value.
    CQtControls controls;
    // The momentary loss edit, the transfer radios and the plug list show no value.
    for (int id : {1101, 1116, 1117, 1030})
        controls.For(DialogItem(&dialog, id))->ShowUnknown(true);
    int loss = 7, transfer = 1, plugIndex = 2;
    DataExchange load(&dialog, false);
    load.Int(1101, loss);
    load.RadioIndex(1116, transfer, 0, 1);
    load.ComboIndex(1030, plugIndex, 0, 3);
    // Loading leaves each marked control blank: no text, no radio checked, no item selected.
    EXPECT_EQ(Edit(1101)->text(), "");
    EXPECT_FALSE(DialogItem<QRadioButton>(&dialog, 1117)->isChecked());
    EXPECT_EQ(plug->currentIndex(), -1);

    // Empty, none chosen: neither a failure nor a value.
    loss = 7;
    DataExchange save(&dialog, true);
    // An empty field that is marked unknown is skipped, so even the range 0..9 cannot fail. Each
    // variable keeps its value.
    save.Int(1101, loss, 0, 9);
    save.RadioIndex(1116, transfer, 0, 1);
    save.ComboIndex(1030, plugIndex, 0, 3);
    EXPECT_TRUE(save.Ok());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(loss, 7);
    EXPECT_EQ(transfer, 1);
    EXPECT_EQ(plugIndex, 2);

    // Once the user has typed, the edit is exchanged and checked as any other.
    Edit(1101)->setText("12");
    DataExchange typed(&dialog, true);
    // Typed text is parsed and stored before the range check. So 12 reaches loss even though 0..9
    // rejects it.
    typed.Int(1101, loss, 0, 9);
    EXPECT_FALSE(typed.Ok());
    EXPECT_EQ(loss, 12);
}

TEST_F(DataExchangeTest, DatesShowAndReadBackAndNoDateIsTheClearedValue) {
    Build(kIddBattery);
    auto* picker = DialogItem<QDateEdit>(&dialog, 1081);
    struct Case {
        COleDateTime value;
        QDate shown;
        COleDateTime saved;
    } cases[] = {
        {COleDateTime(2024, 1, 31), QDate(2024, 1, 31), COleDateTime(2024, 1, 31)},
        {COleDateTime(2024, 2, 30), QDate(1899, 12, 31), COleDateTime::Cleared()},  // invalid
        {COleDateTime::Cleared(), QDate(1899, 12, 31), COleDateTime::Cleared()},
        {COleDateTime(1850, 6, 1), QDate(1899, 12, 31), COleDateTime::Cleared()},
        {COleDateTime(2030, 12, 31, 13, 45, 0), QDate(2030, 12, 31), COleDateTime(2030, 12, 31)},
    };
    // The 2024-02-30 case, the cleared value and the 1850 date all put the picker on 1899-12-31.
    // That date shows blank and saves as cleared. In the 2030 case the time of day is dropped on
    // the way through.
    for (auto c : cases) {
        DataExchange load(&dialog, false);
        load.Date(1081, c.value);
        EXPECT_EQ(picker->date(), c.shown);
        if (c.shown == QDate(1899, 12, 31)) {
            EXPECT_EQ(picker->text().trimmed(), "") << "no date shows blank";
        }
        // Presetting 2000-01-01 shows that the save overwrites the variable, including with the
        // cleared value.
        COleDateTime saved(2000, 1, 1);
        DataExchange save(&dialog, true);
        save.Date(1081, saved);
        EXPECT_TRUE(save.Ok());
        EXPECT_EQ(saved, c.saved) << c.shown.toString().toStdString();
    }

    // A field the user has emptied holds no date to save.
    picker->findChild<QLineEdit*>("qt_spinbox_lineedit")->setText("");
    COleDateTime saved(2000, 1, 1);
    DataExchange save(&dialog, true);
    save.Date(1081, saved);
    EXPECT_FALSE(save.Ok());
    EXPECT_EQ(saved, COleDateTime(2000, 1, 1));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"UPS Installation: Enter a valid date."}));
    EXPECT_EQ(dialog.focusWidget(), picker);
}

// An id the template lacks, a widget of the wrong class, or a radio that does not head its group
// throws invalid_argument. The user is told nothing, as the empty Errors shows.
TEST_F(DataExchangeTest, AControlThatIsNotThereOrOfAnotherKindIsAProgrammingError) {
    Build(kIddBasic);
    std::string text;
    int index = 0;
    DataExchange dx(&dialog, true);
    EXPECT_THROW(dx.Text(4242, text), std::invalid_argument);
    EXPECT_THROW(dx.Int(1030, index), std::invalid_argument);         // a radio, not an edit
    EXPECT_THROW(dx.RadioIndex(1036, index), std::invalid_argument);  // not first of its group
    EXPECT_THROW(dx.ComboIndex(1037, index), std::invalid_argument);
    EXPECT_THROW(dx.Text(1031, text), std::invalid_argument);  // a check box
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace varnel
