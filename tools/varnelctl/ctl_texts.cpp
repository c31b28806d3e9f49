/*
 * Gives another front end the main window's texts under stable names, and lists the settings
 * change history. kFrontEndTexts pairs each name with either a control of the main dialog template
 * or a string table id. Texts looks each one up in the current language and leaves a language code
 * and the texts in result_, printing "name: text" lines without --json. History turns --since,
 * --key and the ports into a ChangeQuery, reads the journal, and either prints a table or leaves
 * the journal's JSON text as the result.
 */
#include "tools/varnelctl/ctl_session.h"

#include "base/text.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/history.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

namespace {

// The window's texts that another front end shows too, by a stable name: the main window's
// controls (without their mnemonics) and messages of the string table, as the window has them.
struct NamedText {
    // The key the text gets in the result's texts object.
    const char* name;
    int controlId;  // of the main window's template; 0: a string id follows
    // Looked up only when controlId is 0.
    int stringId;
};
// clang-format off
constexpr NamedText kFrontEndTexts[] = {
    {"connection", 1123, 0},            {"auto_connect", 1000, 0},
    {"port", 1301, 0},                  {"model", 1302, 0},
    {"load_file", 1005, 0},             {"save_file", 1004, 0},
    {"reload", 1007, 0},                {"restore", 1008, 0},
    {"save_to_ups", 1009, 0},
    {"not_connected", 0, kIdsNotConnected},
    {"not_read", 0, kIdsValueNotRead},
    {"settings_not_read", 0, kIdsSettingsNotRead},
    {"status_connecting", 0, kIdsStatusConnecting},
    {"status_reading", 0, kIdsStatusReading},
    {"status_writing", 0, kIdsStatusWriting},
    {"status_restoring", 0, kIdsStatusRestoring},
    {"progress_reading", 0, kIdsProgressReading},
    {"progress_writing", 0, kIdsProgressWriting},
    {"confirm_write_caption", 0, kIdsConfirmWriteCaption},
    {"confirm_write", 0, kIdsConfirmWrite},
    {"confirm_write_only_caption", 0, kIdsConfirmWriteOnlyCaption},
    {"confirm_write_only", 0, kIdsConfirmWriteOnly},
    {"confirm_restore_caption", 0, kIdsConfirmDefaultCaption},
    {"confirm_restore", 0, kIdsConfirmDefault},
    {"confirm_battery_counter_reset", 0, kIdsConfirmBatteryCounterReset},
    {"confirm_log_reset", 0, kIdsConfirmLogReset},
    {"restore_failed", 0, kIdsRestoreFailed},
    {"ups_not_found", 0, kIdsUpsNotFound},
    {"ups_unsupported", 0, kIdsUpsUnsupported},
    {"link_lost", 0, kIdsLinkLost},
    {"read_error", 0, kIdsUpsReadError},
    {"write_error", 0, kIdsUpsWriteError},
    {"invalid_value", 0, kIdsInvalidValue},
    {"setting_value_invalid", 0, kIdsSettingValueInvalid},
    {"file_read_failed", 0, kIdsFileReadFailed},
    {"file_save_failed", 0, kIdsFileSaveFailed},
    {"settings_left_out", 0, kIdsSettingsLeftOut},
    {"nothing_to_save", 0, kIdsNothingToSave},
    {"file_lines_not_used", 0, kIdsFileLinesNotUsed},
    {"file_line_unknown_key", 0, kIdsFileLineUnknownKey},
    {"file_line_not_settable", 0, kIdsFileLineNotSettable},
    {"file_line_invalid_text", 0, kIdsFileLineInvalidText},
    {"file_line_rejected", 0, kIdsFileLineRejected},
    {"file_lines_more", 0, kIdsFileLinesMore},
    {"command_too_long", 0, kIdsCommandTooLong},
    {"command_send_error_caption", 0, kIdsCommandSendErrorCaption},
    {"label_and_text", 0, kIdsLabelAndText},
    {"setting_file_filter", 0, kIdsSettingFileFilter},
};
// clang-format on

}  // namespace

int Ctl::Texts() {
    // A missing template leaves every control-based name out of the result. String-table names are
    // added in every case.
    const DialogTemplate* main = FindDialogTemplate(kIddMain);
    const Language language = CurrentLanguage();
    Json texts = Json::Object().OneALine();
    for (const NamedText& t : kFrontEndTexts) {
        if (!t.controlId) {
            texts.Add(t.name, LoadString(t.stringId));
            continue;
        }
        // A control the template lacks has no text to give.
        const DialogControl* control = main ? main->Find(t.controlId) : nullptr;
        // Mnemonic markers are stripped so the text reads as the window shows it.
        if (control) texts.Add(t.name, StripMnemonicText(control->text.In(language)));
    }
    result_ = Json::Object()
                  .Add("language", language == Language::Japanese  ? "ja"
                                   : language == Language::Chinese ? "zh_CN"
                                                                   : "en")
                  .Add("texts", std::move(texts));
    if (!options_.json)
        for (const auto& member : result_->Find("texts")->Members())
            out_ << member.key << ": " << VisibleLines(member.value.Str()) << "\n";
    return kExitOk;
}

int Ctl::History() {
    ChangeQuery query;
    if (!options_.since.empty()) {
        // The current time is passed in so relative forms such as -1h count back from now. An
        // empty or zero result means the text did not parse.
        query.sinceUsec = ParseSinceTime(options_.since, NowUsec());
        if (!query.sinceUsec)
            Stop(ErrorKind::kUsage, "",
                 "--since " + VisibleText(options_.since) +
                     ": not a time (YYYY-MM-DD [HH:MM[:SS]], today, yesterday, -1h, \"2 days "
                     "ago\")");
    }
    query.key = options_.key;
    query.ports = options_.ports;
    std::vector<JournalChange> changes;
    // ReadChanges returns a description of the failure, or an empty string on success.
    const std::string failure = ReadChanges(query, changes);
    if (!failure.empty()) Stop(ErrorKind::kJournalUnreadable, "", failure);
    // Both the table and the JSON output take these program names along with the changes.
    const std::vector<std::string> ours = OurPrograms();
    if (!options_.json) {
        out_ << HistoryTable(changes, ours);
        return kExitOk;
    }
    std::string json = HistoryJson(changes, ours);
    // One trailing newline is dropped, so the text fits into the result without an extra line.
    if (!json.empty() && json.back() == '\n') json.pop_back();
    result_ = Json::Text(std::move(json));
    return kExitOk;
}

}  // namespace varnel::ctl
