// The session's administrative access, as Cockpit's own pages follow it: the shell's superuser
// object on the bridge's internal D-Bus ("Current": "init" while it starts, "none", "root", or
// the bridge in use; "Bridges": the privileged bridges it can start), and the account's groups.
// Cockpit 287 ships its superuser module only inside its own pages' bundles (base1 has
// cockpit.js and translations alone), so the page follows the same object itself.
import { useEffect, useRef, useState } from 'react';
import cockpit from 'cockpit';

// How long the page waits for Cockpit's answer before it says what it knows without it.
const answerTime = 5000;

// {current, bridges, groups, settled}: settled() resolves with the latest facts once Cockpit has
// told both the access and the groups (or after answerTime), so that what the page says does not
// depend on which answer came first.
export function useSuperuser() {
    const [state, setState] = useState({ current: null, bridges: [], groups: null });
    const latest = useRef(state);
    const waiting = useRef([]);
    latest.current = state;

    const known = s => s.groups !== null && s.current !== null && s.current !== 'init';
    useEffect(() => {
        if (!known(state)) return;
        for (const resolve of waiting.current.splice(0)) resolve();
    }, [state]);

    useEffect(() => {
        let proxy = null;
        let ended = false;
        const update = () => {
            if (!ended && proxy)
                setState(s => ({ ...s, current: proxy.valid ? proxy.Current : 'none', bridges: proxy.Bridges || [] }));
        };
        try {
            proxy = cockpit.dbus(null, { bus: 'internal' }).proxy('cockpit.Superuser', '/superuser');
            proxy.addEventListener('changed', update);
            proxy.wait(update);
        } catch (e) {
            proxy = null;
            setState(s => ({ ...s, current: 'none' }));
        }
        cockpit.user().then(user => {
            if (!ended) setState(s => ({ ...s, groups: user.groups || [] }));
        }, () => {
            if (!ended) setState(s => ({ ...s, groups: [] }));
        });
        return () => {
            ended = true;
            if (proxy) proxy.removeEventListener('changed', update);
        };
    }, []);

    const settled = () => new Promise(resolve => {
        const done = () => resolve(latest.current);
        if (known(latest.current)) return done();
        waiting.current.push(done);
        setTimeout(done, answerTime);
    });
    return { ...state, groups: state.groups || [], settled };
}
