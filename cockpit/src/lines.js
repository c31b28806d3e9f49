// Reading varnelctl's output. With --json-lines every line of standard output is one JSON object
// with a "type": "progress", "message", "question", "error", and "result" last (its "status" is
// the exit status, its "result" what --json prints). The page ships with the varnelctl it runs,
// so it reads this form only.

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
