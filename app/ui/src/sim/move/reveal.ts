// The plan reveal: a dark layer over the designer where the mark draws itself with the tag "Your
// Solvane Plan is here", then the plan card rises under it with its numbers counting up, and
// "See your homestead" leads on.
import { buildMark, drawMark, REVEAL_TIMES } from '../brand/mark';
import { planCard, SEE_HOMESTEAD, type PlanCard, type Piece, type PlanFigures } from './figures';

export const REVEAL_TAG = 'Your Solvane Plan is here';
export const REVEAL_BEAT_MS = 550;
/** The drawing starts this long after the layer is shown. */
export const DRAW_DELAY_MS = 700;
/** The card waits until the layer has been up this long. */
export const CARD_AFTER_MS = 7000;
export const LAYER_FADE_MS = 600;
export const COUNT_MS = 1800;
export const COUNT_FIRST_MS = 900;
export const COUNT_GAP_MS = 1400;
export const LEAVE_MS = 700;
export const FADE_OUT_MS = 1500;
/** When each part of the card rises, ms after it is laid out. */
export const RISE_MS = {
  kicker: 500,
  headline: 700,
  second: 2100,
  text: 2600,
  rows: 3000,
  rowGap: 150,
  fine: 4000,
};
const CENTRE_SCALE = 0.36;
/** The card itself fades in after this much of the centre's move to the top. */
const CARD_IN_MS = 450;

/** Time for the reveal: a clock in ms, a one-off timer and an animation frame. */
export interface RevealClock {
  now(): number;
  after(ms: number, fn: () => void): void;
  frame(fn: () => void): void;
}

export const pageClock: RevealClock = {
  now: () => performance.now(),
  after: (ms, fn) => void window.setTimeout(fn, ms),
  frame: (fn) => void window.requestAnimationFrame(() => fn()),
};

export interface RevealOptions {
  clock?: RevealClock;
  reducedMotion?: boolean;
  /** Opens a source outside the page; a plain link in a new window without it. */
  open?: (url: string) => void;
}

export interface PlanReveal {
  layer: HTMLElement;
  show(figures: PlanFigures): Promise<void>;
  fadeOut(ms?: number): Promise<void>;
}

/** The counting curve: fast at first, settling onto the value. */
export const easeOutQuart = (t: number) => 1 - Math.pow(1 - t, 4);

export function countText(value: number, decimals: number): string {
  return value.toLocaleString('en-US', {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
  });
}

function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

interface Counter {
  el: HTMLElement;
  value: number;
  decimals: number;
}

/** The card's parts start hidden and rise in with their delays, unless motion is reduced. */
function rise(el: HTMLElement, delay: number, reduced: boolean): void {
  if (reduced) return;
  Object.assign(el.style, { opacity: '0', transform: 'translateY(14px)' });
  el.style.transition = `opacity 600ms ease ${delay}ms, transform 600ms ease ${delay}ms`;
}

/** The plan card's element, its button and the numbers that count up, in order. */
function cardElement(
  doc: Document,
  card: PlanCard,
  reduced: boolean,
  open: ((url: string) => void) | undefined,
): { box: HTMLElement; button: HTMLButtonElement; counters: Counter[] } {
  const box = doc.createElement('section');
  box.className = 'tw-reveal-card';
  Object.assign(box.style, {
    width: 'min(760px, calc(100vw - 40px))',
    maxHeight: '84vh',
    overflowY: 'auto',
    boxSizing: 'border-box',
    padding: '28px 32px',
    borderRadius: '14px',
    background: '#f7f3ea',
    color: '#1d2a22',
  });
  const counters: Counter[] = [];
  const line = (tag: string, cls: string, pieces: Piece[]) => {
    const el = doc.createElement(tag);
    el.className = cls;
    for (const p of pieces) {
      if ('text' in p) el.append(p.text);
      else if ('em' in p) {
        const em = doc.createElement('em');
        em.textContent = p.em;
        el.append(em);
      } else {
        const num = doc.createElement('span');
        num.className = 'tw-reveal-count';
        num.textContent = countText(reduced ? p.count : 0, p.decimals);
        counters.push({ el: num, value: p.count, decimals: p.decimals });
        el.append(num);
      }
    }
    return el;
  };
  const kicker = line('div', 'tw-reveal-kicker', [{ text: card.kicker }]);
  Object.assign(kicker.style, {
    fontSize: '13px',
    letterSpacing: '0.1em',
    textTransform: 'uppercase',
    color: '#c8553d',
  });
  rise(kicker, RISE_MS.kicker, reduced);
  const headline = line('h2', 'tw-reveal-headline', card.headline);
  Object.assign(headline.style, {
    fontFamily: '"Source Serif 4", Georgia, serif',
    fontSize: '30px',
    margin: '8px 0',
  });
  rise(headline, RISE_MS.headline, reduced);
  box.append(kicker, headline);
  if (card.second) {
    const second = line('h3', 'tw-reveal-second', card.second);
    Object.assign(second.style, {
      fontFamily: '"Source Serif 4", Georgia, serif',
      fontSize: '22px',
      margin: '4px 0 10px',
      fontWeight: '500',
    });
    rise(second, RISE_MS.second, reduced);
    box.append(second);
  }
  if (card.text.length > 0) {
    const text = doc.createElement('div');
    text.className = 'tw-reveal-text';
    for (const t of card.text) {
      const p = doc.createElement('p');
      p.textContent = t;
      Object.assign(p.style, { margin: '8px 0', lineHeight: '1.45' });
      text.append(p);
    }
    rise(text, RISE_MS.text, reduced);
    box.append(text);
  }
  const rows = doc.createElement('dl');
  rows.className = 'tw-reveal-rows';
  Object.assign(rows.style, {
    margin: '14px 0',
    display: 'grid',
    gridTemplateColumns: 'max-content 1fr',
    gap: '6px 16px',
  });
  card.rows.forEach((r, i) => {
    const dt = doc.createElement('dt');
    dt.textContent = r.label;
    dt.style.fontWeight = '600';
    const dd = doc.createElement('dd');
    dd.textContent = r.text;
    dd.style.margin = '0';
    rise(dt, RISE_MS.rows + i * RISE_MS.rowGap, reduced);
    rise(dd, RISE_MS.rows + i * RISE_MS.rowGap, reduced);
    rows.append(dt, dd);
  });
  box.append(rows);
  const button = doc.createElement('button');
  button.type = 'button';
  button.className = 'tw-reveal-go';
  button.textContent = SEE_HOMESTEAD;
  Object.assign(button.style, {
    padding: '10px 20px',
    borderRadius: '999px',
    border: '0',
    background: '#1f3b2a',
    color: '#fff',
    fontSize: '16px',
    cursor: 'pointer',
  });
  rise(button, RISE_MS.rows + card.rows.length * RISE_MS.rowGap, reduced);
  box.append(button);
  const fine = doc.createElement('p');
  fine.className = 'tw-reveal-fine';
  Object.assign(fine.style, { fontSize: '12px', color: '#5b6157', marginTop: '16px' });
  fine.append(card.fine);
  if (card.sources.length > 0) {
    card.sources.forEach((s, i) => {
      if (i > 0) fine.append(', ');
      const a = doc.createElement('a');
      a.href = s.url;
      a.textContent = s.label;
      a.target = '_blank';
      a.rel = 'noopener noreferrer';
      if (open) {
        a.addEventListener('click', (e) => {
          e.preventDefault();
          open(s.url);
        });
      }
      fine.append(a);
    });
    fine.append('.');
  }
  rise(fine, RISE_MS.fine, reduced);
  box.append(fine);
  return { box, button, counters };
}

/** Puts the reveal layer on the designer's root; `name` is the user's first name when known. */
export function showPlanReveal(
  root: HTMLElement,
  name: string | null | undefined,
  options: RevealOptions = {},
): PlanReveal {
  const clock = options.clock ?? pageClock;
  const reduced = options.reducedMotion ?? prefersReducedMotion();
  const doc = root.ownerDocument;
  const created = clock.now();
  const layer = doc.createElement('div');
  layer.className = 'tw-reveal';
  layer.setAttribute('role', 'dialog');
  layer.setAttribute('aria-label', REVEAL_TAG);
  Object.assign(layer.style, {
    position: 'absolute',
    inset: '0',
    zIndex: '1000',
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    background: '#0e1511',
    color: '#f3efe6',
    opacity: '0',
    transition: reduced ? 'none' : `opacity ${LAYER_FADE_MS}ms ease`,
    fontFamily: '"IBM Plex Sans Condensed", system-ui, sans-serif',
    overflow: 'hidden',
  });
  const mark = buildMark(doc, REVEAL_TAG);
  Object.assign(mark.root.style, {
    transition: reduced ? 'none' : 'transform 900ms ease, opacity 700ms ease',
  });
  layer.append(mark.root);
  root.append(layer);
  void layer.offsetWidth;
  layer.style.opacity = '1';
  drawMark(mark, REVEAL_BEAT_MS, REVEAL_TIMES, DRAW_DELAY_MS, reduced);

  let fading: Promise<void> | null = null;
  const fadeOut = (ms = FADE_OUT_MS): Promise<void> => {
    fading ??= new Promise<void>((resolve) => {
      layer.style.transition = reduced ? 'none' : `opacity ${ms}ms ease`;
      layer.style.opacity = '0';
      clock.after(reduced ? 0 : ms, () => {
        layer.remove();
        resolve();
      });
    });
    return fading;
  };

  const show = (figures: PlanFigures) =>
    new Promise<void>((resolve) => {
      const wait = Math.max(0, CARD_AFTER_MS - (clock.now() - created));
      clock.after(wait, () => layCard(figures, resolve));
    });

  function layCard(figures: PlanFigures, done: () => void): void {
    layer.style.justifyContent = 'flex-start';
    Object.assign(mark.root.style, {
      transform: `scale(${CENTRE_SCALE})`,
      transformOrigin: 'top center',
      marginTop: '12px',
      marginBottom: `-${Math.round(mark.root.offsetHeight * (1 - CENTRE_SCALE))}px`,
    });
    const { box, button, counters } = cardElement(
      doc,
      planCard(figures, name),
      reduced,
      options.open,
    );
    // The card comes in once the centre has mostly moved up out of its way.
    rise(box, CARD_IN_MS, reduced);
    layer.append(box);
    void box.offsetWidth;
    for (const el of [box, ...box.querySelectorAll<HTMLElement>('*')])
      if (el.style.opacity === '0') Object.assign(el.style, { opacity: '1', transform: 'none' });
    if (!reduced) counters.forEach((c, k) => count(c, COUNT_FIRST_MS + k * COUNT_GAP_MS));
    let pressed = false;
    button.addEventListener('click', () => {
      if (pressed) return;
      pressed = true;
      button.disabled = true;
      box.style.transition = reduced ? 'none' : `opacity ${LEAVE_MS}ms ease`;
      box.style.opacity = '0';
      mark.root.style.opacity = '0';
      clock.after(reduced ? 0 : LEAVE_MS, done);
    });
    button.focus();
  }

  function count(c: Counter, delay: number): void {
    clock.after(delay, () => {
      const start = clock.now();
      const tick = () => {
        const t = Math.min(1, (clock.now() - start) / COUNT_MS);
        c.el.textContent = countText(c.value * easeOutQuart(t), c.decimals);
        if (t < 1) clock.frame(tick);
      };
      tick();
    });
  }

  return { layer, show, fadeOut };
}
