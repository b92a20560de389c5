// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { html } from '../../panels/html';
import { testStep } from '../testing';
import { roadmapGraphic, type RoadmapGraphicArgs } from './roadmap-graphic';

const EVIL = '<img src=x onerror="window.__ran=1">';
const today = new Date(2026, 11, 17, 10);

function paint(over: Partial<RoadmapGraphicArgs> = {}): HTMLElement {
  const el = document.createElement('div');
  el.innerHTML = roadmapGraphic({
    rm: {
      steps: [testStep('land', 1000, true, [], 'Land'), testStep('home', 1000, true, [], EVIL)],
      moveInMonth: 1,
      doneMonth: 2,
    },
    funds: 1500,
    monthly: 1000,
    log: ['2026-12-17', '2026-12-16', '2026-12-15'].map((at) => ({
      at,
      amt: 100,
      kind: 'add' as const,
    })),
    today,
    ...over,
  }).text;
  return el;
}
const texts = (el: HTMLElement, sel: string) =>
  [...el.querySelectorAll(sel)].map((n) => (n.textContent ?? '').replace(/\s+/g, ' ').trim());

describe('the roadmap graphic', () => {
  it('shows the level, the lit streak, the ready step in focus and each stop with its state', () => {
    const el = paint();
    expect(texts(el, '.rg-level')).toEqual(['Level 1 / 3']);
    expect(el.querySelector('.rg-streak.is-lit')?.textContent?.trim()).toBe('3 days');
    expect(texts(el, '.rg-focus')).toEqual(["Ready to buyLand$1,000 · it's in the bank"]);
    expect(texts(el, '.rg-state')).toEqual([
      'Ready to buy',
      '50% · 16 days',
      'everything paid by month 2',
    ]);
    expect(el.querySelectorAll('[data-act="buy"][data-step="land"]')).toHaveLength(1);
    expect(texts(el, '.rg-goal b')).toEqual(['Move in: month 1']);
    expect(texts(el, '.rg-hint')).toEqual(['Logged today. Set my balance']);
  });

  it('keeps outside text as text', () => {
    const el = paint();
    expect(el.querySelector('img')).toBeNull();
    expect(texts(el, '.rg-title b')[1]).toBe(EVIL);
  });

  it('focuses the next step with what it still needs, and opens a stop with its details', () => {
    const el = paint({
      funds: 400,
      open: 'land',
      details: (s) => html`<p class="d">About ${s.title}</p>`,
      pop: 100,
      log: [],
    });
    expect(texts(el, '.rg-focus')).toEqual(['Next upLand$400 of $1,000 · 19 days']);
    expect(texts(el, '.d')).toEqual(['About Land']);
    expect(texts(el, '.rg-pop')).toEqual(['+$100']);
    expect(texts(el, '.rg-streak')).toEqual(['0 days']);
    expect(texts(el, '.rg-hint')[0]).toMatch(/^Put money aside today\?/);
  });

  it.each([
    ['every step bought', [{ ...testStep('land', 900, true), mark: 'done' as const }], 'All done'],
    ['no steps', [], 'Nothing to buy yet'],
  ])('%s', (_why, steps, kicker) => {
    const el = paint({ rm: { steps, moveInMonth: 0, doneMonth: null } });
    expect(el.querySelector('.rg-focus small')?.textContent).toBe(kicker);
    expect(texts(el, '.rg-goal')).toEqual(['Move in now']);
  });
});
