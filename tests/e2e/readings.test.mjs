// What the map and the county drawer say about the free pack, in the real app (headless mode):
// the score explained by the pack's own blend, the metrics the pack lacks set apart, unranked
// counties named as such, and "Show on map" selecting and naming the county.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  RESOURCES,
  mapProjection,
  mapScreenPoint,
  openMapPage,
  startAll,
  stopAll,
  usFrameCentre,
} from './harness.mjs';

let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

const openMap = (viewport) => openMapPage(chrome, app.url, { viewport });

// The free pack's blend, as its meta says: every part with its weight, two neutral.
const PARTS = [
  ['Land cost', '26.3%', /^\d+\.\d$/],
  ['Rules and building code', '21.1%', /^neutral \(no data\)$/],
  ['Water', '15.8%', /^\d+\.\d$/],
  ['Natural hazards', '10.5%', /^\d+\.\d$/],
  ['Sun', '10.5%', /^\d+\.\d$/],
  ['Water quality', '10.5%', /^neutral \(no data\)$/],
  ['Room (low density)', '5.3%', /^\d+\.\d$/],
];

describe('the free pack, read at a glance', () => {
  it("explains the score by the pack's blend and sets apart the metrics it lacks", async () => {
    const { page, context, errors } = await openMap();
    const blurb = await page.locator('.map-legend .legend-blurb').textContent();
    assert.match(blurb, /^Weighted 0–10 blend of land cost 26\.3%, water 15\.8%/);
    assert.match(blurb, /neutral \(no data\), counted as 5: rules and building code 21\.1%/);
    assert.doesNotMatch(blurb, /tax/i);
    await page.locator('.metric-btn').click();
    const absent = page.locator('.metric-group-list[aria-label="Not in this pack"]');
    const names = await absent.locator('.metric-opt').allTextContents();
    for (const name of ['Median age', 'Tax friendliness', 'PFAS sites', 'Zoning solvane'])
      assert.ok(names.includes(name), `${name} is under "Not in this pack" (${names})`);
    assert.ok(!names.includes('Solvane Score') && !names.includes('Winter low'));
    assert.equal(await absent.locator('.metric-opt:not([disabled])').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("lists every part of Sevier's score with its weight", async () => {
    const { page, context, errors } = await openMap();
    const at = await mapScreenPoint(page, usFrameCentre('47155'));
    await page.mouse.click(at[0], at[1]);
    await page.waitForSelector('.drawer.open .sbar');
    assert.equal(await page.locator('.dr-title').textContent(), 'Sevier County');
    const bars = await page
      .locator('.drawer .sbar')
      .evaluateAll((rows) =>
        rows.map((r) => [
          r.querySelector('.sbar-label').firstChild.textContent,
          r.querySelector('.sbar-weight').textContent,
          r.querySelector('.sbar-val').textContent,
        ]),
      );
    assert.equal(bars.length, PARTS.length);
    PARTS.forEach(([label, weight, value], i) => {
      assert.deepEqual(bars[i].slice(0, 2), [label, weight]);
      assert.match(bars[i][2], value, label);
    });
    // A column the pack holds for no county says so; one it holds shows its figure.
    const tile = (label) =>
      page
        .locator('.drawer .stat', { has: page.locator(`.stat-label:text-is("${label}")`) })
        .locator('.stat-value')
        .textContent();
    assert.equal(await tile('Median age'), 'Not in this pack');
    assert.match(await tile('Poverty'), /^\d+(\.\d)?%$/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('says why Loving County, TX is not ranked', async () => {
    const { page, context } = await openMap();
    const legend = await page.locator('.map-legend').innerText();
    assert.match(legend, /Not ranked: fewer than 1,000 people\s*\d+/);
    const at = await mapScreenPoint(page, usFrameCentre('48301'));
    await page.mouse.move(at[0] + 3, at[1] + 3);
    await page.mouse.move(at[0], at[1]);
    await page.waitForSelector('.map-tooltip:not([hidden])');
    const tip = await page.locator('.map-tooltip').innerText();
    assert.match(tip, /^Loving/);
    assert.match(tip, /Not ranked: fewer than 1,000 people/);
    await context.close();
  });

  it('keeps the selected county and the legend clear of the drawer at 1100×700', async () => {
    const { page, context, errors } = await openMap({ width: 1100, height: 700 });
    const at = await mapScreenPoint(page, usFrameCentre('47155'));
    await page.mouse.click(at[0], at[1]);
    await page.waitForSelector('.drawer.open .dr-title');
    const drawer = await page.locator('.drawer.open').boundingBox();
    // The map settles in what the drawer leaves: Sevier's centre and the whole legend left of it.
    const [x] = await mapScreenPoint(page, usFrameCentre('47155'));
    assert.ok(x < drawer.x, `Sevier at ${x}, the drawer from ${drawer.x}`);
    const legend = await page.locator('.map-legend').boundingBox();
    assert.ok(legend.x + legend.width <= drawer.x, 'the legend lies left of the drawer');
    // The narrowed map keeps most of the width left to it (the US frame is 975 units wide): the
    // legend lies short along its foot, its histogram and blurb behind "Details".
    const stage = await page.locator('.map-stage').boundingBox();
    const { scale } = await mapProjection(page);
    assert.ok(scale * 975 > 0.7 * stage.width, `map ${scale * 975} px wide of ${stage.width}`);
    const blurb = page.locator('.map-legend .legend-blurb');
    assert.equal(await blurb.isVisible(), false);
    await page.locator('.map-legend').getByRole('button', { name: 'Details' }).click();
    await blurb.waitFor({ state: 'visible' });
    await page.keyboard.press('Escape');
    await page.waitForFunction(
      (w) => document.querySelector('.map-stage').getBoundingClientRect().right >= w,
      1100,
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('shows Sevier outlined and named from "Show on map", its state framed', async () => {
    const { page, context, errors } = await openMap({ width: 1100, height: 700 });
    const at = await mapScreenPoint(page, usFrameCentre('47155'));
    await page.mouse.click(at[0], at[1]);
    await page.waitForSelector('.drawer.open .dr-place .link-btn');
    await page.locator('.drawer .dr-place .link-btn').click();
    await page.waitForFunction(() => document.querySelector('.focus-select').value === 'TN');
    const label = page.locator('.map-label-selected');
    await label.waitFor();
    assert.equal(await label.textContent(), 'Sevier');
    // Named where it lies: the label sits on the county once the map has come to rest there.
    let box = null;
    let centre;
    const onSevier = () =>
      box !== null &&
      Math.abs(box.x + box.width / 2 - centre[0]) < 40 &&
      Math.abs(box.y + box.height / 2 - centre[1]) < 40;
    for (let tries = 0; tries < 100 && !onSevier(); tries++) {
      if (tries > 0) await page.waitForTimeout(100);
      // The labels are laid out anew as the map moves: the one found may just have been replaced.
      box = await label.boundingBox();
      centre = await mapScreenPoint(page, usFrameCentre('47155'));
    }
    assert.ok(box !== null, 'Sevier labelled');
    assert.ok(Math.abs(box.x + box.width / 2 - centre[0]) < 40, 'label over Sevier');
    assert.ok(Math.abs(box.y + box.height / 2 - centre[1]) < 40, 'label over Sevier');
    // Zoomed in on Tennessee, its counties are named too: with the drawer closed the map has its
    // whole width back, room for more than a few names.
    await page.locator('.drawer.open .drawer-close').click();
    await page.waitForFunction(() => document.querySelectorAll('.map-label').length > 5);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
