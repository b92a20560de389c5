// The quotation card every Brain Trust page shows: the words, the source as a link (to the
// moment in a video), and a copy button that puts the words and their attribution on the
// clipboard.
import { el, iconElement, openExternal, toast, type Child } from '../lib';
import { copyText } from '../lib/clipboard';
import type { Fact, Quote, SourceRecord, Sources } from './types';

export const COPIED_TEXT = 'Quote copied with its source.';
export const COPY_FAILED_TEXT = "Couldn't copy.";
/** A video starts this many seconds before the quoted words. */
const LEAD_IN_S = 2;

const two = (n: number) => String(n).padStart(2, '0');

/** "1:15" for 75 seconds, "1:02:05" for 3725. */
export function timestampText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const rest = s % 60;
  return h > 0 ? `${h}:${two(m)}:${two(rest)}` : `${m}:${two(rest)}`;
}

type Quoted = Pick<Quote, 'source' | 'at'>;

function isVideo(rec: SourceRecord | undefined): rec is Extract<SourceRecord, { kind: 'youtube' }> {
  return rec?.kind === 'youtube';
}

/** Where the quote can be read or heard: none without a source record. */
export function sourceLink(q: Quoted, sources: Sources): string | null {
  const rec = sources[q.source];
  if (!rec) return null;
  if (isVideo(rec) && q.at !== undefined) return `${rec.url}&t=${Math.max(0, q.at - LEAD_IN_S)}s`;
  return rec.url;
}

/** Name, then ", " and title, channel or site, and year, then " at " and the moment of a video. */
export function attributionText(name: string, q: Quoted, sources: Sources): string {
  const rec = sources[q.source];
  if (!rec) return name;
  let part = rec.title;
  const where = isVideo(rec) ? rec.channel : rec.site;
  if (where) part += ', ' + where;
  if (rec.date) part += ` (${rec.date.slice(0, 4)})`;
  let text = `${name}, ${part}`;
  if (isVideo(rec) && q.at !== undefined) text += ' at ' + timestampText(q.at);
  return text;
}

/** The clipboard text: “words” (attribution), then a blank and the link when there is one. */
export function copiedQuoteText(name: string, words: string, q: Quoted, sources: Sources): string {
  const link = sourceLink(q, sources);
  return `“${words}” (${attributionText(name, q, sources)})` + (link ? ' ' + link : '');
}

/** A link that leaves the application for the user's browser. */
export function outsideLink(url: string, props: Record<string, unknown>, ...children: Child[]) {
  return el(
    'a',
    {
      ...props,
      href: url,
      onclick: (e: Event) => {
        e.preventDefault();
        void openExternal(url);
      },
    },
    ...children,
  );
}

export interface QuoteCardDeps {
  copy?: (text: string) => Promise<boolean>;
  notify?: (text: string, kind: 'ok' | 'error') => void;
}

/** A figure for a quote, or for a fact with its supporting words. */
export function QuoteCard(
  thinker: { name: string },
  item: Quote | Fact,
  sources: Sources,
  isFact = false,
  deps: QuoteCardDeps = {},
): HTMLElement {
  const copy = deps.copy ?? ((t: string) => copyText(t));
  const notify = deps.notify ?? ((t: string, kind: 'ok' | 'error') => toast(t, kind));
  const words = isFact ? (item as Fact).quote : item.text;
  const rec = sources[item.source];
  const link = sourceLink(item, sources);
  const title = rec ? rec.title : item.source;
  const where = rec ? (isVideo(rec) ? rec.channel : rec.site) : '';
  const cls = 'bt-quote' + (isFact ? ' is-fact' : '') + (item.verified ? '' : ' unverified');
  return el(
    'figure',
    { class: cls },
    isFact
      ? el('p', { class: 'bt-fact' }, iconElement('info', 15), el('span', null, item.text))
      : null,
    el('blockquote', null, `“${words}”`),
    el(
      'figcaption',
      null,
      iconElement(isVideo(rec) ? 'play' : 'guides', 14),
      link ? outsideLink(link, { class: 'bt-src' }, title) : el('span', { class: 'bt-src' }, title),
      where ? el('span', { class: 'bt-where' }, ' · ' + where) : null,
      isVideo(rec) && item.at !== undefined
        ? el('span', { class: 'bt-at' }, timestampText(item.at))
        : null,
      item.verified
        ? null
        : el(
            'span',
            { class: 'bt-unverified', title: 'Not found word for word in the saved source' },
            'unverified',
          ),
      el(
        'button',
        {
          type: 'button',
          class: 'bt-copy',
          title: 'Copy quote with attribution',
          'aria-label': 'Copy quote with attribution',
          onclick: async () => {
            const ok = await copy(copiedQuoteText(thinker.name, words, item, sources));
            if (ok) notify(COPIED_TEXT, 'ok');
            else notify(COPY_FAILED_TEXT, 'error');
          },
        },
        iconElement('bookmark', 15),
      ),
    ),
  );
}
