// Unit tests of the page's helpers that need no browser: reading varnelctl's lines, turning
// values into what inputs show and back, what the page says about a UPS it cannot use, and the
// translations.
// Usage: node --test test/unit.test.mjs
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { collector, lineSplitter, parseLine } from '../src/lines.js';
import {
    changedKeys, chosenOption, composeNumber, displayText, format, numberShown, rowLabel, timePartValue,
    timeUnitOf,
} from '../src/values.js';
import { accessAdvice, deviceEntries, mayGetAdmin, modeRights } from '../src/access.js';
import { extract, here as poDir, languages, parsePo } from '../po/po.mjs';

describe('varnelctl --json-lines', () => {
    test('each line is taken by its type, anything else is no line', () => {
        const cases = [
            ['{"type":"progress","step":"read","done":3,"total":9}', 'progress'],
            ['{"type":"result","status":0,"result":{}}', 'result'],
            ['  {"type":"error","kind":"busy","message":"x"}  ', 'error'],
            ['{"type":"progress","step":"read","done":"3","total":9}', null],
            ['{"type":"gossip"}', null],
            ['{"type":"result",', null],
            ['Tried: /dev/ttyS0', null],
            ['', null],
            ['[1,2]', null],
        ];
        for (const [line, type] of cases)
            assert.equal(parseLine(line)?.type ?? null, type, line);
    });

    test('lines split across pieces arrive whole, the last one without its newline too', () => {
        const got = [];
        const split = lineSplitter(l => got.push(l));
        for (const piece of ['{"type":"pro', 'gress"}\n{"a"', ':1}\n\n', 'tail'])
            split.feed(piece);
        assert.deepEqual(got, ['{"type":"progress"}', '{"a":1}', '']);
        split.end();
        assert.deepEqual(got.at(-1), 'tail');
    });

    test('a run collects errors in order, messages and progress apart, and the result last', () => {
        const c = collector();
        const progress = [];
        const lines = [
            '{"type":"progress","step":"wait","done":0,"total":0,"seconds":29,"holder":{"program":"varnelctl","pid":7,"ours":true}}',
            '{"type":"progress","step":"write","done":1,"total":2}',
            '{"type":"error","kind":"refused","key":"RBD","step":"write","message":"refused"}',
            '{"type":"message","level":"notice","text":"not recorded","caption":""}',
            '{"type":"error","kind":"link_lost","key":"DBU","step":"write","message":"gone"}',
            'stray text',
            '{"type":"result","status":5,"result":{"written":["RBD"]}}',
        ];
        for (const line of lines) c.take(line, p => progress.push(p.step));
        assert.deepEqual(progress, ['wait', 'write']);
        assert.deepEqual(c.run.errors.map(e => e.kind), ['refused', 'link_lost']);
        assert.deepEqual(c.run.messages, [{ level: 'notice', text: 'not recorded', caption: '' }]);
        assert.equal(c.run.status, 5);
        assert.deepEqual(c.run.result, { written: ['RBD'] });
        assert.deepEqual(c.run.other, ['stray text']);
    });
});

describe('values and what the inputs show', () => {
    test('numbers: prefix and padding when whole, anything else as typed', () => {
        const cases = [
            ['4', { digits: 3 }, '004'],
            ['45', { prefix: 'D', digits: 3 }, 'D045'],
            ['1234', { digits: 3 }, '1234'],
            ['4.5', { digits: 3 }, '4.5'],
            ['', { digits: 3 }, ''],
            ['-1', {}, '-1'],
        ];
        for (const [text, number, want] of cases)
            assert.equal(composeNumber(text, number), want, `${text} ${JSON.stringify(number)}`);
        assert.equal(numberShown('D045', { prefix: 'D' }), '045');
        assert.equal(numberShown('045', { prefix: 'D' }), '045');
        assert.equal(numberShown(undefined, {}), '');
    });

    test('a time row: which unit a value belongs to, and the value of a typed part', () => {
        const input = {
            disabled_value: '----',
            inputs: [
                { kind: 'number', name: 'seconds', prefix: 'S', digits: 3 },
                { kind: 'number', name: 'minutes', values: [{ value: 'M01', text: '1' }, { value: 'M05', text: '5' }] },
            ],
        };
        const cases = [['----', 'disabled'], ['S030', 'seconds'], ['S30', ''], ['M05', 'minutes'], ['M07', ''],
                       ['X', ''], [undefined, '']];
        for (const [value, unit] of cases) assert.equal(timeUnitOf(value, input), unit, String(value));
        assert.equal(timePartValue('7', input.inputs[0]), 'S007');
        assert.equal(timePartValue('5', input.inputs[1]), 'M05');
    });

    test('a list that sets several settings shows the option all of whose settings hold', () => {
        const input = {
            options: [
                { text: 'both off', sets: { A: '0', B: '0' } },
                { text: 'A only', sets: { A: '1', B: '0' } },
                { text: 'both on', sets: { A: '1', B: '1' } },
            ],
        };
        const values = { A: '1', B: '1' };
        assert.equal(chosenOption(input, k => values[k], 'A'), 2);
        assert.equal(chosenOption(input, k => ({ A: '0', B: '1' })[k], 'A'), -1);
        const item = { key: 'A', input: { kind: 'choice', ...input } };
        assert.equal(displayText(item, '1', k => ({ B: '0' })[k]), 'A only');
        assert.equal(displayText({ key: 'C', input: { kind: 'choice', options: [{ value: '1', text: 'On' }] } }, '2', () => undefined), '2');
    });

    test('only typed values that differ from what the UPS holds, or that it could not read, are changes', () => {
        const byKey = { A: { known: true, value: '1' }, B: { known: true, value: '2' }, C: { known: false } };
        assert.deepEqual(changedKeys({ A: '1', B: '3', C: 'x', GONE: '1' }, byKey).sort(), ['B', 'C']);
    });

    test('a row is named by its label, a page command by its button', () => {
        assert.equal(rowLabel({ key: 'action-read_status', row: '', input: { text: 'Read Status' } }), 'Read Status');
        assert.equal(rowLabel({ key: 'RBD', row: 'Reboot delay', label: 'Delay' }), 'Reboot delay');
        assert.equal(rowLabel({ key: 'X', input: {} }), 'X');
        assert.equal(format('Line %d: %s is %s', 3, 'A'), 'Line 3: A is ');
    });
});

// The words, as the name of the sentence and its facts: what was said, not how.
const say = new Proxy({}, { get: (t, name) => (...args) => `${name}(${args.join(',')})` });

describe('what the page says about a UPS it cannot use', () => {
    const serial = (path, facts) => ({ path, usb: false, ...facts });
    const cases = [
        {
            name: 'a port of its group that the account is not in names that group and its facts',
            entries: [serial('/dev/ttyUSB0', { access: 'permission denied', owner: 'root', group: 'ups', mode: '0660', in_group: false })],
            admin: false,
            title: 'cannotOpen()',
            lines: ['deviceGroup(/dev/ttyUSB0,root,ups,0660)', 'askJoinGroup(ups)'],
        },
        {
            name: 'a port only its owner may open does not send the account to a group',
            entries: [serial('/dev/ttyS0', { access: 'permission denied', owner: 'root', group: 'dialout', mode: '0600', in_group: true })],
            admin: true,
            title: 'cannotOpen()',
            lines: ['deviceOwnerOnly(/dev/ttyS0,root,dialout,0600)', 'askGroupAccess()', 'turnOnAdmin()'],
        },
        {
            name: 'a member of the group whose session predates it logs in again',
            entries: [serial('/dev/ttyS1', { access: 'permission denied', owner: 'root', group: 'dialout', mode: '0660', in_group: true })],
            admin: false,
            title: 'cannotOpen()',
            lines: ['deviceGroupYours(/dev/ttyS1,root,dialout,0660)'],
        },
        {
            name: 'without facts it guesses no group',
            entries: [serial('/dev/ttyS0', { access: 'permission denied' })],
            admin: false,
            title: 'cannotOpen()',
            lines: ['deviceDenied(/dev/ttyS0)', 'askAccess()'],
        },
        {
            name: 'a held UPS names its holder before anything else',
            entries: [serial('/dev/ttyS0', { access: 'permission denied' }),
                      serial('/dev/ttyS1', { access: 'busy', holder: { program: 'varnelctl', pid: 42, ours: true } })],
            admin: true,
            title: 'busy(programAndProcess(varnelctl,42))',
            lines: ['tryAgain()'],
        },
        {
            name: 'a holder that is not ours is not waited for',
            entries: [serial('/dev/ttyS1', { access: 'busy', holder: { program: '', pid: 99, ours: false } })],
            admin: false,
            title: 'busy(process(99))',
            lines: ['busyNotOurs()'],
        },
        {
            name: 'a holder nobody names is not claimed to have been waited for',
            entries: [serial('/dev/ttyS1', { access: 'busy' })],
            admin: false,
            title: 'busy(anotherProgram())',
            lines: ['tryAgainLater()'],
        },
        {
            name: 'a holder varnelctl could not name is unknown, not a foreign program',
            entries: [serial('/dev/ttyS1', { access: 'busy', holder: { program: '', pid: 0, ours: false } })],
            admin: false,
            title: 'busy(anotherProgram())',
            lines: ['tryAgainLater()'],
        },
        {
            name: 'a USB UPS held by a driver names the driver',
            entries: [{ path: '1-1:1.0', usb: true, access: 'held by driver', driver: 'usbhid' }],
            admin: false,
            title: 'heldByDriver(1-1:1.0,usbhid)',
            lines: ['freeFromDriver()'],
        },
        {
            name: 'devices that answered or could not be opened for other reasons say nothing more',
            entries: [serial('/dev/ttyS0', { access: 'ok' }), serial('/dev/ttyS1', { access: 'cannot open' })],
            admin: true,
            title: null,
        },
    ];
    for (const c of cases) {
        test(c.name, () => {
            const advice = accessAdvice(c.entries, { admin: c.admin, say });
            assert.equal(advice?.title ?? null, c.title);
            if (c.title) assert.deepEqual(advice.lines, c.lines);
        });
    }

    test('only the devices searched count: a denied port that was not searched is not mentioned', () => {
        const entries = [
            { path: '/dev/ttyS0', usb: false, access: 'permission denied', owner: 'root', group: 'root', mode: '0600' },
            { path: '/dev/hidraw0', usb: true, access: 'permission denied' },
        ];
        assert.equal(accessAdvice(entries, { searched: ['/dev/ttyS3'], say }), null);
        assert.deepEqual(accessAdvice(entries, { searched: ['USB'], say }).lines[0], 'deviceDenied(/dev/hidraw0)');
    });

    test("varnelctl's device lists are read whether they say access or state", () => {
        const entries = deviceEntries({ serial: [{ path: '/dev/ttyS0', state: 'busy' }, { nopath: 1 }],
                                        usb: [{ path: '/dev/hidraw1', access: 'ok' }] });
        assert.deepEqual(entries.map(e => [e.path, e.usb, e.access]), [['/dev/ttyS0', false, 'busy'], ['/dev/hidraw1', true, 'ok']]);
        assert.deepEqual(modeRights('0640'), { owner: true, group: false, others: false });
        assert.equal(modeRights('rw-'), null);
    });

    test('administrative access is offered only to an account that may get it and lacks it', () => {
        const cases = [
            [{ current: 'none', bridges: ['sudo'], groups: ['users', 'sudo'] }, true],
            [{ current: 'none', bridges: ['sudo'], groups: ['wheel'] }, true],
            [{ current: 'none', bridges: ['sudo'], groups: ['dialout'] }, false],
            [{ current: 'none', bridges: [], groups: ['sudo'] }, false],
            [{ current: 'sudo', bridges: ['sudo'], groups: ['sudo'] }, false],
            [{ current: 'root', bridges: ['sudo'], groups: [] }, false],
            [{ current: 'init', bridges: ['sudo'], groups: ['sudo'] }, null],
            [{ current: null, bridges: [], groups: [] }, null],
        ];
        for (const [facts, want] of cases) assert.equal(mayGetAdmin(facts), want, JSON.stringify(facts));
    });
});

describe('translations', () => {
    const pot = parsePo(fs.readFileSync(path.join(poDir, 'varnel-cockpit.pot'), 'utf8'));

    test('the template holds exactly the texts the sources mark (node po/po.mjs pot remakes it)', () => {
        assert.deepEqual([...pot.keys()].sort(), [...extract().keys()].sort());
    });

    for (const language of languages()) {
        test(`${language}: every text is translated, with the same placeholders`, () => {
            const po = parsePo(fs.readFileSync(path.join(poDir, language + '.po'), 'utf8'));
            const holes = s => (s.match(/\$\d/g) || []).sort();
            for (const id of pot.keys()) {
                assert.ok(po.get(id), `${language}: "${id}" is not translated`);
                assert.deepEqual(holes(po.get(id)), holes(id), `${language}: "${id}"`);
            }
            assert.deepEqual([...po.keys()].filter(id => !pot.has(id)), [], `${language}: texts no source uses`);
        });
    }

    test('a .po entry over several lines with escapes reads as one text', () => {
        const po = parsePo('msgid ""\nmsgstr "Header\\n"\n\n# note\nmsgid "a \\"b\\""\n"c\\n"\nmsgstr "x"\n"y"\n');
        assert.deepEqual([...po], [['a "b"c\n', 'xy']]);
    });
});
