// The small markdown subset of the guide's answers, built as DOM nodes (never an HTML string):
// paragraphs, bulleted and numbered lists, bold, and links to https addresses only.
const BULLET = /^\s*[-*•]\s+(.*)$/;
const NUMBERED = /^\s*\d+[.)]\s+(.*)$/;
const HEADING_MARKS = /^\s*#+\s*/;
// **bold**, [text](address), or a bare https address at the start, after a blank or after "(".
const INLINE = /\*\*(.+?)\*\*|\[([^\]]+)\]\(([^)\s]+)\)|(^|[\s(])(https:\/\/[^\s)]+)/g;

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

/** The inline marks of one line, appended to `parent`. */
export function appendInline(doc: Document, parent: Node, text: string): void {
  let last = 0;
  const add = (s: string) => {
    if (s !== '') parent.appendChild(doc.createTextNode(s));
  };
  for (const m of text.matchAll(INLINE)) {
    const at = m.index;
    add(text.slice(last, at));
    last = at + m[0].length;
    if (m[1] !== undefined) {
      const b = doc.createElement('strong');
      appendInline(doc, b, m[1]);
      parent.appendChild(b);
    } else if (m[2] !== undefined) {
      const href = secureUrl(m[3]);
      if (href) parent.appendChild(link(doc, href, m[2]));
      else add(m[0]);
    } else {
      add(m[4]);
      const href = secureUrl(m[5]);
      if (href) parent.appendChild(link(doc, href, m[5]));
      else add(m[5]);
    }
  }
  add(text.slice(last));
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
