// The session's administrative access, as Cockpit's own pages follow it: the shell's superuser
// object on the bridge's internal D-Bus ("Current": "init" while it starts, "none", "root", or
// the bridge in use; "Bridges": the privileged bridges it can start), and the account's groups.
// Cockpit 287 ships its superuser module only inside its own pages' bundles (base1 has
// cockpit.js and translations alone), so the page follows the same object itself.
import { useEffect, useState } from 'react';
import cockpit from 'cockpit';

export function useSuperuser() {
    const [state, setState] = useState({ current: null, bridges: [], groups: [] });
    useEffect(() => {
        let proxy = null;
        let ended = false;
        const update = () => {
            if (!ended && proxy)
                setState(s => ({ ...s, current: proxy.valid ? proxy.Current : null, bridges: proxy.Bridges || [] }));
        };
        try {
            proxy = cockpit.dbus(null, { bus: 'internal' }).proxy('cockpit.Superuser', '/superuser');
            proxy.addEventListener('changed', update);
            proxy.wait(update);
        } catch (e) {
            proxy = null;
        }
        cockpit.user().then(user => {
            if (!ended) setState(s => ({ ...s, groups: user.groups || [] }));
        });
        return () => {
            ended = true;
            if (proxy) proxy.removeEventListener('changed', update);
        };
    }, []);
    return state;
}
