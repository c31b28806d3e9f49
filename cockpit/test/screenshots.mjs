// Takes the README's screenshots of the page: connected to a virtual UPS, in English, Japanese
// and Chinese, light theme.
// Usage: node screenshots.mjs PAGE_DIR BIN_DIR VARNEL_VUPS OUTPUT_DIR
import path from 'node:path';
import * as rig from './harness.mjs';

const [page, bin, vups, out] = process.argv.slice(2);
const { work, cockpit, browser, close } = await rig.startRig({ page, binDir: bin });
try {
    for (const [lang, name] of [['en', 'en'], ['ja', 'ja'], ['zh-cn', 'zh_CN']]) {
        const ups = await rig.startVups(vups, work, ['--profile', 'zc-4dk']);
        const tab = await rig.openPage(browser, cockpit, lang);
        await tab.setViewport({ width: 1100, height: 860 });
        await tab.waitForSelector('#varnel-port');
        await rig.idle(tab);
        await rig.connectTo(tab, ups.pty);
        await tab.waitForFunction(() => document.getElementById('varnel-ups-model')?.textContent);
        await tab.screenshot({ path: path.join(out, `cockpit-${name}.png`) });
        await tab.closeContext();
        await ups.stop();
    }
} finally {
    await close();
}
