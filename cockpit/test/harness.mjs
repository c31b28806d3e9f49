// The rig of the browser tests, the screenshots and the benchmark: a real cockpit-ws on a
// loopback port with a local session (the bridge runs as the user running the tests), the built
// page visible as a user page, varnelctl from the build on PATH, virtual UPSs on
// pseudo-terminals, and headless Chromium driven over the DevTools protocol.
import { spawn, execFile } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

export const chromium = process.env.VARNEL_CHROMIUM || '/usr/bin/chromium';
export const cockpitWs = process.env.VARNEL_COCKPIT_WS || '/usr/lib/cockpit/cockpit-ws';

const children = new Set();

function track(child) {
    children.add(child);
    child.on('exit', () => children.delete(child));
    return child;
}

// Ends every process the rig started (also on an interrupted run).
export function stopAll() {
    for (const child of children) {
        try { child.kill('SIGTERM') } catch (e) { /* already gone */ }
    }
}
process.on('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM'])
    process.on(signal, () => { stopAll(); process.exit(130) });

export function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
        server.on('error', reject);
    });
}

export async function waitForPort(port, ms) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
        const ok = await new Promise(resolve => {
            const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true) });
            socket.on('error', () => resolve(false));
        });
        if (ok) return;
        await new Promise(r => setTimeout(r, 50));
    }
    throw new Error(`nothing listens on 127.0.0.1:${port} after ${ms} ms`);
}

// A virtual UPS: {pty, transcript, stop(), commands()}. options: extra arguments of varnel-vups.
export async function startVups(vups, dir, args = []) {
    const transcript = path.join(dir, `transcript-${Date.now()}-${Math.random().toString(36).slice(2)}.txt`);
    const child = track(spawn(vups, ['--transcript', transcript, ...args], { stdio: ['ignore', 'pipe', 'inherit'] }));
    const pty = await new Promise((resolve, reject) => {
        const lines = readline.createInterface({ input: child.stdout });
        lines.once('line', line => resolve(line.trim()));
        child.once('exit', code => reject(new Error(`varnel-vups ${args.join(' ')} ended (${code}) before naming its pty`)));
    });
    child.stdout.resume();
    return {
        pty,
        transcript,
        // The commands received so far, in order.
        commands() {
            if (!fs.existsSync(transcript)) return [];
            return fs.readFileSync(transcript, 'utf8').split('\n').filter(Boolean)
                    .map(line => line.slice(line.indexOf('\t') + 1));
        },
        stop() {
            return new Promise(resolve => {
                if (child.exitCode !== null || child.signalCode !== null) return resolve();
                child.once('exit', () => resolve());
                child.kill('SIGTERM');
            });
        },
    };
}

// cockpit-ws with the page at dist/ and varnelctl's folder first on PATH: {url(path), dir, stop()}.
// The folder is made absolute: cockpit-ws runs varnelctl from its own working directory.
export async function startCockpit({ page, binDir }) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-cockpit-'));
    const data = path.join(dir, 'data');
    fs.mkdirSync(path.join(data, 'cockpit'), { recursive: true });
    fs.symlinkSync(path.resolve(page), path.join(data, 'cockpit', 'varnel'));
    const port = await freePort();
    const env = {
        ...process.env,
        XDG_DATA_HOME: data,
        XDG_CONFIG_DIRS: path.join(dir, 'config'),
        PATH: `${path.resolve(binDir)}:${process.env.PATH}`,
    };
    const log = fs.openSync(path.join(dir, 'cockpit-ws.log'), 'w');
    const child = track(spawn(cockpitWs, ['--no-tls', '--local-session=cockpit-bridge', '--port', String(port),
                                          '--address', '127.0.0.1'],
                              { env, stdio: ['ignore', log, log], cwd: dir }));
    await waitForPort(port, 10000);
    return {
        dir,
        base: `http://127.0.0.1:${port}`,
        url: p => `http://127.0.0.1:${port}${p}`,
        stop() {
            return new Promise(resolve => {
                if (child.exitCode !== null || child.signalCode !== null) return resolve();
                child.once('exit', () => resolve());
                child.kill('SIGTERM');
            });
        },
    };
}

export async function startBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--disable-dev-shm-usage', '--font-render-hinting=none'],
        defaultViewport: { width: 1280, height: 900 },
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Chooses the language ("en", "ja", "zh-cn") of the pages the tab opens next on the Cockpit at
// base: Cockpit keeps the choice in the cookie CockpitLang and in localStorage "cockpit.lang".
export async function setLanguage(page, base, lang) {
    await page.setCookie({ name: 'CockpitLang', value: lang, url: base });
    await page.evaluateOnNewDocument(l => localStorage.setItem('cockpit.lang', l), lang);
}

// The texts of the alerts the page shows.
export const alertTexts = page => page.$$eval('[role=alert]', l => l.map(a => a.textContent));

// A new tab on the page in a language (see setLanguage).
export async function openPage(browser, cockpit, lang = 'en', downloads = null) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await setLanguage(page, cockpit.base, lang);
    if (downloads) {
        const session = await browser.target().createCDPSession();
        await session.send('Browser.setDownloadBehavior',
                           { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
    }
    page.setDefaultTimeout(60000);
    await page.goto(cockpit.url('/cockpit/@localhost/varnel/index.html'), { waitUntil: 'domcontentloaded' });
    page.closeContext = () => context.close();
    return page;
}

// The whole rig for a script: a work folder, cockpit-ws and the browser; close() ends them all.
export async function startRig({ page, binDir }) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-rig-'));
    const cockpit = await startCockpit({ page, binDir });
    const browser = await startBrowser();
    return {
        work,
        cockpit,
        browser,
        async close() {
            await browser.close();
            await cockpit.stop();
            stopAll();
            fs.rmSync(work, { recursive: true, force: true });
        },
    };
}

// Resolves when the page is at rest: no progress bar, and a button it lets the operator press.
export function idle(page, timeout = 120000) {
    return page.waitForFunction(() => !document.querySelector('[role=progressbar]')
        && [...document.querySelectorAll('button')].some(b => !b.disabled), { timeout, polling: 'mutation' });
}

// Types `pty` into "Port" and presses Enter (Auto Connect); resolves, once the page is at rest
// again, with the milliseconds from the key to then.
export async function connectTo(page, pty) {
    await page.$eval('#varnel-port', e => e.select());
    await page.type('#varnel-port', pty);
    const start = performance.now();
    await page.keyboard.press('Enter');
    await page.waitForSelector('[role=progressbar]', { timeout: 5000 }).catch(() => {});
    await idle(page);
    return performance.now() - start;
}

// Runs the built varnelctl directly (for what the page must agree with): {status, stdout}.
export function varnelctl(binDir, args, env = {}) {
    return new Promise(resolve => {
        execFile(path.join(binDir, 'varnelctl'), args,
                 { env: { ...process.env, ...env }, encoding: 'utf8', maxBuffer: 1 << 24 },
                 (error, stdout) => resolve({ status: error ? error.code : 0, stdout }));
    });
}

// At most `n` at once of what is run through the returned function.
export function limiter(n) {
    let running = 0;
    const waiting = [];
    return async fn => {
        while (running >= n) await new Promise(resolve => waiting.push(resolve));
        running++;
        try {
            return await fn();
        } finally {
            running--;
            if (waiting.length) waiting.shift()();
        }
    };
}
