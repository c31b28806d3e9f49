// Builds the page into one folder that Cockpit serves as the package "varnel":
// manifest.json, index.html, index.js, index.css and the translations po.LANG.js (from po/LANG.po).
// Usage: node build.mjs OUTPUT_DIR
// Everything comes from node_modules as `npm ci` installed it; nothing is downloaded.
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';
import { languages, localeScript, parsePo } from './po/po.mjs';

const here = path.dirname(url.fileURLToPath(import.meta.url));
const out = path.resolve(process.argv[2] || path.join(here, 'dist'));

// PatternFly's style sheets name their fonts beside themselves; Cockpit serves the same Red Hat
// fonts to every page from its static folder, so the page points there instead of shipping them.
const cockpitFonts = {
    name: 'cockpit-fonts',
    setup(build) {
        build.onResolve({ filter: /\.(woff2?|ttf|eot)$/ }, args => ({
            path: '../../static/fonts/' + path.basename(args.path),
            external: true,
        }));
    },
};

// cockpit.js comes from Cockpit itself (../base1/cockpit.js) and defines the global "cockpit".
const cockpitGlobal = {
    name: 'cockpit-global',
    setup(build) {
        build.onResolve({ filter: /^cockpit$/ }, () => ({ path: 'cockpit', namespace: 'cockpit-global' }));
        build.onLoad({ filter: /.*/, namespace: 'cockpit-global' }, () => ({
            contents: 'module.exports = window.cockpit;',
            loader: 'js',
        }));
    },
};

fs.mkdirSync(out, { recursive: true });
await esbuild.build({
    entryPoints: { index: path.join(here, 'src/index.jsx') },
    bundle: true,
    outdir: out,
    format: 'iife',
    target: ['es2020'],
    minify: true,
    legalComments: 'none',
    jsx: 'automatic',
    define: { 'process.env.NODE_ENV': '"production"' },
    // PatternFly's style sheets also name the photographs of its login and background
    // components, which this page does not use: they are left out, not inlined.
    loader: { '.svg': 'dataurl', '.png': 'empty', '.jpg': 'empty', '.gif': 'empty' },
    plugins: [cockpitFonts, cockpitGlobal],
    logLevel: 'warning',
});

for (const name of ['manifest.json', 'index.html'])
    fs.copyFileSync(path.join(here, name), path.join(out, name));
// Each po/LANG.po becomes the po.LANG.js that index.html loads for the session's language.
for (const language of languages()) {
    const entries = parsePo(fs.readFileSync(path.join(here, 'po', language + '.po'), 'utf8'));
    fs.writeFileSync(path.join(out, `po.${language}.js`), localeScript(language, entries));
}
