// Runs varnelctl on the server through Cockpit's bridge and hands back what it said.
//
// The page asks for --json-lines: every line of standard output is one typed JSON object
// (lines.js), the result last, nothing on standard error; the page reads progress while it
// happens and never has to tell lines apart by their shape.
import cockpit from 'cockpit';
import { collector, lineSplitter } from './lines.js';

// The value of varnelctl's LANGUAGE for Cockpit's language ("ja", "zh_CN", "en", ...).
export function languageOf(cockpitLanguage) {
    const lang = (cockpitLanguage || 'en').replace('-', '_');
    if (lang.startsWith('ja')) return 'ja';
    if (lang.startsWith('zh')) return 'zh_CN';
    return 'en';
}

// The options that make varnelctl use a port: "USB" the USB devices, a path that port, "" the
// whole search.
export function portArguments(port) {
    if (!port) return [];
    if (port === 'USB') return ['--usb'];
    return ['--port', port];
}

function spawn(argv, options, input, onLine) {
    return new Promise(resolve => {
        let proc;
        try {
            proc = cockpit.spawn(argv, options);
        } catch (e) {
            resolve({ exit: null, problem: 'internal-error', message: String(e) });
            return;
        }
        const lines = lineSplitter(onLine);
        proc.stream(data => lines.feed(data));
        proc.then(rest => {
            if (rest) lines.feed(rest);
            lines.end();
            resolve({ exit: 0, problem: null, message: '' });
        }).catch((ex, rest) => {
            if (rest) lines.feed(rest);
            lines.end();
            resolve({ exit: ex.exit_status ?? null, problem: ex.problem || null, message: ex.message || '' });
        });
        if (input !== undefined) proc.input(input);
    });
}

// Runs `varnelctl --json-lines [port options] ARGS...` (no shell, no terminal), as root when the
// session may be, else as the user. `input` is written to its standard input (then closed).
// Resolves (never rejects) with {status, problem, message, result, errors, messages, other}:
//   status   the exit status (null when it did not run or was killed),
//   problem  Cockpit's problem code when the process could not be run ("not-found", ...),
//   message  what it wrote on standard error (nothing, unless it broke),
//   result   the result object, or null,
//   errors   its error lines in order; messages its message lines ({level, text, caption}).
export async function runVarnelctl(args, { language, port, input, onProgress } = {}) {
    const environ = ['LANGUAGE=' + language, 'LC_ALL=', 'LC_MESSAGES=', 'LANG=C.UTF-8'];
    const rest = [...portArguments(port), ...args];
    const c = collector();
    const ended = await spawn(['varnelctl', '--json-lines', ...rest],
                              { superuser: 'try', err: 'message', environ }, input,
                              line => c.take(line, onProgress));
    return { ...c.run, status: c.run.status ?? ended.exit, problem: ended.problem, message: ended.message };
}
