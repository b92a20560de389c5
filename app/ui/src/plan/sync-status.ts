// What plan sync is doing, as the plan dashboard and the account page show it, and the earlier
// version on this device with its Restore button. Shown only while signed in (only then is the
// plan synced).
import { bus, currentSession, el } from '../lib';
import { earlierVersion, planSyncState, restoreEarlier, SYNC_STATE_TEXTS } from './sync';

export const EARLIER_TEXT = 'An earlier version of your plan is on this device.';
export const RESTORE_TEXT = 'Restore it';

/** The sync state line, following every change while it is on the page; null when signed out. */
export function syncStatusLine(): HTMLElement | null {
  if (!currentSession()) return null;
  const line = el(
    'p',
    { class: 'pl-sync', role: 'status', dataset: { state: planSyncState() } },
    SYNC_STATE_TEXTS[planSyncState()],
  );
  // Views draw synchronously, so a line off the page when the state changes has left it.
  const off = bus.on('plan:sync-state', (state) => {
    if (!line.isConnected) {
      off();
      return;
    }
    line.dataset.state = state;
    line.textContent = SYNC_STATE_TEXTS[state];
  });
  return line;
}

/** The earlier version's row with its Restore button; null when there is none. */
export function earlierVersionRow(): HTMLElement | null {
  if (!earlierVersion()) return null;
  return el(
    'div',
    { class: 'pl-earlier' },
    el('span', null, EARLIER_TEXT),
    el('button', { type: 'button', class: 'btn', onclick: () => restoreEarlier() }, RESTORE_TEXT),
  );
}
