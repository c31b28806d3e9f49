// The two dialogs of the page. They stay mounted: PatternFly's Modal gives the page back to
// screen readers only when it is closed, not when it is removed.
import { Button, Modal, ModalVariant } from '@patternfly/react-core';

import { displayText, rowLabel } from './values.js';
import { pageText } from './texts.js';

// The changes Save to UPS would write, before anything is written: Write or Cancel.
export function ReviewDialog({ review, texts, valueOfKey, onWrite, onCancel }) {
    return (
        <Modal variant={ModalVariant.medium} isOpen={review !== null} title={texts.confirmWriteCaption}
               onClose={onCancel}
               actions={[
                   <Button key="write" variant="primary" onClick={onWrite}>{pageText.write()}</Button>,
                   <Button key="cancel" variant="link" onClick={onCancel}>{pageText.cancel()}</Button>,
               ]}>
            {review && (
                <table className="varnel-changes">
                    <thead>
                        <tr>
                            <th scope="col">{pageText.setting()}</th>
                            <th scope="col">{pageText.now()}</th>
                            <th scope="col">{pageText.toWrite()}</th>
                        </tr>
                    </thead>
                    <tbody>
                        {review.changes.map(c => (
                            <tr key={c.key}>
                                <td>{rowLabel(c.item)}</td>
                                <td>{c.before === null || c.before === undefined ? texts.notRead : displayText(c.item, c.before, valueOfKey)}</td>
                                <td>{displayText(c.item, c.wanted, valueOfKey)}</td>
                            </tr>
                        ))}
                    </tbody>
                </table>
            )}
        </Modal>
    );
}

// A question of the window (write-only settings, restore, an action's confirmation): Yes or No.
export function QuestionDialog({ question, onAnswer }) {
    return (
        <Modal variant={ModalVariant.small} isOpen={question !== null} title={question ? question.title : ''}
               aria-label={question ? undefined : pageText.settings()}
               titleIconVariant="warning"
               onClose={() => onAnswer(false)}
               actions={[
                   <Button key="yes" variant="primary" onClick={() => onAnswer(true)}>{pageText.yes()}</Button>,
                   <Button key="no" variant="link" onClick={() => onAnswer(false)}>{pageText.no()}</Button>,
               ]}>
            {question && <p className="varnel-question">{question.text}</p>}
        </Modal>
    );
}
