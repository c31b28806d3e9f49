// The talk with the UPS, apart from the views: the last description varnelctl gave (port, model,
// firmware, functions, pages, items), the values the operator typed over it, what each run
// reported, and the steps of the window (connect, reload, check and write, files, actions,
// restore). Every read, check and write is one varnelctl run.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import cockpit from 'cockpit';

import { languageOf, runVarnelctl } from './varnelctl.js';
import { changedKeys, format, itemsByKey, rowLabel, settingsFileName } from './values.js';
import { accessAdvice, busyAdvice, deviceEntries, holderText, mayGetAdmin } from './access.js';
import { accessText, makeTexts, pageText } from './texts.js';
import { useSuperuser } from './superuser.js';

const language = languageOf(cockpit.language);
const lastPortKey = 'varnel:last-port';

// Kinds of error after which the UPS cannot be trusted to be there: Save to UPS waits for a new
// connect. "busy" is none of them: the UPS is there, another program is using it.
const lostKinds = new Set(['link_lost', 'no_answer', 'link_failure', 'no_ups']);

function lastPort() {
    try {
        return localStorage.getItem(lastPortKey) || '';
    } catch (e) {
        return '';
    }
}

function rememberPort(port) {
    try {
        if (port) localStorage.setItem(lastPortKey, port);
    } catch (e) {
        // the browser keeps nothing: the next opening searches USB only
    }
}

// The busy error of a run (the UPS held by another program), or undefined.
function busyError(run) {
    return run.errors.find(e => e.kind === 'busy');
}

export function useUps() {
    const [windowTexts, setWindowTexts] = useState(null);
    const T = useMemo(() => makeTexts(windowTexts), [windowTexts]);
    const [ups, setUps] = useState(null);          // the last description read
    const [edits, setEdits] = useState({});        // key -> value typed over the description
    const [invalid, setInvalid] = useState({});    // key -> varnelctl's message for a refused value
    const [results, setResults] = useState({});    // key -> result of the last write
    const [alerts, setAlerts] = useState([]);
    const [busy, setBusy] = useState(null);        // {label, done, total} while varnelctl runs
    const [lost, setLost] = useState(false);
    const [review, setReview] = useState(null);    // the changes Save to UPS would write
    const [question, setQuestion] = useState(null); // {title, text, onYes, onNo}
    const [focusKey, setFocusKey] = useState(null); // a setting whose input wants the focus
    const superuser = useSuperuser();
    const alertId = useRef(0);

    const items = useMemo(() => (ups ? ups.items || [] : []), [ups]);
    const byKey = useMemo(() => itemsByKey(items), [items]);
    const port = ups ? ups.port : '';

    const valueOfKey = useCallback(key => {
        if (Object.prototype.hasOwnProperty.call(edits, key)) return edits[key];
        const item = byKey[key];
        return item && item.known ? item.value : undefined;
    }, [edits, byKey]);

    const addAlert = useCallback((variant, title, lines) => {
        const id = ++alertId.current;
        setAlerts(list => [...list, { id, variant, title, lines: lines || [] }]);
    }, []);
    const closeAlert = useCallback(id => setAlerts(list => list.filter(a => a.id !== id)), []);

    // Why no UPS could be used, from the devices varnelctl names in the failed runs (or, when
    // they name none, in its list of the same ports); null when they say nothing more than its
    // message.
    const explainAccess = useCallback(async (runs, searched) => {
        let entries = runs.flatMap(run => [run.result, ...run.errors]).flatMap(deviceEntries);
        if (entries.length === 0) {
            for (const where of searched.length ? searched : ['']) {
                const ports = await runVarnelctl(['ports'], { language, port: where });
                entries.push(...deviceEntries(ports.result));
            }
        }
        const admin = mayGetAdmin(await superuser.settled());
        return accessAdvice(entries, { searched, admin, say: accessText });
    }, [superuser]);

    // Turns a varnelctl run that failed into alerts naming the setting and what happened.
    // searched: the devices a failed search covered ([] all), and earlier: the other runs of the
    // same search, for what the page says about them.
    const reportFailure = useCallback(async (run, known, searched = [], earlier = []) => {
        if (run.problem) {
            const title = run.problem === 'not-found' ? pageText.notFound() : pageText.couldNotRun();
            addAlert('danger', title, run.problem === 'not-found' ? [] : [run.message || run.problem]);
            return;
        }
        const table = known || byKey;
        const errors = run.errors;
        if (errors.length === 0 && run.status !== 0) {
            const said = [...run.other, run.message].filter(l => l && l.trim());
            addAlert('danger', said.join('\n') || pageText.couldNotRun(), []);
            return;
        }
        const held = [run, ...earlier].map(busyError).find(Boolean);
        if (held) {
            const advice = busyAdvice(held.holder, accessText);
            addAlert('danger', advice.title, advice.lines);
            return;
        }
        if (errors.some(e => e.kind === 'no_ups')) {
            const advice = await explainAccess([run, ...earlier], searched);
            if (advice) {
                addAlert('danger', advice.title, advice.lines);
                return;
            }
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
            addAlert('danger', item ? rowLabel(item) + ': ' + error.message : error.message, []);
        }
        if (errors.some(e => lostKinds.has(e.kind))) setLost(true);
    }, [addAlert, byKey, explainAccess, T]);

    // What varnelctl said besides its result (the notice that a change was not recorded).
    const noticesOf = run => run.messages.filter(m => m.level === 'notice').map(m => m.text);

    const progressOf = useCallback(label => p => {
        let text = label;
        if (p.step === 'wait') text = pageText.waiting(holderText(p.holder, accessText), p.seconds ?? 0);
        else if (p.step === 'write') text = format(T.progressWriting, p.done, p.total);
        else if (p.step === 'read' || p.step === 'read back') text = format(T.progressReading, p.done, p.total);
        const counted = p.step !== 'wait' && p.total > 0;
        setBusy({ label: text, done: counted ? p.done : 0, total: counted ? p.total : 0 });
    }, [T]);

    // One connect: varnelctl show on `where` ("" the whole search, "USB", or a port). Resolves
    // with the run; a UPS found replaces the description and the typed values. The page stays
    // busy until the caller has said what happened.
    const showOn = useCallback(async (where, label) => {
        setBusy({ label, done: 0, total: 0 });
        const run = await runVarnelctl(['show'], { language, port: where, onProgress: progressOf(label) });
        const result = run.result;
        if (result && result.items) {
            setUps(result);
            setEdits({});
            setLost(false);
            rememberPort(result.port);
        }
        return run;
    }, [progressOf]);

    // Auto Connect (and Reload): the port typed, or varnelctl's whole search, which sends the
    // status query to every serial port. A UPS held by another program keeps what the page has.
    const connect = useCallback(async typedPort => {
        setAlerts([]);
        setInvalid({});
        setResults({});
        const run = await showOn(typedPort, typedPort ? T.reading : T.connecting);
        if (run.result && run.result.items) {
            if (run.status !== 0) await reportFailure(run, itemsByKey(run.result.items));
        } else {
            if (!busyError(run)) setUps(null);
            await reportFailure(run, {}, typedPort ? [typedPort] : []);
        }
        setBusy(null);
    }, [showOn, reportFailure, T]);

    // Opening the page: USB and the port used last, and no other serial port.
    const search = useCallback(async () => {
        const last = lastPort();
        const places = last && last !== 'USB' ? [last, 'USB'] : ['USB'];
        const runs = [];
        for (const where of places) {
            const run = await showOn(where, T.reading);
            if (run.result && run.result.items) {
                if (run.status !== 0) await reportFailure(run, itemsByKey(run.result.items));
                setBusy(null);
                return;
            }
            runs.push(run);
        }
        // What the port used last says comes first: it is where the UPS was.
        await reportFailure(runs[0], {}, places, runs.slice(1));
        setBusy(null);
    }, [showOn, reportFailure, T]);

    useEffect(() => {
        runVarnelctl(['texts'], { language }).then(run => {
            if (run.result && run.result.texts) setWindowTexts(run.result.texts);
        });
        search();
    // Opening the page searches once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);

    const setValues = useCallback(values => {
        setEdits(e => ({ ...e, ...values }));
        setInvalid(i => {
            const n = { ...i };
            for (const k of Object.keys(values)) delete n[k];
            return n;
        });
    }, []);

    // Save to UPS: compare first (reads only), then show the list before anything is written.
    const saveToUps = async () => {
        const keys = changedKeys(edits, byKey);
        setInvalid({});
        setResults({});
        if (keys.length === 0) {
            addAlert('info', pageText.noChange());
            return;
        }
        const assignments = keys.map(key => key + '=' + edits[key]);
        const label = format(T.progressReading, 0, keys.length);
        setBusy({ label, done: 0, total: 0 });
        const run = await runVarnelctl(['--yes', 'set', '--check', '--', ...assignments],
                                       { language, port, onProgress: progressOf(label) });
        setBusy(null);
        const refused = {};
        for (const e of run.errors)
            if (e.key && e.kind === 'invalid_value') refused[e.key] = e.message;
        if (Object.keys(refused).length) {
            setInvalid(refused);
            setFocusKey(Object.keys(refused)[0]);
            await reportFailure(run);
            return;
        }
        if (run.status !== 0 || !run.result) {
            await reportFailure(run);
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
        const label = format(T.progressWriting, 0, changes.length);
        setBusy({ label, done: 0, total: changes.length });
        const run = await runVarnelctl(['--yes', 'set', '--', ...assignments],
                                       { language, port, onProgress: progressOf(label) });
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
        // The notice that a change was not recorded goes with "Written", never alone.
        const notices = noticesOf(run);
        const written = result.written || [];
        if (written.length)
            addAlert(run.status === 0 ? 'success' : 'warning',
                     pageText.writtenCount(written.map(k => rowLabel(byKey[k] || { key: k })).join(', ')), notices);
        else if (notices.length)
            addAlert('warning', notices[0], notices.slice(1));
        if (run.status !== 0) await reportFailure(run);
    };

    const saveFile = async () => {
        const label = format(T.progressReading, 0, items.length);
        setBusy({ label, done: 0, total: 0 });
        const run = await runVarnelctl(['save', '-'], { language, port, onProgress: progressOf(label) });
        setBusy(null);
        if (run.status === 0 && run.result && typeof run.result.content === 'string') {
            const blob = new Blob([run.result.content], { type: 'application/octet-stream' });
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = settingsFileName(ups && ups.model);
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }
        if (run.status !== 0) await reportFailure(run);
    };

    const loadFile = async file => {
        const content = await file.text();
        const label = format(T.progressReading, 0, items.length);
        setBusy({ label, done: 0, total: 0 });
        const run = await runVarnelctl(['load', '/dev/stdin'],
                                       { language, port, input: content, onProgress: progressOf(label) });
        setBusy(null);
        const result = run.result || {};
        // The lines the file could not set, in file order: what varnelctl did not use and what it
        // passes over (a setting this UPS cannot take from a file), as the window names both.
        const problems = [...(result.problems || []), ...(result.passed_over || [])]
                .sort((a, b) => a.line - b.line);
        const taken = {};
        for (const d of result.differences || []) {
            if (d.file !== undefined && d.file !== null) taken[d.key] = d.file;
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
        const onlyLines = problems.length && run.errors.every(e => e.kind === 'invalid_value' || e.kind === 'unknown_key');
        if (run.status !== 0 && !onlyLines) await reportFailure(run);
        else if (Object.keys(taken).length) addAlert('info', pageText.loadedFrom(file.name));
    };

    // An action: a page's own button or edit (the raw command, the status query), whose answer
    // the row shows; or a setting's action (clock, log, battery counter), after which the row
    // shows the state the UPS reports. Resolves with the answer to show, if any.
    const action = async (item, argument) => {
        const input = item.input || {};
        const go = async () => {
            const command = [...(input.command || [])];
            if (argument !== undefined) command.push(argument);
            const label = input.text || rowLabel(item);
            setBusy({ label, done: 0, total: 0 });
            const run = await runVarnelctl(['--yes', ...command], { language, port, onProgress: progressOf(label) });
            setBusy(null);
            if (run.status !== 0) {
                await reportFailure(run);
                return item.pageAction ? '' : undefined;
            }
            if (item.pageAction) return run.result ? String(run.result.answer ?? '') : '';
            setResults(r => ({ ...r, [item.key]: 'written' }));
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
            const run = await runVarnelctl(['--yes', 'restore-defaults'],
                                           { language, port, onProgress: progressOf(T.restoring) });
            setBusy(null);
            if (run.result && run.result.items) {
                setUps(u => ({ ...(u || {}), ...run.result }));
                setEdits({});
            }
            if (run.status !== 0) await reportFailure(run);
        },
    });

    return {
        T, ups, items, byKey, valueOfKey, setValues, invalid, results, alerts, closeAlert, busy, lost,
        review, cancelReview: () => setReview(null), question, answer, focusKey, setFocusKey,
        connect, saveToUps, write, saveFile, loadFile, action, restore,
    };
}
