// Places and the marketplace in Chromium: the browser preview's fictional communities and homes
// with their pins, hearts that survive a reload and a community page; then, in the app against
// the loopback service, one member's note on another's listing, accepted by the other.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openPage, startApp, startPreview, stopAll } from './harness.mjs';

const WREN = { email: 'wren@example.test', password: 'hearth-and-field' };
const OSKAR = { email: 'oskar@example.test', password: 'rain-barrel-42' };

let chrome;
before(async () => {
  chrome = await launchBrowser();
});
after(() => stopAll(chrome));

const open = (base, path) => openPage(chrome, base + path);

describe('places in the browser preview', () => {
  let preview;
  before(async () => {
    preview = await startPreview();
  });
  after(async () => {
    await preview?.stop();
  });

  it('lists the sample communities and homes with their banner, pins and hearts that survive a reload', async () => {
    const { page, context, errors } = await open(preview.url, '#/places');
    // Communities come first, then the first page of homes.
    const loaded = () =>
      page.waitForFunction(() =>
        / [1-9]\d* homes and land$/.test(document.querySelector('.pl-count')?.textContent ?? ''),
      );
    await loaded();
    assert.equal(
      (await page.textContent('.mk-banner')).trim(),
      'Preview mode: these are fictional sample communities and listings.',
    );
    const cards = await page.locator('.pc').count();
    assert.ok(cards >= 10, `${cards} cards`);
    assert.equal(Number(await page.getAttribute('.pm-pins', 'data-count')), cards);
    assert.match(
      await page.textContent('.pl-count'),
      /^\d+ places · \d+ communities and stays, \d+ homes and land$/,
    );
    for (const title of await page.locator('.pc-title').allTextContents())
      assert.doesNotMatch(title, /^Sample listing/);

    const first = page.locator('.pc').first();
    const title = await first.locator('.pc-title').textContent();
    await first.locator('.heart').click();
    await page.reload();
    await loaded();
    assert.deepEqual(await page.locator('.pc:has(.heart.is-saved) .pc-title').allTextContents(), [
      title,
    ]);
    await page.click('.pl-tab:text-is("Saved")');
    await page.waitForFunction(() => location.hash === '#/places/saved');
    assert.deepEqual(await page.locator('.pc-title').allTextContents(), [title]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('hides the map below 1100 px and lays it over the list with the toggle', async () => {
    const { page, context } = await open(preview.url, '#/places');
    await page.waitForSelector('.pc');
    assert.deepEqual(
      [await page.locator('.pl-toggle').isVisible(), await page.locator('.pl-map').isVisible()],
      [false, true],
    );
    await page.setViewportSize({ width: 1000, height: 800 });
    assert.deepEqual(
      [await page.locator('.pl-toggle').isVisible(), await page.locator('.pl-map').isVisible()],
      [true, false],
    );
    await page.click('.pl-toggle');
    assert.deepEqual(
      [await page.locator('.pl-map').isVisible(), await page.locator('.pl-list-col').isVisible()],
      [true, false],
    );
    assert.equal(await page.textContent('.pl-toggle'), 'List');
    await page.click('.pl-toggle');
    assert.deepEqual(
      [await page.locator('.pl-map').isVisible(), await page.locator('.pl-list-col').isVisible()],
      [false, true],
    );
    await context.close();
  });

  it('opens a community page with its facts and "More in" its state', async () => {
    const { page, context, errors } = await open(preview.url, '#/places/c/sample-juniper-hollow');
    await page.waitForSelector('.cp-main h1');
    assert.equal(await page.textContent('.cp-main h1'), 'Juniper Hollow (sample)');
    await page.waitForSelector('.cp-more h2');
    assert.equal(await page.textContent('.cp-more h2'), 'More in Tennessee');
    assert.ok((await page.locator('.cp-more .pc').count()) >= 1);
    assert.equal(
      await page.title(),
      'Juniper Hollow (sample), Anderson County · Places · Tarnwick',
    );
    // A sample community names no website, so no button leads outside.
    assert.equal(await page.locator('button:text-is("Visit their website")').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('notes between members in the app', () => {
  let app;
  before(async () => {
    app = await startApp();
  });
  after(async () => {
    await app?.stop();
  });

  async function signedIn(who, path) {
    const opened = await open(app.url, path);
    const { page } = opened;
    await page.waitForSelector('.view-inner > *');
    await page.click('.account-button');
    await page.fill('.modal input[name="email"]', who.email);
    await page.fill('.modal input[name="password"]', who.password);
    await page.click('.modal .signin-submit');
    await page.waitForSelector('.toast-ok');
    return opened;
  }

  it('sends a note on another member\'s listing, which they accept under "Your listings and notes"', async () => {
    await app.mock.reset();
    const wren = await signedIn(WREN, '#/listings/lst-102');
    await wren.page.waitForSelector('.mk-note textarea');
    assert.equal(await wren.page.textContent('.mk-note h3'), 'Ask the seller');
    await wren.page.fill(
      '.mk-note textarea',
      'Hello! We keep bees and would love to see the cabin next month.',
    );
    await wren.page.click('button:text-is("Send note")');
    await wren.page.waitForSelector('.mk-note.is-sent');
    assert.equal(await wren.page.textContent('.mk-note h3'), 'Note sent. Waiting for a reply.');

    const oskar = await signedIn(OSKAR, '#/listings/mine');
    await oskar.page.waitForSelector('.mk-inq');
    assert.match(
      await oskar.page.textContent('.mk-inq .mk-inq-head'),
      /^Wren about Cabin on a north-facing woodlot/,
    );
    await oskar.page.fill('.mk-inq textarea', 'Happy to show you around on a Saturday.');
    await oskar.page.click('.mk-inq button:text-is("Accept")');
    await oskar.page.waitForSelector('.mk-inq .mk-reply');
    assert.equal(
      await oskar.page.textContent('.mk-inq .mk-reply'),
      'You: Happy to show you around on a Saturday.',
    );

    await wren.page.reload();
    await wren.page.waitForSelector('.mk-note.is-sent');
    assert.equal(await wren.page.textContent('.mk-note h3'), 'They accepted your note');
    assert.equal(
      await wren.page.textContent('.mk-note .mk-reply'),
      'Happy to show you around on a Saturday.',
    );
    assert.deepEqual([...wren.errors, ...oskar.errors], []);
    await Promise.all([wren.context.close(), oskar.context.close()]);
  });

  it("opens no outside address that is not a web page and keeps a member's picture address out", async () => {
    await app.mock.reset();
    const { page, context } = await open(app.url, '#/listings/lst-103');
    await page.waitForSelector('.mk-title');
    // Its website is an ftp: address and its photo a javascript: one.
    assert.equal(await page.locator('button:text-is("Seller\'s website")').count(), 0);
    assert.match(await page.getAttribute('.mk-photo img', 'src'), /\/fig\/default\.webp$/);
    assert.equal(await page.textContent('.mk-price'), 'Ask');
    await context.close();
  });
});
