// What the conversation shows: the greeting with its starters, each message with its media and
// sources, and the typing dots while an answer is on its way.
import { accentText, el } from '../lib';
import type { VelkoMessage } from './api';
import { GREETING_TIPS, STARTERS } from './data';
import { renderMarkdown, secureUrl } from './markdown';
import { hasSpeechSynthesis, isSpeaking, speak, stopSpeaking } from './speech';
import { openModelViewer, type ModelLoader } from './viewer';

export const PORTRAIT = '/img/quilo-sm.jpg';

/** The greeting: a tip picked by `random`, and the starter questions, each sent by `ask`. */
export function greeting(random: () => number, ask: (question: string) => void): HTMLElement {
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
        el('button', { type: 'button', class: 'vk-starter', onclick: () => ask(s) }, s),
      ),
    ),
  );
}

function mediaNode(
  m: NonNullable<VelkoMessage['media']>[number],
  loadModel: ModelLoader | undefined,
): HTMLElement | null {
  if (m.type === 'model') return openModelViewer(m.id, m.title, loadModel);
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

/** One message: the person's as a plain bubble, Quilo's with its media and sources. */
export function messageNode(m: VelkoMessage, loadModel?: ModelLoader): HTMLElement {
  if (m.role === 'user')
    return el('div', { class: 'vk-msg is-user' }, el('div', { class: 'vk-bubble' }, m.content));
  const media = (m.media ?? [])
    .map((item) => mediaNode(item, loadModel))
    .filter((n): n is HTMLElement => n !== null);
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

export function typingNode(): HTMLElement {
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
