// Feedback and help for the rest of the page: one help desk client, one unread count and one
// schedule per page, made on first use.
import { currentSession, hasServer, isDesktop, onSession, shell } from '../lib';
import { isTouchLayout } from '../lib/dom';
import { currentTheme } from '../lib/theme';
import { pageFeedbackClient, type FeedbackClient } from './api';
import { attachBadge, createUnreadStore, type UnreadStore } from './badge';
import { appVersion, feedbackDeviceId, feedbackPlatform } from './device';
import { openFeedbackDialog, type OpenOptions } from './dialog';
import type { FeedbackKind } from './kinds';
import { createPreviewFeedback } from './preview';
import type { HintPlatform } from './texts';

const OPEN_AT_START_MS = 400;

interface HelpDesk {
  client: FeedbackClient;
  unread: UnreadStore;
}

let desk: HelpDesk | null = null;
let closeOpen: (() => void) | null = null;

function helpDesk(): HelpDesk {
  if (!desk) {
    let device: string | null = null;
    const deviceId = () => (device ??= feedbackDeviceId());
    const client = hasServer() ? pageFeedbackClient(deviceId) : createPreviewFeedback();
    desk = { client, unread: createUnreadStore(() => client.listFeedback()) };
  }
  return desk;
}

function hintPlatform(): HintPlatform {
  const ua = navigator.userAgent;
  if (/Mac OS X|Macintosh/.test(ua)) return isDesktop ? 'mac-desktop' : 'mac-browser';
  if (/Windows/.test(ua)) return 'windows';
  return 'other';
}

function finePointer(): boolean {
  return (
    !isTouchLayout() && typeof matchMedia === 'function' && matchMedia('(pointer: fine)').matches
  );
}

/** Opens the feedback dialog (one at a time): a new message of `kind`, or the thread named. */
export function openFeedback(kind: FeedbackKind | null = null, options: OpenOptions = {}): void {
  closeOpen?.();
  const { client, unread } = helpDesk();
  const media = navigator.mediaDevices;
  const close = openFeedbackDialog(
    {
      client,
      unread,
      signedIn: () => currentSession() !== null,
      platform: () => feedbackPlatform(isDesktop, navigator.userAgent),
      version: () => {
        const app = shell?.app;
        return appVersion(app ? () => app.getVersion() : null);
      },
      theme: currentTheme,
      hintPlatform: hintPlatform(),
      finePointer: finePointer(),
      capture:
        typeof media?.getDisplayMedia === 'function'
          ? () => media.getDisplayMedia({ video: true, audio: false })
          : null,
    },
    kind,
    options,
  );
  closeOpen = () => {
    closeOpen = null;
    close();
  };
}

/** Adds the unread badge to a button and starts the page's unread schedule. */
export function attachFeedbackBadge(button: HTMLElement): () => void {
  const { unread } = helpDesk();
  unread.start({ onSessionChange: (fn) => onSession(() => fn()) });
  return attachBadge(button, unread);
}

/** The last known count of conversations with unread replies. */
export function feedbackUnread(): number {
  return helpDesk().unread.get();
}

/** Subscribes to the unread count (called at once with the current one). */
export function onFeedbackUnread(listener: (count: number) => void): () => void {
  return helpDesk().unread.subscribe(listener);
}

/** Opens the dialog once, shortly after start, when the page was opened with feedback=open. */
export function openFeedbackFromHash(hash: string = location.hash): void {
  const query = hash.split('?')[1] ?? '';
  if (new URLSearchParams(query).get('feedback') !== 'open') return;
  setTimeout(() => openFeedback(null, { page: '/help' }), OPEN_AT_START_MS);
}
