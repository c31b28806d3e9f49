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
    reading: ['status_reading', 'Reading the settings from the UPS...'],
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
    loadedFrom: file => cockpit.format(_('Values from $0 are in the inputs; review them, then save them to the UPS.'), file),
    writtenCount: n => cockpit.format(_('Written: $0'), n),
    waiting: (holder, seconds) => cockpit.format(_('Waiting for $0 to finish with the UPS ($1 s left)'), holder, seconds),
};

// The words of access.js: why a UPS cannot be used, for a person.
export const accessText = {
    programAndProcess: (program, pid) => cockpit.format(_('$0 (process $1)'), program, pid),
    process: pid => cockpit.format(_('process $0'), pid),
    anotherProgram: () => _('another program'),
    busy: holder => cockpit.format(_('The UPS is in use by $0.'), holder),
    tryAgain: () => _('The page waited for it for a while. Try again when it has finished; what you typed is kept.'),
    tryAgainLater: () => _('Try again when it has finished; what you typed is kept.'),
    busyNotOurs: () => _('It is not one of Varnel\'s programs, so the page does not wait for it; try again when it has finished. What you typed is kept.'),
    heldByDriver: (path, driver) => cockpit.format(_('The UPS $0 is held by the driver $1.'), path, driver),
    heldByOtherDriver: path => cockpit.format(_('The UPS $0 is held by another driver.'), path),
    freeFromDriver: () => _('A monitoring service usually holds it: an administrator can stop that service for a while to configure the UPS here.'),
    cannotOpen: () => _('Your account may not open the UPS.'),
    deviceDenied: path => cockpit.format(_('$0 may not be opened by your account.'), path),
    deviceGroup: (path, owner, group, mode) => cockpit.format(_('$0 belongs to $1 and the group $2 (mode $3): members of $2 may use it, and your account is not one.'), path, owner, group, mode),
    deviceGroupYours: (path, owner, group, mode) => cockpit.format(_('$0 belongs to $1 and the group $2 (mode $3), and your account is in $2 but cannot open it yet: log out and in again.'), path, owner, group, mode),
    deviceOwnerOnly: (path, owner, group, mode) => cockpit.format(_('$0 belongs to $1 and the group $2 (mode $3): only $1 may use it.'), path, owner, group, mode),
    askJoinGroup: group => cockpit.format(_('An administrator can add your account to the group $0.'), group),
    askGroupAccess: () => _('An administrator can give a group of users access to it and add your account to that group.'),
    askAccess: () => _('An administrator can give your account access to it.'),
    turnOnAdmin: () => _('Or turn on administrative access with the button at the top of the console.'),
};
