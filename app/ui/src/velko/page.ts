// The "Ask Quilo" page: the chat list, the conversation with the AI guide, the allowance meter,
// dictation and reading answers aloud.
import { signInDialog } from '../account';
import type { RouteArgs } from '../lib/view';
import { TRY_AGAIN_TEXT } from '../lib/dom';
import { feedbackPlatform } from '../help/device';
import {
  accentText,
  clearChildren,
  currentSession,
  el,
  figureLabel,
  hasServer,
  iconElement,
  isDesktop,
  navigate,
  onSession,
  toast,
} from '../lib';
import {
  OutOfMessages,
  serviceVelkoClient,
  type VelkoChatEntry,
  type VelkoClient,
  type VelkoMessage,
  type VelkoUsage,
} from './api';
import { MESSAGE_CHARS, SIGN_IN_TEXT } from './data';
import { greeting, messageNode, typingNode } from './messages';
import { createPreviewVelko } from './preview';
import { dictate, recognitionClass, stopSpeaking } from './speech';
import type { ModelLoader } from './viewer';
import './velko.css';

const FOCUS_DELAY_MS = 50;
const INPUT_MAX_PX = 160;
const PLACEHOLDER = 'Ask Quilo about land, rules, solar, water, anything off-grid…';
const LISTENING = "Listening… tap the mic again when you're done";

export interface VelkoPageOptions {
  client?: VelkoClient;
  loadModel?: ModelLoader;
  signIn?: (message: string) => Promise<boolean>;
  confirm?: (question: string) => boolean;
  random?: () => number;
}

/** "N messages left" ("1 message left"); a limit of 0 counts as 1 for the bar. */
export function meterParts(u: VelkoUsage): { fill: number; left: string } {
  const limit = u.monthly_limit > 0 ? u.monthly_limit : 1;
  return {
    fill: Math.min(100, (u.used / limit) * 100),
    left: `${u.remaining} message${u.remaining === 1 ? '' : 's'} left`,
  };
}

/** The notice when the allowance is used up, with the reset day in long form. */
export function outOfMessagesText(resetsAt: string | undefined, locale?: string): string {
  const day = resetsAt ? new Date(resetsAt) : null;
  const when =
    day && !Number.isNaN(day.getTime())
      ? day.toLocaleDateString(locale ?? 'en-US', { month: 'long', day: 'numeric' })
      : 'the first of next month';
  return `You've used this month's messages. They come back on ${when}.`;
}

/** The page's elements that it redraws or reads. */
interface VelkoParts {
  root: HTMLElement;
  chats: HTMLElement;
  log: HTMLElement;
  input: HTMLTextAreaElement;
  sendButton: HTMLButtonElement;
  /** Only where the browser can take dictation. */
  mic: HTMLButtonElement | null;
  meter: HTMLElement;
}

/** The left column: the title, the chat list and the note on what Quilo is. */
function sideColumn(chats: HTMLElement): HTMLElement {
  return el(
    'aside',
    { class: 'vk-side' },
    figureLabel('A', 'Ask Quilo · AI guide'),
    el('h1', { class: 'vk-title' }, accentText('Your *guide.*')),
    chats,
    el(
      'p',
      { class: 'vk-note' },
      "Quilo is an AI guide, built from Orlan's know-how and Tarnwick's guides and data. He can still get things wrong: check rules with your county before you build. ",
      el(
        'a',
        { href: '#/help', onclick: (e: Event) => (e.preventDefault(), navigate('/help')) },
        'Help',
      ),
    ),
  );
}

function micButton(): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'btn btn-ghost vk-mic',
      title: 'Speak instead of typing. Tap again to stop.',
      'aria-label': 'Dictate your message',
      'aria-pressed': 'false',
    },
    '🎙',
  );
}

function velkoParts(canDictate: boolean): VelkoParts {
  const chats = el('nav', { class: 'vk-chats', 'aria-label': 'Your chats' });
  const log = el('div', { class: 'vk-log', role: 'log', 'aria-live': 'polite' });
  const input = el('textarea', {
    class: 'vk-input',
    rows: 1,
    maxlength: MESSAGE_CHARS,
    placeholder: PLACEHOLDER,
    'aria-label': 'Message Quilo',
  });
  const sendButton = el(
    'button',
    { type: 'button', class: 'btn btn-primary vk-send', 'aria-label': 'Send' },
    iconElement('send', 16),
  );
  const mic = canDictate ? micButton() : null;
  const meter = el('div', { class: 'vk-meter' });
  const main = el(
    'section',
    { class: 'vk-main' },
    log,
    el(
      'div',
      { class: 'vk-foot' },
      el('div', { class: 'vk-composer' }, input, mic, sendButton),
      meter,
    ),
  );
  const root = el('div', { class: 'vk', 'data-view': 'Guide' }, sideColumn(chats), main);
  return { root, chats, log, input, sendButton, mic, meter };
}

/** A dictation under way; `cancelled` once the page stopped it rather than the person. */
interface Dictation {
  stop: () => void;
  cancelled: boolean;
}

/** The page while it is shown: the open chat, the allowance and what is under way. */
class VelkoPage {
  private chat: number | string | null = null;
  private usage: VelkoUsage | null = null;
  private busy = false;
  private left = false;
  private dictation: Dictation | null = null;
  private readonly recognition = recognitionClass();
  readonly parts = velkoParts(this.recognition !== null);
  private readonly client: VelkoClient;
  private readonly signIn: (message: string) => Promise<boolean>;
  private readonly confirm: (question: string) => boolean;
  private readonly random: () => number;

  constructor(private readonly options: VelkoPageOptions) {
    this.client = options.client ?? (hasServer() ? serviceVelkoClient : createPreviewVelko());
    this.signIn = options.signIn ?? ((m: string) => signInDialog(m));
    this.confirm = options.confirm ?? ((q: string) => window.confirm(q));
    this.random = options.random ?? Math.random;
  }

  /** Wires the controls and shows the greeting; answers what undoes the wiring. */
  start(): () => void {
    const { input, sendButton, mic } = this.parts;
    sendButton.addEventListener('click', () => void this.send(input.value));
    input.addEventListener('input', () => this.fitInput());
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
        e.preventDefault();
        void this.send(input.value);
      }
    });
    mic?.addEventListener('click', () => this.startDictation());
    const offSession = onSession(() => this.loadAll());
    this.showGreeting();
    this.drawChats([]);
    this.loadAll();
    const focusTimer = setTimeout(() => input.focus(), FOCUS_DELAY_MS);
    return () => {
      this.left = true;
      clearTimeout(focusTimer);
      offSession();
      this.stopDictation();
      stopSpeaking();
    };
  }

  // -- drawing ---------------------------------------------------------------------------

  private drawMeter(): void {
    const meter = this.parts.meter;
    clearChildren(meter);
    if (!this.usage) return;
    const { fill, left } = meterParts(this.usage);
    const bar = el('span', { class: 'vk-meter-fill' });
    bar.style.width = `${fill}%`;
    meter.append(
      el('span', { class: 'vk-meter-label' }, this.usage.plan_label),
      el('span', { class: 'vk-meter-bar' }, bar),
      el('span', { class: 'vk-meter-left' }, left),
    );
  }

  private showGreeting(): void {
    this.parts.log.replaceChildren(greeting(this.random, (s) => void this.send(s)));
  }

  private message(m: VelkoMessage): HTMLElement {
    return messageNode(m, this.options.loadModel);
  }

  private newChatButton(): HTMLElement {
    return el(
      'button',
      {
        type: 'button',
        class: this.chat === null ? 'vk-chat vk-new is-current' : 'vk-chat vk-new',
        onclick: () => {
          this.chat = null;
          this.showGreeting();
          void this.loadChats();
        },
      },
      '+ New chat',
    );
  }

  private chatRow(c: VelkoChatEntry): HTMLElement {
    return el(
      'div',
      { class: 'vk-chat-row' },
      el(
        'button',
        {
          type: 'button',
          class: this.chat === c.id ? 'vk-chat is-current' : 'vk-chat',
          onclick: () => void this.openChat(c.id),
        },
        c.title,
      ),
      el(
        'button',
        {
          type: 'button',
          class: 'vk-delete',
          title: 'Delete chat',
          'aria-label': 'Delete chat',
          onclick: () => void this.deleteChat(c.id),
        },
        iconElement('close', 14),
      ),
    );
  }

  private drawChats(list: VelkoChatEntry[]): void {
    const chats = this.parts.chats;
    clearChildren(chats);
    chats.appendChild(this.newChatButton());
    for (const c of list) chats.appendChild(this.chatRow(c));
  }

  // -- loading ---------------------------------------------------------------------------

  private async loadChats(): Promise<void> {
    if (!currentSession()) return;
    try {
      const list = await this.client.listVelkoChats();
      if (!this.left) this.drawChats(list);
    } catch {
      // the list stays as it was
    }
  }

  private async loadUsage(): Promise<void> {
    if (!currentSession()) return;
    try {
      const u = await this.client.getVelkoUsage();
      if (this.left) return;
      this.usage = u;
      this.drawMeter();
    } catch {
      // no meter until the next load
    }
  }

  private loadAll(): void {
    void this.loadUsage();
    void this.loadChats();
  }

  private async openChat(id: number | string): Promise<void> {
    try {
      const chat = await this.client.getVelkoChat(id);
      if (this.left) return;
      this.chat = chat.id;
      const log = this.parts.log;
      log.replaceChildren(...chat.messages.map((m) => this.message(m)));
      log.scrollTop = log.scrollHeight;
      void this.loadChats();
    } catch (e) {
      toast(e instanceof Error ? e.message : String(e), 'error');
    }
  }

  private async deleteChat(id: number | string): Promise<void> {
    if (!this.confirm('Delete this chat?')) return;
    try {
      await this.client.deleteVelkoChat(id);
    } catch (e) {
      toast(e instanceof Error ? e.message : String(e), 'error');
      return;
    }
    if (this.chat === id) {
      this.chat = null;
      this.showGreeting();
    }
    void this.loadChats();
  }

  // -- sending ---------------------------------------------------------------------------

  /** Signs in first when no one is; answers whether the question may go. */
  private async signedIn(): Promise<boolean> {
    if (currentSession()) return true;
    const ok = await this.signIn(SIGN_IN_TEXT);
    if (!ok || this.left || !currentSession()) return false;
    this.loadAll();
    return true;
  }

  /** The question and the typing dots in the log, before the answer is asked for. */
  private showAsked(text: string): { asked: HTMLElement; typing: HTMLElement } {
    const log = this.parts.log;
    if (this.chat === null) clearChildren(log);
    for (const failed of Array.from(log.querySelectorAll('.vk-error'))) failed.remove();
    const asked = this.message({
      id: 'local',
      role: 'user',
      content: text,
      created_at: new Date().toISOString(),
    });
    log.appendChild(asked);
    const typing = typingNode();
    log.appendChild(typing);
    log.scrollTop = log.scrollHeight;
    return { asked, typing };
  }

  private async send(raw: string): Promise<void> {
    const text = raw.trim();
    if (text === '' || this.busy) return;
    this.stopDictation();
    if (!(await this.signedIn())) return;
    this.busy = true;
    this.parts.sendButton.disabled = true;
    // The question stays in the box until its answer arrives: a failure loses nothing.
    const { asked, typing } = this.showAsked(text);
    const wasNew = this.chat === null;
    try {
      const answer = await this.client.sendVelkoMessage(
        text,
        this.chat,
        feedbackPlatform(isDesktop, navigator.userAgent),
      );
      if (this.left) return;
      this.showAnswer(answer, typing, text, wasNew);
    } catch (e) {
      if (this.left) return;
      this.showFailure(e, asked, typing, text);
    } finally {
      if (!this.left) this.ready();
    }
  }

  private showAnswer(
    answer: Awaited<ReturnType<VelkoClient['sendVelkoMessage']>>,
    typing: HTMLElement,
    text: string,
    wasNew: boolean,
  ): void {
    this.chat = answer.conversation_id;
    this.usage = answer.usage ?? this.usage;
    this.drawMeter();
    typing.replaceWith(this.message(answer.reply));
    const input = this.parts.input;
    if (input.value.trim() === text) {
      input.value = '';
      this.fitInput();
    }
    if (wasNew) void this.loadChats();
  }

  /** Out of messages: the notice, the question kept. Any other fault: the text and a retry. */
  private showFailure(e: unknown, asked: HTMLElement, typing: HTMLElement, text: string): void {
    const log = this.parts.log;
    typing.remove();
    if (e instanceof OutOfMessages) {
      if (e.usage) this.usage = e.usage;
      if (e.conversationId !== null) this.chat = e.conversationId;
      this.drawMeter();
      log.appendChild(
        el('p', { class: 'vk-notice' }, outOfMessagesText(e.usage?.resets_at ?? undefined)),
      );
      return;
    }
    asked.remove();
    log.appendChild(
      el(
        'div',
        { class: 'vk-error', role: 'alert' },
        el('p', null, e instanceof Error ? e.message : String(e)),
        el(
          'button',
          { type: 'button', class: 'btn', onclick: () => void this.send(text) },
          TRY_AGAIN_TEXT,
        ),
      ),
    );
  }

  /** Ready for the next question. */
  private ready(): void {
    this.busy = false;
    this.parts.sendButton.disabled = false;
    this.parts.log.scrollTop = this.parts.log.scrollHeight;
    this.parts.input.focus();
  }

  private fitInput(): void {
    const input = this.parts.input;
    input.style.height = 'auto';
    input.style.height = `${Math.min(INPUT_MAX_PX, input.scrollHeight)}px`;
  }

  // -- dictation -------------------------------------------------------------------------

  private stopDictation(): void {
    if (!this.dictation) return;
    this.dictation.cancelled = true;
    this.dictation.stop();
    this.dictation = null;
  }

  private startDictation(): void {
    const { mic, input } = this.parts;
    if (!mic) return;
    if (this.dictation) {
      this.dictation.stop();
      return;
    }
    stopSpeaking();
    const typed = input.value.replace(/\s+$/, '');
    mic.setAttribute('aria-pressed', 'true');
    input.placeholder = LISTENING;
    const run: Dictation = { stop: () => undefined, cancelled: false };
    const session = dictate((t) => {
      if (run.cancelled) return;
      input.value = typed ? `${typed} ${t}` : t;
      this.fitInput();
    }, this.recognition);
    run.stop = session.stop;
    this.dictation = run;
    session.done
      .catch((e: unknown) => {
        if (!run.cancelled) toast(e instanceof Error ? e.message : String(e), 'error');
      })
      .finally(() => this.dictationEnded(run));
  }

  private dictationEnded(run: Dictation): void {
    const { mic, input } = this.parts;
    if (this.dictation === run) this.dictation = null;
    mic?.setAttribute('aria-pressed', 'false');
    input.placeholder = PLACEHOLDER;
    if (this.left) return;
    input.focus();
    input.setSelectionRange(input.value.length, input.value.length);
  }
}

export function Velko(
  container: HTMLElement,
  route: RouteArgs,
  options: VelkoPageOptions = {},
): () => void {
  void route;
  const page = new VelkoPage(options);
  container.replaceChildren(page.parts.root);
  const area = container.closest('.view');
  area?.classList.add('view-velko');
  const stop = page.start();
  return () => {
    stop();
    area?.classList.remove('view-velko');
  };
}
