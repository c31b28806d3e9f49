// The page as each kind of Cockpit user sees it, logged in with a password through cockpit-ws
// and PAM: an administrator with administrative access on, the same with it off, a user in the
// UPS port's group, and a user with neither. The users, their group and the port's ownership
// are made by the test and removed afterwards, so it runs only as root (skipped otherwise).
// Usage: node --test users.test.mjs   (VARNEL_BIN, VARNEL_VUPS, VARNEL_PAGE as for page.test.mjs)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as rig from './harness.mjs';

const bin = process.env.VARNEL_BIN;
const vupsProgram = process.env.VARNEL_VUPS;
const built = process.env.VARNEL_PAGE;

function whyNot() {
    if (process.getuid() !== 0) return 'it makes throwaway users: run as root';
    for (const program of ['/usr/sbin/useradd', '/usr/sbin/chpasswd', '/usr/bin/sudo', '/usr/lib/cockpit/cockpit-session'])
        if (!fs.existsSync(program)) return `${program} is missing`;
    if (!fs.existsSync('/etc/pam.d/cockpit')) return 'PAM has no configuration for cockpit';
    if (!fs.existsSync('/etc/group') || !fs.readFileSync('/etc/group', 'utf8').match(/^sudo:/m))
        return 'there is no group "sudo"';
    return null;
}
const skip = whyNot();

const run = (program, args) => execFileSync(program, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString();

describe('the page for each kind of user', { skip: skip || false, concurrency: false }, () => {
    const tag = 'vt' + crypto.randomBytes(3).toString('hex');
    const portGroup = tag + 'port';
    const password = crypto.randomBytes(12).toString('base64url');
    // name, groups, administrative access asked at login ("any": try every privileged bridge),
    // and what the user may do.
    const users = [
        { name: tag + 'on', groups: ['sudo'], superuser: 'any', mayUse: true, admin: false },
        { name: tag + 'off', groups: ['sudo'], superuser: 'none', mayUse: false, admin: true },
        { name: tag + 'grp', groups: [portGroup], superuser: 'none', mayUse: true, admin: false },
        { name: tag + 'no', groups: [], superuser: 'none', mayUse: false, admin: false },
    ];
    const made = [];
    const sudoers = `/etc/sudoers.d/${tag}`;
    let groupMade = false;
    let ws = null;
    let base = '';
    let browser = null;
    let ups = null;
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-users-'));
    fs.chmodSync(work, 0o755);

    before(async () => {
        run('/usr/sbin/groupadd', [portGroup]);
        groupMade = true;
        for (const u of users) {
            run('/usr/sbin/useradd', ['-m', '-s', '/bin/sh', ...(u.groups.length ? ['-G', u.groups.join(',')] : []), u.name]);
            made.push(u.name);
            execFileSync('/usr/sbin/chpasswd', { input: `${u.name}:${password}\n` });
            // The user's own copy of the page, where the user's bridge looks for packages.
            const home = run('/usr/bin/getent', ['passwd', u.name]).split(':')[5];
            const dir = path.join(home, '.local/share/cockpit');
            fs.mkdirSync(dir, { recursive: true });
            fs.symlinkSync(path.resolve(built), path.join(dir, 'varnel'));
            run('/bin/chown', ['-R', `${u.name}:`, path.join(home, '.local')]);
        }
        // The administrators' privileged bridge (sudo) finds the built varnelctl too: sudo's own
        // PATH for these users alone, in a drop-in that goes with them.
        const admins = users.filter(u => u.groups.includes('sudo')).map(u => u.name).join(',');
        fs.writeFileSync(sudoers, `Defaults:${admins} secure_path="${bin}:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"\n`,
                         { mode: 0o440 });
        ups = await rig.startVups(vupsProgram, work, ['--profile', 'zc-4dk']);
        fs.chownSync(ups.pty, 0, Number(run('/usr/bin/getent', ['group', portGroup]).split(':')[2]));
        fs.chmodSync(ups.pty, 0o660);

        const port = await rig.freePort();
        // cockpit-session keeps this PATH for the bridge (its own test switch), so that the users'
        // sessions run the built varnelctl.
        const env = { ...process.env, PATH: `${bin}:${process.env.PATH}`, COCKPIT_TEST_KEEP_PATH: '1' };
        const log = fs.openSync(path.join(work, 'cockpit-ws.log'), 'w');
        ws = spawn(rig.cockpitWs, ['--no-tls', '--port', String(port), '--address', '127.0.0.1'],
                   { env, stdio: ['ignore', log, log], cwd: work });
        await rig.waitForPort(port, 10000);
        base = `http://127.0.0.1:${port}`;
        browser = await rig.startBrowser();
    });

    after(async () => {
        if (browser) await browser.close();
        if (ws) ws.kill('SIGTERM');
        if (ups) await ups.stop();
        // The users' sessions end with cockpit-ws; then they and their homes go.
        await new Promise(r => setTimeout(r, 500));
        for (const name of made) {
            try { run('/usr/bin/pkill', ['-KILL', '-u', name]) } catch (e) { /* none left */ }
            try { run('/usr/sbin/userdel', ['-r', name]) } catch (e) { console.error(`userdel ${name}: ${e.stderr}`) }
        }
        if (groupMade) run('/usr/sbin/groupdel', [portGroup]);
        fs.rmSync(sudoers, { force: true });
        fs.rmSync(work, { recursive: true, force: true });
    });

    // A browser context logged in as the user: the login the login page makes, with the user's
    // choice of administrative access.
    async function login(user, lang = 'en') {
        const response = await fetch(base + '/cockpit/login', {
            headers: {
                Authorization: 'Basic ' + Buffer.from(`${user.name}:${password}`).toString('base64'),
                'X-Superuser': user.superuser,
            },
        });
        assert.equal(response.status, 200, `login of ${user.name}: ${response.status}`);
        const cookie = response.headers.get('set-cookie').match(/cockpit=([^;]+)/)[1];
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setCookie({ name: 'cockpit', value: cookie, url: base });
        await rig.setLanguage(page, base, lang);
        page.setDefaultTimeout(60000);
        page.closeContext = () => context.close();
        return page;
    }

    async function openAs(page, lastPort) {
        if (lastPort) await page.evaluateOnNewDocument(p => localStorage.setItem('varnel:last-port', p), lastPort);
        await page.goto(base + '/cockpit/@localhost/varnel/index.html', { waitUntil: 'domcontentloaded' });
        await page.waitForSelector('#varnel-port');
        await rig.idle(page);
    }

    // Whether this varnelctl describes a device it could not open by its owner, group and mode.
    function describesDevices() {
        const out = spawnSync('/usr/sbin/runuser', ['-u', users[3].name, '--', path.join(bin, 'varnelctl'), '--json',
                                                   '--port', ups.pty, 'identify'], { encoding: 'utf8' });
        return /"mode"/.test(out.stdout);
    }

    for (const index of [0, 1, 2, 3]) {
        const user = users[index];
        const kind = ['an administrator with administrative access on', 'an administrator with it off',
                      "a user in the port's group", 'a user with neither'][index];
        test(`${kind}: ${user.mayUse ? 'the settings' : 'one message saying what is missing'}`, async () => {
            const page = await login(user);
            try {
                await openAs(page);
                const sent = ups.commands().length;
                await rig.connectTo(page, ups.pty);
                const texts = await rig.alertTexts(page);
                if (user.mayUse) {
                    assert.deepEqual(texts, []);
                    assert.ok(await page.$eval('#varnel-ups-model', e => e.textContent));
                    assert.ok(await page.$('[role=tab]'));
                    return;
                }
                assert.equal(texts.length, 1, `alerts: ${texts}`);
                const [text] = texts;
                assert.equal(ups.commands().length, sent, 'a user who may not use the port sent something');
                assert.equal(await page.$('[role=tab]'), null);
                assert.ok(text.includes(ups.pty), text);
                // Words for a person: no shell command, no guessed group.
                assert.doesNotMatch(text, /\$USER|\$\(|sudo |usermod|gpasswd|adduser|dialout/);
                if (!user.admin) assert.doesNotMatch(text, /administrative access/);
                if (describesDevices()) {
                    assert.equal(/administrative access/.test(text), user.admin, text);
                    assert.match(text, new RegExp(`root.*${portGroup}.*0660`));
                    assert.match(text, new RegExp(`add your account to the group ${portGroup}`));
                }
                // VARNEL_SCREENSHOTS=DIR: how the message looks, in each language.
                for (const lang of process.env.VARNEL_SCREENSHOTS ? ['en', 'ja', 'zh-cn'] : []) {
                    const shot = await login(user, lang);
                    try {
                        await shot.setViewport({ width: 1100, height: 500 });
                        await openAs(shot, ups.pty);
                        await shot.screenshot({ path: path.join(process.env.VARNEL_SCREENSHOTS, `${user.name.slice(tag.length)}-${lang}.png`) });
                    } finally {
                        await shot.closeContext();
                    }
                }
                // Opening the page again, which tries the port used last, says the same.
                const again = await login(user);
                try {
                    await openAs(again, ups.pty);
                    assert.deepEqual(await rig.alertTexts(again), texts);
                } finally {
                    await again.closeContext();
                }
            } finally {
                await page.closeContext();
            }
        });
    }
});
