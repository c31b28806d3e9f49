// The setting pages of the UPS as tabs, each with its rows in the window's order: its settings
// (but those set through another setting's row) and its own commands (the raw command, the
// status query).
import { useEffect, useState } from 'react';
import { Form, Tab, Tabs, TabTitleText } from '@patternfly/react-core';

import { SettingRow } from './inputs.jsx';
import { inputId } from './values.js';
import { pageText } from './texts.js';

// The rows of a page; page: its id, or null for the rows of no page.
export function rowsOf(ups, pageId) {
    const items = (ups.items || []).filter(i => i.input && !i.part_of);
    const commands = (ups.page_actions || []).map(a => ({ ...a, key: 'action-' + a.name, enabled: true, pageAction: true }));
    return [...items, ...commands]
            .filter(i => (i.page ? i.page.id : null) === pageId)
            .sort((a, b) => (a.place ?? 0) - (b.place ?? 0));
}

function Rows({ rows, ups, texts, locked }) {
    const resultText = key => {
        const r = ups.results[key];
        if (!r) return undefined;
        return pageText.results[r] ? pageText.results[r]() : r;
    };
    return (
        <Form isHorizontal onSubmit={e => e.preventDefault()} className="varnel-form">
            {rows.map(item => (
                <SettingRow key={item.key} item={item} valueOfKey={ups.valueOfKey} texts={texts}
                            setValues={ups.setValues} invalid={ups.invalid[item.key]}
                            message={resultText(item.key)} locked={locked} onAction={ups.action} />
            ))}
        </Form>
    );
}

// ups: what useUps() returns.
export function SettingsTabs({ ups, locked }) {
    const description = ups.ups;
    const pages = description.pages || [];
    const [active, setActive] = useState(pages.length ? pages[0].id : null);

    // A new description keeps the tab shown when it still exists.
    useEffect(() => {
        const shown = description.pages || [];
        if (shown.length && !shown.some(p => p.id === active)) setActive(shown[0].id);
    }, [description, active]);

    // A setting that wants the focus (a refused value): its page, then its input.
    const { focusKey, setFocusKey, byKey } = ups;
    useEffect(() => {
        if (!focusKey) return;
        const item = byKey[focusKey];
        if (item && item.page) setActive(item.page.id);
        setFocusKey(null);
        setTimeout(() => {
            const element = document.getElementById(inputId(focusKey)) || document.getElementById(inputId(focusKey, 0));
            if (element) element.focus();
        }, 0);
    }, [focusKey, setFocusKey, byKey]);

    // Settings no page holds (an older varnelctl describes no pages): one list.
    if (pages.length === 0) return <Rows rows={description.items || []} ups={ups} texts={ups.T} locked={locked} />;
    return (
        <Tabs activeKey={active} onSelect={(e, key) => setActive(key)}
              aria-label={pageText.settings()} mountOnEnter={false} unmountOnExit={false}>
            {pages.map(p => (
                <Tab key={p.id} eventKey={p.id} title={<TabTitleText>{p.title}</TabTitleText>}>
                    <Rows rows={rowsOf(description, p.id)} ups={ups} texts={ups.T} locked={locked} />
                </Tab>
            ))}
        </Tabs>
    );
}
