// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { planFigures, type FiguresRoad } from './figures';
import { easeOutQuart, showPlanReveal, type RevealClock } from './reveal';
import { LAND_LOAN } from './testing';

/** A clock that runs timers and frames only when told to. */
function fakeClock() {
  let now = 0;
  const queue: { at: number; fn: () => void }[] = [];
  const clock: RevealClock = {
    now: () => now,
    after: (ms, fn) => void queue.push({ at: now + ms, fn }),
    frame: (fn) => void queue.push({ at: now + 16, fn }),
  };
  const advance = (ms: number) => {
    const end = now + ms;
    for (;;) {
      queue.sort((a, b) => a.at - b.at);
      const next = queue[0];
      if (!next || next.at > end) break;
      queue.shift();
      now = next.at;
      next.fn();
    }
    now = end;
  };
  return { clock, advance, pending: () => queue.length };
}

const fin = (over: Partial<FiguresRoad> = {}): FiguresRoad => ({
  before: 443.37,
  road: {
    steps: [{ id: 'land', title: 'Land: down payment', cost: 15000, critical: true }],
    moveInMonth: null,
  },
  loans: [LAND_LOAN],
  payoffMonth: 120,
  payments: 443.37,
  ...over,
});
const figures = planFigures(
  fin(),
  { savings: 5000, monthly: 1000 },
  'Anderson, TN',
  new Date(2026, 11, 17),
);

let root: HTMLElement;
beforeEach(() => {
  document.body.innerHTML = '';
  root = document.createElement('div');
  document.body.append(root);
});

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('showPlanReveal', () => {
  it('draws the mark on the beat, lays the card at 7 s, counts up and leaves on the button', async () => {
    const { clock, advance } = fakeClock();
    const reveal = showPlanReveal(root, 'Ana', { clock, reducedMotion: false });
    expect(root.querySelector('.tw-mark-tag')?.textContent).toBe('Your Solvane Plan is here');
    expect((root.querySelector('.tw-mark-tag') as HTMLElement).style.transition).toContain(
      '3120ms',
    );
    expect(root.querySelector('.tw-mark-word')?.getAttribute('aria-label')).toBe('Tarnwick');
    advance(2000);
    let done = false;
    void reveal.show(figures).then(() => (done = true));
    advance(4999);
    expect(root.querySelector('.tw-reveal-card')).toBeNull();
    advance(1);
    const card = root.querySelector('.tw-reveal-card') as HTMLElement;
    expect(card).not.toBeNull();
    expect(card.querySelector('.tw-reveal-kicker')?.textContent).toBe('Anderson, TN');
    expect((card.querySelector('.tw-reveal-second') as HTMLElement).style.transition).toContain(
      '2100ms',
    );
    const [years, paid] = [...card.querySelectorAll('.tw-reveal-count')].map(
      (e) => e as HTMLElement,
    );
    expect(card.querySelector('.tw-reveal-headline')?.textContent).toBe(
      `Ana, you are 0.0 years from move-in.`,
    );
    // The first number counts from 900 ms for 1,800 ms; the second 1,400 ms later.
    advance(900 + 900);
    expect(years.textContent).toBe((figures.moveYears! * easeOutQuart(0.5)).toFixed(1));
    expect(paid.textContent).toBe('0');
    advance(1800);
    expect(years.textContent).toBe(figures.moveYears!.toFixed(1));
    advance(2000);
    expect(paid.textContent).toBe('10');
    expect(card.querySelector('.tw-reveal-fine')?.querySelectorAll('a')).toHaveLength(6);
    const go = card.querySelector('.tw-reveal-go') as HTMLButtonElement;
    expect(go.textContent).toBe('See your homestead');
    go.click();
    go.click();
    advance(699);
    await flush();
    expect(done).toBe(false);
    advance(1);
    await flush();
    expect(done).toBe(true);
    expect(card.style.opacity).toBe('0');
  });

  it('a second fadeOut returns the first promise; the layer goes when it ends', async () => {
    const { clock, advance } = fakeClock();
    const reveal = showPlanReveal(root, null, { clock, reducedMotion: false });
    const first = reveal.fadeOut();
    const second = reveal.fadeOut(200);
    expect(second).toBe(first);
    advance(1499);
    expect(root.contains(reveal.layer)).toBe(true);
    advance(1);
    await first;
    expect(root.contains(reveal.layer)).toBe(false);
  });

  it('reduced motion: numbers show their values at once', () => {
    const { clock, advance } = fakeClock();
    const reveal = showPlanReveal(root, null, { clock, reducedMotion: true });
    void reveal.show(figures);
    advance(7000);
    const counts = [...root.querySelectorAll('.tw-reveal-count')].map((e) => e.textContent);
    expect(counts).toEqual([figures.moveYears!.toFixed(1), '10']);
  });

  it('the over-budget card and links that open outside the page', () => {
    const { clock, advance } = fakeClock();
    const opened: string[] = [];
    const over = planFigures(
      fin({ payments: 1200 }),
      { savings: 0, monthly: 1000 },
      'Anderson, TN',
    );
    const reveal = showPlanReveal(root, null, {
      clock,
      reducedMotion: true,
      open: (u) => opened.push(u),
    });
    void reveal.show(over);
    advance(7000);
    expect(root.querySelector('.tw-reveal-headline')?.textContent).toBe(
      'The loan payments come to more than you can set aside.',
    );
    (root.querySelector('.tw-reveal-fine a') as HTMLAnchorElement).click();
    expect(opened).toHaveLength(1);
  });
});
