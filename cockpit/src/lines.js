// Reading varnelctl's output. With --json-lines every line of standard output is one JSON object
// with a "type": "progress", "message", "question", "error", and "result" last (its "status" is
// the exit status, its "result" what --json prints). A varnelctl that does not know
// --json-lines yet prints its result as one JSON object over several lines after its progress
// and message lines; readOlderOutput() reads that form, which the page uses only when the
// varnelctl on the server turned --json-lines down.

const types = new Set(['progress', 'message', 'question', 'error', 'result']);

// One line as an object with a known type, or null (an empty or broken line, or another type).
export function parseLine(line) {
    const text = line.trim();
    if (!text.startsWith('{')) return null;
    let value;
    try {
        value = JSON.parse(text);
    } catch (e) {
        return null;
    }
    if (!value || typeof value !== 'object' || !types.has(value.type)) return null;
    if (value.type === 'progress' && (typeof value.done !== 'number' || typeof value.total !== 'number'))
        return null;
    return value;
}

// Splits a stream that arrives in pieces into whole lines: feed(piece) hands every complete line
// to onLine; end() hands over what is left.
export function lineSplitter(onLine) {
    let pending = '';
    return {
        feed(piece) {
            pending += piece;
            let end;
            while ((end = pending.indexOf('\n')) >= 0) {
                onLine(pending.slice(0, end));
                pending = pending.slice(end + 1);
            }
        },
        end() {
            if (pending) onLine(pending);
            pending = '';
        },
    };
}

// What a whole run said, collected from its typed lines: {status, result, errors, messages,
// questions, other}. status and result are null when no result line came (varnelctl was killed,
// or is not the one the page expects); "other" keeps the lines that carried no known type.
export function collector() {
    const run = { status: null, result: null, errors: [], messages: [], questions: [], other: [] };
    return {
        run,
        take(line, onProgress) {
            const value = parseLine(line);
            if (!value) {
                if (line.trim()) run.other.push(line);
                return;
            }
            switch (value.type) {
            case 'progress':
                if (onProgress) onProgress(value);
                break;
            case 'message':
                run.messages.push({ level: value.level, text: value.text, caption: value.caption });
                break;
            case 'question':
                run.questions.push(value);
                break;
            case 'error':
                run.errors.push(value);
                break;
            case 'result':
                run.status = value.status;
                run.result = value.result || {};
                break;
            }
        },
    };
}

// The same, from the output of a varnelctl without --json-lines (standard error merged into
// standard output): progress lines {"progress": {...}} (olderProgress reads one as it comes),
// message lines {"message": {"text"}}, the result object at the end, the errors in its "errors".
export function olderProgress(line) {
    const text = line.trim();
    if (!text.startsWith('{"progress"')) return null;
    try {
        const p = JSON.parse(text).progress;
        return p && typeof p.done === 'number' && typeof p.total === 'number' ? p : null;
    } catch (e) {
        return null;
    }
}

export function readOlderOutput(lines, status) {
    const run = { status, result: null, errors: [], messages: [], questions: [], other: [] };
    const kept = [];
    for (const line of lines) {
        const text = line.trim();
        let value = null;
        if (text.startsWith('{"message"')) {
            try { value = JSON.parse(text) } catch (e) { value = null }
        }
        if (olderProgress(line)) continue;
        if (value && value.message && typeof value.message.text === 'string') {
            run.messages.push({ level: 'notice', text: value.message.text, caption: '' });
        } else {
            kept.push(line);
        }
    }
    for (let i = 0; i < kept.length; i++) {
        if (!kept[i].startsWith('{')) continue;
        try {
            run.result = JSON.parse(kept.slice(i).join('\n'));
            run.other = kept.slice(0, i).filter(l => l.trim());
            break;
        } catch (e) {
            // a line that happens to begin with "{"; try the next
        }
    }
    if (!run.result) run.other = kept.filter(l => l.trim());
    run.errors = (run.result && Array.isArray(run.result.errors)) ? run.result.errors : [];
    // That output also repeats each error as a message line; the error says it once.
    const errorTexts = new Set(run.errors.map(e => e.message));
    run.messages = run.messages.filter(m => !errorTexts.has(m.text));
    return run;
}
