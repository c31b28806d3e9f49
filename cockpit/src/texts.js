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
    reload: ['reload', 'Reload from UPS'],
    saveToUps: ['save_to_ups', 'Save to UPS'],
    saveFile: ['save_file', 'Save File'],
    loadFile: ['load_file', 'Load File'],
    restore: ['restore_defaults', 'Restore Factory Setting'],
    notRead: ['not_read', 'Not read'],
    confirmRestore: ['confirm_restore_defaults', 'Restore the factory settings?'],
    writeOnlyQuestion: ['write_only_question', 'Some settings cannot be read back. Write them anyway?'],
    model: ['model', 'Model'],
    firmware: ['firmware', 'Firmware'],
    reading: ['reading', 'Reading the settings'],
    writing: ['writing', 'Writing the settings'],
    readingBack: ['reading_back', 'Reading back'],
    noChange: ['no_change', 'Nothing has changed.'],
    connected: ['connected', 'Connected'],
    notConnected: ['not_connected', 'Not connected'],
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
    reviewTitle: () => _('Changes to write'),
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
    unusableLines: () => _('Lines not used'),
    line: n => cockpit.format(_('Line $0'), n),
    saved: file => cockpit.format(_('Saved as $0'), file),
    answer: () => _('Answer'),
    done: () => _('Done'),
    writtenCount: n => cockpit.format(_('Written: $0'), n),
};
