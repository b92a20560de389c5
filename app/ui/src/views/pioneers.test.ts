// @vitest-environment jsdom
// The pioneers table and its monogram, and the pioneers page: theme tabs, focus and the plan flag.
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  initials,
  monogramSvg,
  pioneerPortrait,
  PIONEER_THEMES,
  PIONEERS,
  PIONEERS_BY_ID,
} from './pioneers';
import { MONOGRAM_CAPTION, Thinkers } from './thinkers';

const PLAN_KEY = 'tarnwick.plan';
// jsdom lays nothing out and has no scrolling: the page's scroll calls land here.
HTMLElement.prototype.scrollIntoView = () => undefined;
const nextFrame = () => new Promise((r) => requestAnimationFrame(r));

describe('initials', () => {
  it.each([
    [
      'Ann (Nan) Smith & Bob Jones',
      'AJ',
      'nicknames go, the first and last capitalised words count',
    ],
    ['Thoreau', 'TH', 'one word gives its first two letters'],
    ['bell hooks', 'BE', 'no capitalised word: the whole name'],
    ['Helen & Scott Nearing', 'HN', 'a pair joined by "&"'],
    ['Vincent van Gogh', 'VG', 'lower-case particles are skipped'],
  ])('%s → %s (%s)', (name, want) => {
    expect(initials(name)).toBe(want);
  });
});

describe('monogram', () => {
  it('draws the hue and sun of the id, the same every time, with the name escaped', () => {
    const svg = monogramSvg({ id: 'ab', name: 'Ann Bee' });
    expect(svg).toBe(monogramSvg({ id: 'ab', name: 'Ann Bee' }));
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    expect(doc.querySelector('rect')?.getAttribute('fill')).toBe('hsl(96 30% 22%)');
    expect(doc.querySelector('circle')?.getAttribute('cx')).toBe('155');
    expect(doc.querySelector('text')?.textContent).toBe('AB');
    const hostile = monogramSvg({ id: 'x', name: 'Al <b>"Q"</b> Zed' }, 40);
    expect(hostile).not.toContain('<b>');
    const parsed = new DOMParser().parseFromString(hostile, 'image/svg+xml').documentElement;
    expect(parsed.getAttribute('aria-label')).toBe('Al <b>"Q"</b> Zed (illustration)');
    expect(parsed.getAttribute('width')).toBe('40');
  });

  it('portrait without a photograph is a named monogram of the given size', () => {
    const face = pioneerPortrait({ id: 'ab', name: 'Ann Bee', photo: null }, 48, 'x');
    expect(face.className).toBe('th-img th-mono x');
    expect(face.getAttribute('role')).toBe('img');
    expect(face.getAttribute('aria-label')).toBe('Ann Bee (illustrated monogram)');
    expect(face.style.width).toBe('48px');
    expect(face.querySelector('svg')?.getAttribute('width')).toBe('48');
  });
});

describe('the table', () => {
  it('holds 17 pioneers in the theme counts, every portrait drawn and every link a search', () => {
    expect(PIONEERS).toHaveLength(17);
    const count = (t: string) => PIONEERS.filter((p) => p.themes.includes(t)).length;
    expect(Object.fromEntries(PIONEER_THEMES.map((t) => [t.id, count(t.id)]))).toEqual({
      nomad: 1,
      tiny: 6,
      permaculture: 4,
      homestead: 7,
      degrowth: 8,
      nature: 4,
      build: 7,
    });
    expect(new Set(PIONEERS.map((p) => p.id)).size).toBe(17);
    for (const p of PIONEERS) {
      expect(p.photo, p.id).toBeNull();
      expect(p.works.length, p.id).toBeGreaterThanOrEqual(1);
      expect(p.works.length, p.id).toBeLessThanOrEqual(3);
      expect(p.idea, p.id).not.toMatch(/^["“]/);
      for (const l of p.links)
        expect(l.url, p.id).toMatch(/^https:\/\/en\.wikipedia\.org\/w\/index\.php\?search=/);
      expect(PIONEERS_BY_ID.get(p.id)).toBe(p);
    }
  });
});

describe('the pioneers page', () => {
  const mounted: (() => void)[] = [];
  afterEach(() => {
    for (const stop of mounted.splice(0)) stop();
    localStorage.clear();
    document.body.replaceChildren();
    vi.restoreAllMocks();
  });

  function mount(query: Record<string, string> = {}) {
    const box = document.createElement('div');
    document.body.append(box);
    const stop = Thinkers(box, { params: [], query });
    mounted.push(stop);
    const tab = (label: string) =>
      [...box.querySelectorAll<HTMLButtonElement>('[role=tab]')].find(
        (b) => b.textContent === label,
      )!;
    const cards = () => box.querySelectorAll('.th-card');
    const count = () => box.querySelector('.th-count')?.textContent;
    return { box, stop, tab, cards, count };
  }

  it('filters by theme tab and counts the people shown', () => {
    const page = mount();
    expect(page.box.querySelector('[role=tablist]')?.getAttribute('aria-label')).toBe(
      'Filter by theme',
    );
    expect([page.cards().length, page.count()]).toEqual([17, '17 people']);
    page.tab('Tiny homes').click();
    expect([page.cards().length, page.count()]).toEqual([6, '6 people']);
    expect(page.tab('Tiny homes').getAttribute('aria-selected')).toBe('true');
    page.tab('Life on wheels').click();
    expect(page.cards().length).toBe(1);
    page.tab('All').click();
    expect(page.cards().length).toBe(17);
    const first = page.cards()[0];
    expect(first.querySelector('.th-credit')?.textContent).toBe(MONOGRAM_CAPTION);
    expect(first.querySelector('.th-works li')?.textContent).toBe('Living the Good Life · 1954');
  });

  it('marks and scrolls to the focused card; an unknown id marks none and scrolls nowhere', async () => {
    const scrolled: string[] = [];
    vi.spyOn(HTMLElement.prototype, 'scrollIntoView').mockImplementation(function (
      this: HTMLElement,
    ) {
      scrolled.push(this.id || this.className || 'box');
    });
    const page = mount({ focus: 'leopold' });
    expect([...page.box.querySelectorAll('.th-card.focus')].map((c) => c.id)).toEqual([
      'th-leopold',
    ]);
    await nextFrame();
    expect(scrolled).toEqual(['th-leopold']);
    page.stop();
    scrolled.length = 0;
    const lost = mount({ focus: 'nobody' });
    await nextFrame();
    expect(lost.box.querySelectorAll('.th-card.focus')).toHaveLength(0);
    expect(scrolled).toEqual([]);
  });

  it('writes why.metThinkers on the first visit only', () => {
    const set = vi.spyOn(Storage.prototype, 'setItem');
    const planWrites = () => set.mock.calls.filter(([k]) => k === PLAN_KEY).length;
    mount();
    expect(planWrites()).toBe(1);
    const stored = JSON.parse(localStorage.getItem(PLAN_KEY)!) as { why: { metThinkers: boolean } };
    expect(stored.why.metThinkers).toBe(true);
    mount();
    expect(planWrites()).toBe(1);
  });
});
