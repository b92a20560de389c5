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
import { GREETING_TIPS, MESSAGE_CHARS, SIGN_IN_TEXT, STARTERS } from './data';
import { renderMarkdown, secureUrl } from './markdown';
import { createPreviewVelko } from './preview';
import {
  dictate,
  hasSpeechSynthesis,
  isSpeaking,
  recognitionClass,
  speak,
  stopSpeaking,
} from './speech';
import { openModelViewer, type ModelLoader } from './viewer';
import './velko.css';

const PORTRAIT = '/img/quilo-sm.jpg';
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

export function Velko(
  container: HTMLElement,
  route: RouteArgs,
  options: VelkoPageOptions = {},
): () => void {
  void route;
  const client = options.client ?? (hasServer() ? serviceVelkoClient : createPreviewVelko());
  const signIn = options.signIn ?? ((m: string) => signInDialog(m));
  const confirmQ = options.confirm ?? ((q: string) => window.confirm(q));
  const random = options.random ?? Math.random;
  const state: {
    chat: number | string | null;
    usage: VelkoUsage | null;
    busy: boolean;
    left: boolean;
    dictation: { stop: () => void; cancelled: boolean } | null;
  } = {
    chat: null,
    usage: null,
    busy: false,
    left: false,
    dictation: null,
  };

  const chats = el('nav', { class: 'vk-chats', 'aria-label': 'Your chats' });
  const side = el(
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
  const Recognition = recognitionClass();
  const mic = Recognition
    ? el(
        'button',
        {
          type: 'button',
          class: 'btn btn-ghost vk-mic',
          title: 'Speak instead of typing. Tap again to stop.',
          'aria-label': 'Dictate your message',
          'aria-pressed': 'false',
        },
        '🎙',
      )
    : null;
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
  container.replaceChildren(el('div', { class: 'vk', 'data-view': 'Guide' }, side, main));
  const area = container.closest('.view');
  area?.classList.add('view-velko');

  // -- drawing ---------------------------------------------------------------------------

  function drawMeter(): void {
    clearChildren(meter);
    if (!state.usage) return;
    const { fill, left } = meterParts(state.usage);
    const bar = el('span', { class: 'vk-meter-fill' });
    bar.style.width = `${fill}%`;
    meter.append(
      el('span', { class: 'vk-meter-label' }, state.usage.plan_label),
      el('span', { class: 'vk-meter-bar' }, bar),
      el('span', { class: 'vk-meter-left' }, left),
    );
  }

  function greeting(): HTMLElement {
    const tip = GREETING_TIPS[Math.floor(random() * GREETING_TIPS.length) % GREETING_TIPS.length];
    return el(
      'div',
      { class: 'vk-greeting' },
      el('img', { class: 'vk-portrait', src: PORTRAIT, alt: 'Quilo' }),
      el('h2', null, accentText('Ask *Quilo.*')),
      el(
        'p',
        { class: 'vk-lede' },
        "Your AI off-grid guide, built from Quilo's own know-how. I know every Tarnwick guide, score and county rule. Type or tap the mic to talk, and I can show you 3D models and drawings of the builds.",
      ),
      el('p', { class: 'vk-tip' }, el('strong', null, "Quilo's tip: "), `“${tip}”`),
      el(
        'div',
        { class: 'vk-starters' },
        ...STARTERS.map((s) =>
          el('button', { type: 'button', class: 'vk-starter', onclick: () => void send(s) }, s),
        ),
      ),
    );
  }

  function showGreeting(): void {
    log.replaceChildren(greeting());
  }

  function mediaNode(m: NonNullable<VelkoMessage['media']>[number]): HTMLElement | null {
    if (m.type === 'model') return openModelViewer(m.id, m.title, options.loadModel);
    if (!m.type && typeof m.url === 'string') {
      const href = secureUrl(m.url);
      if (!href) return null;
      return el(
        'figure',
        { class: 'vk-image' },
        el(
          'a',
          { href, target: '_blank', rel: 'noopener', title: 'Open full size' },
          el('img', { src: href, alt: m.title, loading: 'lazy' }),
        ),
        el('figcaption', null, m.title, m.guide ? ` · ${m.guide} guide` : ''),
      );
    }
    return null;
  }

  function sourceRow(m: VelkoMessage): HTMLElement | null {
    const hear = hasSpeechSynthesis()
      ? el(
          'button',
          {
            type: 'button',
            class: 'vk-hear',
            title: 'Hear Quilo say this',
            onclick: () => {
              if (isSpeaking()) stopSpeaking();
              else void speak(m.content);
            },
          },
          '▶ Hear',
        )
      : null;
    const links = (m.sources ?? []).map((s) => {
      const href = secureUrl(s.url);
      return href
        ? el('a', { href, target: '_blank', rel: 'noopener' }, s.title)
        : el('span', null, s.title);
    });
    if (!hear && links.length === 0) return null;
    return el(
      'div',
      { class: 'vk-sources' },
      hear,
      links.length > 0 ? el('span', { class: 'vk-from' }, 'From') : null,
      ...links,
    );
  }

  function messageNode(m: VelkoMessage): HTMLElement {
    if (m.role === 'user')
      return el('div', { class: 'vk-msg is-user' }, el('div', { class: 'vk-bubble' }, m.content));
    const media = (m.media ?? []).map(mediaNode).filter((n): n is HTMLElement => n !== null);
    return el(
      'div',
      { class: 'vk-msg is-ai' },
      el('img', { class: 'vk-face', src: PORTRAIT, alt: '' }),
      el(
        'div',
        { class: 'vk-bubble' },
        el('div', { class: 'vk-content' }, renderMarkdown(m.content)),
        ...media,
        sourceRow(m),
      ),
    );
  }

  function typingNode(): HTMLElement {
    return el(
      'div',
      { class: 'vk-msg is-ai vk-typing', role: 'status', 'aria-label': 'Quilo is typing' },
      el('img', { class: 'vk-face', src: PORTRAIT, alt: '' }),
      el(
        'div',
        { class: 'vk-bubble' },
        el('span', { class: 'typing-dots' }, el('span'), el('span'), el('span')),
      ),
    );
  }

  function drawChats(list: VelkoChatEntry[]): void {
    clearChildren(chats);
    chats.appendChild(
      el(
        'button',
        {
          type: 'button',
          class: state.chat === null ? 'vk-chat vk-new is-current' : 'vk-chat vk-new',
          onclick: () => {
            state.chat = null;
            showGreeting();
            void loadChats();
          },
        },
        '+ New chat',
      ),
    );
    for (const c of list) {
      chats.appendChild(
        el(
          'div',
          { class: 'vk-chat-row' },
          el(
            'button',
            {
              type: 'button',
              class: state.chat === c.id ? 'vk-chat is-current' : 'vk-chat',
              onclick: () => void openChat(c.id),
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
              onclick: () => void deleteChat(c.id),
            },
            iconElement('close', 14),
          ),
        ),
      );
    }
  }

  // -- loading ---------------------------------------------------------------------------

  async function loadChats(): Promise<void> {
    if (!currentSession()) return;
    try {
      const list = await client.listVelkoChats();
      if (!state.left) drawChats(list);
    } catch {
      // the list stays as it was
    }
  }

  async function loadUsage(): Promise<void> {
    if (!currentSession()) return;
    try {
      const u = await client.getVelkoUsage();
      if (state.left) return;
      state.usage = u;
      drawMeter();
    } catch {
      // no meter until the next load
    }
  }

  function loadAll(): void {
    void loadUsage();
    void loadChats();
  }

  async function openChat(id: number | string): Promise<void> {
    try {
      const chat = await client.getVelkoChat(id);
      if (state.left) return;
      state.chat = chat.id;
      log.replaceChildren(...chat.messages.map(messageNode));
      log.scrollTop = log.scrollHeight;
      void loadChats();
    } catch (e) {
      toast(e instanceof Error ? e.message : String(e), 'error');
    }
  }

  async function deleteChat(id: number | string): Promise<void> {
    if (!confirmQ('Delete this chat?')) return;
    try {
      await client.deleteVelkoChat(id);
    } catch (e) {
      toast(e instanceof Error ? e.message : String(e), 'error');
      return;
    }
    if (state.chat === id) {
      state.chat = null;
      showGreeting();
    }
    void loadChats();
  }

  // -- sending ---------------------------------------------------------------------------

  async function send(raw: string): Promise<void> {
    const text = raw.trim();
    if (text === '' || state.busy) return;
    stopDictation();
    if (!currentSession()) {
      const ok = await signIn(SIGN_IN_TEXT);
      if (!ok || state.left || !currentSession()) return;
      loadAll();
    }
    state.busy = true;
    sendButton.disabled = true;
    if (state.chat === null) clearChildren(log);
    for (const failed of Array.from(log.querySelectorAll('.vk-error'))) failed.remove();
    // The question stays in the box until its answer arrives: a failure loses nothing.
    const asked = messageNode({
      id: 'local',
      role: 'user',
      content: text,
      created_at: new Date().toISOString(),
    });
    log.appendChild(asked);
    const typing = typingNode();
    log.appendChild(typing);
    log.scrollTop = log.scrollHeight;
    const wasNew = state.chat === null;
    try {
      const answer = await client.sendVelkoMessage(
        text,
        state.chat,
        feedbackPlatform(isDesktop, navigator.userAgent),
      );
      if (state.left) return;
      state.chat = answer.conversation_id;
      state.usage = answer.usage ?? state.usage;
      drawMeter();
      typing.replaceWith(messageNode(answer.reply));
      if (input.value.trim() === text) {
        input.value = '';
        fitInput();
      }
      if (wasNew) void loadChats();
    } catch (e) {
      if (state.left) return;
      typing.remove();
      if (e instanceof OutOfMessages) {
        if (e.usage) state.usage = e.usage;
        if (e.conversationId !== null) state.chat = e.conversationId;
        drawMeter();
        log.appendChild(
          el('p', { class: 'vk-notice' }, outOfMessagesText(e.usage?.resets_at ?? undefined)),
        );
      } else {
        asked.remove();
        log.appendChild(
          el(
            'div',
            { class: 'vk-error', role: 'alert' },
            el('p', null, e instanceof Error ? e.message : String(e)),
            el(
              'button',
              { type: 'button', class: 'btn', onclick: () => void send(text) },
              TRY_AGAIN_TEXT,
            ),
          ),
        );
      }
    } finally {
      if (!state.left) {
        state.busy = false;
        sendButton.disabled = false;
        log.scrollTop = log.scrollHeight;
        input.focus();
      }
    }
  }

  function fitInput(): void {
    input.style.height = 'auto';
    input.style.height = `${Math.min(INPUT_MAX_PX, input.scrollHeight)}px`;
  }

  // -- dictation -------------------------------------------------------------------------

  function stopDictation(): void {
    if (!state.dictation) return;
    state.dictation.cancelled = true;
    state.dictation.stop();
    state.dictation = null;
  }

  function startDictation(): void {
    if (!mic) return;
    if (state.dictation) {
      state.dictation.stop();
      return;
    }
    stopSpeaking();
    const typed = input.value.replace(/\s+$/, '');
    mic.setAttribute('aria-pressed', 'true');
    input.placeholder = LISTENING;
    const run = { stop: () => undefined as void, cancelled: false };
    const session = dictate((t) => {
      if (run.cancelled) return;
      input.value = typed ? `${typed} ${t}` : t;
      fitInput();
    }, Recognition);
    run.stop = session.stop;
    state.dictation = run;
    session.done
      .catch((e: unknown) => {
        if (!run.cancelled) toast(e instanceof Error ? e.message : String(e), 'error');
      })
      .finally(() => {
        if (state.dictation === run) state.dictation = null;
        mic.setAttribute('aria-pressed', 'false');
        input.placeholder = PLACEHOLDER;
        if (state.left) return;
        input.focus();
        input.setSelectionRange(input.value.length, input.value.length);
      });
  }

  // -- wiring ----------------------------------------------------------------------------

  sendButton.addEventListener('click', () => void send(input.value));
  input.addEventListener('input', fitInput);
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
      e.preventDefault();
      void send(input.value);
    }
  });
  mic?.addEventListener('click', startDictation);
  const offSession = onSession(() => loadAll());
  showGreeting();
  drawChats([]);
  loadAll();
  const focusTimer = setTimeout(() => input.focus(), FOCUS_DELAY_MS);

  return () => {
    state.left = true;
    clearTimeout(focusTimer);
    offSession();
    stopDictation();
    stopSpeaking();
    area?.classList.remove('view-velko');
  };
}
