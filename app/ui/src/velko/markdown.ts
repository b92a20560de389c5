// The small markdown subset of the guide's answers, built as DOM nodes (never an HTML string):
// paragraphs, bulleted and numbered lists, bold, and links to https addresses only.
const BULLET = /^\s*[-*•]\s+(.*)$/;
const NUMBERED = /^\s*\d+[.)]\s+(.*)$/;
const HEADING_MARKS = /^\s*#+\s*/;
const SPACE = /\s/;
const BARE_SCHEME = 'https://';

/** An https address as a parsed link target, or null. */
export function secureUrl(text: string): string | null {
  try {
    const url = new URL(text);
    return url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

function link(doc: Document, href: string, text: string): HTMLAnchorElement {
  const a = doc.createElement('a');
  a.href = href;
  a.target = '_blank';
  a.rel = 'noopener noreferrer';
  a.textContent = text;
  return a;
}

/**
 * Where the next stop at or after `from` lies in `text`, for searches that only ever move forward:
 * a search starting inside the stretch a previous one already crossed answers from memory, so a
 * line costs time in proportion to its length, whatever its marks (a pattern with backtracking
 * would rescan the rest of the line from every "[" or "**" that never closes).
 */
function forwardSearch(text: string, isStop: (at: number) => boolean): (from: number) => number {
  let scannedFrom = Number.POSITIVE_INFINITY;
  let stop = -1;
  return (from) => {
    if (from >= scannedFrom && from <= stop) return stop;
    let at = from;
    while (at < text.length && !isStop(at)) at++;
    scannedFrom = from;
    stop = at;
    return at;
  };
}

/** One inline mark found at a place: its length and how to append it. */
interface Mark {
  length: number;
  append: (parent: Node) => void;
}

/**
 * The inline marks of one line, appended to `parent`: **bold**, [text](address), or a bare https
 * address at the start, after a blank or after "(". The first mark that opens at a place wins,
 * in that order; a link whose address is not https stays as its text.
 */
export function appendInline(doc: Document, parent: Node, text: string): void {
  const bold = forwardSearch(text, (at) => text.startsWith('**', at));
  const bracket = forwardSearch(text, (at) => text[at] === ']');
  const addressEnd = forwardSearch(text, (at) => text[at] === ')' || SPACE.test(text[at]));
  const plain = (s: string) => (p: Node) => {
    if (s !== '') p.appendChild(doc.createTextNode(s));
  };

  const markAt = (at: number): Mark | null => {
    if (text.startsWith('**', at)) {
      // The content is at least one character and ends at the next "**".
      const close = bold(at + 3);
      if (close < text.length) {
        const inner = text.slice(at + 2, close);
        return {
          length: close + 2 - at,
          append: (p) => {
            const b = doc.createElement('strong');
            appendInline(doc, b, inner);
            p.appendChild(b);
          },
        };
      }
    }
    if (text[at] === '[') {
      const close = bracket(at + 1);
      if (close > at + 1 && close < text.length && text[close + 1] === '(') {
        const end = addressEnd(close + 2);
        if (end > close + 2 && text[end] === ')') {
          const label = text.slice(at + 1, close);
          const whole = text.slice(at, end + 1);
          const href = secureUrl(text.slice(close + 2, end));
          return {
            length: end + 1 - at,
            append: href ? (p) => p.appendChild(link(doc, href, label)) : plain(whole),
          };
        }
      }
    }
    if (
      text.startsWith(BARE_SCHEME, at) &&
      (at === 0 || SPACE.test(text[at - 1]) || text[at - 1] === '(')
    ) {
      const end = addressEnd(at + BARE_SCHEME.length);
      if (end > at + BARE_SCHEME.length) {
        const address = text.slice(at, end);
        const href = secureUrl(address);
        return {
          length: end - at,
          append: href ? (p) => p.appendChild(link(doc, href, address)) : plain(address),
        };
      }
    }
    return null;
  };

  let last = 0;
  for (let at = 0; at < text.length;) {
    const mark = markAt(at);
    if (!mark) {
      at++;
      continue;
    }
    plain(text.slice(last, at))(parent);
    mark.append(parent);
    at += mark.length;
    last = at;
  }
  plain(text.slice(last))(parent);
}

/** The answer's content as nodes. */
export function renderMarkdown(content: string, doc: Document = document): DocumentFragment {
  const out = doc.createDocumentFragment();
  let list: HTMLElement | null = null;
  for (const line of content.split(/\r?\n/)) {
    const bullet = BULLET.exec(line);
    const numbered = bullet ? null : NUMBERED.exec(line);
    if (bullet || numbered) {
      const tag = bullet ? 'UL' : 'OL';
      if (!list || list.tagName !== tag) {
        list = doc.createElement(tag.toLowerCase());
        out.appendChild(list);
      }
      const li = doc.createElement('li');
      appendInline(doc, li, (bullet ?? numbered)![1]);
      list.appendChild(li);
      continue;
    }
    if (line.trim() === '') {
      list = null;
      continue;
    }
    list = null;
    const p = doc.createElement('p');
    appendInline(doc, p, line.replace(HEADING_MARKS, ''));
    out.appendChild(p);
  }
  return out;
}
