// Places in headless Chromium (the browser preview, its sample files replaced by 2,000 generated
// communities and 1,000 homes): one apply (filter, sort, 36 cards, every pin) against a bare
// filter and sort of the same arrays in the same page and against the 50 ms a typist would
// notice; then pan and zoom frames of the pin map with its 3,000 pins against a bare d3-zoom
// transform of a copy of the same SVG (target ≤ 1.2×). Prints medians and ratios.
import { join } from 'node:path';
import { ROOT, launchBrowser, startPreview } from '../e2e/harness.mjs';
import { aim, median } from './common.mjs';

const COMMUNITIES = 2000;
const HOMES = 1000;
const APPLY_ROUNDS = 40;
const ZOOM_FRAMES = 60;
const TYPIST_MS = 50;
const ZOOM_AIM = 1.2;

// A fixed pseudo-random sequence, so that every run measures the same places.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const STATES = ['TN', 'VT', 'NM', 'MO', 'TX', 'OR', 'NC', 'CO', 'KY', 'ME'];
const KINDS = [
  'agrihood',
  'tiny_home',
  'ecovillage',
  'earthship',
  'intentional',
  'cohousing',
  'stay',
];
const HOME_KINDS = ['land', 'cabin', 'tiny_home', 'yurt', 'rv'];

function communities(rand) {
  return Array.from({ length: COMMUNITIES }, (_, i) => ({
    id: `ah-gen-${i}`,
    slug: `gen-${i}`,
    name: `Generated community ${i}`,
    place: `County ${i % 97}`,
    city: null,
    state: STATES[i % STATES.length],
    country: 'US',
    lat: 31 + rand() * 15,
    lng: -118 + rand() * 42,
    kind: KINDS[i % KINDS.length],
    kind_label: KINDS[i % KINDS.length] === 'stay' ? 'Try it out: stay' : 'Community',
    status: 'selling',
    status_label: 'Homes available',
    farm: 'A generated record for the benchmark.',
    dwellings: i % 5 === 0 ? 'any' : ['house', 'cabin', 'tiny_home'].slice(0, 1 + (i % 3)),
    sells_land: i % 2 === 0,
    rents_land: i % 3 === 0,
    rents_homes: false,
    membership: i % 4 === 0,
    short_stays: i % 7 === 6,
    homes: 10 + (i % 50),
    opened: 1990 + (i % 35),
  }));
}

function homes(rand) {
  return Array.from({ length: HOMES }, (_, i) => ({
    id: `gen-${i}`,
    kind: HOME_KINDS[i % HOME_KINDS.length],
    title: `Generated home ${i}`,
    price_usd: i % 9 === 0 ? null : Math.round(20000 + rand() * 300000),
    offer: i % 4 === 0 ? 'rent' : 'sale',
    acres: Math.round(rand() * 400) / 10,
    state: STATES[i % STATES.length],
    county_fips: null,
    place: `County ${i % 97}`,
    lat: 31 + rand() * 15,
    lng: -118 + rand() * 42,
    photos: ['fig:' + HOME_KINDS[i % HOME_KINDS.length]],
    power: ['off_grid', 'hybrid', 'on_grid'][i % 3],
    description: 'A generated record for the benchmark.',
    status: 'active',
    created_at: `2026-0${1 + (i % 9)}-1${i % 10}T00:00:00Z`,
    mine: false,
    my_inquiry: null,
    inquiry_count: 0,
  }));
}

const rand = random(20261216);
const data = { 'agrihoods.json': communities(rand), 'listings.json': homes(rand) };

const preview = await startPreview();
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 880 } });
  await context.route('**/sample/*.json', async (route) => {
    const name = new URL(route.request().url()).pathname.split('/').pop();
    if (Object.hasOwn(data, name)) await route.fulfill({ json: data[name] });
    else await route.continue();
  });
  const page = await context.newPage();
  await page.goto(preview.url + '#/places');
  await page.waitForFunction(
    (n) => Number(document.querySelector('.pm-pins')?.dataset.count) === n,
    COMMUNITIES + HOMES,
    {
      timeout: 60000,
    },
  );
  await page.waitForTimeout(500);

  // ---- one apply against a bare filter and sort ----
  const applyMs = [];
  const bareMs = [];
  for (let round = 0; round < APPLY_ROUNDS; round++) {
    const how = round % 2 === 0 ? 'buy' : '';
    const [apply, bare] = await page.evaluate(
      async ([value, files]) => {
        const select = document.querySelector('select[aria-label="How"]');
        const t0 = performance.now();
        select.value = value;
        select.dispatchEvent(new Event('change'));
        // The layout the new cards and pins need is part of the apply.
        void document.body.offsetHeight;
        const t1 = performance.now();
        const all = [...files.homes, ...files.communities];
        const s0 = performance.now();
        const kept = all.filter((p) => !value || p.sells_land === true || p.offer === 'sale');
        kept.sort(
          (a, b) =>
            (a.created_at ?? '').localeCompare(b.created_at ?? '') ||
            String(a.title ?? a.name).localeCompare(String(b.title ?? b.name)),
        );
        const s1 = performance.now();
        await new Promise((r) => requestAnimationFrame(() => r()));
        if (kept.length === 0) throw new Error('the bare filter kept nothing');
        return [t1 - t0, s1 - s0];
      },
      [how, { homes: data['listings.json'], communities: data['agrihoods.json'] }],
    );
    applyMs.push(apply);
    bareMs.push(bare);
  }
  const apply = median(applyMs);
  const bare = median(bareMs);
  console.log(
    `places apply over ${COMMUNITIES} communities and ${HOMES} homes: median ${apply.toFixed(2)} ms (bare filter and sort ${bare.toFixed(2)} ms, ${(apply / Math.max(bare, 1e-3)).toFixed(1)}x)`,
  );
  aim('places apply, 3,000 places, 36 cards, every pin', apply, 'a typist notices', TYPIST_MS, 1);

  // ---- pan and zoom frames against a bare d3-zoom transform ----
  await page.addScriptTag({ path: join(ROOT, 'app/ui/node_modules/d3/dist/d3.min.js') });
  const frames = await page.evaluate(async (n) => {
    const real = document.querySelector('.pm-svg');
    const copy = real.cloneNode(true);
    const host = document.createElement('div');
    host.style.cssText = `position:fixed;left:0;top:0;width:${real.clientWidth}px;z-index:10000;background:#fff`;
    host.className = 'pm';
    host.append(copy);
    document.body.append(host);
    const world = copy.querySelector('.pm-world');
    window.d3.select(copy).call(
      window.d3
        .zoom()
        .scaleExtent([1, 14])
        .on('zoom', (e) => world.setAttribute('transform', e.transform)),
    );
    const frame = () =>
      new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r())));
    async function run(svg) {
      const box = svg.getBoundingClientRect();
      const times = [];
      for (let i = 0; i < n; i++) {
        const zoomIn = Math.floor(i / 10) % 2 === 0;
        const t0 = performance.now();
        svg.dispatchEvent(
          new WheelEvent('wheel', {
            deltaY: zoomIn ? -120 : 120,
            clientX: box.left + box.width / 2,
            clientY: box.top + box.height / 2,
            bubbles: true,
            cancelable: true,
          }),
        );
        await frame();
        times.push(performance.now() - t0);
      }
      return times;
    }
    // Turns, so that neither goes first every time.
    const realTimes = [];
    const bareTimes = [];
    for (let turn = 0; turn < 4; turn++) {
      host.style.visibility = 'hidden';
      realTimes.push(...(await run(real)));
      host.style.visibility = 'visible';
      bareTimes.push(...(await run(copy)));
    }
    host.remove();
    return { realTimes, bareTimes };
  }, ZOOM_FRAMES / 4);
  const realFrame = median(frames.realTimes);
  const bareFrame = median(frames.bareTimes);
  console.log(
    `pin map zoom frames with ${COMMUNITIES + HOMES} pins: median ${realFrame.toFixed(2)} ms, bare d3-zoom copy ${bareFrame.toFixed(2)} ms`,
  );
  aim(
    'pin map zoom frame, 3,000 pins',
    realFrame,
    'bare d3-zoom transform, same SVG',
    bareFrame,
    ZOOM_AIM,
  );
  await context.close();
} finally {
  await chrome.close();
  await preview.stop();
}
