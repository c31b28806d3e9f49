// One row of a page: the input of one setting, drawn from varnelctl's description of it
// (item.input). The page holds values as the protocol writes them; every input turns what the
// operator does into such a value the way the description says (option values, the checked and
// unchecked values, the prefix and zero padding to the given digits, one character per flag, the
// listed values of a time row), and nothing else: whether a value is acceptable is varnelctl's to
// say when the page asks it.
import React from 'react';
import {
    Button, Checkbox, FormGroup, FormSelect, FormSelectOption, InputGroup, InputGroupText,
    TextInput,
} from '@patternfly/react-core';
import {
    chosenOption, composeNumber, format, inputId, numberShown, rowLabel, timePartShown, timePartValue,
    timeUnitOf,
} from './values.js';

// A number input that shows what the operator types while they type (the value it makes may be
// padded: "4" is "004"), and the value itself otherwise.
function NumberField({ shown, onText, ...props }) {
    const [draft, setDraft] = React.useState(null);
    return (
        <TextInput {...props} value={draft ?? shown}
                   onChange={v => { setDraft(v); onText(v) }}
                   onBlur={() => setDraft(null)} />
    );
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

// item: the setting; valueOfKey(key): the value shown of any setting (undefined: none);
// setValues({key: value}): the operator changed values; invalid: varnelctl's message for a
// refused value; message: the result of the last write or action; locked: the page is busy;
// onAction(item, argument): an action's button was pressed (resolves to the answer to show).
export function SettingRow({ item, valueOfKey, setValues, invalid, message, locked, onAction, texts }) {
    const input = item.input || { kind: 'text' };
    const label = rowLabel(item);
    const id = inputId(item.key);
    const helperId = id + '-helper';
    const value = valueOfKey(item.key);
    const notRead = item.readable && !item.known && value === undefined && input.kind !== 'action';
    const disabled = locked || item.enabled === false || (!item.writable && input.kind !== 'action');
    const shown = value === undefined ? '' : value;
    const validated = invalid ? 'error' : 'default';
    const described = (invalid || notRead || message) ? helperId : undefined;
    const common = { isDisabled: disabled, 'aria-invalid': invalid ? true : undefined, 'aria-describedby': described };
    const partName = text => text ? format(texts.labelAndText, label, text) : label;
    const set = v => setValues({ [item.key]: v });

    let control;
    let group = false;
    switch (input.kind) {
    case 'choice': {
        const options = input.options || [];
        const chosen = chosenOption(input, valueOfKey, item.key);
        control = (
            <FormSelect id={id} value={chosen < 0 ? '' : String(chosen)} validated={validated}
                        onChange={v => {
                            const o = options[Number(v)];
                            if (o) setValues(o.sets ? { ...o.sets } : { [item.key]: o.value });
                        }} {...common}>
                {chosen < 0 && <FormSelectOption value="" label="" isPlaceholder />}
                {options.map((o, i) => (
                    <FormSelectOption key={i} value={String(i)} label={o.text} isDisabled={o.enabled === false} />
                ))}
            </FormSelect>
        );
        break;
    }
    case 'check': {
        const checked = shown === input.checked ? true : shown === input.unchecked ? false : null;
        control = (
            <Checkbox id={id} label={input.text || label} isChecked={checked} isValid={!invalid}
                      aria-label={input.text && input.text !== label ? label : undefined}
                      onChange={on => set(on ? input.checked : input.unchecked)}
                      isDisabled={disabled} aria-describedby={described} />
        );
        break;
    }
    case 'flags': {
        group = true;
        const flags = (input.flags || []).map(f => typeof f === 'string' ? f : f.text);
        const known = shown.length === flags.length;
        control = (
            <div className="varnel-flags">
                {flags.map((flag, i) => (
                    <Checkbox key={i} id={inputId(item.key, i)} label={flag} aria-label={partName(flag)}
                              isChecked={known ? shown[i] === '1' : null}
                              isValid={!invalid} isDisabled={disabled} aria-describedby={described}
                              onChange={on => {
                                  const base = known ? shown : '0'.repeat(flags.length);
                                  set(base.slice(0, i) + (on ? '1' : '0') + base.slice(i + 1));
                              }} />
                ))}
            </div>
        );
        break;
    }
    case 'number': {
        // An input that also takes text (the UPS's tenths) is an edit; else a spin button.
        const beyond = (input.beyond || []).map(b => Number(b.value)).filter(n => !Number.isNaN(n));
        const field = input.max_length
            ? <NumberField id={id} type="text" inputMode="decimal" shown={numberShown(value, input)}
                           maxLength={input.max_length} validated={validated}
                           onText={v => set(composeNumber(v, input))} {...common} />
            : <NumberField id={id} type="number" shown={numberShown(value, input)} validated={validated}
                           min={input.min} max={Math.max(input.max ?? -Infinity, ...beyond)} step={input.step || 1}
                           onText={v => set(composeNumber(v, input))} {...common} />;
        control = input.unit
            ? <InputGroup>{field}<InputGroupText className="varnel-unit">{input.unit}</InputGroupText></InputGroup>
            : field;
        break;
    }
    case 'time': {
        // The unit (disabled, seconds, minutes) and one number input per unit; the value is the
        // "disabled" value or the chosen unit's number as the description composes it.
        group = true;
        const unit = timeUnitOf(value, input);
        const numbers = (input.inputs || []).filter(p => p.kind === 'number');
        const unitPart = (input.inputs || []).find(p => p.name === 'unit') || { text: '' };
        const pickUnit = name => {
            if (name === 'disabled') return set(input.disabled_value);
            const part = numbers.find(p => p.name === name);
            if (!part) return;
            const first = part.values ? part.values[0].value : composeNumber(String(part.min ?? 1), part);
            set(first);
        };
        control = (
            <div className="varnel-parts">
                <FormSelect id={id} value={unit} aria-label={partName(unitPart.text)} validated={validated}
                            onChange={v => pickUnit(v)} {...common}>
                    {unit === '' && <FormSelectOption value="" label="" isPlaceholder />}
                    {(input.units || []).map(u => (
                        <FormSelectOption key={u.value} value={u.value} label={u.text} isDisabled={u.enabled === false} />
                    ))}
                </FormSelect>
                {numbers.map(part => (
                    <span key={part.name} className="varnel-part">
                        <NumberField id={inputId(item.key, part.name)} aria-label={partName(part.text)}
                                     type="number" min={part.min} max={part.max} step={part.step || 1}
                                     shown={unit === part.name ? timePartShown(value, part) : ''}
                                     validated={validated}
                                     onText={v => set(timePartValue(v, part))}
                                     {...common} isDisabled={disabled || unit !== part.name} />
                        {part.unit && <span className="varnel-part-text">{part.unit}</span>}
                    </span>
                ))}
            </div>
        );
        break;
    }
    case 'action':
        return <ActionRow item={item} label={label} locked={locked} onAction={onAction}
                          message={message} texts={texts} />;
    case 'date':
    case 'text':
    default:
        control = (
            <TextInput id={id} type="text" value={shown} validated={validated}
                       maxLength={input.max_length} placeholder={input.format}
                       onChange={v => set(v)} {...common} />
        );
    }

    return (
        <FormGroup label={label} fieldId={group ? undefined : id} role={group ? 'group' : undefined}
                   className="varnel-row">
            {control}
            <Helper id={helperId} notRead={notRead} message={message} invalid={invalid} texts={texts} />
        </FormGroup>
    );
}

// An action: a setting's button (the clock, the log, the battery counter) with the state the UPS
// reports beside it, or a page's own command (the raw command with its edit, the status query)
// with the UPS's answer under it, named by its row.
function ActionRow({ item, label, locked, onAction, message, texts }) {
    const input = item.input;
    const id = inputId(item.key || item.name);
    const [argument, setArgument] = React.useState('');
    const [answer, setAnswer] = React.useState(null);
    const edit = input.max_length !== undefined;
    const off = locked || item.enabled === false;
    const run = async () => {
        setAnswer(null);
        const result = await onAction(item, edit ? argument : undefined);
        if (typeof result === 'string') setAnswer(result);
    };
    return (
        <FormGroup label={label} fieldId={edit ? id : id + '-button'} className="varnel-row">
            <div className="varnel-action">
                {edit && (
                    <TextInput id={id} value={argument} maxLength={input.max_length} className="varnel-command"
                               onChange={v => setArgument(v)} isDisabled={off}
                               onKeyDown={e => { if (e.key === 'Enter' && argument && !off) run() }} />
                )}
                <Button id={id + '-button'} variant="secondary" isDisabled={off || (edit && !argument)}
                        aria-label={edit ? undefined : format(texts.labelAndText, label, input.text)}
                        onClick={run}>
                    {input.text || label}
                </Button>
                {!edit && item.known && item.text && <span className="varnel-action-state">{item.text}</span>}
            </div>
            {answer !== null && (
                <output htmlFor={edit ? id : id + '-button'} className="varnel-answer" aria-live="polite"
                        aria-label={label}>{answer}</output>
            )}
            {message && <div className="pf-c-form__helper-text varnel-result">{message}</div>}
        </FormGroup>
    );
}
