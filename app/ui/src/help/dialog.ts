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

/** One open feedback dialog: its conversations, the one shown, the composer and the watches. */
class FeedbackDialog {
  private readonly now: () => Date;
  private readonly images: ImageOps;
  private readonly page: string;
  private readonly state: State;
  private readonly objectUrls: string[] = [];
  private closed = false;
  private typed = false;
  private readonly l: FeedbackLayout;
  readonly close: () => void;
  private refresh = 0;

  constructor(
    private readonly deps: FeedbackDeps,
    kind: FeedbackKind | null,
    options: OpenOptions,
  ) {
    this.now = deps.now ?? (() => new Date());
    this.images = deps.images ?? canvasImageOps;
    this.page = options.page ?? currentPage();
    this.state = {
      threads: [],
      open: null,
      kind: kind ?? 'bug',
      screenshot: null,
      sending: false,
      watch: null,
      sent: null,
    };
    this.l = feedbackLayout(deps, {
      newMessage: () => this.startNew(this.state.kind),
      capture: () => void this.captureScreen(),
    });
    this.close = modal(this.l.root, {
      wide: true,
      label: 'Feedback',
      onClose: () => this.dispose(),
    });
    this.wireComposer();
    this.wireImages();
    this.refresh = window.setInterval(() => void this.refreshOpen(), REFRESH_MS);
    this.open(kind, options);
  }

  // -- drawing ---------------------------------------------------------------------------

  private drawPresence(p: StaffPresence | null): void {
    const { presence } = this.l;
    clearChildren(presence);
    const sentence = presenceSentence(p);
    if (!p || sentence === null) return;
    presence.append(presenceRow(p), el('p', { class: 'fb-presence-line' }, sentence));
  }

  private drawList(): void {
    const { list } = this.l;
    clearChildren(list);
    if (this.state.threads.length === 0) {
      list.appendChild(
        el(
          'li',
          { class: 'fb-empty' },
          'Bug reports, ideas and questions you send show up here, with our replies.',
        ),
      );
      return;
    }
    for (const t of this.state.threads)
      list.appendChild(
        threadItem(t, this.state.open?.id === t.id, this.now(), (id) => void this.openThread(id)),
      );
  }

  private screenshotNode(m: FeedbackMessage): HTMLElement | null {
    if (m.local_screenshot)
      return el('img', { class: 'fb-shot-img', src: m.local_screenshot, alt: 'Screenshot' });
    if (!m.screenshot) return null;
    const holder = el('div', { class: 'fb-shot-wait' }, 'Loading screenshot…');
    this.deps.client.loadFeedbackScreenshot(m.screenshot).then(
      (url) => this.showScreenshot(holder, url),
      () => holder.replaceChildren('Screenshot attached'),
    );
    return holder;
  }

  /** A loaded screenshot in its holder, the log kept at its end if it was near it. */
  private showScreenshot(holder: HTMLElement, url: string): void {
    if (this.closed) {
      URL.revokeObjectURL(url);
      return;
    }
    const { log } = this.l;
    this.objectUrls.push(url);
    const nearEnd = log.scrollHeight - log.scrollTop - log.clientHeight < NEAR_END_PX;
    const img = el('img', { class: 'fb-shot-img', src: url, alt: 'Screenshot' });
    img.addEventListener('load', () => {
      if (nearEnd) log.scrollTop = log.scrollHeight;
    });
    holder.replaceChildren(el('a', { href: url, target: '_blank', rel: 'noopener' }, img));
  }

  private drawThread(t: FeedbackThread): void {
    const { top, log, chooser, emailRow, note, text, sendButton, root } = this.l;
    const k = kindText(t.kind);
    top.replaceChildren(
      el('div', { class: 'fb-top-title' }, kindIcon(t.kind, 18), el('span', null, t.title)),
      el('div', { class: 'fb-top-meta' }, `${t.reference} · ${k.short} · `, statusPill(t)),
    );
    clearChildren(log);
    this.drawMessages(t);
    log.scrollTop = log.scrollHeight;
    clearChildren(chooser);
    emailRow.hidden = true;
    note.hidden = true;
    text.placeholder = 'Write a reply…';
    sendButton.textContent = 'Send';
    root.classList.add('show-main');
  }

  /** The thread's messages, the send confirmation and what the thread waits for. */
  private drawMessages(t: FeedbackThread): void {
    const { log } = this.l;
    const sent = this.state.sent?.thread === t.id ? this.state.sent.text : null;
    const sentLine = () => el('div', { class: 'fb-sent' }, iconElement('check', 14), sent);
    const messages = t.messages ?? [];
    messages.forEach((m, i) => {
      log.appendChild(messageNode(t, m, this.now(), this.screenshotNode(m)));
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
  }

  private drawNew(): void {
    const { top, log, chooser, text, sendButton, emailRow, note } = this.l;
    const k = kindText(this.state.kind);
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
        kindChip(option, option.kind === this.state.kind, () => {
          this.state.kind = option.kind;
          this.drawNew();
        }),
      );
    }
    text.placeholder = k.placeholder;
    sendButton.textContent = k.send;
    emailRow.hidden = this.deps.signedIn();
    note.hidden = false;
    note.textContent = `We also send the screen you were on (${this.page}), your app version and whether you're on Mac, Windows, Linux or the web. Nothing else.`;
  }

  private showError(message: string | null): void {
    const { error } = this.l;
    error.hidden = message === null;
    error.textContent = message ?? '';
  }

  private drawScreenshot(): void {
    const { strip } = this.l;
    const shot = this.state.screenshot;
    strip.hidden = shot === null;
    clearChildren(strip);
    if (shot === null) return;
    strip.append(
      el('img', { src: shot, alt: '' }),
      el('span', null, 'Screenshot attached'),
      el(
        'button',
        { type: 'button', class: 'btn btn-ghost btn-sm', onclick: () => this.setScreenshot(null) },
        'Remove',
      ),
    );
  }

  private setScreenshot(dataUrl: string | null): void {
    this.state.screenshot = dataUrl;
    this.drawScreenshot();
  }

  // -- actions ---------------------------------------------------------------------------

  private startNew(k: FeedbackKind): void {
    this.stopWatch();
    this.state.open = null;
    this.state.kind = k;
    this.showError(null);
    this.drawNew();
    this.drawList();
    this.l.root.classList.add('show-main');
    this.l.text.focus();
  }

  private async loadList(): Promise<void> {
    try {
      const answer = await this.deps.client.listFeedback();
      if (this.closed) return;
      this.state.threads = answer.threads;
      this.deps.unread.set(answer.unread);
    } catch (e) {
      if (!this.closed && this.state.threads.length === 0)
        this.showError(e instanceof Error ? e.message : String(e));
    }
    this.drawList();
  }

  private async openThread(id: number): Promise<void> {
    const { top, log, root } = this.l;
    this.stopWatch();
    this.showError(null);
    top.replaceChildren();
    log.replaceChildren(el('p', { class: 'fb-loading' }, 'Loading…'));
    root.classList.add('show-main');
    try {
      const t = await this.deps.client.getFeedbackThread(id);
      if (this.closed) return;
      const entry = this.state.threads.find((x) => x.id === id);
      if (entry?.unread) {
        entry.unread = false;
        this.deps.unread.markOneRead();
      }
      this.state.open = t;
      this.drawList();
      this.drawThread(t);
      if (t.tavry_pending) this.startWatch(t.id);
    } catch (e) {
      if (this.closed) return;
      log.replaceChildren(
        el(
          'p',
          { class: 'fb-error' },
          e instanceof Error && e.message ? e.message : "Couldn't open that conversation.",
        ),
      );
    }
  }

  private moveToTop(t: FeedbackThread): void {
    const { messages: _messages, ...entry } = t;
    this.state.threads = [entry, ...this.state.threads.filter((x) => x.id !== t.id)];
  }

  private async send(): Promise<void> {
    const { state } = this;
    const { text, sendButton } = this.l;
    if (state.sending) return;
    const body = text.value.trim();
    const shot = state.screenshot;
    if (body === '' && shot === null)
      return this.showError(
        state.open ? 'Write a reply first.' : 'Tell us a little about it first.',
      );
    if (!state.open && body === '')
      return this.showError('Add a few words with the screenshot so we know what to look at.');
    state.sending = true;
    sendButton.disabled = true;
    this.showError(null);
    try {
      const done = state.open
        ? await this.sendReply(state.open, body, shot)
        : await this.sendFirst(body, shot);
      if (!done) return;
      text.value = '';
      this.setScreenshot(null);
    } catch (e) {
      if (!this.closed)
        this.showError(
          e instanceof Error && e.message
            ? e.message
            : "Couldn't send that. Try again in a moment.",
        );
    } finally {
      state.sending = false;
      sendButton.disabled = false;
    }
  }

  /** A reply in the open thread; false when the dialog closed while it went. */
  private async sendReply(t: FeedbackThread, body: string, shot: string | null): Promise<boolean> {
    const answer = await this.deps.client.replyFeedback(t.id, body, shot);
    if (this.closed) return false;
    t.messages = [...(t.messages ?? []), { ...answer, local_screenshot: shot }];
    t.last_author = 'user';
    t.tavry_pending = answer.tavry_pending === true;
    this.moveToTop(t);
    this.drawList();
    this.drawThread(t);
    if (t.tavry_pending) this.startWatch(t.id);
    return true;
  }

  /** A new thread, opened with its confirmation; false when the dialog closed while it went. */
  private async sendFirst(body: string, shot: string | null): Promise<boolean> {
    const { deps, state } = this;
    const typedEmail = this.l.email.value.trim();
    const version = await deps.version();
    const t = await deps.client.sendFeedback({
      kind: state.kind,
      title: titleOf(body),
      body,
      email: typedEmail || undefined,
      screenshot: shot,
      platform: deps.platform(),
      app_version: version,
      page: this.page,
      context: { screen: `${window.innerWidth}x${window.innerHeight}`, theme: deps.theme() },
    });
    if (this.closed) return false;
    if (shot) {
      const first = t.messages?.[0];
      if (first) first.local_screenshot = shot;
    }
    state.open = t;
    this.moveToTop(t);
    this.drawList();
    state.sent = {
      thread: t.id,
      text: sentText(t.reference, typedEmail !== '' || deps.signedIn()),
    };
    this.drawThread(t);
    if (t.tavry_pending) this.startWatch(t.id);
    return true;
  }

  private stopWatch(): void {
    if (this.state.watch) clearTimeout(this.state.watch.timer);
    this.state.watch = null;
  }

  /** Checks for the assistant's answer: after 2 s, then every 2.5 s, 31 checks at most. */
  private startWatch(id: number): void {
    this.stopWatch();
    const watch = { thread: id, timer: 0, checks: 0 };
    this.state.watch = watch;
    watch.timer = window.setTimeout(() => void this.checkWatch(watch), WATCH_FIRST_MS);
  }

  /** One check of a watch, and the next one scheduled while it lasts. */
  private async checkWatch(watch: NonNullable<State['watch']>): Promise<void> {
    const { state } = this;
    const id = watch.thread;
    watch.checks += 1;
    try {
      const t = await this.deps.client.getFeedbackThread(id);
      if (this.closed || state.watch !== watch || state.open?.id !== id) return;
      const changed =
        !t.tavry_pending || (t.messages?.length ?? 0) !== (state.open.messages?.length ?? 0);
      if (changed) {
        state.open = t;
        this.moveToTop(t);
        this.drawList();
        this.drawThread(t);
      }
      if (!t.tavry_pending) return this.stopWatch();
    } catch {
      // a failed check is skipped
    }
    if (state.watch === watch && watch.checks < WATCH_CHECKS)
      watch.timer = window.setTimeout(() => void this.checkWatch(watch), WATCH_EVERY_MS);
    else if (state.watch === watch) state.watch = null;
  }

  private async refreshOpen(): Promise<void> {
    const t = this.state.open;
    if (!t || this.state.sending || document.visibilityState !== 'visible') return;
    try {
      const fresh = await this.deps.client.getFeedbackThread(t.id);
      if (this.closed || this.state.open?.id !== t.id) return;
      if ((fresh.messages?.length ?? 0) !== (t.messages?.length ?? 0)) {
        this.state.open = fresh;
        this.drawThread(fresh);
        await this.loadList();
      }
    } catch {
      // the next turn tries again
    }
  }

  private async takeFile(f: File): Promise<void> {
    if (!IMAGE_TYPES.includes(f.type)) return;
    try {
      this.setScreenshot(await prepareScreenshot(f, this.images));
    } catch (e) {
      toast(e instanceof Error && e.message ? e.message : "Couldn't read that image.", 'error');
    }
  }

  private async captureScreen(): Promise<void> {
    if (!this.deps.capture) return;
    const shot = await captureScreenshot(this.deps.capture, this.l.root, this.images);
    if (shot !== null) this.setScreenshot(shot);
  }

  // -- wiring ----------------------------------------------------------------------------

  private wireComposer(): void {
    const { sendButton, text } = this.l;
    sendButton.addEventListener('click', () => void this.send());
    text.addEventListener('input', () => {
      this.typed = true;
    });
    text.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
      if (e.metaKey || e.ctrlKey || this.deps.finePointer) {
        e.preventDefault();
        void this.send();
      }
    });
  }

  /** A screenshot comes from the file chooser, a drop on the main pane or a paste. */
  private wireImages(): void {
    const { file, main } = this.l;
    file.addEventListener('change', () => {
      const f = file.files?.[0];
      file.value = '';
      if (f) void this.takeFile(f);
    });
    main.addEventListener('dragover', (e) => e.preventDefault());
    main.addEventListener('drop', (e) => {
      const f = Array.from(e.dataTransfer?.files ?? []).find((x) => x.type.startsWith('image/'));
      if (!f) return;
      e.preventDefault();
      void this.takeFile(f);
    });
    document.addEventListener('paste', this.onPaste);
  }

  private readonly onPaste = (e: ClipboardEvent): void => {
    const item = Array.from(e.clipboardData?.items ?? []).find(
      (i) => i.kind === 'file' && i.type.startsWith('image/'),
    );
    const f = item?.getAsFile();
    if (!f) return;
    e.preventDefault();
    void this.takeFile(f);
  };

  private dispose(): void {
    this.closed = true;
    this.stopWatch();
    clearInterval(this.refresh);
    document.removeEventListener('paste', this.onPaste);
    for (const url of this.objectUrls.splice(0)) URL.revokeObjectURL(url);
  }

  // -- opening ---------------------------------------------------------------------------

  /** The first screen: the asked thread, a new message of the asked kind, or the first unread. */
  private open(kind: FeedbackKind | null, options: OpenOptions): void {
    void this.deps.client
      .getFeedbackTeam()
      .then((p) => !this.closed && this.drawPresence(p))
      .catch(() => undefined);
    if (options.thread !== undefined) {
      const thread = options.thread;
      this.drawNew();
      void this.loadList().then(() => this.openThread(thread));
    } else if (kind) {
      this.startNew(kind);
      void this.loadList();
    } else {
      this.drawNew();
      void this.loadList().then(() => {
        if (this.closed || this.state.open || this.typed) return;
        const first = this.state.threads.find((t) => t.unread);
        if (first) void this.openThread(first.id);
      });
    }
  }
}

/** Opens the dialog; answers its close function. */
export function openFeedbackDialog(
  deps: FeedbackDeps,
  kind: FeedbackKind | null,
  options: OpenOptions = {},
): () => void {
  return new FeedbackDialog(deps, kind, options).close;
}
