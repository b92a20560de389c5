// The feedback dialog: a chat with the help desk. A side column lists the conversations; the main
// pane shows one conversation or a new message, and the composer. Every text from the service goes
// into the page as text.
import { accentText, clearChildren, el, figureLabel, iconElement, modal, toast } from '../lib';
import type { FeedbackClient, FeedbackMessage, FeedbackThread, StaffPresence } from './api';
import type { UnreadStore } from './badge';
import { FEEDBACK_KINDS, kindText, type FeedbackKind } from './kinds';
import { prepareScreenshot, canvasImageOps, redraw, type ImageOps } from './screenshot';
import {
  BODY_CHARS,
  pasteHint,
  presenceSentence,
  sentText,
  titleOf,
  waitingNote,
  type HintPlatform,
} from './texts';
import {
  BRAND_MARK,
  bubble,
  kindChip,
  kindIcon,
  messageNode,
  presenceRow,
  statusPill,
  threadItem,
  typingNode,
} from './messages';
import './help.css';

const WATCH_FIRST_MS = 2000;
const WATCH_EVERY_MS = 2500;
const WATCH_CHECKS = 31;
const REFRESH_MS = 45000;
const NEAR_END_PX = 400;
const CAPTURE_SETTLE_MS = 450;
const IMAGE_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'];

export interface FeedbackDeps {
  client: FeedbackClient;
  unread: UnreadStore;
  signedIn: () => boolean;
  platform: () => string;
  version: () => Promise<string>;
  theme: () => string;
  hintPlatform: HintPlatform;
  finePointer: boolean;
  images?: ImageOps;
  /** Screen capture where the webview offers it. */
  capture?: (() => Promise<MediaStream>) | null;
  now?: () => Date;
}

export interface OpenOptions {
  page?: string;
  thread?: number;
}

interface State {
  threads: FeedbackThread[];
  open: FeedbackThread | null;
  kind: FeedbackKind;
  screenshot: string | null;
  sending: boolean;
  watch: { thread: number; timer: number; checks: number } | null;
  /** The confirmation of a new thread, kept under its opening message while it stays open. */
  sent: { thread: number; text: string } | null;
}

function currentPage(): string {
  const path = location.hash.replace(/^#/, '').split('?')[0];
  return path === '' ? '/plan' : path;
}

/** Opens the dialog; answers its close function. */
/** The dialog's parts that its steps fill and read. */
interface FeedbackLayout {
  presence: HTMLElement;
  list: HTMLElement;
  top: HTMLElement;
  log: HTMLElement;
  error: HTMLElement;
  text: HTMLTextAreaElement;
  chooser: HTMLElement;
  emailRow: HTMLElement;
  email: HTMLInputElement;
  note: HTMLElement;
  strip: HTMLElement;
  file: HTMLInputElement;
  sendButton: HTMLButtonElement;
  main: HTMLElement;
  root: HTMLElement;
}

/** Builds the dialog: the side column of conversations and the main pane with its composer. */
function feedbackLayout(
  deps: FeedbackDeps,
  on: { newMessage: () => void; capture: () => void },
): FeedbackLayout {
  const presence = el('div', { class: 'fb-presence' });
  const list = el('ul', { class: 'fb-threads', 'aria-label': 'Your conversations' });
  const side = el(
    'aside',
    { class: 'fb-side' },
    figureLabel('?', 'Feedback'),
    el('h2', { class: 'fb-heading' }, accentText('Talk to *Brannoc and Orlan.*')),
    presence,
    el(
      'button',
      { type: 'button', class: 'btn btn-primary fb-new', onclick: on.newMessage },
      iconElement('plus', 16),
      'New message',
    ),
    el('h3', { class: 'fb-list-title' }, 'Your conversations'),
    list,
  );
  const top = el('div', { class: 'fb-top' });
  const log = el('div', { class: 'fb-log', role: 'log', 'aria-live': 'polite' });
  const error = el('p', { class: 'fb-error', role: 'alert', hidden: true });
  const text = el('textarea', {
    class: 'fb-text',
    rows: 3,
    maxlength: BODY_CHARS,
    'aria-label': 'Your message',
  });
  const chooser = el('div', {
    class: 'fb-kinds',
    role: 'radiogroup',
    'aria-label': 'What is this about?',
  });
  const emailRow = el(
    'label',
    { class: 'fb-email' },
    el('span', null, 'Email us a copy of replies'),
  );
  const email = el('input', {
    type: 'email',
    class: 'help-input',
    autocomplete: 'email',
    placeholder: 'you@example.com',
  });
  emailRow.appendChild(email);
  const note = el('p', { class: 'fb-note' });
  const strip = el('div', { class: 'fb-shot', hidden: true });
  const file = el('input', { type: 'file', accept: IMAGE_TYPES.join(','), hidden: true });
  const sendButton = el('button', { type: 'button', class: 'btn btn-primary fb-send' });
  const hint = pasteHint(deps.hintPlatform, deps.finePointer);
  const tools = el(
    'div',
    { class: 'fb-tools' },
    el(
      'button',
      { type: 'button', class: 'btn btn-ghost btn-sm fb-attach', onclick: () => file.click() },
      iconElement('paperclip', 15),
      'Attach a screenshot',
    ),
    deps.capture && deps.finePointer
      ? el(
          'button',
          {
            type: 'button',
            class: 'btn btn-ghost btn-sm fb-capture',
            onclick: on.capture,
          },
          iconElement('image', 15),
          'Capture my screen',
        )
      : null,
    el('span', { class: 'fb-hint', title: hint.title }, hint.text),
    sendButton,
  );
  const composer = el(
    'div',
    { class: 'fb-composer' },
    chooser,
    text,
    emailRow,
    strip,
    error,
    tools,
    note,
    file,
  );
  const back = el(
    'button',
    {
      type: 'button',
      class: 'btn btn-ghost btn-sm fb-back',
      onclick: () => root.classList.remove('show-main'),
    },
    iconElement('back', 15),
    'All conversations',
  );
  const main = el('section', { class: 'fb-main' }, back, top, log, composer);
  const root = el('div', { class: 'fb' }, side, main);

  return {
    presence,
    list,
    top,
    log,
    error,
    text,
    chooser,
    emailRow,
    email,
    note,
    strip,
    file,
    sendButton,
    main,
    root,
  };
}

/**
 * One frame of a screen capture as an image's data URL, taken with the dialog hidden; null when
 * the user refused (nothing said) or the capture failed (said in a toast).
 */
async function captureScreenshot(
  capture: () => Promise<MediaStream>,
  root: HTMLElement,
  images: ImageOps,
): Promise<string | null> {
  let stream: MediaStream;
  const backdrop = root.closest<HTMLElement>('.modal-backdrop');
  try {
    stream = await capture();
  } catch (e) {
    if (!(e instanceof DOMException && e.name === 'NotAllowedError'))
      toast("Couldn't capture the screen. Paste a screenshot instead.", 'error');
    return null;
  }
  if (backdrop) backdrop.style.visibility = 'hidden';
  try {
    const video = el('video', { muted: true, playsinline: true });
    video.srcObject = stream;
    await video.play();
    await new Promise((r) => setTimeout(r, CAPTURE_SETTLE_MS));
    return redraw({ width: video.videoWidth, height: video.videoHeight, source: video }, images);
  } catch {
    toast("Couldn't capture the screen. Paste a screenshot instead.", 'error');
    return null;
  } finally {
    for (const track of stream.getTracks()) track.stop();
    if (backdrop) backdrop.style.visibility = '';
  }
}

export function openFeedbackDialog(
  deps: FeedbackDeps,
  kind: FeedbackKind | null,
  options: OpenOptions = {},
): () => void {
  const now = deps.now ?? (() => new Date());
  const images = deps.images ?? canvasImageOps;
  const page = options.page ?? currentPage();
  const state: State = {
    threads: [],
    open: null,
    kind: kind ?? 'bug',
    screenshot: null,
    sending: false,
    watch: null,
    sent: null,
  };
  const objectUrls: string[] = [];
  let closed = false;
  let typed = false;

  const {
    presence,
    list,
    top,
    log,
    error,
    text,
    chooser,
    emailRow,
    email,
    note,
    strip,
    file,
    sendButton,
    main,
    root,
  } = feedbackLayout(deps, {
    newMessage: () => startNew(state.kind),
    capture: () => void captureScreen(),
  });

  const close = modal(root, { wide: true, label: 'Feedback', onClose: dispose });

  // -- drawing ---------------------------------------------------------------------------

  function drawPresence(p: StaffPresence | null): void {
    clearChildren(presence);
    const sentence = presenceSentence(p);
    if (!p || sentence === null) return;
    presence.append(presenceRow(p), el('p', { class: 'fb-presence-line' }, sentence));
  }

  function drawList(): void {
    clearChildren(list);
    if (state.threads.length === 0) {
      list.appendChild(
        el(
          'li',
          { class: 'fb-empty' },
          'Bug reports, ideas and questions you send show up here, with our replies.',
        ),
      );
      return;
    }
    for (const t of state.threads)
      list.appendChild(threadItem(t, state.open?.id === t.id, now(), (id) => void openThread(id)));
  }

  function screenshotNode(m: FeedbackMessage): HTMLElement | null {
    if (m.local_screenshot)
      return el('img', { class: 'fb-shot-img', src: m.local_screenshot, alt: 'Screenshot' });
    if (!m.screenshot) return null;
    const holder = el('div', { class: 'fb-shot-wait' }, 'Loading screenshot…');
    deps.client.loadFeedbackScreenshot(m.screenshot).then(
      (url) => {
        if (closed) {
          URL.revokeObjectURL(url);
          return;
        }
        objectUrls.push(url);
        const nearEnd = log.scrollHeight - log.scrollTop - log.clientHeight < NEAR_END_PX;
        const img = el('img', { class: 'fb-shot-img', src: url, alt: 'Screenshot' });
        img.addEventListener('load', () => {
          if (nearEnd) log.scrollTop = log.scrollHeight;
        });
        holder.replaceChildren(el('a', { href: url, target: '_blank', rel: 'noopener' }, img));
      },
      () => holder.replaceChildren('Screenshot attached'),
    );
    return holder;
  }

  function drawThread(t: FeedbackThread): void {
    const k = kindText(t.kind);
    top.replaceChildren(
      el('div', { class: 'fb-top-title' }, kindIcon(t.kind, 18), el('span', null, t.title)),
      el('div', { class: 'fb-top-meta' }, `${t.reference} · ${k.short} · `, statusPill(t)),
    );
    clearChildren(log);
    const sent = state.sent?.thread === t.id ? state.sent.text : null;
    const sentLine = () => el('div', { class: 'fb-sent' }, iconElement('check', 14), sent);
    const messages = t.messages ?? [];
    messages.forEach((m, i) => {
      log.appendChild(messageNode(t, m, now(), screenshotNode(m)));
      // The confirmation follows the opening message, the one the user just sent.
      if (sent && i === 0) log.appendChild(sentLine());
    });
    // An answer without the opening message still confirms the send.
    if (sent && messages.length === 0) log.appendChild(sentLine());
    if (t.tavry_pending) log.appendChild(typingNode());
    else {
      const wait = waitingNote(t);
      if (wait) log.appendChild(el('p', { class: 'fb-wait' }, wait));
    }
    log.scrollTop = log.scrollHeight;
    clearChildren(chooser);
    emailRow.hidden = true;
    note.hidden = true;
    text.placeholder = 'Write a reply…';
    sendButton.textContent = 'Send';
    root.classList.add('show-main');
  }

  function drawNew(): void {
    const k = kindText(state.kind);
    top.replaceChildren(
      el('div', { class: 'fb-top-title' }, el('span', null, 'New message')),
      el('div', { class: 'fb-top-meta' }, 'Brannoc and Orlan read every one'),
    );
    log.replaceChildren(
      bubble(
        'Brannoc and Orlan · Tarnwick',
        'is-team',
        '',
        el('img', { class: 'fb-face fb-mark', src: BRAND_MARK, alt: '' }),
        el('p', null, k.greeting),
      ),
    );
    clearChildren(chooser);
    for (const option of FEEDBACK_KINDS) {
      chooser.appendChild(
        kindChip(option, option.kind === state.kind, () => {
          state.kind = option.kind;
          drawNew();
        }),
      );
    }
    text.placeholder = k.placeholder;
    sendButton.textContent = k.send;
    emailRow.hidden = deps.signedIn();
    note.hidden = false;
    note.textContent = `We also send the screen you were on (${page}), your app version and whether you're on Mac, Windows, Linux or the web. Nothing else.`;
  }

  function showError(message: string | null): void {
    error.hidden = message === null;
    error.textContent = message ?? '';
  }

  function drawScreenshot(): void {
    strip.hidden = state.screenshot === null;
    clearChildren(strip);
    if (state.screenshot === null) return;
    strip.append(
      el('img', { src: state.screenshot, alt: '' }),
      el('span', null, 'Screenshot attached'),
      el(
        'button',
        { type: 'button', class: 'btn btn-ghost btn-sm', onclick: () => setScreenshot(null) },
        'Remove',
      ),
    );
  }

  function setScreenshot(dataUrl: string | null): void {
    state.screenshot = dataUrl;
    drawScreenshot();
  }

  // -- actions ---------------------------------------------------------------------------

  function startNew(k: FeedbackKind): void {
    stopWatch();
    state.open = null;
    state.kind = k;
    showError(null);
    drawNew();
    drawList();
    root.classList.add('show-main');
    text.focus();
  }

  async function loadList(): Promise<void> {
    try {
      const answer = await deps.client.listFeedback();
      if (closed) return;
      state.threads = answer.threads;
      deps.unread.set(answer.unread);
    } catch (e) {
      if (!closed && state.threads.length === 0)
        showError(e instanceof Error ? e.message : String(e));
    }
    drawList();
  }

  async function openThread(id: number): Promise<void> {
    stopWatch();
    showError(null);
    top.replaceChildren();
    log.replaceChildren(el('p', { class: 'fb-loading' }, 'Loading…'));
    root.classList.add('show-main');
    try {
      const t = await deps.client.getFeedbackThread(id);
      if (closed) return;
      const entry = state.threads.find((x) => x.id === id);
      if (entry?.unread) {
        entry.unread = false;
        deps.unread.markOneRead();
      }
      state.open = t;
      drawList();
      drawThread(t);
      if (t.tavry_pending) startWatch(t.id);
    } catch (e) {
      if (closed) return;
      log.replaceChildren(
        el(
          'p',
          { class: 'fb-error' },
          e instanceof Error && e.message ? e.message : "Couldn't open that conversation.",
        ),
      );
    }
  }

  function moveToTop(t: FeedbackThread): void {
    const { messages: _messages, ...entry } = t;
    state.threads = [entry, ...state.threads.filter((x) => x.id !== t.id)];
  }

  async function send(): Promise<void> {
    if (state.sending) return;
    const body = text.value.trim();
    const shot = state.screenshot;
    if (body === '' && shot === null)
      return showError(state.open ? 'Write a reply first.' : 'Tell us a little about it first.');
    if (!state.open && body === '')
      return showError('Add a few words with the screenshot so we know what to look at.');
    state.sending = true;
    sendButton.disabled = true;
    showError(null);
    try {
      if (state.open) {
        const t = state.open;
        const answer = await deps.client.replyFeedback(t.id, body, shot);
        if (closed) return;
        t.messages = [...(t.messages ?? []), { ...answer, local_screenshot: shot }];
        t.last_author = 'user';
        t.tavry_pending = answer.tavry_pending === true;
        moveToTop(t);
        drawList();
        drawThread(t);
        if (t.tavry_pending) startWatch(t.id);
      } else {
        const typedEmail = email.value.trim();
        const version = await deps.version();
        const t = await deps.client.sendFeedback({
          kind: state.kind,
          title: titleOf(body),
          body,
          email: typedEmail || undefined,
          screenshot: shot,
          platform: deps.platform(),
          app_version: version,
          page,
          context: { screen: `${window.innerWidth}x${window.innerHeight}`, theme: deps.theme() },
        });
        if (closed) return;
        if (shot) {
          const first = t.messages?.[0];
          if (first) first.local_screenshot = shot;
        }
        state.open = t;
        moveToTop(t);
        drawList();
        state.sent = {
          thread: t.id,
          text: sentText(t.reference, typedEmail !== '' || deps.signedIn()),
        };
        drawThread(t);
        if (t.tavry_pending) startWatch(t.id);
      }
      text.value = '';
      setScreenshot(null);
    } catch (e) {
      if (!closed)
        showError(
          e instanceof Error && e.message
            ? e.message
            : "Couldn't send that. Try again in a moment.",
        );
    } finally {
      state.sending = false;
      sendButton.disabled = false;
    }
  }

  function stopWatch(): void {
    if (state.watch) clearTimeout(state.watch.timer);
    state.watch = null;
  }

  /** Checks for the assistant's answer: after 2 s, then every 2.5 s, 31 checks at most. */
  function startWatch(id: number): void {
    stopWatch();
    const watch = { thread: id, timer: 0, checks: 0 };
    state.watch = watch;
    const check = async () => {
      watch.checks += 1;
      try {
        const t = await deps.client.getFeedbackThread(id);
        if (closed || state.watch !== watch || state.open?.id !== id) return;
        const changed =
          !t.tavry_pending || (t.messages?.length ?? 0) !== (state.open.messages?.length ?? 0);
        if (changed) {
          state.open = t;
          moveToTop(t);
          drawList();
          drawThread(t);
        }
        if (!t.tavry_pending) return stopWatch();
      } catch {
        // a failed check is skipped
      }
      if (state.watch === watch && watch.checks < WATCH_CHECKS)
        watch.timer = window.setTimeout(() => void check(), WATCH_EVERY_MS);
      else if (state.watch === watch) state.watch = null;
    };
    watch.timer = window.setTimeout(() => void check(), WATCH_FIRST_MS);
  }

  async function refreshOpen(): Promise<void> {
    const t = state.open;
    if (!t || state.sending || document.visibilityState !== 'visible') return;
    try {
      const fresh = await deps.client.getFeedbackThread(t.id);
      if (closed || state.open?.id !== t.id) return;
      if ((fresh.messages?.length ?? 0) !== (t.messages?.length ?? 0)) {
        state.open = fresh;
        drawThread(fresh);
        await loadList();
      }
    } catch {
      // the next turn tries again
    }
  }

  async function takeFile(f: File): Promise<void> {
    if (!IMAGE_TYPES.includes(f.type)) return;
    try {
      setScreenshot(await prepareScreenshot(f, images));
    } catch (e) {
      toast(e instanceof Error && e.message ? e.message : "Couldn't read that image.", 'error');
    }
  }

  async function captureScreen(): Promise<void> {
    if (!deps.capture) return;
    const shot = await captureScreenshot(deps.capture, root, images);
    if (shot !== null) setScreenshot(shot);
  }

  // -- wiring ----------------------------------------------------------------------------

  sendButton.addEventListener('click', () => void send());
  text.addEventListener('input', () => {
    typed = true;
  });
  text.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
    if (e.metaKey || e.ctrlKey || deps.finePointer) {
      e.preventDefault();
      void send();
    }
  });
  file.addEventListener('change', () => {
    const f = file.files?.[0];
    file.value = '';
    if (f) void takeFile(f);
  });
  main.addEventListener('dragover', (e) => e.preventDefault());
  main.addEventListener('drop', (e) => {
    const f = Array.from(e.dataTransfer?.files ?? []).find((x) => x.type.startsWith('image/'));
    if (!f) return;
    e.preventDefault();
    void takeFile(f);
  });
  const onPaste = (e: ClipboardEvent) => {
    const item = Array.from(e.clipboardData?.items ?? []).find(
      (i) => i.kind === 'file' && i.type.startsWith('image/'),
    );
    const f = item?.getAsFile();
    if (!f) return;
    e.preventDefault();
    void takeFile(f);
  };
  document.addEventListener('paste', onPaste);
  const refresh = window.setInterval(() => void refreshOpen(), REFRESH_MS);

  function dispose(): void {
    closed = true;
    stopWatch();
    clearInterval(refresh);
    document.removeEventListener('paste', onPaste);
    for (const url of objectUrls.splice(0)) URL.revokeObjectURL(url);
  }

  // -- opening ---------------------------------------------------------------------------

  void deps.client
    .getFeedbackTeam()
    .then((p) => !closed && drawPresence(p))
    .catch(() => undefined);
  if (options.thread !== undefined) {
    drawNew();
    void loadList().then(() => openThread(options.thread as number));
  } else if (kind) {
    startNew(kind);
    void loadList();
  } else {
    drawNew();
    void loadList().then(() => {
      if (closed || state.open || typed) return;
      const first = state.threads.find((t) => t.unread);
      if (first) void openThread(first.id);
    });
  }
  return close;
}
