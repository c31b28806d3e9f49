// The page's own translations: the texts it marks with _('...') in src/, the template
// varnel-cockpit.pot made from them, and one LANG.po a language, which the build turns into
// the po.LANG.js that Cockpit's cockpit.locale() reads.
//   node po/po.mjs pot      rewrites po/varnel-cockpit.pot from the sources
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';

export const here = path.dirname(url.fileURLToPath(import.meta.url));
export const sources = path.join(here, '..', 'src');

// A JavaScript string literal's text ('...' with backslash escapes).
function unquote(body) {
    return body.replace(/\\(.)/g, (m, c) => ({ n: '\n', t: '\t' })[c] ?? c);
}

// The texts marked in one source: [{id, line}], in order.
export function marked(source, file = '') {
    const found = [];
    const pattern = /\b_\('((?:[^'\\\n]|\\.)*)'\)/g;
    for (const m of source.matchAll(pattern)) {
        const line = source.slice(0, m.index).split('\n').length;
        found.push({ id: unquote(m[1]), where: `${file}:${line}` });
    }
    return found;
}

// Every marked text of src/, each once with the places it is used.
export function extract(dir = sources) {
    const texts = new Map();
    for (const name of fs.readdirSync(dir).sort()) {
        if (!/\.(js|jsx)$/.test(name)) continue;
        for (const { id, where } of marked(fs.readFileSync(path.join(dir, name), 'utf8'), 'src/' + name)) {
            if (!texts.has(id)) texts.set(id, []);
            texts.get(id).push(where);
        }
    }
    return texts;
}

function quote(text) {
    return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n') + '"';
}

export function writePot(texts) {
    let out = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n';
    for (const [id, places] of texts)
        out += `\n#: ${places.join(' ')}\nmsgid ${quote(id)}\nmsgstr ""\n`;
    return out;
}

// A .po file's entries: Map msgid -> msgstr (the header, msgid "", left out). Multi-line strings
// ("..." lines after the first) are joined; comments are skipped.
export function parsePo(text) {
    const entries = new Map();
    let field = null;
    let id = null;
    let str = null;
    const flush = () => {
        if (id !== null && id !== '') entries.set(id, str ?? '');
        id = null;
        str = null;
    };
    const literal = s => JSON.parse(s);
    for (const raw of text.split('\n')) {
        const line = raw.trim();
        if (line === '' || line.startsWith('#')) continue;
        let m;
        if ((m = line.match(/^msgid\s+(".*")$/))) {
            flush();
            field = 'id';
            id = literal(m[1]);
        } else if ((m = line.match(/^msgstr\s+(".*")$/))) {
            field = 'str';
            str = literal(m[1]);
        } else if (line.startsWith('"')) {
            if (field === 'id') id += literal(line);
            else if (field === 'str') str += literal(line);
        } else {
            throw new Error(`not a line of a .po file: ${raw}`);
        }
    }
    flush();
    return entries;
}

// The po.LANG.js of a language: cockpit.locale() with every translated text.
export function localeScript(language, entries) {
    const table = { '': { 'plural-forms': '@PLURAL@', language, 'language-direction': 'ltr' } };
    for (const [id, str] of entries)
        if (str) table[id] = [null, str];
    return 'cockpit.locale(' + JSON.stringify(table, null, 1).replace('"@PLURAL@"', 'n => 0') + ');\n';
}

// The languages of po/ (their LANG.po files).
export function languages(dir = here) {
    return fs.readdirSync(dir).filter(n => /^[A-Za-z_]+\.po$/.test(n)).map(n => n.slice(0, -3)).sort();
}

if (process.argv[1] === url.fileURLToPath(import.meta.url) && process.argv[2] === 'pot')
    fs.writeFileSync(path.join(here, 'varnel-cockpit.pot'), writePot(extract()));
