// How the page turns the protocol values of varnelctl's description into what an input shows,
// and what the operator types back into protocol values. Pure functions: no React, no Cockpit.

// "%s: %s" and the like, with the window's own pattern.
export function format(pattern, ...args) {
    let i = 0;
    return String(pattern).replace(/%[sd]/g, () => String(args[i++] ?? ''));
}

// The row label: the window's label without its mnemonic; for a row without one (a button of a
// page), the button's text; the catalogue label for a setting on no row.
export function rowLabel(item) {
    return item.row || item.label || (item.input && item.input.text) || item.key;
}

export function inputId(key, part) {
    return 'setting-' + key.replace(/[^A-Za-z0-9_-]/g, '_') + (part === undefined ? '' : '-' + part);
}

// The option of a list that the current values select: by value, or for an option that sets
// several settings at once, the first whose settings all hold its values. -1: none.
export function chosenOption(input, valueOfKey, key) {
    const options = input.options || [];
    for (let i = 0; i < options.length; i++) {
        const o = options[i];
        if (o.sets) {
            if (Object.entries(o.sets).every(([k, v]) => valueOfKey(k) === v)) return i;
        } else if (o.value === valueOfKey(key)) {
            return i;
        }
    }
    return -1;
}

// The display text of a protocol value of this item: the option's text for a list, else the value.
export function displayText(item, value, valueOfKey) {
    if (value === null || value === undefined) return '';
    const input = item.input || {};
    if (input.kind === 'choice') {
        const options = input.options || [];
        const i = options.some(o => o.sets)
            ? chosenOption(input, k => (k === item.key ? value : valueOfKey(k)), item.key)
            : options.findIndex(o => o.value === value);
        if (i >= 0) return options[i].text;
    }
    return value;
}

// A number as the protocol writes it: the prefix and the number zero-padded to the described
// digits when it is a plain whole number; anything else is handed on as typed, for varnelctl to
// judge.
export function composeNumber(text, number) {
    const prefix = number.prefix || '';
    if (/^\d+$/.test(text)) return prefix + (number.digits ? text.padStart(number.digits, '0') : text);
    return text;
}

// What a number input shows of a value: the value without its prefix.
export function numberShown(value, number) {
    if (value === undefined) return '';
    const prefix = number.prefix || '';
    if (prefix && value.startsWith(prefix)) return value.slice(prefix.length);
    return value;
}

// Which part of a time row a value belongs to: "disabled", or the name of the number input whose
// form it has, or "" when none.
export function timeUnitOf(value, input) {
    if (value === undefined) return '';
    if (value === input.disabled_value) return 'disabled';
    for (const part of input.inputs || []) {
        if (part.kind !== 'number') continue;
        if (part.values) {
            if (part.values.some(v => v.value === value)) return part.name;
        } else {
            const prefix = part.prefix || '';
            const rest = value.startsWith(prefix) ? value.slice(prefix.length) : null;
            if (rest !== null && /^\d+$/.test(rest) && (!part.digits || rest.length === part.digits)) return part.name;
        }
    }
    return '';
}

export function timePartShown(value, part) {
    if (part.values) {
        const v = part.values.find(x => x.value === value);
        return v ? v.text : '';
    }
    return numberShown(value, part);
}

export function timePartValue(text, part) {
    if (part.values) {
        const v = part.values.find(x => x.text === text);
        return v ? v.value : (part.prefix || '') + text;
    }
    return composeNumber(text, part);
}

export function itemsByKey(items) {
    const map = {};
    for (const item of items || []) map[item.key] = item;
    return map;
}

// The keys whose typed value differs from what the UPS reported (or was not read).
export function changedKeys(edits, byKey) {
    return Object.keys(edits).filter(key => {
        const item = byKey[key];
        return item && (!item.known || edits[key] !== item.value);
    });
}

// A file name for a settings file of this model: its characters that a file name can carry.
export function settingsFileName(model) {
    return (model ? model.replace(/[^A-Za-z0-9_.-]/g, '_') : 'ups') + '.dat';
}
