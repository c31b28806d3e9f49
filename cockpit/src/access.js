// Why the page cannot reach a UPS, said from facts: the devices varnelctl lists with their
// owner, group, mode and holder, and what Cockpit tells of the session's administrative access.
// Pure functions: the words come from `say` (texts.js), so that each language has its own.

// Cockpit's "Current": "init" while it starts, "none" without administrative access, else the
// privileged bridge in use ("sudo", "pkexec") or "root".
export function hasAdmin(current) {
    return typeof current === 'string' && current !== 'none' && current !== 'init';
}

// Whether the session could get administrative access and does not have it: Cockpit offers it
// (a privileged bridge such as sudo is configured, as its own "Limited access" button shows) and
// the account is one Cockpit treats as an administrator (a member of "sudo" or "wheel", the
// groups its Accounts page gives the administrator role). null while Cockpit has not answered.
export function mayGetAdmin({ current, bridges, groups }) {
    if (current === null || current === undefined || current === 'init') return null;
    if (current !== 'none') return false;
    if (!bridges || bridges.length === 0) return false;
    return (groups || []).some(g => g === 'sudo' || g === 'wheel');
}

// The serial ports and USB devices a varnelctl answer describes (a failed search, `ports`), each
// {path, usb, access, owner, group, mode, in_group, holder, driver}.
export function deviceEntries(result) {
    if (!result) return [];
    const entries = [];
    for (const [list, usb] of [[result.serial, false], [result.usb, true]]) {
        for (const e of Array.isArray(list) ? list : []) {
            if (!e || typeof e.path !== 'string') continue;
            entries.push({ ...e, usb, access: e.access || e.state || '' });
        }
    }
    return entries;
}

// "0660" -> who may read and write: {owner, group, others}.
export function modeRights(mode) {
    const bits = typeof mode === 'string' && /^[0-7]{3,4}$/.test(mode) ? parseInt(mode, 8) : null;
    if (bits === null) return null;
    const rw = shift => ((bits >> shift) & 6) === 6;
    return { owner: rw(6), group: rw(3), others: rw(0) };
}

// The holder of a UPS in words: "varnelctl (process 1234)", "process 1234", or "another program".
export function holderText(holder, say) {
    const program = holder && holder.program;
    const pid = holder && holder.pid;
    if (program && pid) return say.programAndProcess(program, pid);
    if (program) return program;
    if (pid) return say.process(pid);
    return say.anotherProgram();
}

// One message ({title, lines}) about the devices that could not be used, or null when none of
// them says why. Only `searched` devices count (a path, or "USB" for every USB device; empty:
// all). admin: mayGetAdmin(...).
export function accessAdvice(entries, { searched = [], admin = false, say }) {
    const counts = e => searched.length === 0 || searched.includes(e.path) || (e.usb && searched.includes('USB'));
    const mine = entries.filter(counts);

    const busy = mine.find(e => e.access === 'busy');
    if (busy) return busyAdvice(busy.holder, say);

    const driven = mine.find(e => e.access === 'held by driver');
    if (driven) {
        return {
            title: driven.driver ? say.heldByDriver(driven.path, driven.driver) : say.heldByOtherDriver(driven.path),
            lines: [say.freeFromDriver()],
        };
    }

    const denied = mine.filter(e => e.access === 'permission denied');
    if (denied.length === 0) return null;
    const lines = [];
    let joinGroup = null;
    let noGroupAccess = false;
    let unknown = false;
    for (const e of denied) {
        const rights = modeRights(e.mode);
        if (!rights || !e.owner || !e.group) {
            lines.push(say.deviceDenied(e.path));
            unknown = true;
            continue;
        }
        if (rights.group && e.in_group === false) {
            lines.push(say.deviceGroup(e.path, e.owner, e.group, e.mode));
            joinGroup = joinGroup || e.group;
        } else if (rights.group) {
            lines.push(say.deviceGroupYours(e.path, e.owner, e.group, e.mode));
        } else {
            lines.push(say.deviceOwnerOnly(e.path, e.owner, e.group, e.mode));
            noGroupAccess = true;
        }
    }
    if (joinGroup) lines.push(say.askJoinGroup(joinGroup));
    else if (noGroupAccess) lines.push(say.askGroupAccess());
    else if (unknown) lines.push(say.askAccess());
    if (admin) lines.push(say.turnOnAdmin());
    return { title: say.cannotOpen(), lines };
}

// The UPS is held by another program: who, whether the page waited for it (varnelctl waits for
// Varnel's own programs), and that it can try again.
export function busyAdvice(holder, say) {
    // varnelctl always sends a holder; without program or process it could not tell who it is.
    const known = holder && (holder.pid || holder.program);
    return {
        title: say.busy(holderText(holder, say)),
        lines: [!known ? say.tryAgainLater() : holder.ours === false ? say.busyNotOurs() : say.tryAgain()],
    };
}
