// How long "Auto Connect" takes on the page, from the click to the last value shown, against
// `varnelctl --json show` alone on the same virtual UPS at the pace of a 2400-baud line; and how
// soon the page paints.
// Usage: node connect.mjs PAGE_DIR BIN_DIR VARNEL_VUPS [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as rig from '../test/harness.mjs';

const [page, bin, vups, runsText] = process.argv.slice(2);
const runs = Number(runsText || 3);
const profile = ['--profile', 'zc-4dk', '--baud', '2400'];

const mean = list => list.reduce((a, b) => a + b, 0) / list.length;
const seconds = ms => (ms / 1000).toFixed(3) + ' s';

const { work, cockpit, browser, close } = await rig.startRig({ page, binDir: bin });
const cli = [];
const web = [];
const paints = [];
try {
    const ups = await rig.startVups(vups, work, profile);
    for (let i = 0; i < runs; i++) {
        const start = performance.now();
        const run = await rig.varnelctl(bin, ['--port', ups.pty, '--json', 'show']);
        cli.push(performance.now() - start);
        if (run.status !== 0) throw new Error(`varnelctl show: exit status ${run.status}`);

        const tab = await rig.openPage(browser, cockpit, 'en');
        await tab.waitForSelector('#varnel-port');
        paints.push(await tab.evaluate(() => {
            const paint = performance.getEntriesByName('first-contentful-paint')[0];
            return paint ? paint.startTime : NaN;
        }));
        await rig.idle(tab);
        web.push(await rig.connectTo(tab, ups.pty));
        const alerts = await rig.alertTexts(tab);
        if (alerts.length) throw new Error(`the page did not connect: ${alerts.join(' / ')}`);
        await tab.closeContext();
    }
    await ups.stop();
} finally {
    await close();
}

const gzipped = name => zlib.gzipSync(fs.readFileSync(path.join(page, name)), { level: 9 }).length;
console.log(`varnelctl --json show:        ${seconds(mean(cli))}  (${cli.map(seconds).join(', ')})`);
console.log(`page, Auto Connect to values: ${seconds(mean(web))}  (${web.map(seconds).join(', ')})`);
console.log(`ratio:                        ${(mean(web) / mean(cli)).toFixed(3)}`);
console.log(`page first paint:             ${seconds(mean(paints))} after navigation`);
for (const name of ['index.js', 'index.css'])
    console.log(`${name}: ${fs.statSync(path.join(page, name)).size} bytes, ${gzipped(name)} gzip -9`);
