// The plan view in the real app (headless mode, free pack): the welcome screen, all thirteen
// questions with place cards and suggestions from the pack, a county shortlisted by search, the
// dashboard, and an exported PDF whose page count is the one the toast names.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

let app, preview, chrome;
const home = mkdtempSync(join(tmpdir(), 'tw-plan-home-'));
const documents = join(home, 'Documents');

before(async () => {
  mkdirSync(documents, { recursive: true });
  ({ app, preview, chrome } = await startAll({
    apps: { app: { resources: RESOURCES, env: { HOME: home, XDG_DOCUMENTS_DIR: documents } } },
    preview: true,
  }));
});
after(async () => {
  await stopAll(app, preview, chrome);
  rmSync(home, { recursive: true, force: true });
});

const question = (page) => page.locator('.pl-count').textContent();

async function next(page, expected) {
  await page.click('.pl-flow-foot .btn-primary');
  if (expected)
    await page.waitForFunction(
      (t) => document.querySelector('.pl-count')?.textContent === t,
      expected,
    );
}

describe('plan view in the app', () => {
  it('walks the thirteen questions, shortlists a county by search and exports the PDF', async () => {
    const { page, context, errors } = await openPage(chrome, app.url + '#/plan', {
      ready: '.pl-welcome',
    });
    assert.equal(await page.locator('.pl-welcome-list li').count(), 5);
    await page.fill('.pl-name', 'Ada Moss');
    await page.press('.pl-name', 'Enter');
    await page.waitForSelector('.pl-flow[data-question="motives"]');
    assert.equal(await question(page), 'Question 1 of 13');

    await page.click('.pl-chip >> text=Grow my own food');
    await next(page, 'Question 2 of 13');
    await page.fill('.pl-question textarea', 'Slow mornings and a garden that feeds us.');
    await next(page, 'Question 3 of 13');
    assert.equal(await page.locator('.pl-place svg.place-art').count(), 10);
    await page.click('[data-wish="warm"]');
    await page.click('[data-wish="land"]');
    await next(page, 'Question 4 of 13');

    // Suggestions come from the pack: four counties of four states, none a territory.
    await page.waitForSelector('.pl-suggest');
    const states = await page.$$eval('.pl-suggest .pl-suggest-sub', (subs) =>
      subs.map((s) => s.textContent.split(' · ')[0]),
    );
    assert.equal(states.length, 4);
    assert.equal(new Set(states).size, 4);
    for (const s of states) assert.ok(!['PR', 'GU', 'VI', 'AS', 'MP'].includes(s), s);
    await page.click('.pl-fold summary');
    await page.fill('.pl-search input', 'Anderson');
    await page.waitForSelector('.pl-hit');
    await page.click('.pl-hit button:not([disabled])');
    await page.waitForSelector('.pl-county-card:not(.loading) .pl-cc-name');
    assert.equal(
      await page.locator('.pl-county-card .pl-badge').first().textContent(),
      'First choice',
    );
    await next(page, 'Question 5 of 13');

    await page.click('.pl-card-choice >> text=Staying put');
    await next(page, 'Question 6 of 13');
    await page.click('.pl-card-choice >> text=Cabin');
    await next(page, 'Question 7 of 13');
    await page.click('[data-household="couple"]');
    await next(page, 'Question 8 of 13');
    await page.click('.pl-chip >> text=Carpentry');
    await next(page, 'Question 9 of 13');
    await page.click('.pl-card-choice >> text=Rural neighbours');
    await next(page, 'Question 10 of 13');
    await page.click('.pl-flow-foot >> text=Skip');
    await page.waitForFunction(
      () => document.querySelector('.pl-count')?.textContent === 'Question 11 of 13',
    );
    // A cabin fits the land-and-cabin level, chosen for the user.
    assert.equal(await page.getAttribute('.pl-tier.on', 'data-tier'), 'stage5');
    await next(page, 'Question 12 of 13');
    await page.fill('.pl-field input[aria-label="Can save each month"]', '900');
    await page.fill('.pl-field input[aria-label="Target move"]', '2028-05');
    await page.waitForSelector('[data-stat="time"]');
    await next(page, 'Question 13 of 13');
    await page.click('.pl-launch-row[data-id="d1"]');
    assert.equal(await page.locator('.pl-flow-foot .btn-primary').textContent(), 'See my plan');
    await next(page);

    await page.waitForSelector('.pl-dash');
    await page.waitForSelector('.toast-ok');
    assert.equal(
      await page.locator('.toast-ok .toast-msg').textContent(),
      "Here's your plan. Your next step is always at the top.",
    );
    assert.equal(await page.locator('.pl-dash-side .pl-ring-val').textContent(), '100%');
    assert.ok((await page.locator('.pl-budget-stat').count()) >= 4);
    assert.ok((await page.locator('.pl-phase').count()) >= 4);

    await page.fill('.pl-title-input', 'Our Ozark homestead');
    await page.waitForTimeout(400);
    await page.click('text=Export master plan');
    const saved = page.locator('.toast-ok .toast-msg', { hasText: 'master plan as' });
    await saved.waitFor({ timeout: 90000 });
    const m = /^Saved your (\d+)-page master plan as (.+)$/.exec(await saved.textContent());
    assert.ok(m, 'saved toast');
    assert.equal(m[2], 'Tarnwick-Our-Ozark-homestead.pdf');
    const file = join(documents, 'Guides', m[2]);
    assert.ok(existsSync(file), file);
    const info = execFileSync('pdfinfo', [file], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    assert.equal(Number(/^Pages:\s+(\d+)/m.exec(info)[1]), Number(m[1]));
    const exportedAt = await page.evaluate(
      () => JSON.parse(localStorage.getItem('tarnwick.plan')).exportedAt,
    );
    assert.equal(typeof exportedAt, 'number');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('plan view in a browser', () => {
  it('answers an export with the desktop-app dialog and the plan data, never a typesetting call', async () => {
    const { page, context, errors } = await openPage(chrome, preview.url + '#/plan', {
      init: [
        () =>
          localStorage.setItem(
            'tarnwick.plan',
            JSON.stringify({ started: true, title: 'Our / Plan!' }),
          ),
      ],
      ready: '.pl-dash',
    });
    await page.click('text=Export master plan');
    await page.waitForSelector('.modal[aria-label="Export master plan"]');
    assert.equal(
      await page.locator('.modal h2').textContent(),
      'PDF export is available in the desktop app.',
    );
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('text=Download plan data (.json)'),
    ]);
    assert.equal(download.suggestedFilename(), 'Tarnwick-Our-Plan.json');
    const doc = JSON.parse(readFileSync(await download.path(), 'utf8'));
    assert.equal(doc.title, 'Our / Plan!');
    assert.equal(await page.locator('.toast-error').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
