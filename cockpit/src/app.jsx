// The UPS page: what the desktop program's window does, drawn from varnelctl's JSON. The talk
// with the UPS is useUps(); this file lays out the window: the port and Auto Connect, who the UPS
// is, the progress, the alerts, the setting pages and the buttons at the bottom.
import { useRef, useState } from 'react';
import {
    Alert, AlertActionCloseButton, Button, DescriptionList, DescriptionListDescription,
    DescriptionListGroup, DescriptionListTerm, Page, PageSection, PageSectionVariants, Progress,
    TextInput, Toolbar, ToolbarContent, ToolbarItem,
} from '@patternfly/react-core';

import { useUps } from './useUps.js';
import { SettingsTabs } from './tabs.jsx';
import { QuestionDialog, ReviewDialog } from './dialogs.jsx';
import { pageText } from './texts.js';

function Identity({ ups, texts }) {
    const rows = [
        [texts.port, 'varnel-ups-port', ups.port],
        [texts.model, 'varnel-ups-model', ups.model],
        [pageText.firmware(), 'varnel-ups-firmware', ups.firmware],
    ];
    return (
        <DescriptionList isHorizontal isCompact isAutoFit className="varnel-identity">
            {rows.map(([term, id, value]) => (
                <DescriptionListGroup key={id}>
                    <DescriptionListTerm>{term}</DescriptionListTerm>
                    <DescriptionListDescription id={id}>{value}</DescriptionListDescription>
                </DescriptionListGroup>
            ))}
        </DescriptionList>
    );
}

function Busy({ busy }) {
    const counted = busy.total > 0;
    return (
        <Progress className="varnel-progress" title={busy.label}
                  value={counted ? Math.round(100 * busy.done / busy.total) : 0}
                  label={counted ? busy.done + '/' + busy.total : ''}
                  valueText={counted ? busy.label + ' ' + busy.done + '/' + busy.total : busy.label}
                  aria-label={busy.label} />
    );
}

function Alerts({ alerts, onClose }) {
    return (
        <PageSection variant={PageSectionVariants.light} className="varnel-alerts" padding={{ default: 'noPadding' }}>
            {alerts.map(a => (
                <Alert key={a.id} isInline variant={a.variant} title={a.title}
                       role={a.variant === 'danger' || a.variant === 'warning' ? 'alert' : 'status'}
                       actionClose={<AlertActionCloseButton onClose={() => onClose(a.id)} />}>
                    {a.lines.length > 0 && <ul>{a.lines.map((line, i) => <li key={i}>{line}</li>)}</ul>}
                </Alert>
            ))}
        </PageSection>
    );
}

export function App() {
    const ups = useUps();
    const T = ups.T;
    const [portField, setPortField] = useState('');
    const fileInput = useRef(null);

    const functions = (ups.ups && ups.ups.functions) || {};
    const locked = ups.busy !== null;
    const connected = ups.ups !== null;
    // What needs a UPS that answers: off while varnelctl runs, before a connect, and after the UPS
    // was lost (not after it was busy: it is still there).
    const needsUps = locked || !connected || ups.lost;

    return (
        <Page>
            <PageSection variant={PageSectionVariants.light} className="varnel-head">
                <Toolbar>
                    <ToolbarContent>
                        <ToolbarItem>
                            <label htmlFor="varnel-port" className="varnel-port-label">{T.port}</label>
                        </ToolbarItem>
                        <ToolbarItem>
                            <TextInput id="varnel-port" value={portField} onChange={v => setPortField(v)}
                                       isDisabled={locked} className="varnel-port"
                                       onKeyDown={e => { if (e.key === 'Enter' && !locked) ups.connect(portField.trim()) }} />
                        </ToolbarItem>
                        <ToolbarItem>
                            <Button variant="primary" isDisabled={locked} onClick={() => ups.connect(portField.trim())}>
                                {T.autoConnect}
                            </Button>
                        </ToolbarItem>
                    </ToolbarContent>
                </Toolbar>
                {connected && <Identity ups={ups.ups} texts={T} />}
                {ups.busy && <Busy busy={ups.busy} />}
            </PageSection>
            {ups.alerts.length > 0 && <Alerts alerts={ups.alerts} onClose={ups.closeAlert} />}
            {connected && (
                <PageSection variant={PageSectionVariants.light} className="varnel-pages">
                    <SettingsTabs ups={ups} locked={locked} />
                </PageSection>
            )}
            <PageSection variant={PageSectionVariants.light} className="varnel-buttons" sticky="bottom">
                <Button variant="secondary" isDisabled={locked || !connected} onClick={() => ups.connect(ups.ups.port)}>
                    {T.reload}
                </Button>
                <Button variant="primary" isDisabled={needsUps} onClick={ups.saveToUps}>
                    {T.saveToUps}
                </Button>
                <Button variant="secondary" isDisabled={needsUps} onClick={ups.saveFile}>
                    {T.saveFile}
                </Button>
                <input id="varnel-load-file" type="file" accept=".dat,text/plain" ref={fileInput}
                       className="varnel-file-input" disabled={needsUps}
                       onChange={e => {
                           const file = e.target.files && e.target.files[0];
                           e.target.value = '';
                           if (file) ups.loadFile(file);
                       }} />
                <label htmlFor="varnel-load-file" aria-disabled={needsUps}
                       className={'pf-c-button pf-m-secondary varnel-file' + (needsUps ? ' pf-m-disabled' : '')}>
                    {T.loadFile}
                </label>
                {functions.restore_defaults && (
                    <Button variant="danger" isDisabled={needsUps} onClick={ups.restore}>
                        {T.restore}
                    </Button>
                )}
            </PageSection>
            <ReviewDialog review={ups.review} texts={T} valueOfKey={ups.valueOfKey}
                          onWrite={ups.write} onCancel={ups.cancelReview} />
            <QuestionDialog question={ups.question} onAnswer={ups.answer} />
        </Page>
    );
}
