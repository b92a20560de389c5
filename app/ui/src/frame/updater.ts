// The update check of the desktop window: 8 s after start, then every 6 hours.
import { el, errorText, SITE_URL } from '../lib';
import type { TarnwickShell, UpdateOffer } from '../shell';

export const FIRST_CHECK_MS = 8_000;
export const CHECK_EVERY_MS = 6 * 60 * 60 * 1000;

function hostOf(url: string): string {
  try {
    return new URL(url).hostname;
  } catch {
    return url;
  }
}

/** The card for one offered update; `onClose` runs when "Later" removes it. */
export function updateCard(
  offer: UpdateOffer,
  relaunch: () => Promise<void>,
  onClose: () => void,
): HTMLElement {
  const note = el(
    'p',
    { class: 'update-note' },
    'Version ' + offer.version + (offer.body ? ': ' + offer.body : ''),
  );
  const later = el('button', { type: 'button', class: 'btn' }, 'Later');
  const go = el('button', { type: 'button', class: 'btn btn-primary' }, 'Restart to update');
  const card = el(
    'div',
    { class: 'update-card', role: 'status', 'aria-live': 'polite' },
    el('h3', null, 'A new version of Tarnwick is ready'),
    note,
    el('div', { class: 'update-actions' }, later, go),
  );
  later.onclick = () => {
    card.remove();
    onClose();
  };
  go.onclick = async () => {
    later.disabled = true;
    go.disabled = true;
    let total = 0;
    let done = 0;
    try {
      await offer.downloadAndInstall((ev) => {
        if (ev.event === 'Started') {
          total = ev.data.contentLength ?? 0;
        } else if (ev.event === 'Progress') {
          done += ev.data.chunkLength;
          go.textContent =
            total > 0 ? `Downloading ${Math.round((done / total) * 100)}%` : 'Downloading…';
        } else {
          go.textContent = 'Installing…';
        }
      });
      await relaunch();
    } catch (e) {
      later.disabled = false;
      go.disabled = false;
      go.textContent = 'Try again';
      note.textContent =
        "The update didn't finish (" +
        errorText(e).slice(0, 120) +
        '). You can also download it from ' +
        hostOf(SITE_URL) +
        '.';
    }
  };
  return card;
}

/** Starts the periodic check; answers the function that stops it. */
export function initUpdater(shell: TarnwickShell, mount: HTMLElement = document.body): () => void {
  let shown: HTMLElement | null = null;
  const check = async () => {
    if (shown) return;
    let offer: UpdateOffer | null;
    try {
      offer = await shell.updater.check();
    } catch {
      return;
    }
    if (!offer || shown) return;
    shown = updateCard(
      offer,
      () => shell.process.relaunch(),
      () => {
        shown = null;
      },
    );
    mount.append(shown);
  };
  let interval: ReturnType<typeof setInterval> | undefined;
  const first = setTimeout(() => {
    void check();
    interval = setInterval(() => void check(), CHECK_EVERY_MS);
  }, FIRST_CHECK_MS);
  return () => {
    clearTimeout(first);
    if (interval !== undefined) clearInterval(interval);
  };
}
