// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { createSeason, type SeasonApp } from './component';
import { NO_FORECAST } from './panel';
import { freezeSteps, seasonTasks, type SeasonItem } from './season';
import { fetchWeather, readWeather, urgentOf, WEATHER_FAILED, type Weather } from './weather';

const item = (builder: string, over: Partial<SeasonItem> = {}): SeasonItem => ({
  id: builder,
  name: builder,
  builder,
  category: 'Food',
  ...over,
});
const frost = (first: number, snowy = false) => ({ firstFrost: first, lastFrost: 100, snowy });

describe('seasonTasks', () => {
  const stove = [item('woodstove', { name: 'Wood stove', category: 'Heat & Cooking' })];
  it.each([
    [60, 'later'],
    [180, 'soon'],
    [220, 'now'],
  ])('firewood with the first frost on day 290, on day %i, is %s', (day, when) => {
    const t = seasonTasks(stove, frost(290), {}, day).find((x) => x.id === 'firewood');
    expect(t?.when).toBe(when);
    expect(t?.about).toEqual(['Wood stove']);
    expect(t?.window).toBe('Before the cold sets in, by about Oct 3');
  });

  it('a window past the year end (snow on panels) is due in January', () => {
    const panels = [item('solar', { name: 'Panel', category: 'Power', specs: { watts: 400 } })];
    expect(
      seasonTasks(panels, frost(290, true), {}, 30).find((x) => x.id === 'pv-snow')?.when,
    ).toBe('now');
    expect(seasonTasks(panels, frost(290, false), {}, 30).some((x) => x.id === 'pv-snow')).toBe(
      false,
    );
  });

  it.each([
    ['FL', ['hurricane', 'hurricane-watch']],
    ['CA', ['defensible']],
    ['TX', ['defensible', 'hurricane', 'hurricane-watch']],
    ['VT', []],
  ])('state %s gets its storm and fire jobs', (state, ids) => {
    const got = seasonTasks([], frost(290), { state, temp_max_f: 80 }, 100).map((t) => t.id);
    expect(
      got.filter((id) => ['hurricane', 'hurricane-watch', 'defensible'].includes(id)).sort(),
    ).toEqual(ids);
  });

  it('lists now before soon before later, and repeats as "×n"', () => {
    const barrels = [
      item('barrel', { name: 'Rain barrel' }),
      item('barrel', { name: 'Rain barrel' }),
    ];
    const tasks = seasonTasks([...barrels, ...stove], frost(290), {}, 275);
    expect(tasks.find((t) => t.id === 'rain-drain')?.about).toEqual(['Rain barrel ×2']);
    const order = tasks.map((t) => ({ now: 0, soon: 1, later: 2 })[t.when]);
    expect(order).toEqual([...order].sort());
  });

  it('freeze steps follow what stands on the lot', () => {
    expect(freezeSteps([item('barrel'), item('coop')]).map((s) => s.src.label)).toEqual([
      'Penn State Extension: rain barrel winter maintenance',
      'University of Arkansas Extension: backyard poultry in the cold',
    ]);
  });
});

const night = (name: string, low: number) => ({ name, low, date: '' });
const weather = (over: Partial<Weather>): Weather => ({
  office: 'LWX',
  at: 0,
  nights: [],
  highs: [],
  alerts: [],
  ...over,
});
const alert = (event: string, web: string | null = null) => ({
  event,
  headline: `${event} headline`,
  ends: '',
  url: web,
  severity: 'Moderate',
});

describe('weather', () => {
  it.each([
    [
      'a 25 °F night',
      weather({ nights: [night('Tonight', 25)] }),
      { kind: 'cold', text: 'Hard freeze tonight (25°F) on your land' },
    ],
    [
      'a 30 °F night',
      weather({ nights: [night('Tonight', 30)] }),
      { kind: 'cold', text: 'Freeze tonight (30°F) on your land' },
    ],
    [
      'a fourth night does not count',
      weather({ nights: [40, 41, 42, 20].map((l, i) => night(`N${i}`, l)) }),
      null,
    ],
    [
      'a heat advisory',
      weather({ alerts: [alert('Heat Advisory')] }),
      { kind: 'heat', text: 'Heat Advisory for your land' },
    ],
    [
      'a cold alert first',
      weather({
        nights: [night('Tonight', 20)],
        alerts: [alert('Heat Advisory'), alert('Winter Storm Warning')],
      }),
      { kind: 'cold', text: 'Winter Storm Warning for your land' },
    ],
  ])('%s', (_why, w, want) => {
    expect(urgentOf(w)).toEqual(want);
  });

  const points = {
    properties: { forecast: 'https://api.example.test/gridpoints/LWX/96,70/forecast', cwa: 'LWX' },
  };
  const forecast = {
    properties: {
      periods: [
        {
          name: 'Tonight',
          isDaytime: false,
          temperature: 25,
          startTime: '2026-12-17T18:00:00-05:00',
        },
        { name: 'Friday', isDaytime: true, temperature: 38, startTime: '' },
      ],
    },
  };
  const alerts = {
    features: [
      {
        properties: {
          event: 'Freeze Warning',
          headline: 'h',
          expires: 'e',
          web: 'javascript:alert(1)',
        },
      },
      {
        properties: {
          event: 'Wind Chill Advisory',
          headline: 'h',
          ends: 'x',
          web: 'https://www.weather.gov/lwx',
        },
      },
    ],
  };

  it('reads the forecast and alerts; alert links only when http(s)', () => {
    const w = readWeather('LWX', 5, forecast, alerts);
    expect(w.nights).toEqual([{ name: 'Tonight', low: 25, date: '2026-12-17T18:00:00-05:00' }]);
    expect(w.highs).toEqual([{ name: 'Friday', high: 38 }]);
    expect(w.alerts.map((a) => [a.event, a.ends, a.url])).toEqual([
      ['Freeze Warning', 'e', null],
      ['Wind Chill Advisory', 'x', 'https://www.weather.gov/lwx'],
    ]);
  });

  it('asks the points, then the forecast and alerts, under the source base', async () => {
    const asked: string[] = [];
    const answers: Record<string, unknown> = { points: points, forecast, alerts };
    const fetcher = vi.fn(async (url: string) => {
      asked.push(url);
      const kind = url.includes('/points/')
        ? 'points'
        : url.includes('/alerts/')
          ? 'alerts'
          : 'forecast';
      return new Response(JSON.stringify(answers[kind]), { status: 200 });
    });
    const sources = new SourceFetch(
      { weather: ['https://nws.example.test'] },
      { fetch: fetcher as unknown as typeof fetch, log: () => {} },
    );
    const w = await fetchWeather(sources, 38.88, -77.03, 0, () => {});
    expect(w?.office).toBe('LWX');
    expect(asked).toEqual([
      'https://nws.example.test/points/38.8800,-77.0300',
      'https://nws.example.test/gridpoints/LWX/96,70/forecast',
      'https://nws.example.test/alerts/active?point=38.8800%2C-77.0300',
    ]);
  });

  it('with the source off answers null and logs why', async () => {
    const log = vi.fn();
    const sources = new SourceFetch({}, { fetch: vi.fn(), log: () => {} });
    expect(await fetchWeather(sources, 38, -77, 0, log)).toBeNull();
    expect(log).toHaveBeenCalledWith(WEATHER_FAILED, expect.anything());
  });
});

function fakeApp(
  fetcher: (url: string) => Promise<Response>,
  items: string[] = ['coop', 'barrel'],
) {
  const root = document.createElement('div');
  root.innerHTML =
    '<button class="sim-season"><span>Season</span><span class="sim-badge" hidden></span></button>';
  document.body.appendChild(root);
  const toast = vi.fn();
  const opened: string[] = [];
  const byId = new Map(
    items.map((b) => [b, { ...item(b), name: b === 'coop' ? 'Chicken coop' : 'Rain barrel' }]),
  );
  const state = {
    items: items.map((id, i) => ({ uid: `u${i}`, id, x: 0, z: 0, rot: 0 })),
  } as unknown as SeasonApp['state'];
  const app: SeasonApp = {
    root,
    opts: {
      county: { lat: 38.9, lng: -77, state: 'VA', name: 'Here' } as SeasonApp['opts']['county'],
    },
    deps: {
      now: () => new Date(2026, 11, 17, 9).getTime(),
      log: () => {},
      world: {
        dayOfYear: () => 351,
        seasonAt: () => ({
          name: 'Winter',
          leaf: 0,
          fall: 0,
          fresh: 0,
          dry: 0,
          snow: 0,
          leafOut: 100,
          fallPeak: 290,
          lastFrost: 105,
          firstFrost: 290,
        }),
      } as unknown as SeasonApp['deps']['world'],
    },
    state,
    catalog: { byId: byId as unknown as SeasonApp['catalog']['byId'] },
    sources: new SourceFetch(
      { weather: ['https://nws.example.test'] },
      { fetch: fetcher as unknown as typeof fetch, log: () => {} },
    ),
    world: { biome: { id: '' } },
    time: { fixedDoy: null, lat: () => 38.9, seasonListeners: new Set() },
    doc: {
      mutate: (change) => {
        change(state);
        return true;
      },
    },
    q: (s) => root.querySelector(s) as never,
    open: (url) => opened.push(url),
    toast,
  };
  return { app, root, toast, opened, state };
}

const nwsFetch = (low: number) => async (url: string) => {
  if (url.includes('/points/'))
    return new Response(
      JSON.stringify({
        properties: { forecast: 'https://x.test/gridpoints/A/1,1/forecast', cwa: 'LWX' },
      }),
    );
  if (url.includes('/alerts/')) return new Response(JSON.stringify({ features: [] }));
  return new Response(
    JSON.stringify({
      properties: { periods: [{ name: 'Tonight', isDaytime: false, temperature: low }] },
    }),
  );
};

describe('Season part', () => {
  it('a freeze shows "!" on the badge and toasts once while the designer stays open', async () => {
    const { app, root, toast } = fakeApp(nwsFetch(25));
    const part = createSeason(app);
    await part.checkWeather();
    await part.checkWeather();
    expect(root.querySelector('.sim-badge')?.textContent).toBe('!');
    expect(toast.mock.calls).toEqual([
      ['Hard freeze tonight (25°F) on your land: see Season for what to do'],
    ]);
    part.panel.toggle(true);
    expect(root.querySelector('.sim-season-card')?.textContent).toContain(
      'Set out heated waterers',
    );
    part.dispose();
  });

  it('without an answer reads "No forecast here" and still lists the jobs and the frost foot', async () => {
    const { app, root } = fakeApp(async () => new Response('', { status: 503 }));
    const part = createSeason(app);
    (root.querySelector('.sim-season') as HTMLElement).click();
    await part.checkWeather();
    const card = root.querySelector('.sim-season-card') as HTMLElement;
    expect(card.hidden).toBe(false);
    expect(card.textContent).toContain(NO_FORECAST);
    expect(card.textContent).not.toContain('Getting this week');
    expect(card.textContent).toContain(
      'Frost here: the last in spring about Apr 15, the first in fall about Oct 17',
    );
    expect(card.querySelectorAll('.sim-season-task').length).toBeGreaterThan(0);
    part.dispose();
  });

  it('a done box marks the job done for this year, and links open through the designer', async () => {
    const { app, root, state, opened } = fakeApp(nwsFetch(40));
    const part = createSeason(app);
    await part.checkWeather();
    part.panel.toggle(true);
    const box = root.querySelector<HTMLInputElement>('input[data-done]');
    if (!box) throw new Error('no task');
    box.checked = true;
    box.dispatchEvent(new Event('change', { bubbles: true }));
    expect(state.seasonDone).toEqual([`${box.dataset.done}:2026`]);
    (root.querySelector('.sim-season-task a[data-url]') as HTMLElement).click();
    expect(opened[0]).toMatch(/^https:\/\//);
    part.dispose();
  });
});
