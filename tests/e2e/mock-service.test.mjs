// The loopback stand-in of the service: accounts, token lifetimes, plan documents and shaped
// routes that win over its own answers.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { serveMock } from './harness.mjs';

let mock;
let base;
let clock = 1_000_000;

before(async () => {
  mock = await serveMock({ tokenTtlSeconds: 60, now: () => clock });
  base = mock.base;
});
after(() => mock.stop());
beforeEach(() => mock.reset());

const call = (...args) => mock.call(...args);

const signIn = async () =>
  (await call('POST', '/session', { email: 'wren@example.test', password: 'hearth-and-field' }))
    .body;

describe('mock service', () => {
  it('signs a seeded account in and refuses a wrong pair', async () => {
    const session = await signIn();
    assert.equal(session.user.id, 'acct-1001');
    assert.equal(session.expires_at, clock + 60_000);
    assert.equal(session.expires_in, 60);
    assert.deepEqual(
      await call('POST', '/session', { email: 'wren@example.test', password: 'nope' }),
      {
        status: 401,
        body: { error: 'Email or password is incorrect.' },
      },
    );
  });

  it('answers 401 for a missing, unknown or expired token', async () => {
    const { token } = await signIn();
    assert.equal((await call('GET', '/account', undefined, token)).status, 200);
    for (const t of [undefined, 'unknown'])
      assert.equal((await call('GET', '/me/plan', undefined, t)).status, 401);
    clock += 60_000;
    assert.equal((await call('GET', '/account', undefined, token)).status, 401);
  });

  it('keeps one plan document per account', async () => {
    const wren = (await signIn()).token;
    const pim = (
      await call('POST', '/registrations', {
        name: 'Pim',
        email: 'pim@example.test',
        password: '12345678',
      })
    ).body.token;
    assert.deepEqual((await call('GET', '/me/plan', undefined, wren)).body, {
      answers: null,
      updated_at: null,
    });
    const doc = {
      answers: { plan: { a: 1 }, journey: null },
      updated_at: '2026-12-01T10:00:00.000Z',
    };
    assert.deepEqual((await call('PUT', '/me/plan', doc, wren)).body, doc);
    assert.deepEqual((await call('GET', '/me/plan', undefined, wren)).body, doc);
    assert.deepEqual((await call('GET', '/me/plan', undefined, pim)).body, {
      answers: null,
      updated_at: null,
    });
    assert.equal(
      (await call('PUT', '/me/plan', { answers: {}, updated_at: 'soon' }, wren)).status,
      422,
    );
  });

  it('registers with field errors and updates the account', async () => {
    const bad = [
      [{ email: 'wren@example.test', password: '12345678' }, { email: ['has already been taken'] }],
      [{ email: 'no-at', password: '12345678' }, { email: ['is invalid'] }],
      [
        { email: 'x@y.z', password: '1234567' },
        { password: ['is too short (minimum is 8 characters)'] },
      ],
    ];
    for (const [body, errors] of bad)
      assert.deepEqual(await call('POST', '/registrations', body), {
        status: 422,
        body: { errors },
      });
    const { token } = await signIn();
    const updated = (
      await call('PATCH', '/account', { display_name: '  ', avatar_key: 'fox' }, token)
    ).body;
    assert.deepEqual(
      [updated.display_name, updated.name, updated.avatar_emoji],
      [null, 'Wren Halloway', '🦊'],
    );
    assert.equal(
      (await call('PATCH', '/account', { display_name: 'x', avatar_key: 'dragon' }, token)).status,
      422,
    );
  });

  it('lets a shaped route win over its own answer, and records every call', async () => {
    await fetch(base + '/__mock/routes', {
      method: 'POST',
      body: JSON.stringify({
        method: 'GET',
        path: '/api/v1/account',
        status: 500,
        body: '<html>',
        times: 1,
      }),
    });
    const { token } = await signIn();
    assert.deepEqual(await call('GET', '/account', undefined, token), {
      status: 500,
      body: '<html>',
    });
    assert.equal((await call('GET', '/account', undefined, token)).status, 200);
    const calls = await (await fetch(base + '/__mock/requests')).json();
    assert.deepEqual(
      calls.map((c) => `${c.method} ${c.path}`),
      ['POST /api/v1/session', 'GET /api/v1/account', 'GET /api/v1/account'],
    );
  });
  it('fails every call under a path by its switch until the switch is cleared', async () => {
    const faults = (spec) =>
      fetch(base + '/__mock/faults', { method: 'POST', body: JSON.stringify(spec) });
    const usual = await call('GET', '/agrihoods?state=TN');
    await faults([
      { path: '/api/v1/', fault: 'unavailable' },
      { path: '/api/v1/agrihoods', fault: 'html' },
      { path: '/api/v1/listings', fault: 'wrong-shape' },
      { path: '/api/v1/agrihoods?state=TN', fault: 'slow', delayMs: 1 },
    ]);
    const html = await call('GET', '/agrihoods/ah-x');
    assert.equal(html.status, 200);
    assert.match(html.body, /^<!doctype html>/);
    const odd = await call('GET', '/listings?page=1');
    assert.equal(odd.status, 200);
    assert.equal(odd.body.listings, undefined);
    assert.deepEqual(await call('GET', '/account'), { status: 503, body: null });
    // The longest path wins, and a slow one still answers as usual.
    assert.deepEqual(await call('GET', '/agrihoods?state=TN'), usual);
    assert.equal((await faults({ path: '/api/v1/', fault: 'offline' })).status, 400);

    await faults({ path: '/api/v1/', fault: null });
    assert.equal((await call('GET', '/account')).status, 401);
    // Only that switch went: the communities still answer their page.
    assert.match((await call('GET', '/agrihoods')).body, /^<!doctype html>/);
    await fetch(base + '/__mock/reset', { method: 'POST' });
    assert.deepEqual(await call('GET', '/agrihoods?state=TN'), usual);
  });

  it('keeps each account its own designs up to the limit, and takes a banner', async () => {
    const wren = (await signIn()).token;
    const oskar = (
      await call('POST', '/session', { email: 'oskar@example.test', password: 'rain-barrel-42' })
    ).body.token;
    await fetch(base + '/__mock/config', {
      method: 'POST',
      body: JSON.stringify({ designLimit: 2 }),
    });
    const layout = { v: 1, acres: 5, items: [{ id: 'cabin' }, { id: 'ibc' }] };
    const a = await call(
      'POST',
      '/designs',
      { name: ' A ', layout, client_id: 'l-1-abcdef' },
      wren,
    );
    assert.deepEqual([a.status, a.body.name, a.body.client_id], [201, 'A', 'l-1-abcdef']);
    assert.equal(
      (await call('POST', '/designs', { name: 'B', layout: { items: [] } }, wren)).status,
      201,
    );
    assert.deepEqual(await call('POST', '/designs', { name: 'C', layout }, wren), {
      status: 422,
      body: { error: 'design_limit', limit: 2 },
    });
    const bad = await call('POST', '/designs', { name: '  ', layout: [] }, oskar);
    assert.deepEqual(bad.body.details, ["Name can't be blank", 'Layout must be an object']);

    const list = (await call('GET', '/designs', undefined, wren)).body;
    assert.equal(list.limit, 2);
    const rowA = list.designs.find((d) => d.name === 'A');
    assert.deepEqual([rowA.item_count, rowA.acres], [2, 5]);
    assert.deepEqual((await call('GET', '/designs', undefined, oskar)).body.designs, []);
    assert.equal((await call('GET', `/designs/${a.body.id}`, undefined, oskar)).status, 404);

    const patched = await call(
      'PATCH',
      `/designs/${a.body.id}`,
      { name: 'A2', layout: { items: [] } },
      wren,
    );
    assert.deepEqual(
      [patched.status, patched.body.name, patched.body.layout],
      [200, 'A2', { items: [] }],
    );
    assert.equal((await call('DELETE', `/designs/${a.body.id}`, undefined, wren)).status, 204);
    assert.equal((await call('GET', `/designs/${a.body.id}`, undefined, wren)).status, 404);
    assert.equal((await call('GET', '/designs', undefined, undefined)).status, 401);

    const form = new FormData();
    form.append(
      'image',
      new Blob([new Uint8Array([0xff, 0xd8, 0xff])], { type: 'image/jpeg' }),
      'banner.jpg',
    );
    form.append('title', 'My homestead design');
    const res = await fetch(base + '/api/v1/connect/me/banner', {
      method: 'POST',
      headers: { authorization: 'Bearer ' + wren },
      body: form,
    });
    assert.equal(res.status, 200);
  });
});

describe('mock service speech', () => {
  const speak = (body) =>
    fetch(base + '/api/tts', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: typeof body === 'string' ? body : JSON.stringify(body),
    });

  it('speaks a line as WAV audio', async () => {
    const res = await speak({ text: "Here's your homestead & its <garden>." });
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('content-type'), 'audio/wav');
    const bytes = Buffer.from(await res.arrayBuffer());
    assert.equal(bytes.subarray(0, 4).toString('latin1'), 'RIFF');
    assert.ok(bytes.length > 10_000, `only ${bytes.length} bytes of audio`);
  });

  it('refuses what is not a line of at most 600 characters', async () => {
    for (const [body, status] of [
      ['not json', 422],
      [{ text: '   ' }, 422],
      [{ text: 42 }, 422],
      [{ text: 'a'.repeat(601) }, 413],
    ]) {
      assert.equal((await speak(body)).status, status, JSON.stringify(body).slice(0, 40));
    }
  });
});

describe('geocoders', () => {
  it('answers the place geocoder with GeoJSON and the street search with items, nothing for other text', async () => {
    const get = async (path) => {
      const res = await fetch(base + path);
      assert.equal(res.status, 200);
      assert.match(res.headers.get('content-type') ?? '', /json/);
      return res.json();
    };
    const places = await get('/api/?q=gatlin&limit=12&lang=en');
    assert.deepEqual(
      places.features.map((f) => [f.properties.name, f.properties.countrycode]),
      [['Gatlinburg', 'US']],
    );
    assert.equal((await get('/api/?q=sevier')).features.length, 3);
    assert.deepEqual((await get('/api/?q=paris')).features, []);
    const streets = await get(
      '/api/geocode?address=' + encodeURIComponent('123 Main St Sevierville'),
    );
    assert.deepEqual(
      streets.map((s) => [s.fips, s.lat, s.lon]),
      [['47155', 35.8702, -83.5598]],
    );
    assert.deepEqual(await get('/api/geocode?address=9%20Nowhere%20Rd'), []);
  });
});
