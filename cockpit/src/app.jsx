// The UPS page: what the desktop program's window does, drawn from varnelctl's JSON. The page
// keeps the last description varnelctl gave (port, model, firmware, functions, pages, items) and
// the values the operator typed over it; every read, check and write is one varnelctl run.
import React, { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import cockpit from 'cockpit';
import {
    Alert, AlertActionCloseButton, Button, DescriptionList, DescriptionListDescription,
    DescriptionListGroup, DescriptionListTerm, Form, Modal, ModalVariant, Page, PageSection,
    PageSectionVariants, Progress, Tab, Tabs, TabTitleText, TextInput, Toolbar, ToolbarContent,
    ToolbarItem,
} from '@patternfly/react-core';

import { languageOf, runVarnelctl } from './varnelctl.js';
import { SettingRow, chosenOption, format, inputId, rowLabel } from './inputs.jsx';
import { makeTexts, pageText } from './texts.js';

const language = languageOf(cockpit.language);

// Kinds of error after which the UPS cannot be trusted to be there: Save to UPS waits for a new
// connect.
const lostKinds = new Set(['link_lost', 'no_answer', 'link_failure', 'no_ups']);

// The display text of a protocol value of this item: the option's text for a list, else the value.
function displayText(item, value, valueOfKey) {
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

function itemsByKey(items) {
    const map = {};
    for (const item of items || []) map[item.key] = item;
    return map;
}

// The administrative access of the session: "root", "none", "init" or null (unknown).
function useSuperuser() {
    const [current, setCurrent] = useState(null);
    useEffect(() => {
        let proxy;
        try {
            proxy = cockpit.dbus(null, { bus: 'internal' }).proxy('cockpit.Superuser', '/superuser');
            const update = () => setCurrent(proxy.Current || null);
            proxy.addEventListener('changed', update);
            proxy.wait(update);
        } catch (e) {
            setCurrent(null);
        }
        return () => { if (proxy) proxy.removeEventListener('changed', () => {}) };
    }, []);
    return current;
}

export function App() {
    const [windowTexts, setWindowTexts] = useState(null);
    const T = useMemo(() => makeTexts(windowTexts), [windowTexts]);
    const [portField, setPortField] = useState('');
    const [ups, setUps] = useState(null);          // the last description read
    const [edits, setEdits] = useState({});        // key -> value typed over the description
    const [invalid, setInvalid] = useState({});    // key -> varnelctl's message for a refused value
    const [results, setResults] = useState({});    // key -> result of the last write
    const [alerts, setAlerts] = useState([]);
    const [busy, setBusy] = useState(null);        // {label, done, total} while varnelctl runs
    const [lost, setLost] = useState(false);
    const [review, setReview] = useState(null);    // the changes Save to UPS would write
    const [question, setQuestion] = useState(null); // {text, onYes}
    const [activeTab, setActiveTab] = useState(null);
    const superuser = useSuperuser();
    const alertId = useRef(0);
    const fileInput = useRef(null);

    const items = ups ? ups.items || [] : [];
    const byKey = useMemo(() => itemsByKey(items), [items]);
    const port = ups ? ups.port : (portField || '');

    const valueOfKey = useCallback(key => {
        if (Object.prototype.hasOwnProperty.call(edits, key)) return edits[key];
        const item = byKey[key];
        return item && item.known ? item.value : undefined;
    }, [edits, byKey]);

    const addAlert = useCallback((variant, title, lines) => {
        const id = ++alertId.current;
        setAlerts(list => [...list, { id, variant, title, lines: lines || [] }]);
    }, []);

    // Turns a varnelctl run that failed into alerts naming the setting and what happened.
    const reportFailure = useCallback((run, known) => {
        if (run.problem) {
            const title = run.problem === 'not-found' ? pageText.notFound() : pageText.couldNotRun();
            addAlert('danger', title, run.problem === 'not-found' ? [] : [run.message || run.problem]);
            return;
        }
        const errors = (run.result && run.result.errors) || [];
        const table = known || byKey;
        if (errors.length === 0 && run.status !== 0) {
            addAlert('danger', run.lines.filter(l => l.trim()).join('\n') || pageText.couldNotRun(), []);
            return;
        }
        const notRead = errors.filter(e => e.kind === 'not_read' && e.key);
        if (notRead.length) {
            const names = notRead.map(e => (table[e.key] ? rowLabel(table[e.key]) : e.key)).join(', ');
            const [first, ...rest] = format(T.settingsNotRead, names).split('\n');
            addAlert('warning', first, rest.filter(l => l.trim()));
        }
        for (const error of errors) {
            if (error.kind === 'not_read' && error.key) continue;
            const item = error.key && table[error.key];
            const title = item ? rowLabel(item) + ': ' + error.message : error.message;
            const lines = [];
            if (error.kind === 'no_ups' || error.kind === 'permission') {
                if (superuser !== 'root' && /denied|permission|権限|权限/i.test(error.message))
                    lines.push(superuser === 'none' ? pageText.adminHint() : pageText.deviceHint());
            }
            addAlert('danger', title, lines);
        }
        if (errors.some(e => lostKinds.has(e.kind))) setLost(true);
    }, [addAlert, byKey, superuser, T]);

    const progress = useCallback(p => {
        const pattern = p.step === 'write' ? T.progressWriting : T.progressReading;
        setBusy({ label: format(pattern, p.done, p.total), done: p.done, total: p.total });
    }, [T]);

    // Auto Connect: varnelctl's own search (or the port typed), then every setting read.
    const connect = useCallback(async (typedPort) => {
        setBusy({ label: T.connecting, done: 0, total: 0 });
        setAlerts([]);
        setInvalid({});
        setResults({});
        const run = await runVarnelctl(['show'], { language, port: typedPort, onProgress: progress });
        setBusy(null);
        const result = run.result;
        if (result && result.items) {
            setUps(result);
            setEdits({});
            setLost(false);
            if (result.pages && result.pages.length)
                setActiveTab(tab => result.pages.some(p => p.id === tab) ? tab : result.pages[0].id);
        } else {
            setUps(null);
        }
        if (run.status !== 0) reportFailure(run, result ? itemsByKey(result.items) : {});
    }, [T, progress, reportFailure]);

    useEffect(() => {
        runVarnelctl(['texts'], { language }).then(run => {
            if (run.result && run.result.texts) setWindowTexts(run.result.texts);
        });
        connect('');
    // Opening the page connects once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);

    const changedKeys = () => Object.keys(edits).filter(key => {
        const item = byKey[key];
        return item && (!item.known || edits[key] !== item.value);
    });

    // Save to UPS: compare first (reads only), then show the list before anything is written.
    const saveToUps = async () => {
        const keys = changedKeys();
        setInvalid({});
        setResults({});
        if (keys.length === 0) {
            addAlert('info', pageText.noChange());
            return;
        }
        const assignments = keys.map(key => key + '=' + edits[key]);
        setBusy({ label: format(T.progressReading, 0, keys.length), done: 0, total: 0 });
        const run = await runVarnelctl(['--yes', 'set', '--check', '--', ...assignments],
                                       { language, port, onProgress: progress });
        setBusy(null);
        const errors = (run.result && run.result.errors) || [];
        const refused = {};
        for (const e of errors)
            if (e.key && e.kind === 'invalid_value') refused[e.key] = e.message;
        if (Object.keys(refused).length) {
            setInvalid(refused);
            const first = Object.keys(refused)[0];
            showSetting(first);
            reportFailure(run);
            return;
        }
        if (run.status !== 0 || !run.result) {
            reportFailure(run);
            return;
        }
        const changes = (run.result.items || [])
                .filter(i => i.result === 'would_write' || (i.readable === false && keys.includes(i.key)))
                .map(i => ({ key: i.key, item: byKey[i.key] || i, before: i.before, wanted: i.wanted ?? edits[i.key] }));
        if (changes.length === 0) {
            addAlert('info', pageText.noChange());
            return;
        }
        // Settings the UPS cannot report back: the window asks whether to leave them out.
        const writeOnly = changes.filter(c => (byKey[c.key] || {}).readable === false);
        if (writeOnly.length) {
            setQuestion({
                title: T.confirmWriteOnlyCaption,
                text: format(T.confirmWriteOnly, writeOnly.map(c => rowLabel(c.item)).join(', ')),
                onYes: () => {
                    const rest = changes.filter(c => !writeOnly.includes(c));
                    if (rest.length) setReview({ changes: rest });
                },
                onNo: () => setReview({ changes }),
            });
            return;
        }
        setReview({ changes });
    };

    const answer = yes => {
        const q = question;
        setQuestion(null);
        if (!q) return;
        if (yes) q.onYes();
        else if (q.onNo) q.onNo();
    };

    const write = async () => {
        if (!review) return;
        const changes = review.changes;
        setReview(null);
        const assignments = changes.map(c => c.key + '=' + c.wanted);
        setBusy({ label: format(T.progressWriting, 0, changes.length), done: 0, total: changes.length });
        const run = await runVarnelctl(['--yes', 'set', '--', ...assignments],
                                       { language, port, onProgress: progress });
        setBusy(null);
        const result = run.result || {};
        const after = {};
        const outcome = {};
        for (const i of result.items || []) {
            after[i.key] = i;
            if (i.result) outcome[i.key] = i.result;
        }
        setResults(outcome);
        // The values read back replace the description. What was not written, or written but not
        // read back (the UPS went away), stays as typed, beside its result.
        const readBack = key => after[key] && after[key].known && ['written', 'unchanged'].includes(after[key].result);
        setUps(u => u && { ...u, items: u.items.map(i => readBack(i.key)
            ? { ...i, value: after[i.key].value, text: after[i.key].text, known: true } : i) });
        setEdits(e => {
            const next = { ...e };
            for (const key of Object.keys(outcome))
                if (readBack(key)) delete next[key];
            return next;
        });
        if (run.status !== 0) reportFailure(run);
        else if ((result.written || []).length)
            addAlert('success', pageText.writtenCount((result.written || []).map(k => rowLabel(byKey[k] || { key: k })).join(', ')));
    };

    // Shows the page and the input of a setting.
    const showSetting = key => {
        const item = byKey[key];
        if (item && item.page) setActiveTab(item.page.id);
        setTimeout(() => {
            const element = document.getElementById(inputId(key)) || document.getElementById(inputId(key, 0));
            if (element) element.focus();
        }, 0);
    };

    const saveFile = async () => {
        setBusy({ label: format(T.progressReading, 0, items.length), done: 0, total: 0 });
        const run = await runVarnelctl(['save', '-'], { language, port, onProgress: progress });
        setBusy(null);
        if (run.status === 0 && run.result && typeof run.result.content === 'string') {
            const blob = new Blob([run.result.content], { type: 'application/octet-stream' });
            const link = document.createElement('a');
            const name = (ups && ups.model ? ups.model.replace(/[^A-Za-z0-9_.-]/g, '_') : 'ups') + '.dat';
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }
        if (run.status !== 0) reportFailure(run);
    };

    const loadFile = async file => {
        const content = await file.text();
        setBusy({ label: format(T.progressReading, 0, items.length), done: 0, total: 0 });
        const run = await runVarnelctl(['load', '/dev/stdin'],
                                       { language, port, input: content, onProgress: progress });
        setBusy(null);
        const result = run.result || {};
        // The lines the file could not set, in file order: what varnelctl did not use and what it
        // passes over (a setting this UPS cannot take from a file), as the window names both.
        const problems = [...(result.problems || []), ...(result.passed_over || [])]
                .sort((a, b) => a.line - b.line);
        const taken = {};
        for (const d of result.differences || []) {
            const value = d.file;
            if (value !== undefined && value !== null) taken[d.key] = value;
        }
        if (Object.keys(taken).length) setEdits(e => ({ ...e, ...taken }));
        if (problems.length) {
            // Each line as the window names it, by the kind varnelctl gives it.
            const lines = problems.map(p => {
                const item = byKey[p.key];
                const name = item ? rowLabel(item) : p.key;
                switch (p.kind) {
                case 'unknown_key': return format(T.lineUnknownKey, p.line, p.key);
                case 'not_settable': return format(T.lineNotSettable, p.line, name);
                case 'invalid_text': return format(T.lineInvalidText, p.line, name);
                default: return format(T.lineRejected, p.line, name, p.value);
                }
            });
            const [first, ...rest] = format(T.fileLinesNotUsed, lines.join('\n')).split('\n');
            addAlert('warning', first, rest.filter(l => l.trim()));
        }
        if (run.status !== 0 && !(problems.length && (result.errors || []).every(e => e.kind === 'invalid_value' || e.kind === 'unknown_key')))
            reportFailure(run);
        else if (Object.keys(taken).length)
            addAlert('info', pageText.loadedFrom(file.name));
    };

    // An action of a page (clock, log, battery counter) or the raw command.
    const action = async (item, argument) => {
        const input = item.input || {};
        const go = async () => {
            const command = [...(input.command || [])];
            if (argument !== undefined) command.push(argument);
            setBusy({ label: input.text || rowLabel(item), done: 0, total: 0 });
            const run = await runVarnelctl(['--yes', ...command], { language, port, onProgress: progress });
            setBusy(null);
            if (run.status !== 0) {
                reportFailure(run);
                return argument !== undefined ? '' : undefined;
            }
            const answer = run.result ? (run.result.answer ?? '') : run.lines.join('\n').trim();
            if (argument !== undefined || !item.key) return answer;
            setResults(r => ({ ...r, [item.key]: pageText.results.written() }));
            // The row shows the state the UPS reports afterwards.
            const again = await runVarnelctl(['get', item.key], { language, port });
            const fresh = again.result && (again.result.items || []).find(i => i.key === item.key);
            if (fresh) setUps(u => u && { ...u, items: u.items.map(i => i.key === item.key ? { ...i, ...fresh } : i) });
            return undefined;
        };
        if (input.confirm) {
            return new Promise(resolve => setQuestion({
                title: rowLabel(item), text: input.confirm, onYes: () => go().then(resolve), onNo: () => resolve(undefined),
            }));
        }
        return go();
    };

    const restore = () => setQuestion({
        title: T.confirmRestoreCaption,
        text: T.confirmRestore,
        onYes: async () => {
            setBusy({ label: T.restoring, done: 0, total: 0 });
            const run = await runVarnelctl(['--yes', 'restore-defaults'], { language, port, onProgress: progress });
            setBusy(null);
            if (run.result && run.result.items) {
                setUps(u => ({ ...(u || {}), ...run.result }));
                setEdits({});
            }
            if (run.status !== 0) reportFailure(run);
        },
    });

    const functions = (ups && ups.functions) || {};
    const pages = (ups && ups.pages) || [];
    const locked = busy !== null;
    const connected = ups !== null;

    // The rows of a page in the window's order: its settings (but those set through another
    // setting's row) and its actions that are no setting (the raw command).
    const pageActions = ((ups && ups.page_actions) || []).map(a => ({ ...a, key: 'action-' + a.name, enabled: true }));
    const rowsOf = pageId => [...items.filter(i => i.input && !i.part_of), ...pageActions]
            .filter(i => (i.page ? i.page.id : null) === pageId)
            .sort((a, b) => (a.place ?? 0) - (b.place ?? 0));
    const resultText = key => {
        const r = results[key];
        if (!r) return undefined;
        return pageText.results[r] ? pageText.results[r]() : r;
    };
    const renderRows = list => (
        <Form isHorizontal onSubmit={e => e.preventDefault()} className="varnel-form">
            {list.map(item => (
                <SettingRow key={item.key} item={item} valueOfKey={valueOfKey} texts={T}
                            setValues={values => {
                                setEdits(e => ({ ...e, ...values }));
                                setInvalid(i => {
                                    const n = { ...i };
                                    for (const k of Object.keys(values)) delete n[k];
                                    return n;
                                });
                            }}
                            invalid={invalid[item.key]} message={resultText(item.key)}
                            locked={locked} onAction={action} />
            ))}
        </Form>
    );
    // Settings no page holds (an older varnelctl describes no pages): one list.
    const loose = pages.length ? [] : items;

    return (
        <Page>
            <PageSection variant={PageSectionVariants.light} className="varnel-head">
                <Toolbar>
                    <ToolbarContent>
                        <ToolbarItem>
                            <label htmlFor="varnel-port" className="varnel-port-label">{T.port}</label>
                        </ToolbarItem>
                        <ToolbarItem>
                            <TextInput id="varnel-port" value={portField} onChange={v => setPortField(v)}
                                       isDisabled={locked} className="varnel-port"
                                       onKeyDown={e => { if (e.key === 'Enter' && !locked) connect(portField.trim()) }} />
                        </ToolbarItem>
                        <ToolbarItem>
                            <Button variant="primary" isDisabled={locked} onClick={() => connect(portField.trim())}>
                                {T.autoConnect}
                            </Button>
                        </ToolbarItem>
                    </ToolbarContent>
                </Toolbar>
                {connected && (
                    <DescriptionList isHorizontal isCompact isAutoFit className="varnel-identity">
                        <DescriptionListGroup>
                            <DescriptionListTerm>{T.port}</DescriptionListTerm>
                            <DescriptionListDescription id="varnel-ups-port">{ups.port}</DescriptionListDescription>
                        </DescriptionListGroup>
                        <DescriptionListGroup>
                            <DescriptionListTerm>{T.model}</DescriptionListTerm>
                            <DescriptionListDescription id="varnel-ups-model">{ups.model}</DescriptionListDescription>
                        </DescriptionListGroup>
                        <DescriptionListGroup>
                            <DescriptionListTerm>{pageText.firmware()}</DescriptionListTerm>
                            <DescriptionListDescription id="varnel-ups-firmware">{ups.firmware}</DescriptionListDescription>
                        </DescriptionListGroup>
                    </DescriptionList>
                )}
                {busy && (
                    <Progress className="varnel-progress" title={busy.label}
                              value={busy.total ? Math.round(100 * busy.done / busy.total) : 0}
                              label={busy.total ? busy.done + '/' + busy.total : ''}
                              valueText={busy.total ? busy.label + ' ' + busy.done + '/' + busy.total : busy.label}
                              aria-label={busy.label} />
                )}
            </PageSection>
            {alerts.length > 0 && (
                <PageSection variant={PageSectionVariants.light} className="varnel-alerts" padding={{ default: 'noPadding' }}>
                    {alerts.map(a => (
                        <Alert key={a.id} isInline variant={a.variant} title={a.title}
                               role={a.variant === 'danger' || a.variant === 'warning' ? 'alert' : 'status'}
                               actionClose={<AlertActionCloseButton onClose={() => setAlerts(l => l.filter(x => x.id !== a.id))} />}>
                            {a.lines.length > 0 && <ul>{a.lines.map((line, i) => <li key={i}>{line}</li>)}</ul>}
                        </Alert>
                    ))}
                </PageSection>
            )}
            {connected && (
                <PageSection variant={PageSectionVariants.light} className="varnel-pages">
                    {pages.length > 0 && (
                        <Tabs activeKey={activeTab} onSelect={(e, key) => setActiveTab(key)}
                              aria-label={pageText.settings()} mountOnEnter={false} unmountOnExit={false}>
                            {pages.map(p => (
                                <Tab key={p.id} eventKey={p.id} title={<TabTitleText>{p.title}</TabTitleText>}>
                                    {renderRows(rowsOf(p.id))}
                                </Tab>
                            ))}
                        </Tabs>
                    )}
                    {loose.length > 0 && renderRows(loose)}
                </PageSection>
            )}
            <PageSection variant={PageSectionVariants.light} className="varnel-buttons" sticky="bottom">
                <Button variant="secondary" isDisabled={locked || !connected} onClick={() => connect(ups.port)}>
                    {T.reload}
                </Button>
                <Button variant="primary" isDisabled={locked || !connected || lost} onClick={saveToUps}>
                    {T.saveToUps}
                </Button>
                <Button variant="secondary" isDisabled={locked || !connected || lost} onClick={saveFile}>
                    {T.saveFile}
                </Button>
                <input id="varnel-load-file" type="file" accept=".dat,text/plain" ref={fileInput}
                       className="varnel-file-input" disabled={locked || !connected || lost}
                       onChange={e => {
                           const file = e.target.files && e.target.files[0];
                           e.target.value = '';
                           if (file) loadFile(file);
                       }} />
                <label htmlFor="varnel-load-file"
                       className={'pf-c-button pf-m-secondary varnel-file' + (locked || !connected ? ' pf-m-disabled' : '')}>
                    {T.loadFile}
                </label>
                {functions.restore_defaults && (
                    <Button variant="danger" isDisabled={locked || !connected || lost} onClick={restore}>
                        {T.restore}
                    </Button>
                )}
            </PageSection>
            {/* The dialogs stay mounted: PatternFly's Modal gives the page back to screen readers
                only when it is closed, not when it is removed. */}
            <Modal variant={ModalVariant.medium} isOpen={review !== null} title={T.confirmWriteCaption}
                   onClose={() => setReview(null)}
                   actions={[
                       <Button key="write" variant="primary" onClick={write}>{pageText.write()}</Button>,
                       <Button key="cancel" variant="link" onClick={() => setReview(null)}>{pageText.cancel()}</Button>,
                   ]}>
                {review && (
                    <table className="varnel-changes">
                        <thead>
                            <tr>
                                <th scope="col">{pageText.setting()}</th>
                                <th scope="col">{pageText.now()}</th>
                                <th scope="col">{pageText.toWrite()}</th>
                            </tr>
                        </thead>
                        <tbody>
                            {review.changes.map(c => (
                                <tr key={c.key}>
                                    <td>{rowLabel(c.item)}</td>
                                    <td>{c.before === null || c.before === undefined ? T.notRead : displayText(c.item, c.before, valueOfKey)}</td>
                                    <td>{displayText(c.item, c.wanted, valueOfKey)}</td>
                                </tr>
                            ))}
                        </tbody>
                    </table>
                )}
            </Modal>
            <Modal variant={ModalVariant.small} isOpen={question !== null} title={question ? question.title : ''}
                   aria-label={question ? undefined : pageText.settings()}
                   titleIconVariant="warning"
                   onClose={() => answer(false)}
                   actions={[
                       <Button key="yes" variant="primary" onClick={() => answer(true)}>{pageText.yes()}</Button>,
                       <Button key="no" variant="link" onClick={() => answer(false)}>{pageText.no()}</Button>,
                   ]}>
                {question && <p className="varnel-question">{question.text}</p>}
            </Modal>
        </Page>
    );
}
