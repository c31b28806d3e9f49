// Takes the README's screenshots of the page: connected to a virtual UPS, in English, Japanese
// and Chinese, light theme.
// Usage: node screenshots.mjs PAGE_DIR BIN_DIR VARNEL_VUPS OUTPUT_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as rig from './harness.mjs';

const [page, bin, vups, out] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-shots-'));
const cockpit = await rig.startCockpit({ page, binDir: bin });
const browser = await rig.startBrowser();
try {
    for (const [lang, name] of [['en', 'en'], ['ja', 'ja'], ['zh-cn', 'zh_CN']]) {
        const ups = await rig.startVups(vups, work, ['--profile', 'zc-4dk']);
        const tab = await rig.openPage(browser, cockpit, lang);
        await tab.setViewport({ width: 1100, height: 860 });
        await tab.waitForSelector('#varnel-port');
        const idle = () => tab.waitForFunction(() => !document.querySelector('[role=progressbar]')
            && [...document.querySelectorAll('button')].some(b => !b.disabled), { timeout: 120000 });
        await idle();
        await tab.type('#varnel-port', ups.pty);
        await tab.keyboard.press('Enter');
        await tab.waitForSelector('[role=progressbar]', { timeout: 5000 }).catch(() => {});
        await idle();
        await tab.waitForFunction(() => document.getElementById('varnel-ups-model')?.textContent);
        await tab.screenshot({ path: path.join(out, `cockpit-${name}.png`) });
        await tab.closeContext();
        await ups.stop();
    }
} finally {
    await browser.close();
    await cockpit.stop();
    rig.stopAll();
    fs.rmSync(work, { recursive: true, force: true });
}
