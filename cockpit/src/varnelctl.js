// Runs varnelctl on the server through Cockpit's bridge and hands back its JSON.
//
// varnelctl writes its progress to standard error, one JSON object a line, and its result to
// standard output as one JSON object, after everything else. Cockpit 287's spawn can give standard
// error whole at the end ("message") or merged into the output ("out"); only the second lets the
// progress arrive while it happens, so the page takes the merged stream and separates it again:
// progress lines are recognised by their shape, message lines ({"message": {"text": ...}}) are
// kept as their text for a person, and the result is the JSON object that ends the output.
import cockpit from 'cockpit';

// The value of varnelctl's LANGUAGE for Cockpit's language ("ja", "zh_CN", "en", ...).
export function languageOf(cockpitLanguage) {
    const lang = (cockpitLanguage || 'en').replace('-', '_');
    if (lang.startsWith('ja')) return 'ja';
    if (lang.startsWith('zh')) return 'zh_CN';
    return 'en';
}

// The options that make varnelctl use the port the page connected to, so that later commands do
// not search again; "" searches.
export function portArguments(port) {
    if (!port) return [];
    if (port === 'USB') return ['--usb'];
    return ['--port', port];
}

// A progress line's {step, done, total}, or null for any other line.
export function progressOf(line) {
    const text = line.trim();
    if (!text.startsWith('{"progress"')) return null;
    try {
        const value = JSON.parse(text);
        const p = value && value.progress;
        if (p && typeof p.done === 'number' && typeof p.total === 'number') return p;
    } catch (e) {
        // not a progress line after all
    }
    return null;
}

// A message line's text, or the line itself when it is none.
export function messageOf(line) {
    const text = line.trim();
    if (!text.startsWith('{"message"')) return line;
    try {
        const value = JSON.parse(text);
        if (value && value.message && typeof value.message.text === 'string') return value.message.text;
    } catch (e) {
        // not a message line after all
    }
    return line;
}

// The JSON object that ends the output, from the lines that are not progress: the first line that
// opens an object from where the rest parses whole. null when there is none.
export function resultOf(lines) {
    for (let i = 0; i < lines.length; i++) {
        if (!lines[i].startsWith('{')) continue;
        try {
            return JSON.parse(lines.slice(i).join('\n'));
        } catch (e) {
            // a message line that happens to begin with "{"; try the next
        }
    }
    return null;
}

// Runs `varnelctl --json [port options] ARGS...` (no shell, no terminal), as root when the session
// may be, else as the user. `input` is written to its standard input (then closed).
// Resolves (never rejects) with {status, problem, message, result, lines}:
//   status  the exit status (null when it did not run or was killed),
//   problem Cockpit's problem code when the process could not be run ("not-found", ...),
//   result  the JSON object varnelctl printed, or null,
//   lines   the other text it printed (its messages for a person).
export function runVarnelctl(args, { language, port, input, onProgress } = {}) {
    const argv = ['varnelctl', '--json', ...portArguments(port), ...args];
    const options = {
        superuser: 'try',
        err: 'out',
        environ: ['LANGUAGE=' + language, 'LC_ALL=', 'LC_MESSAGES=', 'LANG=C.UTF-8'],
    };
    let pending = '';
    const kept = [];
    const takeLine = line => {
        const progress = progressOf(line);
        if (progress) {
            if (onProgress) onProgress(progress);
        } else {
            kept.push(messageOf(line));
        }
    };
    return new Promise(resolve => {
        let proc;
        try {
            proc = cockpit.spawn(argv, options);
        } catch (e) {
            resolve({ status: null, problem: 'internal-error', message: String(e), result: null, lines: [] });
            return;
        }
        proc.stream(data => {
            pending += data;
            let end;
            while ((end = pending.indexOf('\n')) >= 0) {
                takeLine(pending.slice(0, end));
                pending = pending.slice(end + 1);
            }
        });
        const finish = (status, problem, message, rest) => {
            if (rest) pending += rest;
            if (pending) pending.split('\n').forEach(takeLine);
            pending = '';
            resolve({ status, problem, message, result: resultOf(kept), lines: kept });
        };
        proc.then(rest => finish(0, null, '', rest))
                .catch((ex, rest) => finish(ex.exit_status ?? null, ex.problem || null, ex.message || '', rest));
        if (input !== undefined) proc.input(input);
    });
}
