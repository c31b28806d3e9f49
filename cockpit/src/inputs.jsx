// One row of a page: the input of one setting, drawn from varnelctl's description of it
// (item.input). The row holds the value as the protocol writes it; every input turns what the
// operator does into such a value the way the description says (option values, the checked and
// unchecked values, zero padding to the given digits, one character per flag), and nothing else:
// whether a value is acceptable is varnelctl's to say.
import React from 'react';
import {
    Button, Checkbox, FormGroup, FormSelect, FormSelectOption, InputGroup, InputGroupText,
    TextInput,
} from '@patternfly/react-core';

export function inputId(key, part) {
    return 'setting-' + key.replace(/[^A-Za-z0-9_-]/g, '_') + (part === undefined ? '' : '-' + part);
}

// The row label: the window's label without its mnemonic; the catalogue label for a setting on no
// row.
export function rowLabel(item) {
    return item.row || item.label || item.key;
}

// The display text of a protocol value of this item: the option's text for a list, else the value.
export function displayText(item, value) {
    if (value === null || value === undefined) return '';
    const input = item.input || {};
    if (input.kind === 'choice') {
        const option = (input.options || []).find(o => o.value === value);
        if (option) return option.text;
    }
    if (input.kind === 'check') {
        if (value === input.checked) return input.text ? input.text + ': ✓' : '✓';
        if (value === input.unchecked) return input.text ? input.text + ': ✗' : '✗';
    }
    return value;
}

// A number as the protocol writes it: zero-padded to the described digits when it is a plain
// whole number; anything else is handed on as typed, for varnelctl to judge.
function composeNumber(text, digits) {
    if (digits && /^\d+$/.test(text)) return text.padStart(digits, '0');
    return text;
}

function Helper({ id, notRead, message, invalid, texts }) {
    if (invalid)
        return <div id={id} className="pf-c-form__helper-text pf-m-error" aria-live="polite">{invalid}</div>;
    if (notRead)
        return <div id={id} className="pf-c-form__helper-text varnel-not-read">{texts.notRead}</div>;
    if (message)
        return <div id={id} className="pf-c-form__helper-text varnel-result">{message}</div>;
    return null;
}

// item: the setting; value: the protocol value shown (undefined: none); onChange(value);
// invalid: varnelctl's message for a refused value; message: the result of the last write;
// locked: the page is busy; onAction(item, argument): an action's button was pressed.
export function SettingRow({ item, value, onChange, invalid, message, locked, onAction, texts }) {
    const input = item.input || { kind: 'text' };
    const label = rowLabel(item);
    const id = inputId(item.key);
    const helperId = id + '-helper';
    const notRead = item.readable && !item.known && value === undefined && input.kind !== 'action';
    const disabled = locked || item.enabled === false || (!item.writable && input.kind !== 'action');
    const shown = value === undefined ? '' : value;
    const validated = invalid ? 'error' : 'default';
    const described = (invalid || notRead || message) ? helperId : undefined;
    const common = { isDisabled: disabled, 'aria-invalid': invalid ? true : undefined, 'aria-describedby': described };

    let control;
    let group = false;
    switch (input.kind) {
    case 'choice': {
        const options = input.options || [];
        const known = options.some(o => o.value === shown);
        control = (
            <FormSelect id={id} value={known ? shown : ''} validated={validated}
                        onChange={v => onChange(v)} {...common}>
                {!known && <FormSelectOption value="" label="" isPlaceholder />}
                {options.map(o => <FormSelectOption key={o.value} value={o.value} label={o.text} />)}
            </FormSelect>
        );
        break;
    }
    case 'check': {
        const checked = shown === input.checked ? true : shown === input.unchecked ? false : null;
        control = (
            <Checkbox id={id} label={input.text || label} isChecked={checked} isValid={!invalid}
                      aria-label={input.text && input.text !== label ? label : undefined}
                      onChange={on => onChange(on ? input.checked : input.unchecked)}
                      isDisabled={disabled} aria-describedby={described} />
        );
        break;
    }
    case 'flags': {
        group = true;
        const flags = input.flags || [];
        control = (
            <div className="varnel-flags">
                {flags.map((flag, i) => {
                    const c = shown.length === flags.length ? shown[i] : undefined;
                    return (
                        <Checkbox key={i} id={inputId(item.key, i)} label={flag.text}
                                  aria-label={label + ': ' + flag.text}
                                  isChecked={c === '1' ? true : c === '0' ? false : null}
                                  isValid={!invalid} isDisabled={disabled} aria-describedby={described}
                                  onChange={on => {
                                      const base = shown.length === flags.length ? shown : '0'.repeat(flags.length);
                                      onChange(base.slice(0, i) + (on ? '1' : '0') + base.slice(i + 1));
                                  }} />
                    );
                })}
            </div>
        );
        break;
    }
    case 'number': {
        const field = (
            <TextInput id={id} type="number" value={shown} validated={validated}
                       min={input.min} max={input.max} step={input.step || 1}
                       onChange={v => onChange(composeNumber(v, input.digits))} {...common} />
        );
        control = input.unit
            ? <InputGroup>{field}<InputGroupText>{input.unit}</InputGroupText></InputGroup>
            : field;
        break;
    }
    case 'time': {
        // A row of several inputs: each part is its own field named "<row>: <part>"; the value is
        // the parts joined as the description says.
        group = true;
        const parts = input.inputs || [];
        const separator = input.separator ?? '';
        const pieces = splitParts(shown, parts, separator);
        control = (
            <div className="varnel-parts">
                {parts.map((part, i) => (
                    <span key={i} className="varnel-part">
                        <TextInput id={inputId(item.key, i)} aria-label={label + ': ' + part.text}
                                   value={pieces[i]} validated={validated}
                                   type={part.kind === 'number' ? 'number' : 'text'}
                                   min={part.min} max={part.max}
                                   onChange={v => {
                                       const next = [...pieces];
                                       next[i] = part.digits ? composeNumber(v, part.digits) : v;
                                       onChange(joinParts(next, parts, separator));
                                   }} {...common} />
                        {part.text && <span className="varnel-part-text" aria-hidden="true">{part.text}</span>}
                    </span>
                ))}
            </div>
        );
        break;
    }
    case 'action': {
        if (input.max_length !== undefined) {
            return <RawCommand item={item} label={label} locked={locked} onAction={onAction} />;
        }
        control = (
            <Button id={id} variant="secondary" isDisabled={locked || item.enabled === false}
                    onClick={() => onAction(item)}>
                {input.text || label}
            </Button>
        );
        return (
            <FormGroup label={label} fieldId={id} className="varnel-row">
                <div className="varnel-action">
                    {control}
                    {item.known && item.text && <span className="varnel-action-state">{item.text}</span>}
                </div>
                <Helper id={helperId} message={message} texts={texts} />
            </FormGroup>
        );
    }
    case 'date':
    case 'text':
    default:
        control = (
            <TextInput id={id} type="text" value={shown} validated={validated}
                       maxLength={input.max_length} placeholder={input.format}
                       onChange={v => onChange(v)} {...common} />
        );
    }

    return (
        <FormGroup label={label} fieldId={group ? undefined : id} role={group ? 'group' : undefined}
                   isInline={group} className="varnel-row">
            {control}
            <Helper id={helperId} notRead={notRead} message={message} invalid={invalid} texts={texts} />
        </FormGroup>
    );
}

function splitParts(value, parts, separator) {
    if (!value) return parts.map(() => '');
    if (separator) {
        const pieces = value.split(separator);
        return parts.map((_, i) => pieces[i] ?? '');
    }
    const pieces = [];
    let at = 0;
    for (const part of parts) {
        const width = part.digits || part.max_length || 0;
        pieces.push(width ? value.slice(at, at + width) : value.slice(at));
        at += width;
    }
    return pieces;
}

function joinParts(pieces, parts, separator) {
    return pieces.join(separator);
}

// The raw command of the Send Command page: an edit, its button, and the UPS's answer.
function RawCommand({ item, label, locked, onAction }) {
    const input = item.input;
    const id = inputId(item.key);
    const [command, setCommand] = React.useState('');
    const [answer, setAnswer] = React.useState(null);
    const send = async () => {
        setAnswer(null);
        const result = await onAction(item, command);
        if (result !== undefined) setAnswer(result);
    };
    return (
        <FormGroup label={label} fieldId={id} className="varnel-row">
            <InputGroup>
                <TextInput id={id} value={command} maxLength={input.max_length}
                           onChange={v => setCommand(v)} isDisabled={locked || item.enabled === false}
                           onKeyDown={e => { if (e.key === 'Enter' && command) send() }} />
                <Button variant="secondary" isDisabled={locked || item.enabled === false || !command}
                        onClick={send}>
                    {input.text || label}
                </Button>
            </InputGroup>
            <output htmlFor={id} className="varnel-answer" aria-live="polite" aria-label={input.answer_label}>
                {answer}
            </output>
        </FormGroup>
    );
}
