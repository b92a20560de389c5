// The Tarnwick mark as it draws itself on a screen: a circle drawn from the top, an upward
// triangle, a red dot at the centre, the word mark set letter by letter, a short rule and a tag.
// The drawing runs on a musical beat; each screen passes its own times in beats.
import { svgEl } from '../../lib/dom';

export const WORD_MARK = 'TARNWICK';
const INK = '#f3efe6';
const RED = '#C8553D';
/** The circle of radius 13 and the triangle (16, 6), (24.66, 21), (7.34, 21) in a 32 box. */
const CIRCLE_LENGTH = 2 * Math.PI * 13;
const TRIANGLE_LENGTH = 3 * Math.hypot(8.66, 15);

/** When each part draws, in beats from the start of the drawing; a stroke as [start, length]. */
export interface MarkTimes {
  circle: readonly [number, number];
  triangle: readonly [number, number];
  dot: number;
  letters: number;
  /** Milliseconds between letters. */
  letterGapMs: number;
  rule: number;
  tag: number;
}

/** The title screen's drawing. */
export const TITLE_TIMES: MarkTimes = {
  circle: [0, 2.2],
  triangle: [1.2, 1.6],
  dot: 3,
  letters: 4,
  letterGapMs: 55,
  rule: 5,
  tag: 5.6,
};

/** The plan reveal's drawing: the same strokes, the word mark sooner so the tag comes at 4.4 beats. */
export const REVEAL_TIMES: MarkTimes = {
  circle: [0, 2.2],
  triangle: [1.2, 1.6],
  dot: 3,
  letters: 3.2,
  letterGapMs: 55,
  rule: 4,
  tag: 4.4,
};

export interface MarkParts {
  /** The centre: the mark, the word mark, the rule and the tag. */
  root: HTMLElement;
  circle: SVGCircleElement;
  triangle: SVGPathElement;
  dot: SVGCircleElement;
  letters: HTMLElement[];
  rule: HTMLElement;
  tag: HTMLElement;
}

/** The centre, every part hidden until `drawMark` runs. */
export function buildMark(doc: Document, tagText: string): MarkParts {
  const root = doc.createElement('div');
  root.className = 'tw-mark';
  Object.assign(root.style, {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: '18px',
    color: INK,
  });
  const svg = svgEl(
    'svg',
    {
      viewBox: '0 0 32 32',
      width: '120',
      height: '120',
      'aria-hidden': 'true',
    },
    doc,
  );
  const stroke = { fill: 'none', stroke: INK, 'stroke-width': '0.9' };
  const circle = svgEl(
    'circle',
    {
      cx: '16',
      cy: '16',
      r: '13',
      ...stroke,
      transform: 'rotate(-90 16 16)',
      'stroke-dasharray': CIRCLE_LENGTH.toFixed(2),
      'stroke-dashoffset': CIRCLE_LENGTH.toFixed(2),
    },
    doc,
  );
  const triangle = svgEl(
    'path',
    {
      d: 'M16 6 L24.66 21 L7.34 21 Z',
      ...stroke,
      'stroke-linejoin': 'miter',
      'stroke-dasharray': TRIANGLE_LENGTH.toFixed(2),
      'stroke-dashoffset': TRIANGLE_LENGTH.toFixed(2),
    },
    doc,
  );
  const dot = svgEl('circle', { cx: '16', cy: '16', r: '2', fill: RED }, doc);
  Object.assign(dot.style, { transformOrigin: '16px 16px', transform: 'scale(0)' });
  svg.append(circle, triangle, dot);
  const word = doc.createElement('div');
  word.className = 'tw-mark-word';
  word.setAttribute('role', 'img');
  word.setAttribute('aria-label', 'Tarnwick');
  Object.assign(word.style, { letterSpacing: '0.45em', fontSize: '28px', fontWeight: '600' });
  const letters = [...WORD_MARK].map((ch) => {
    const span = doc.createElement('span');
    span.textContent = ch;
    span.setAttribute('aria-hidden', 'true');
    Object.assign(span.style, {
      display: 'inline-block',
      opacity: '0',
      transform: 'translateY(0.5em)',
    });
    return span;
  });
  word.append(...letters);
  const rule = doc.createElement('div');
  rule.className = 'tw-mark-rule';
  Object.assign(rule.style, {
    width: '64px',
    height: '2px',
    background: RED,
    transform: 'scaleX(0)',
  });
  const tag = doc.createElement('div');
  tag.className = 'tw-mark-tag';
  tag.textContent = tagText;
  Object.assign(tag.style, { opacity: '0', fontSize: '15px', letterSpacing: '0.08em' });
  root.append(svg, word, rule, tag);
  return { root, circle, triangle, dot, letters, rule, tag };
}

const EASE = 'cubic-bezier(.3,.7,.2,1)';

/**
 * Draws the mark: each part's transition starts `startMs` plus its beats from now. With reduced
 * motion every part shows at once.
 */
export function drawMark(
  parts: MarkParts,
  beatMs: number,
  times: MarkTimes,
  startMs = 0,
  reduced = false,
): void {
  const at = (beats: number) => (reduced ? 0 : Math.round(startMs + beats * beatMs));
  const len = (beats: number) => (reduced ? 0 : Math.round(beats * beatMs));
  const go = (el: Element & ElementCSSInlineStyle, prop: string, delay: number, ms: number) => {
    el.style.transition = reduced ? 'none' : `${prop} ${ms}ms ${EASE} ${delay}ms`;
  };
  go(parts.circle, 'stroke-dashoffset', at(times.circle[0]), len(times.circle[1]));
  go(parts.triangle, 'stroke-dashoffset', at(times.triangle[0]), len(times.triangle[1]));
  go(parts.dot, 'transform', at(times.dot), reduced ? 0 : 260);
  parts.letters.forEach((l, i) => {
    l.style.transition = reduced
      ? 'none'
      : `opacity 420ms ${EASE} ${at(times.letters) + i * times.letterGapMs}ms, transform 420ms ${EASE} ${at(times.letters) + i * times.letterGapMs}ms`;
  });
  go(parts.rule, 'transform', at(times.rule), reduced ? 0 : 500);
  go(parts.tag, 'opacity', at(times.tag), reduced ? 0 : 600);
  // Read a layout value so the hidden state is committed before the drawn one is set.
  void parts.root.offsetWidth;
  parts.circle.setAttribute('stroke-dashoffset', '0');
  parts.circle.style.strokeDashoffset = '0';
  parts.triangle.setAttribute('stroke-dashoffset', '0');
  parts.triangle.style.strokeDashoffset = '0';
  parts.dot.style.transform = 'scale(1)';
  for (const l of parts.letters) Object.assign(l.style, { opacity: '1', transform: 'none' });
  parts.rule.style.transform = 'scaleX(1)';
  parts.tag.style.opacity = '1';
}
