// Working on the lot in the real app (headless mode, free pack): a toolbox tile placed by click
// and by drag, the thing selected with its inspector, carried, turned with R, removed with Delete
// and brought back with Ctrl+Z; the math panel; a cabin fitted out inside; Smart fill on the start
// lot, taken back with one undo; the shopping list with its copy and its CSV, and a picture of the
// lot, each saved as a file; Smart fill's fence from the Draw panel; the start lot's gutters in
// the math panel and the list; on an empty lot, a barrel dragged to the cabin asking "Auto
// connect?", the flow pulses of a gutter and of a solar cable, and drip lines from a tote to two
// beds; goats, a coop, two beds and a man who goes to work at a bed by day and rests at night;
// trees and sun: the sun map and its key, the best solar spots, and an array put on the best.
// TW_SHOTS names a folder for pictures of the interior editor, the fitted cabin, the smart-filled
// lot, the lot by day and night, and the sun map, the solar spots and the array put down.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll, walkSeen } from './harness.mjs';

let app, chrome;
before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

const LOT_READY = 45_000;

async function open() {
  const opened = await openPage(chrome, app.url + '#/sim?county=47155', {
    init: [walkSeen],
    ready: '.sim-root canvas',
    readyTimeout: LOT_READY,
  });
  await opened.page.waitForSelector('.sim-tile[data-id="ibc"]');
  return opened;
}

const saved = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('tarnwick.sim.autosave')));

/** A point of the canvas, as a fraction of its box. */
async function canvasPoint(page, fx, fy) {
  const box = await page.locator('.sim-root canvas').first().boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

/** Where the shell puts an export of this name (the headless mode has no save dialog). */
const exportPath = (page, name) =>
  page.evaluate(async (n) => {
    const meta = (k) => document.querySelector(`meta[name="${k}"]`).content;
    const base = new URL(meta('tarnwick-ipc'), location.href).pathname.replace(/\/?$/, '/');
    const res = await fetch(base + 'export_path', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'x-tarnwick-token': meta('tarnwick-token') },
      body: JSON.stringify({ name: n }),
      credentials: 'same-origin',
    });
    return res.json();
  }, name);

const toast = (page, text) =>
  page.waitForFunction((t) => document.querySelector('.sim-toast')?.textContent === t, text);

/** The canvas's published focus (a page point) or eye (a lot point). */
async function publishedSpot(page, name) {
  const box = await page.locator('.sim-canvas').boundingBox();
  const [a, b] = (await page.getAttribute('.sim-canvas', `data-${name}`)).split(' ').map(Number);
  return name === 'focus' ? { x: box.x + a, y: box.y + b } : { x: a, z: b };
}

/**
 * The view has mostly come to rest: the camera's published spot moves under 0.3 m a frame for
 * three frames (the orbit's easing has under a third of a quarter turn left).
 */
const settledView = (page) =>
  page.waitForFunction(
    () =>
      new Promise((done) => {
        const canvas = document.querySelector('.sim-canvas');
        // A canvas made anew (the graphics switch) has no spot until its first frame.
        const eye = () => canvas.dataset.eye?.split(' ').map(Number);
        let last = eye();
        let still = 0;
        const tick = () => {
          const now = eye();
          still =
            now && last && Math.hypot(now[0] - last[0], now[1] - last[1]) < 0.3 ? still + 1 : 0;
          last = now;
          if (still >= 3) done(true);
          else requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      }),
    null,
    { timeout: 90_000 },
  );

/** An empty lot at low graphics (quick frames on a shared machine), the view at rest. */
async function emptyLot(page) {
  await page.click('summary[title="Lot, landscape, graphics and files"]');
  await page.selectOption('.sim-quality', 'low');
  await page.selectOption('.sim-preset', '__clear');
  await page.waitForFunction(
    () => JSON.parse(localStorage.getItem('tarnwick.sim.autosave')).items.length === 0,
  );
  await page.keyboard.press('Escape');
  await settledView(page);
}

describe('working on the lot', () => {
  it('places by click and drag, selects, carries, turns, removes and undoes', async () => {
    const { page, context, errors } = await open();
    const start = (await saved(page)).items.length;

    // a tile click starts placing; a click on the lot places the thing there and selects it
    await page.click('.sim-tile[data-id="ibc"]');
    assert.match(
      await page.textContent('.sim-placing'),
      /^Placing .+ · click the lot · Shift-click to place more · Esc to stop$/,
    );
    const spot = await canvasPoint(page, 0.62, 0.72);
    await page.mouse.click(spot.x, spot.y);
    let doc = await saved(page);
    assert.equal(doc.items.length, start + 1);
    const placed = doc.items.at(-1);
    assert.equal(placed.id, 'ibc');
    assert.equal(await page.isHidden('.sim-placing'), true);
    await page.waitForSelector('.sim-insp:not([hidden]) .sim-insp-name');

    // dragging a tile onto the lot places another thing where it is let go
    const tile = await page.locator('.sim-tile[data-id="barrel"]').boundingBox();
    const drop = await canvasPoint(page, 0.7, 0.6);
    await page.mouse.move(tile.x + tile.width / 2, tile.y + tile.height / 2);
    await page.mouse.down();
    await page.mouse.move(tile.x + tile.width / 2 + 20, tile.y + tile.height / 2, { steps: 3 });
    await page.mouse.move(drop.x, drop.y, { steps: 8 });
    await page.mouse.up();
    doc = await saved(page);
    assert.equal(doc.items.length, start + 2);
    assert.equal(doc.items.at(-1).id, 'barrel');

    // set down away from any roof, the barrel is warned about a moment later
    await page.waitForFunction(() =>
      /No roof drains into the rain barrel/.test(
        document.querySelector('.sim-warn-text')?.textContent ?? '',
      ),
    );

    // press on the first one and drag it: it moves in one step (Esc first, once for the warning's
    // card and once for the selected barrel's inspector, with its connection card, over the spot)
    await page.keyboard.press('Escape');
    await page.waitForSelector('.sim-warn-card', { state: 'detached' });
    await page.keyboard.press('Escape');
    await page.waitForSelector('.sim-insp', { state: 'hidden' });
    await page.mouse.move(spot.x, spot.y);
    await page.mouse.down();
    await page.mouse.move(spot.x - 60, spot.y + 10, { steps: 6 });
    await page.mouse.up();
    doc = await saved(page);
    const moved = doc.items.find((t) => t.uid === placed.uid);
    assert.notDeepEqual([moved.x, moved.z], [placed.x, placed.z]);
    assert.equal(doc.items.length, start + 2);

    // R turns it, Delete removes it, Ctrl+Z brings it back
    await page.keyboard.press('r');
    assert.equal((await saved(page)).items.find((t) => t.uid === placed.uid).rot, 45);
    await page.keyboard.press('Delete');
    assert.equal(
      (await saved(page)).items.some((t) => t.uid === placed.uid),
      false,
    );
    await page.keyboard.press('Control+z');
    assert.equal((await saved(page)).items.find((t) => t.uid === placed.uid).rot, 45);

    // the math panel: daily needs and the detail sections
    assert.match(await page.textContent('.sim-needs h4'), /^Daily needs · \d+ (person|people)$/);
    const sections = await page.$$eval('.sim-math .sim-sec summary span', (s) =>
      s.map((n) => n.textContent),
    );
    for (const name of ['County checks', 'People', 'Daily energy', 'Water', 'Heating'])
      assert.ok(sections.includes(name), name);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('places a tote clicked onto the cabin in front of it, from each of four sides', async () => {
    const { page, context, errors } = await open();
    // An empty lot with the cabin alone in its middle, selected and framed.
    await emptyLot(page);
    const published = (name) => publishedSpot(page, name);
    const settled = () => settledView(page);
    await page.click('.sim-tile[data-id="cabin"]');
    let at = await published('focus');
    await page.mouse.click(at.x, at.y);
    const cabin = (await saved(page)).items.at(-1);
    assert.equal(cabin.id, 'cabin');
    await page.keyboard.press('f');
    await settled();

    const height = (await page.locator('.sim-canvas').boundingBox()).height;
    const bearings = [];
    for (const side of [0, 1, 2, 3]) {
      const eye = await published('eye');
      bearings.push((Math.atan2(eye.z - cabin.z, eye.x - cabin.x) * 180) / Math.PI);
      at = await published('focus');
      await page.click('.sim-tile[data-id="ibc"]');
      await page.mouse.click(at.x, at.y);
      const tote = (await saved(page)).items.at(-1);
      assert.equal(tote.id, 'ibc', `side ${side}: a tote was placed`);
      const toward =
        (tote.x - cabin.x) * (eye.x - cabin.x) + (tote.z - cabin.z) * (eye.z - cabin.z);
      assert.ok(
        toward > 0,
        `side ${side}: tote at ${tote.x}, ${tote.z} faces the camera at ${eye.x}, ${eye.z}`,
      );
      assert.ok(
        Math.hypot(tote.x - cabin.x, tote.z - cabin.z) > 2,
        `side ${side}: clear of the cabin`,
      );
      // Clear the lot again, then orbit a quarter turn from empty ground beside the cabin.
      await page.keyboard.press('Delete');
      const from = { x: at.x - 280, y: at.y + 140 };
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(from.x + height / 4, from.y, { steps: 4 });
      await page.mouse.up();
      await settled();
      const turned = await published('eye');
      assert.notDeepEqual(turned, eye, `side ${side}: the camera moved round`);
    }
    // Four sides: each view a good part of a quarter turn on from the one before.
    for (let i = 1; i < 4; i++) {
      const turn = Math.abs(((bearings[i] - bearings[i - 1] + 540) % 360) - 180);
      assert.ok(turn > 45, `views ${i - 1} and ${i} are ${turn.toFixed(0)}° apart`);
    }
    assert.deepEqual(
      (await saved(page)).items.map((t) => t.id),
      ['cabin'],
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('fills the cabin inside: the editor, auto-fill, and the fit-out counted from outside', async () => {
    const { page, context, errors } = await open();
    await emptyLot(page);
    await page.click('.sim-tile[data-id="cabin"]');
    const at = await publishedSpot(page, 'focus');
    await page.mouse.click(at.x, at.y);
    const total = () => page.textContent('.sim-total-v');
    const bare = await total();
    await page.click('.sim-insp [data-act="interior"]');
    await page.waitForSelector('.fill-top');
    // The pack names the cabin kit.
    assert.match(await page.textContent('.fill-top b'), /^Inside: Shed cabin/);
    assert.match(
      await page.textContent('.fill-top'),
      /floor 4\.26 x 3\.35 m \(14\.3 m² · 154 ft²\) · ceiling 210–280 cm/,
    );
    // Offline: the sun data source is off, so no panels are sized.
    assert.match(await page.textContent('.fill-right'), /Couldn't load sun data \(.+\)\./);
    await page.click('.fill-top [data-act="auto"]');
    await page.waitForFunction(() => document.querySelectorAll('.fill-item .fill-name').length > 3);
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/interior.png` });
    await page.click('.fill-top [data-act="done"]');
    await page.waitForSelector('.fill-ui', { state: 'detached' });
    const cabin = (await saved(page)).items.find((t) => t.id === 'cabin');
    assert.ok(cabin.interior.items.length >= 4, "auto-fill placed the home's things");
    assert.equal(cabin.interior.solar, undefined);
    // The lot's total counts the fit-out.
    await page.waitForFunction(
      (b) => document.querySelector('.sim-total-v')?.textContent !== b,
      bare,
    );
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/outside.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("Smart fill furnishes the start lot's cabin and lot for the household, and one undo takes it all back", async () => {
    const { page, context, errors } = await open();
    const before = (await saved(page)).items.map((t) => t.uid);
    await page.click('.sim-smartfill');
    assert.match(await page.textContent('.sim-smartfill-card'), /Everything 2 people need at the /);
    await page.click('.sim-smartfill-card [data-sf="fill"]');
    await page.waitForFunction(() =>
      /^Filled for 2 people: added /.test(document.querySelector('.sim-toast')?.textContent ?? ''),
    );
    const filled = await saved(page);
    assert.ok(filled.items.length > before.length, 'smart fill added things around the home');
    assert.ok(
      filled.items.some((t) => t.interior?.items.length >= 4),
      'a home was fitted out',
    );
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/smart-fill.png` });
    await page.keyboard.press('Control+z');
    await page.waitForFunction(
      (n) => JSON.parse(localStorage.getItem('tarnwick.sim.autosave')).items.length === n,
      before.length,
    );
    const back = await saved(page);
    assert.deepEqual(
      back.items.map((t) => t.uid),
      before,
    );
    assert.ok(!back.items.some((t) => t.interior?.items.length >= 4), 'the fit-out went too');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('Draw › Fence › Smart fill fences the lot with a gate; the shopping list copies and saves its CSV with it; the lot saves as a picture', async () => {
    const { page, context, errors } = await open();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: new URL(app.url).origin,
    });
    await page.click('.sim-draw');
    await page.click('.sim-draw-tabs [data-arg="fence"]');
    await page.click('[data-draw="smart-fill"]');
    await page.waitForFunction(() =>
      /^Fenced in your area: [\d,]+ ft.*, 1 gate · \$[\d,]+/.test(
        document.querySelector('.sim-toast')?.textContent ?? '',
      ),
    );
    const fence = (await saved(page)).builds.find((b) => b.kind === 'fence');
    assert.equal(fence.auto, true);
    await page.click('.sim-draw-build [data-draw="takeoff"]');
    assert.match(await page.textContent('.sim-draw-lines'), /Tube gate, 12 ft1 gates\$160/);
    await page.click('.sim-draw-x');
    // the cabin's gutters run to the tote and the barrel beside it: the math panel lists them
    assert.match(
      await page.textContent('.sim-math [data-key="joins"] > summary'),
      /^Joining parts2 · \$[\d,]+$/,
    );
    await page.click('.sim-math [data-key="joins"] > summary');
    const joins = await page.textContent('.sim-math [data-key="joins"] .sim-sec-body');
    assert.match(joins, /Gutter \+ leaf eater \+ first flush/);
    assert.match(joins, /Gutter \+ leaf eater \+ barrel diverter/);
    await page.click('.sim-shop');
    await page.waitForSelector('.sim-modal:not([hidden]) .sim-shop');
    assert.equal(await page.textContent('.sim-shop h2'), 'Shopping list');
    await page.click('[data-shop="copy"]');
    await toast(page, 'Shopping list copied');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /^Tarnwick — homestead shopping list\n\n/);
    assert.match(copied, /\nTOTAL \$[\d,]+/);
    assert.match(copied, /Welded wire garden fence, 4 ft: Tube gate, 12 ft \(1 gates\)/);

    await page.click('[data-shop="csv"]');
    await toast(page, 'Saved shopping list CSV');
    const csv = readFileSync(await exportPath(page, 'tarnwick-shopping-list.csv'), 'utf8');
    assert.ok(
      csv.startsWith(
        '"System","Item","Vendor","Qty","Unit price (low)","Unit price (high)","Line total (low)","Line total (high)","Link"\n',
      ),
    );
    assert.ok(csv.endsWith('\n\n"Tarnwick may earn a commission from these links."'));
    // and the shopping list buys their parts
    assert.match(csv, /\n"Joining parts","Leaf Eater [^"]*rain head[^"]*",/);
    await page.keyboard.press('Escape');

    await page.click('.sim-settings-pop > summary');
    await page.click('.sim-png');
    await toast(page, 'Saved a PNG snapshot');
    const name = `tarnwick-homestead-${new Date().toISOString().slice(0, 10)}.png`;
    const png = readFileSync(await exportPath(page, name));
    assert.deepEqual([...png.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('joins and flows on an empty lot: a barrel dragged to the cabin asks "Auto connect?", a panel set by the battery pulses, Draw › Drip waters two beds from a tote', async () => {
    const { page, context, errors } = await open();
    await emptyLot(page);
    const focus = () => publishedSpot(page, 'focus');
    const placeAt = async (id, dx, dy) => {
      await page.click(`.sim-tile[data-id="${id}"]`);
      await page.mouse.click(at.x + dx, at.y + dy);
    };
    const ask = '.sim-ask:not([hidden])';
    const tagged = (cls, re) =>
      page.waitForFunction(
        ([c, r]) =>
          [...document.querySelectorAll(c)].some(
            (e) => !e.hidden && new RegExp(r).test(e.textContent),
          ),
        [cls, re.source],
      );
    // the math panel closed: the lot gets the right side of the window
    await page.click('.sim-hide-math');
    let at = await focus();
    await page.click('.sim-tile[data-id="cabin"]');
    await page.mouse.click(at.x, at.y);
    await page.keyboard.press('f');
    await settledView(page);
    at = await focus();
    await page.keyboard.press('Escape');

    // a barrel dragged to the cabin's wall: the gutter it would join shows by the pointer, and
    // letting go asks first, counting down; yes sends the roof's rain to it with a ring over it
    const barrel = page.locator('.sim-tile[data-id="barrel"]');
    await barrel.scrollIntoViewIfNeeded();
    const tile = await barrel.boundingBox();
    await page.mouse.move(tile.x + tile.width / 2, tile.y + tile.height / 2);
    await page.mouse.down();
    await page.mouse.move(tile.x + tile.width / 2 + 20, tile.y + tile.height / 2, { steps: 3 });
    await page.mouse.move(at.x + 100, at.y, { steps: 8 });
    await page.waitForFunction(
      () =>
        document.querySelector('.sim-dock-label')?.textContent ===
        'Joins the gutter: downspout, leaf eater, barrel diverter',
    );
    await page.mouse.up();
    await page.waitForSelector(ask);
    assert.match(
      await page.textContent(ask),
      /^Auto connect\?Gutter \+ leaf eater \+ barrel diverter.* · \+\$\d+NoYes [1-5]$/,
    );
    await page.click('.sim-ask [data-ask="yes"]');
    await tagged('.sim-pulse-tag', /^\+[\d.,]+ gal\/day$/);
    await tagged('.sim-pulse-ring', /^\d+%\+[\d.,]+ gal\/day$/);

    // a battery, then a panel beside it: said yes to, the panel's day runs to the battery
    await placeAt('delta3plus', 330, 60);
    await placeAt('panel200', 400, 60);
    // (yes at once when the prompt still shows; else its countdown said yes)
    await page.evaluate(() =>
      document.querySelector('.sim-ask:not([hidden]) [data-ask="yes"]')?.click(),
    );
    await tagged('.sim-pulse-tag', /^\+[\d.,]+ k?Wh\/day$/);
    await tagged('.sim-pulse-ring', /^\d+%fills \d+% a day$/);

    // a tote and two raised beds: Draw › Drip runs a line from the tote to each bed
    await placeAt('ibc', -260, -40);
    await placeAt('bed', -260, 70);
    await placeAt('bed', -360, 30);
    await page.keyboard.press('Escape');
    await page.click('.sim-draw');
    await page.click('.sim-draw-tabs [data-arg="drip"]');
    await page.click('[data-draw="water"]');
    const doc = await saved(page);
    const drip = doc.builds.find((b) => b.kind === 'drip');
    const tote = doc.items.find((t) => t.id === 'ibc');
    assert.equal(drip.source, tote.uid);
    assert.equal(drip.beds.length, 2);
    assert.equal(drip.lines.length, 2);
    await page.click('.sim-draw-build [data-draw="takeoff"]');
    assert.match(await page.textContent('.sim-draw-build b'), /^Drip irrigation$/);
    assert.match(await page.textContent('.sim-draw-lines'), /1\/2 in drip mainline, 100 ft/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('living on the land: goats, a coop, two beds and a man, who goes to a job by day and rests at night', async () => {
    const { page, context, errors } = await open();
    await emptyLot(page);
    await page.click('.sim-hide-math');
    const hour = (h) =>
      page.$eval(
        '.sim-time-range',
        (el, v) => {
          el.value = String(v);
          el.dispatchEvent(new Event('input', { bubbles: true }));
        },
        h,
      );
    await hour(10);
    const at = await publishedSpot(page, 'focus');
    const placeAt = async (id, dx, dy) => {
      await page.click(`.sim-tile[data-id="${id}"]`);
      await page.mouse.click(at.x + dx, at.y + dy);
    };
    await placeAt('goats', -130, -40);
    await placeAt('coop', 130, -40);
    await placeAt('bed', -50, 60);
    await placeAt('bed', 50, 60);
    // The beds' warning card closed, the man is placed last and stays selected.
    await page.click('.sim-warn:not([hidden]) button:text("Got it")');
    await page.waitForSelector('.sim-warn', { state: 'hidden' });
    await placeAt('man', 0, 0);
    await page.waitForSelector('.sim-doing');
    const doing = (re) =>
      page.waitForFunction(
        (r) => new RegExp(r).test(document.querySelector('.sim-doing')?.textContent ?? ''),
        re.source,
        // His figure loads before he picks a job: on a busy machine that alone takes seconds.
        { timeout: 30_000, polling: 100 },
      );
    // The man, selected as placed, picks a job at a bed, the goats or the coop once his figure is
    // in (which one the season and chance decide).
    await doing(
      /^((Watering|Weeding|Sowing|Planting out) the raised bed|(Milking|Feeding) the goats|Gathering eggs at the coop|Feeding the hens)$/,
    );
    if (process.env.TW_SHOTS) {
      await page.keyboard.press('f');
      await page.waitForTimeout(4_000);
      await page.screenshot({ path: `${process.env.TW_SHOTS}/chores-day.png` });
    }
    // With no home on the lot he rests where he is at night.
    await hour(21);
    await doing(/^Resting for the night$/);
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/chores-night.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('trees and sun: the sun map with its key beside the left panel, lettered solar spots, and an array put on the best', async () => {
    const { page, context, errors } = await open();
    const origin = new URL(app.url).origin;
    const outside = [];
    page.on('request', (r) => {
      const url = r.url();
      if (!url.startsWith(origin) && !/^(data|blob):/.test(url)) outside.push(url);
    });
    await page.click('.sim-time-pop summary');
    await page.click('.sim-treesun');
    const dialog = page.locator('.sim-treesun-dialog');
    await dialog.waitFor();
    assert.equal(await page.locator('.sim-time-pop').getAttribute('open'), null);
    assert.match(await dialog.innerText(), /No lidar scan for this land here/);
    for (let i = 0; i < 3; i++) await page.click('.sim-treesun-next');
    // Step 4: the sun map's key, clear of the left panel.
    const key = page.locator('.sim-sunkey:not([hidden])');
    await key.waitFor();
    assert.match(
      await key.innerText(),
      /^Sun map\nhours of direct sun a day, April–September: [\d.]+ to [\d.]+ here/,
    );
    const keyBox = await key.boundingBox();
    const drawer = await page.locator('.sim-drawer').boundingBox();
    if (drawer)
      assert.ok(keyBox.x >= drawer.x + drawer.width, 'the key stands clear of the left panel');
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/trees-sun-map.png` });
    // Step 5: lettered spots, the best first; an array on the best with its toast.
    await page.click('.sim-treesun-next');
    const first = page.locator('.sim-treesun-spots li').first();
    await first.waitFor({ timeout: 30_000 });
    assert.match(await first.innerText(), /^A · \d+% of full sun · on the ground/);
    if (process.env.TW_SHOTS)
      await page.screenshot({ path: `${process.env.TW_SHOTS}/trees-sun-spots.png` });
    await first.locator('.sim-treesun-put').click();
    await page.waitForFunction(() =>
      /^A 1\.6 kW array where it gets \d+% of full sun, facing \w+ · .+ undoes it$/.test(
        document.querySelector('.sim-toast')?.textContent ?? '',
      ),
    );
    await page.waitForFunction(() =>
      JSON.parse(localStorage.getItem('tarnwick.sim.autosave') ?? '{"items":[]}').items.some(
        (p) => p.id === 'array',
      ),
    );
    if (process.env.TW_SHOTS) {
      await page.waitForTimeout(1_500);
      await page.screenshot({ path: `${process.env.TW_SHOTS}/trees-sun-array.png` });
    }
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
