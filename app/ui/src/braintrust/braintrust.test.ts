// @vitest-environment jsdom
// The Brain Trust's pages over small fixture files: quotation cards and their attribution, the
// loader's cache, the index filter, a thinker's page with its claim map, and the failure panel.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildMapTree, initialSelection, layoutClaimMap, revealNode } from './claim-map';
import { FILTER_KEY, filterRows, indexPage, NOBODY_TEXT } from './listing';
import { createBrainTrustLoader, findClaim, walkClaims, type Fetcher } from './load';
import {
  attributionText,
  copiedQuoteText,
  COPY_FAILED_TEXT,
  QuoteCard,
  sourceLink,
  timestampText,
} from './quote';
import { thinkerPage, VIEW_KEY } from './thinker';
import type { BrainTrustIndex, Claim, Sources, ThinkerFile, ThinkerRow } from './types';

const claim = (id: string, theme: string, children: Claim[] = []): Claim => ({
  id,
  title: 'Title ' + id,
  claim: 'Claim ' + id,
  theme,
  kind: 'diagnosis',
  quotes: [{ text: 'Words of ' + id, source: 'web-book', verified: true }],
  facts: [],
  children,
});

function thinkerFile(id: string, over: Partial<ThinkerFile> = {}): ThinkerFile {
  return {
    id,
    name: 'Ada ' + id,
    rank: 1,
    work: 'A Book',
    category: ['Writer'],
    status: 'researched',
    role: 'Writer',
    dates: '1800–1880',
    bio: 'A life.',
    links: [],
    channels: [],
    resources: [],
    root: {
      id: 'root',
      claim: 'The root.',
      quotes: [{ text: 'Root words', source: 'web-book', verified: true }],
    },
    claims: [
      claim('c1', 'food', [claim('c1.1', 'food'), claim('c1.2', 'food'), claim('c1.3', 'energy')]),
      ...['c2', 'c3', 'c4', 'c5', 'c6'].map((c) => claim(c, 'economy')),
    ],
    verified: { checked: '2026-12-17', ok: 9, quotes: 9 },
    ...over,
  };
}

function row(id: string, rank: number, over: Partial<ThinkerRow> = {}): ThinkerRow {
  return {
    id,
    name: 'Name ' + id,
    rank,
    role: 'Farmer',
    category: ['Farmer'],
    dates: '',
    work: 'Work ' + id,
    status: 'researched',
    root: 'Root of ' + id,
    themes: ['economy'],
    claims: 6,
    quotes: 10,
    portrait: null,
    ...over,
  };
}

const INDEX: BrainTrustIndex = {
  updated: '2026-12-17',
  thinkers: [
    row('king', 1, { root: 'Soil is kept by returning waste to it', themes: ['food'] }),
    row('george', 2, { themes: ['economy', 'society'] }),
    row('jevons', 3, { status: 'queued', themes: ['energy', 'food'] }),
  ],
};

const SOURCES: Sources = {
  'web-book': {
    kind: 'web',
    url: 'https://example.org/book',
    title: 'Title',
    site: '',
    thinker: 'a',
  },
  'yt-abcdefghijk': {
    kind: 'youtube',
    url: 'https://www.youtube.com/watch?v=abcdefghijk',
    title: 'Title',
    channel: 'C',
    date: '2019-05-01',
    captions: 'manual',
    duration: 4000,
    thinker: 'a',
  },
};

afterEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
});

describe('quotation cards', () => {
  it.each([
    [75, '1:15'],
    [3725, '1:02:05'],
    [5, '0:05'],
    [3600, '1:00:00'],
  ])('%i seconds read %s', (s, text) => {
    expect(timestampText(s)).toBe(text);
  });

  it.each([
    [1, 'https://www.youtube.com/watch?v=abcdefghijk&t=0s'],
    [0, 'https://www.youtube.com/watch?v=abcdefghijk&t=0s'],
    [100, 'https://www.youtube.com/watch?v=abcdefghijk&t=98s'],
  ])('a video quote at %i s links two seconds early, never before 0', (at, url) => {
    expect(sourceLink({ source: 'yt-abcdefghijk', at }, SOURCES)).toBe(url);
  });

  it('attributes by name, title, channel or site and year, and the moment in a video', () => {
    expect(copiedQuoteText('Name', 'words', { source: 'web-book' }, SOURCES)).toBe(
      '“words” (Name, Title) https://example.org/book',
    );
    expect(attributionText('Name', { source: 'yt-abcdefghijk', at: 75 }, SOURCES)).toBe(
      'Name, Title, C (2019) at 1:15',
    );
    expect(copiedQuoteText('Name', 'w', { source: 'gone' }, SOURCES)).toBe('“w” (Name)');
  });

  it('shows a missing source as its bare id without a link, and says when a copy is refused', async () => {
    const notify = vi.fn();
    const copy = vi.fn(() => Promise.resolve(false));
    const card = QuoteCard(
      { name: 'Ann' },
      { text: 'x', source: 'web-gone', verified: false },
      {},
      false,
      {
        copy,
        notify,
      },
    );
    expect(card.className).toBe('bt-quote unverified');
    expect(card.querySelector('a')).toBeNull();
    expect(card.querySelector('.bt-src')?.textContent).toBe('web-gone');
    card.querySelector<HTMLButtonElement>('.bt-copy')!.click();
    await vi.waitFor(() => expect(notify).toHaveBeenCalledWith(COPY_FAILED_TEXT, 'error'));
    expect(copy).toHaveBeenCalledWith('“x” (Ann)');
  });
});

describe('loading', () => {
  function fakeFetch(status: (url: string) => number) {
    const calls: string[] = [];
    const fetcher: Fetcher = (url) => {
      calls.push(url);
      const s = status(url);
      return Promise.resolve({ ok: s === 200, status: s, json: () => Promise.resolve({ url }) });
    };
    return { calls, loader: createBrainTrustLoader(fetcher) };
  }

  it('fails with path and status, forgets the failure, and asks once for two calls', async () => {
    let status = 404;
    const { calls, loader } = fakeFetch(() => status);
    await expect(loader.load('nope.json')).rejects.toThrow('nope.json: 404');
    status = 200;
    const [a, b] = await Promise.all([loader.load('nope.json'), loader.load('nope.json')]);
    expect(a).toEqual({ url: '/braintrust/nope.json' });
    expect(b).toBe(a);
    expect(calls).toEqual(['/braintrust/nope.json', '/braintrust/nope.json']);
  });

  it('answers an empty sources object when sources.json fails', async () => {
    const { loader } = fakeFetch(() => 500);
    await expect(loader.loadSources()).resolves.toEqual({});
  });

  it('walks claims depth first with depths and finds any claim', () => {
    const file = thinkerFile('a');
    expect(walkClaims(file.claims[0]).map((w) => [w.claim.id, w.depth])).toEqual([
      ['c1', 1],
      ['c1.1', 2],
      ['c1.2', 2],
      ['c1.3', 2],
    ]);
    expect(findClaim(file, 'c1.3')?.title).toBe('Title c1.3');
    expect(findClaim(file, 'c9')).toBeNull();
    expect(findClaim(null, 'c1')).toBeNull();
  });
});

describe('the index', () => {
  const names = (page: HTMLElement) =>
    [...page.querySelectorAll('.bt-card:not([hidden])')].map((c) => (c as HTMLElement).dataset.id);

  it('filters on trimmed lower-case text, tab and theme, and stores the filter', () => {
    expect(filterRows(INDEX.thinkers, { q: '  SOIL  ', theme: '', only: false })).toEqual(
      filterRows(INDEX.thinkers, { q: 'soil', theme: '', only: false }),
    );
    expect(
      filterRows(INDEX.thinkers, { q: 'soil', theme: '', only: false }).map((r) => r.id),
    ).toEqual(['king']);
    expect(
      filterRows(INDEX.thinkers, { q: '', theme: 'food', only: true }).map((r) => r.id),
    ).toEqual(['king']);

    const page = indexPage(INDEX, false);
    expect(names(page)).toEqual(['king', 'george', 'jevons']);
    expect(page.querySelector('.bt-count')?.textContent).toBe('3 of 3');
    const chip = (t: string) =>
      page.querySelector<HTMLButtonElement>(`.bt-chip[data-theme="${t}"]`)!;
    chip('food').click();
    expect(names(page)).toEqual(['king', 'jevons']);
    expect(page.querySelector('.bt-card.pending:not([hidden])')?.textContent).toContain(
      'In the research queue',
    );
    page.querySelector<HTMLButtonElement>('.bt-tab[data-only="true"]')!.click();
    expect(page.querySelector('.bt-count')?.textContent).toBe('1 of 3');
    expect(JSON.parse(localStorage.getItem(FILTER_KEY)!)).toEqual({
      q: '',
      theme: 'food',
      only: true,
    });
    chip('food').click();
    expect(chip('food').getAttribute('aria-pressed')).toBe('false');
    expect(names(page)).toEqual(['king', 'george']);
    const search = page.querySelector<HTMLInputElement>('.bt-search')!;
    search.value = 'zzz';
    search.dispatchEvent(new Event('input'));
    expect(page.querySelector('.bt-none:not([hidden])')?.textContent).toBe(NOBODY_TEXT);
    expect(names(page)).toEqual([]);
    // a new page starts from the stored filter
    expect(indexPage(INDEX, false).querySelector<HTMLInputElement>('.bt-search')!.value).toBe(
      'zzz',
    );
  });
});

describe('a thinker page', () => {
  const deps = { windowWidth: 1400, replaceAddress: vi.fn() };
  const index: BrainTrustIndex = { updated: '', thinkers: [row('a', 1), row('b', 2), row('c', 3)] };
  beforeEach(() => deps.replaceAddress.mockClear());

  it('links the previous and next thinkers, none before the first or after the last', () => {
    const steps = (id: string) =>
      [
        ...thinkerPage(thinkerFile(id), SOURCES, index, undefined, deps).querySelectorAll(
          '.bt-step',
        ),
      ].map((a) => a.getAttribute('href'));
    expect(steps('a')).toEqual(['#/brain-trust/b']);
    expect(steps('b')).toEqual(['#/brain-trust/a', '#/brain-trust/c']);
    expect(steps('c')).toEqual(['#/brain-trust/b']);
  });

  it('lays out the map from the first primary claim when the address names no known claim', () => {
    const root = buildMapTree(thinkerFile('a'));
    const sel = initialSelection(root, 'c99');
    expect(sel.id).toBe('c1');
    revealNode(sel);
    const layout = layoutClaimMap(root);
    expect([layout.width, layout.height]).toEqual([730, 472]);
    const link = layout.links.find((l) => l.id === 'c1.2')!;
    // c1 sits between its first and last child (y 0 and 116), c1.2 at 58; the root between c1
    // (58) and c6 (406)
    expect(link.d).toBe('M 460 80 C 480 80, 480 80, 500 80');
    expect(layout.links.find((l) => l.id === 'c2')!.d).toBe(
      'M 210 254 C 230 254, 230 196, 250 196',
    );

    const page = thinkerPage(thinkerFile('a'), SOURCES, index, 'c99', deps);
    expect(page.querySelector('.bt-node.sel')?.getAttribute('data-id')).toBe('c1');
    page.querySelector<HTMLButtonElement>('.bt-node[data-id="c2"]')!.click();
    expect(deps.replaceAddress).toHaveBeenLastCalledWith('#/brain-trust/a?claim=c2');
    page.querySelector<HTMLButtonElement>('.bt-node.root')!.click();
    expect(deps.replaceAddress).toHaveBeenLastCalledWith('#/brain-trust/a');
  });

  it('opens as the stored outline on a wide window, and as an outline on a narrow one', () => {
    localStorage.setItem(VIEW_KEY, JSON.stringify('outline'));
    expect(
      thinkerPage(thinkerFile('a'), SOURCES, index, undefined, deps).querySelector('.bt-outline'),
    ).not.toBeNull();
    localStorage.clear();
    expect(
      thinkerPage(thinkerFile('a'), SOURCES, index, undefined, deps).querySelector('.bt-map'),
    ).not.toBeNull();
    const narrow = thinkerPage(thinkerFile('a'), SOURCES, index, undefined, {
      ...deps,
      windowWidth: 700,
    });
    expect(narrow.querySelectorAll('.bt-outline > details[open]')).toHaveLength(6);
  });

  it('shows "Not mapped yet" for a queued thinker and no cards for a root without quotes', () => {
    const queued = thinkerPage(
      thinkerFile('b', { status: 'queued', claims: [] }),
      SOURCES,
      {
        updated: '',
        thinkers: [row('b', 1, { status: 'queued' })],
      },
      undefined,
      deps,
    );
    expect(queued.querySelector('.bt-unmapped b')?.textContent).toBe('Not mapped yet');
    expect(queued.querySelector('.bt-map, .bt-outline')).toBeNull();
    const bare = thinkerFile('a', { root: { id: 'root', claim: 'Bare.', quotes: [] } });
    const page = thinkerPage(bare, SOURCES, index, undefined, deps);
    expect(page.querySelector('.bt-root .bt-quote')).toBeNull();
    expect(page.querySelector('.bt-root .bt-root-claim')?.textContent).toBe('Bare.');
  });
});

describe('the route view', () => {
  it('says which thinker file failed to load', async () => {
    vi.stubGlobal('fetch', (url: string) =>
      Promise.resolve({
        ok: !url.includes('nope'),
        status: url.includes('nope') ? 404 : 200,
        json: () => Promise.resolve(INDEX),
      }),
    );
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { BrainTrust } = await import('./view');
    const box = document.createElement('div');
    BrainTrust(box, { params: ['nope'], query: {} });
    expect(box.textContent).toBe('Opening the Brain Trust…');
    await vi.waitFor(() => expect(box.querySelector('.bt-failed')).not.toBeNull());
    expect(box.querySelector('.bt-failed h2')?.textContent).toBe("Couldn't load this thinker");
    expect(box.querySelector('.bt-failed p')?.textContent).toBe('thinkers/nope.json: 404');
    vi.unstubAllGlobals();
  });
});
