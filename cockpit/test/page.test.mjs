// The page in a real headless Chromium, through a real cockpit-ws with a local session, running
// the built varnelctl against virtual UPSs on pseudo-terminals.
// Usage: node --test page.test.mjs   (VARNEL_BIN: the folder of varnelctl, VARNEL_VUPS: varnel-vups,
// VARNEL_PAGE: the built page)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as rig from './harness.mjs';

const bin = process.env.VARNEL_BIN;
const vupsProgram = process.env.VARNEL_VUPS;
const built = process.env.VARNEL_PAGE;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-page-test-'));

let cockpit;
let browser;
// Every varnelctl command line the page runs, one a line with its exit status: the page's
// varnelctl is a wrapper that runs the built one and writes them here.
const calls = path.join(work, 'calls.txt');

before(async () => {
    const wrapper = path.join(work, 'bin');
    fs.mkdirSync(wrapper);
    fs.writeFileSync(path.join(wrapper, 'varnelctl'),
                     `#!/bin/sh\n'${path.join(bin, 'varnelctl')}' "$@"\nstatus=$?\n` +
                     `printf '%s %s\\n' "$status" "$*" >>'${calls}'\nexit $status\n`,
                     { mode: 0o755 });
    cockpit = await rig.startCockpit({ page: built, binDir: wrapper });
    browser = await rig.startBrowser();
});

after(async () => {
    if (browser) await browser.close();
    if (cockpit) await cockpit.stop();
    rig.stopAll();
    fs.rmSync(work, { recursive: true, force: true });
});

// --- helpers ---------------------------------------------------------------------------------

// Each case has its own virtual UPS and browser context; a few run at once (their time is mostly
// the serial link's waiting).
const slot = rig.limiter(4);

// Runs fn({ups, page}) with a virtual UPS of these options and, unless `connect` is false, the
// page connected to it.
function withUps(args, fn, { lang = 'en', downloads = null, connect = true, ready = false } = {}) {
    return slot(async () => {
        const ups = await rig.startVups(vupsProgram, work, args);
        let page = null;
        try {
            page = connect ? await open(ups.pty, lang, downloads) : await rig.openPage(browser, cockpit, lang, downloads);
            if (!connect && ready) {
                await page.waitForSelector('#varnel-port');
                await idle(page);
            }
            return await fn({ ups, page });
        } finally {
            if (page) await page.closeContext();
            await ups.stop();
        }
    });
}

const aria = (name, role) => `::-p-aria([name=${JSON.stringify(name)}]${role ? `[role="${role}"]` : ''})`;

const idle = rig.idle;

// Opens the page (which searches by itself first), then connects to the UPS on `pty`.
async function open(pty, lang = 'en', downloads = null) {
    const page = await rig.openPage(browser, cockpit, lang, downloads);
    page.on('pageerror', e => { page.errors = (page.errors || []).concat(e.message) });
    await page.waitForSelector('#varnel-port');
    await idle(page);
    await rig.connectTo(page, pty);
    return page;
}

async function show(pty, lang = 'en') {
    const run = await rig.varnelctl(bin, ['--port', pty, '--json', 'show'], { LANGUAGE: lang });
    return JSON.parse(run.stdout);
}

// What an input shows: the text of an edit, the chosen option's text of a list, "on"/"off"/""
// for a check box.
async function inputValue(page, key) {
    return page.evaluate(k => {
        const id = 'setting-' + k.replace(/[^A-Za-z0-9_-]/g, '_');
        const element = document.getElementById(id);
        if (!element) return null;
        if (element.type === 'checkbox') return element.indeterminate ? '' : element.checked ? 'on' : 'off';
        if (element.tagName === 'SELECT') return element.selectedOptions[0]?.textContent ?? '';
        return element.value;
    }, key);
}

// What the input of a setting of `show` should show, from its description alone.
function expectedShown(item, valuesByKey) {
    const input = item.input;
    switch (input.kind) {
    case 'choice': {
        const option = input.options.find(o => o.sets
            ? Object.entries(o.sets).every(([k, v]) => valuesByKey[k] === v)
            : o.value === item.value);
        return option ? option.text : '';
    }
    case 'check': return item.value === input.checked ? 'on' : 'off';
    case 'number': return input.prefix && item.value.startsWith(input.prefix) ? item.value.slice(input.prefix.length) : item.value;
    case 'time': {
        if (item.value === input.disabled_value) return input.units.find(u => u.value === 'disabled').text;
        return undefined;
    }
    default: return item.value;
    }
}

async function setInput(page, key, value) {
    const id = '#setting-' + key.replace(/[^A-Za-z0-9_-]/g, '_');
    const tag = await page.$eval(id, e => e.tagName);
    await showTabOf(page, key);
    if (tag === 'SELECT') {
        const option = await page.$eval(id, (e, text) => [...e.options].find(o => o.textContent === text)?.value, value);
        await page.select(id, option);
    } else {
        await page.focus(id);
        await page.keyboard.down('Control');
        await page.keyboard.press('a');
        await page.keyboard.up('Control');
        await page.keyboard.press('Backspace');
        await page.type(id, value);
    }
}

async function showTabOf(page, key) {
    await page.evaluate(k => {
        const id = 'setting-' + k.replace(/[^A-Za-z0-9_-]/g, '_');
        const panel = document.getElementById(id)?.closest('[role=tabpanel]');
        if (panel && panel.hidden) document.querySelector(`[aria-controls="${panel.id}"]`)?.click();
    }, key);
}

async function click(page, name, role = 'button') {
    const handle = await page.waitForSelector(aria(name, role));
    await handle.click();
}

// Save to UPS, then Write in its dialog; resolves, once the page is at rest, with the number of
// commands the UPS had received when Write was pressed.
async function saveAndWrite(page, ups) {
    await click(page, 'Save to UPS');
    await page.waitForSelector('[role=dialog]');
    const atWrite = ups.commands().length;
    await click(page, 'Write');
    await page.waitForFunction(() => !document.querySelector('[role=dialog]'));
    await idle(page);
    return atWrite;
}

// The varnelctl command lines run so far, without their exit status and the output option the
// page always gives first (a line without it is kept whole, and so matches nothing expected).
function callLines() {
    if (!fs.existsSync(calls)) return [];
    return fs.readFileSync(calls, 'utf8').split('\n').filter(Boolean)
            .map(l => l.replace(/^\d+ --json-lines /, ''));
}


// --- tests -----------------------------------------------------------------------------------

const both = { concurrency: true };

describe('the UPS page', both, () => {
describe('reading', both, () => {
    test("a read shows the profile's values, with the port, model and firmware", () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const expected = await show(ups.pty);
            assert.equal(await page.$eval('#varnel-ups-model', e => e.textContent), expected.model);
            assert.equal(await page.$eval('#varnel-ups-firmware', e => e.textContent), expected.firmware);
            assert.equal(await page.$eval('#varnel-ups-port', e => e.textContent), ups.pty);
            const values = Object.fromEntries(expected.items.map(i => [i.key, i.value]));
            const shown = [];
            for (const item of expected.items) {
                if (!item.known || !item.input || item.part_of || !item.page) continue;
                if (['action', 'flags'].includes(item.input.kind)) continue;
                const want = expectedShown(item, values);
                if (want !== undefined) shown.push([item.key, await inputValue(page, item.key), want]);
            }
            assert.ok(shown.length > 30, `only ${shown.length} settings compared`);
            for (const [key, got, want] of shown) assert.equal(got, want, `setting ${key}`);
            assert.deepEqual(page.errors || [], []);
        }));

    // At a serial line's own pace (2400 baud) the read takes seconds, so the page has steps to
    // show whatever the machine's speed; on an unpaced pseudo-terminal it can end between repaints.
    test('the progress bar rises while the settings are read', () =>
        withUps(['--profile', 'zc-dk', '--baud', '2400'], async ({ ups, page }) => {
            await page.waitForSelector('#varnel-port');
            await idle(page);
            await page.evaluate(() => {
                window.progressSeen = [];
                new MutationObserver(() => {
                    const bar = document.querySelector('[role=progressbar]');
                    if (bar) window.progressSeen.push(Number(bar.getAttribute('aria-valuenow')));
                }).observe(document.body, { subtree: true, childList: true, attributes: true });
            });
            await page.type('#varnel-port', ups.pty);
            await click(page, 'Auto Connect');
            await page.waitForSelector('[role=progressbar]');
            await idle(page);
            const seen = await page.evaluate(() => window.progressSeen);
            const rising = seen.filter(v => v > 0);
            assert.ok(rising.length >= 3, `progress values ${seen}`);
            for (let i = 1; i < rising.length; i++) assert.ok(rising[i] >= rising[i - 1], `progress ${rising}`);
        }, { connect: false }));

    test('a UPS unplugged in the middle of the read is named, and Save to UPS waits for a new connect', () =>
        withUps(['--profile', 'zc-4dk', '--unplug-after', '30'], async ({ page }) => {
            // The same read by varnelctl alone, on a UPS unplugged at the same command.
            const reference = await rig.startVups(vupsProgram, work, ['--profile', 'zc-4dk', '--unplug-after', '30']);
            let expected;
            try {
                expected = JSON.parse((await rig.varnelctl(bin, ['--port', reference.pty, '--json', 'show'])).stdout);
            } finally {
                await reference.stop();
            }
            const lost = expected.errors.filter(e => e.kind === 'link_lost');
            assert.equal(lost.length, 1, JSON.stringify(expected.errors));
            const words = t => t.replace(/^Danger alert:/, '').replace(/\s+/g, ' ').trim();
            assert.deepEqual((await rig.alertTexts(page)).map(words), expected.errors.map(e => words(e.message)));
            for (const name of ['Save to UPS', 'Save File'])
                assert.equal(await page.$eval(aria(name, 'button'), b => b.disabled), true, name);
            assert.equal(await page.$eval('#varnel-load-file', e => e.disabled), true);
            assert.equal(await page.$eval('label[for=varnel-load-file]', l => l.getAttribute('aria-disabled')), 'true');
        }));

    test('opening the page searches USB and the port used last; only Auto Connect searches every serial port', () =>
        withUps(['--profile', 'zc-dk'], async ({ ups, page }) => {
            // The page connected to the typed port; a new tab of the same browser finds it there.
            const tab = await page.browserContext().newPage();
            tab.setDefaultTimeout(60000);
            const mark = callLines().length;
            try {
                await tab.goto(cockpit.url('/cockpit/@localhost/varnel/index.html'), { waitUntil: 'domcontentloaded' });
                await tab.waitForSelector('#varnel-port');
                await idle(tab);
                await tab.waitForSelector('#varnel-ups-port');
                assert.equal(await tab.$eval('#varnel-ups-port', e => e.textContent), ups.pty);
                // (Other cases run meanwhile, and a pseudo-terminal's name comes back: only this
                // tab's opening counts.)
                const mine = callLines().slice(mark).filter(l => l.includes(ups.pty));
                assert.deepEqual(mine, [`--port ${ups.pty} show`]);
                // No opening ran the whole search (a show with no port option).
                assert.deepEqual(callLines().filter(l => /(^| )show$/.test(l) && !/--(port|usb)\b/.test(l)), []);
                assert.ok(callLines().includes('--usb show'));
            } finally {
                await tab.close();
            }
        }));

    test("the status query of a page answers in its row, as the raw command does, and writes nothing", () =>
        withUps(['--profile', 'kt-pm'], async ({ ups, page }) => {
            const expected = await show(ups.pty);
            const action = expected.page_actions.find(a => a.name === 'read_status');
            assert.ok(action, 'kt-pm offers no status query');
            const direct = JSON.parse((await rig.varnelctl(bin, ['--port', ups.pty, '--json', ...action.input.command])).stdout);
            const button = await page.waitForSelector('#setting-action-read_status-button');
            await button.click();
            const answer = await page.waitForSelector(`output${aria(action.input.text)}`);
            await idle(page);
            assert.equal(await answer.evaluate(e => e.textContent), direct.answer);
            assert.deepEqual(await rig.alertTexts(page), []);
            assert.deepEqual(await page.$$eval('.varnel-result', l => l.map(e => e.textContent)), []);
            assert.ok(!callLines().some(l => l.includes('action-read_status')), 'the page asked for the action as a setting');
        }));
});

describe('reading, what the UPS does not answer', both, () => {
    test('a port another program holds is its own message, naming the holder, and nothing is shown as read', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            // flock(1) takes the lock varnelctl takes on a port it uses.
            const holder = spawn('flock', [ups.pty, 'sleep', '120'], { stdio: 'ignore' });
            try {
                await new Promise(r => setTimeout(r, 300));
                await page.$eval('#varnel-port', e => e.select());
                await page.type('#varnel-port', ups.pty);
                await click(page, 'Auto Connect');
                await page.waitForFunction(() => document.querySelector('[role=alert]'));
                await idle(page);
                const expected = JSON.parse((await rig.varnelctl(bin, ['--port', ups.pty, '--json', 'identify'])).stdout);
                const words = t => t.replace(/\s+/g, ' ').trim();
                const shown = (await rig.alertTexts(page)).map(t => words(t.replace(/^Danger alert:/, '')));
                const busy = expected.errors.find(e => e.kind === 'busy');
                assert.ok(busy, `varnelctl did not report the port busy: ${JSON.stringify(expected.errors)}`);
                // A holder that is not one of Varnel's programs: named, and not waited for.
                assert.equal(shown.length, 1, `alerts: ${shown}`);
                assert.match(shown[0], new RegExp(`^The UPS is in use by .*${busy.holder.pid}`));
                assert.match(shown[0], /does not wait/);
                assert.equal(await page.$('[role=tab]'), null);
            } finally {
                holder.kill();
            }
        }, { connect: false, ready: true }));

    test('a UPS held at Save to UPS keeps the connection and what was typed, and disables nothing', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            await setInput(page, 'RBD', '045');
            const holder = spawn('flock', [ups.pty, 'sleep', '120'], { stdio: 'ignore' });
            try {
                await new Promise(r => setTimeout(r, 300));
                await click(page, 'Save to UPS');
                await page.waitForFunction(() => document.querySelector('[role=alert]'));
                await idle(page);
                assert.match((await rig.alertTexts(page)).join('\n'), /The UPS is in use by/);
                assert.equal(await inputValue(page, 'RBD'), '045');
                assert.ok(await page.$('#varnel-ups-model'));
                for (const name of ['Save to UPS', 'Save File', 'Reload from UPS'])
                    assert.equal(await page.$eval(aria(name, 'button'), b => b.disabled), false, name);
                assert.equal(await page.$eval('label[for=varnel-load-file]', l => l.getAttribute('aria-disabled')), 'false');
            } finally {
                holder.kill();
            }
        }));

    test('a setting whose read is refused shows "Not read" and no value, and is named', () =>
        withUps(['--profile', 'zc-4dk', '--nak', 'Rbd ?'], async ({ ups, page }) => {
            const expected = await show(ups.pty);
            const rbd = expected.items.find(i => i.key === 'RBD');
            assert.equal(rbd.known, false);
            await showTabOf(page, 'RBD');
            assert.equal(await inputValue(page, 'RBD'), '');
            assert.equal(await page.$eval('#setting-RBD-helper', e => e.textContent), 'Not read');
            assert.ok((await rig.alertTexts(page)).some(t => t.includes(rbd.row)), 'no alert names the setting');
            // The others are read.
            assert.equal(await inputValue(page, 'DBU'), expected.items.find(i => i.key === 'DBU').value);
        }));
});

describe('saving to the UPS', both, () => {
    test('Save to UPS reads only until Write, then writes exactly the changed settings', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const reads = new Set(ups.commands());
            const changes = { RBD: '045', DBU: '010', MemRMemW: 'Rack 4' };
            for (const [key, value] of Object.entries(changes)) await setInput(page, key, value);
            // Typed back to what it was: not a change.
            await setInput(page, 'DBS', await inputValue(page, 'DBS'));

            const before = ups.commands().length;
            await click(page, 'Save to UPS');
            const dialog = await page.waitForSelector('[role=dialog]');
            const rows = await dialog.$$eval('tbody tr', trs => trs.map(tr => [...tr.cells].map(c => c.textContent)));
            const expected = await show(ups.pty);
            const byKey = Object.fromEntries(expected.items.map(i => [i.key, i]));
            assert.deepEqual(rows.map(r => r[0]).sort(),
                             Object.keys(changes).map(k => byKey[k].row || byKey[k].label).sort());
            const checked = ups.commands().slice(before);
            assert.ok(checked.length > 0, 'the check sent nothing');
            assert.deepEqual(checked.filter(c => !reads.has(c)), [], 'a write before Write');

            // Cancel sends nothing more.
            await click(page, 'Cancel');
            await page.waitForFunction(() => !document.querySelector('[role=dialog]'));
            const cancelled = ups.commands().length;
            await new Promise(r => setTimeout(r, 300));
            assert.equal(ups.commands().length, cancelled);

            const atWrite = await saveAndWrite(page, ups);
            const writes = ups.commands().slice(atWrite).filter(c => !reads.has(c));

            // The same writes as varnelctl set of these values on a UPS of the same profile.
            await withReference(async reference => {
                const args = Object.entries(changes).map(([k, v]) => `${k}=${v}`);
                const start = reference.commands().length;
                await rig.varnelctl(bin, ['--port', reference.pty, '--json', '--yes', 'set', '--', ...args]);
                assert.deepEqual(writes, reference.commands().slice(start).filter(c => !reads.has(c)));
            });
            assert.equal(new Set(writes).size, writes.length, 'a write sent twice');

            const after = await show(ups.pty);
            for (const item of after.items)
                if (changes[item.key] === undefined && item.savable) assert.equal(item.value, byKey[item.key].value, `${item.key} changed`);
            assert.equal(after.items.find(i => i.key === 'RBD').value, '045');
            assert.equal(after.items.find(i => i.key === 'MemRMemW').value.trimEnd(), 'Rack 4');
            assert.deepEqual(await rig.alertTexts(page), []);
        }));

    test('a refused write is named while the other settings take', () =>
        withUps(['--profile', 'zc-4dk', '--nak', 'RBD*'], async ({ ups, page }) => {
            await setInput(page, 'RBD', '045');
            await setInput(page, 'DBU', '010');
            await saveAndWrite(page, ups);
            const expected = await show(ups.pty);
            const rbd = expected.items.find(i => i.key === 'RBD');
            const texts = await rig.alertTexts(page);
            assert.ok(texts.some(t => t.includes(rbd.row || rbd.label)), `alerts: ${texts}`);
            assert.equal(rbd.value, '000');
            assert.equal(expected.items.find(i => i.key === 'DBU').value, '010');
        }));

    test('a UPS lost during the write is named, with what was written and what was not', async () => {
        const changes = { RBD: '045', DBU: '010' };
        const writeUpTo = async (page, ups) => {
            for (const [key, value] of Object.entries(changes)) await setInput(page, key, value);
            return saveAndWrite(page, ups);
        };
        // The same steps on a UPS that stays: where the first write falls in its traffic.
        const unplugAfter = await withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const reads = new Set(ups.commands());
            const atWrite = await writeUpTo(page, ups);
            const first = ups.commands().slice(atWrite).findIndex(c => !reads.has(c));
            assert.ok(first >= 0, 'no write sent');
            return atWrite + first + 1;
        });
        // Then a UPS that answers that first write and is gone at the next command.
        await withUps(['--profile', 'zc-4dk', '--unplug-after', String(unplugAfter)], async ({ ups, page }) => {
            await writeUpTo(page, ups);
            assert.ok((await rig.alertTexts(page)).length >= 1, 'no alert');
            const results = await page.$$eval('.varnel-result', list => list.map(e => e.textContent));
            assert.deepEqual(results.filter(r => r === 'Written').length, 1, `results: ${results}`);
            assert.equal(results.length, 2, `results: ${results}`);
            assert.equal(await page.$eval(aria('Save to UPS', 'button'), b => b.disabled), true);
            assert.equal(await page.$eval('label[for=varnel-load-file]', l => l.getAttribute('aria-disabled')), 'true');
        });
    });

    test('a value the rule refuses marks its input with the message, and nothing is written', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const reads = new Set(ups.commands());
            await setInput(page, 'RBD', '999999');
            await click(page, 'Save to UPS');
            await page.waitForSelector('#setting-RBD[aria-invalid=true]');
            const message = await page.$eval('#setting-RBD-helper', e => e.textContent);
            assert.match(message, /\S/);
            assert.equal(await page.$('[role=dialog]'), null);
            assert.deepEqual(ups.commands().filter(c => !reads.has(c)), []);
        }));

    test('a memo holding shell syntax is written as text', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const memo = '$(touch x)`touch x`';
            await setInput(page, 'MemRMemW', memo);
            await saveAndWrite(page, ups);
            const after = await show(ups.pty);
            assert.equal(after.items.find(i => i.key === 'MemRMemW').value.trimEnd(), memo);
            for (const dir of [work, cockpit.dir, os.homedir()])
                assert.equal(fs.existsSync(path.join(dir, 'x')), false, `${dir}/x exists`);
        }));
});

describe('files', both, () => {
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    test('Save File downloads what varnelctl save writes, byte for byte', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            await click(page, 'Save File');
            let files = [];
            for (let i = 0; i < 300 && !files.some(f => f.endsWith('.dat')); i++) {
                await new Promise(r => setTimeout(r, 100));
                files = fs.readdirSync(downloads);
            }
            const name = files.find(f => f.endsWith('.dat'));
            assert.ok(name, `downloads: ${files}`);
            const saved = path.join(work, 'saved.dat');
            const run = await rig.varnelctl(bin, ['--port', ups.pty, 'save', saved]);
            assert.equal(run.status, 0);
            assert.deepEqual(fs.readFileSync(path.join(downloads, name)), fs.readFileSync(saved));
        }, { downloads }));

    test('Load File puts the values into the inputs and names every unusable line', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const file = path.join(work, 'upload.dat');
            const saved = path.join(work, 'base.dat');
            await rig.varnelctl(bin, ['--port', ups.pty, 'save', saved]);
            const lines = fs.readFileSync(saved, 'utf8').split('\n').filter(l => l && !l.startsWith('RBD,'));
            lines.push('RBD,045', 'NOSUCHKEY,1', 'DBU,abc', 'DLOG,1');
            fs.writeFileSync(file, lines.join('\n') + '\n');
            const input = await page.$('#varnel-load-file');
            await input.uploadFile(file);
            await page.waitForFunction(() => document.querySelector('[role=alert]'));
            await idle(page);
            assert.equal(await inputValue(page, 'RBD'), '045');
            const text = (await rig.alertTexts(page)).join('\n');
            const dbu = (await show(ups.pty)).items.find(i => i.key === 'DBU');
            const log = (await show(ups.pty)).items.find(i => i.key === 'DLOG');
            assert.match(text, new RegExp(`\\b${lines.length - 2}\\b[^\\n]*NOSUCHKEY`));
            assert.match(text, new RegExp(`\\b${lines.length - 1}\\b[^\\n]*${dbu.row}`));
            // A line for an action is passed over by varnelctl, and named as the window names it.
            assert.match(text, new RegExp(`\\b${lines.length}\\b[^\\n]*${log.row}`));
        }));
});

describe('in the console', both, () => {
    test('the shell lists "UPS" among its tools and shows the page in its frame', () =>
        slot(async () => {
            const context = await browser.createBrowserContext();
            try {
                const page = await context.newPage();
                // The whole shell loads here, beside the other tabs' work: the rig's usual wait.
                page.setDefaultTimeout(60000);
                await page.goto(cockpit.url('/'), { waitUntil: 'domcontentloaded' });
                const link = await page.waitForSelector('::-p-aria([name="UPS"][role="link"])');
                await link.click();
                // The shell may replace the page's frame while it settles, so each look finds
                // the frame anew; a frame handle taken too early would wait on a detached frame.
                const inFrame = 'iframe[src*="/varnel/index.html"]';
                await page.waitForFunction(selector => {
                    const doc = document.querySelector(selector)?.contentDocument;
                    return doc?.querySelector('#varnel-port')
                        && [...doc.querySelectorAll('button')].some(b => b.textContent === 'Auto Connect');
                }, {}, inFrame).catch(async error => {
                    const shown = await page.evaluate(
                        selector => document.querySelector(selector)?.contentDocument?.body?.innerText, inFrame)
                        .catch(() => undefined);
                    throw new Error(`the page in the shell's frame shows: ${JSON.stringify(shown)}`,
                                    { cause: error });
                });
                const frame = await (await page.$(inFrame)).contentFrame();
                await frame.waitForSelector('::-p-aria([name="Auto Connect"][role="button"])');
                await frame.waitForSelector('::-p-aria([name="Port"][role="textbox"])');
            } finally {
                await context.close();
            }
        }));
});

describe('languages and accessibility', both, () => {
    for (const [lang, cookie] of [['ja', 'ja'], ['zh_CN', 'zh-cn']]) {
        test(`in ${lang} the tabs, rows and buttons carry varnelctl's texts`, () =>
            withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
                const expected = await show(ups.pty, lang);
                const english = await show(ups.pty, 'en');
                const tabs = await page.$$eval('[role=tab]', t => t.map(e => e.textContent));
                assert.deepEqual(tabs, (expected.pages || []).map(p => p.title));
                assert.notDeepEqual(tabs, (english.pages || []).map(p => p.title));
                const rbd = expected.items.find(i => i.key === 'RBD');
                await showTabOf(page, 'RBD');
                await page.waitForSelector(aria(rbd.row));
                const texts = JSON.parse((await rig.varnelctl(bin, ['--json', 'texts'], { LANGUAGE: lang })).stdout).texts;
                for (const id of ['auto_connect', 'reload', 'save_to_ups', 'save_file'])
                    await page.waitForSelector(aria(texts[id], 'button'));
                await page.waitForSelector(aria(texts.port, 'textbox'));
                assert.equal(await page.$eval('label[for=varnel-load-file]', l => l.textContent), texts.load_file);
            }, { lang: cookie }));
    }

    test('every row has its accessible name, and axe finds no serious or critical violation', () =>
        withUps(['--profile', 'zc-4dk'], async ({ ups, page }) => {
            const expected = await show(ups.pty);
            const axe = fs.readFileSync(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
            await page.evaluate(axe);
            const tabs = await page.$$('[role=tab]');
            const found = [];
            for (let i = 0; i < Math.max(1, tabs.length); i++) {
                if (tabs[i]) await tabs[i].click();
                const pageId = expected.pages[i].id;
                for (const item of expected.items) {
                    if (!item.page || item.page.id !== pageId || item.part_of || !item.input) continue;
                    const kind = item.input.kind;
                    const name = kind === 'flags' ? `${item.row}: ${item.input.flags[0]}`
                        : kind === 'action' ? `${item.row}: ${item.input.text}` : item.row;
                    assert.ok(await page.$(aria(name)), `no input named "${name}" (${item.key})`);
                }
                const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
                for (const v of result.violations)
                    if (v.impact === 'serious' || v.impact === 'critical')
                        found.push(`${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
            }
            assert.deepEqual([...new Set(found)], []);
        }));
});
});

// A second virtual UPS of the same profile, for what varnelctl alone does with it.
async function withReference(fn) {
    const reference = await rig.startVups(vupsProgram, work, ['--profile', 'zc-4dk']);
    try {
        return await fn(reference);
    } finally {
        await reference.stop();
    }
}
