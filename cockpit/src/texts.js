// The page's texts. The window's own texts (its buttons, "Not read", "Port", its questions and
// messages) come from `varnelctl --json texts` in the language of the session, so the page says
// exactly what the window says. The few texts the window has no counterpart for (the columns of
// the review dialog, the results of a write, the hints of the console) go through
// cockpit.gettext, with the page's own po.ja.js and po.zh_CN.js.
import cockpit from 'cockpit';

const _ = cockpit.gettext;

// What the page calls each window text, and varnelctl's id of it. Until `texts` has answered
// (or when an older varnelctl lacks an id) the page shows the English text.
const windowTexts = {
    autoConnect: ['auto_connect', 'Auto Connect'],
    port: ['port', 'Port'],
    model: ['model', 'UPS model'],
    reload: ['reload', 'Reload from UPS'],
    saveToUps: ['save_to_ups', 'Save to UPS'],
    saveFile: ['save_file', 'Save File'],
    loadFile: ['load_file', 'Load File'],
    restore: ['restore', 'Restore Factory Setting'],
    notRead: ['not_read', 'Not read'],
    notConnected: ['not_connected', 'Not connected'],
    settingsNotRead: ['settings_not_read', 'These settings could not be read from the UPS: %s'],
    connecting: ['status_connecting', 'Connecting to the UPS...'],
    restoring: ['status_restoring', 'Restoring the default settings...'],
    progressReading: ['progress_reading', 'Reading the settings %d/%d'],
    progressWriting: ['progress_writing', 'Writing the settings %d/%d'],
    confirmWriteCaption: ['confirm_write_caption', 'Confirm to write'],
    confirmWriteOnlyCaption: ['confirm_write_only_caption', 'Confirm to write-only items'],
    confirmWriteOnly: ['confirm_write_only', 'The write-only items(%s) will be not written.\n If you want to write it, please choose [No].'],
    confirmRestoreCaption: ['confirm_restore_caption', 'Confirm to default'],
    confirmRestore: ['confirm_restore', 'All the UPS settings will be returned to the default settings. Are you sure?'],
    fileLinesNotUsed: ['file_lines_not_used', 'These lines of the settings file were not used:\n%s'],
    lineUnknownKey: ['file_line_unknown_key', 'Line %d: "%s" is not a setting'],
    lineNotSettable: ['file_line_not_settable', 'Line %d: %s: this UPS does not take it from a file'],
    lineInvalidText: ['file_line_invalid_text', 'Line %d: %s: the value holds characters the UPS cannot take'],
    lineRejected: ['file_line_rejected', 'Line %d: %s: "%s" is not a valid value'],
    labelAndText: ['label_and_text', '%s: %s'],
};

export function makeTexts(fromVarnelctl) {
    const t = {};
    for (const [name, [id, english]] of Object.entries(windowTexts))
        t[name] = (fromVarnelctl && fromVarnelctl[id]) || english;
    return t;
}

// Texts of the page alone.
export const pageText = {
    write: () => _('Write'),
    cancel: () => _('Cancel'),
    yes: () => _('Yes'),
    no: () => _('No'),
    setting: () => _('Setting'),
    now: () => _('Value now'),
    toWrite: () => _('Value to write'),
    firmware: () => _('Firmware'),
    noChange: () => _('No setting differs from the UPS: nothing to write.'),
    settings: () => _('UPS settings'),
    busy: () => _('Working…'),
    results: {
        written: () => _('Written'),
        unchanged: () => _('Unchanged'),
        refused: () => _('Refused by the UPS'),
        not_kept: () => _('Not kept by the UPS'),
        failed: () => _('Failed'),
        not_sent: () => _('Not sent'),
        skipped: () => _('Skipped'),
    },
    notFound: () => _('varnelctl is not installed on this server.'),
    couldNotRun: () => _('varnelctl could not be run:'),
    adminHint: () => _('Administrative access is off: turn it on with the button at the top of the console, or have your account added to the group dialout.'),
    deviceHint: () => _('Your account may not open the UPS port: turn on administrative access, or have your account added to the group dialout (serial) or use the udev rule of the package (USB).'),
    loadedFrom: file => cockpit.format(_('Values from $0 are in the inputs; review them, then save them to the UPS.'), file),
    writtenCount: n => cockpit.format(_('Written: $0'), n),
};
