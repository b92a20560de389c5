// The loopback Connect: the rules the service keeps whatever the page sends, checked over HTTP
// against one mock (no browser).
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { serveMock } from './harness.mjs';

let mock;

before(async () => {
  mock = await serveMock();
});
after(() => mock.stop());
beforeEach(() => mock.reset());

const call = (...args) => mock.call(...args);
const control = (...args) => mock.control(...args);

async function session(email, password) {
  return (await call('POST', '/session', { email, password })).body.token;
}
const wren = () => session('wren@example.test', 'hearth-and-field');
const oskar = () => session('oskar@example.test', 'rain-barrel-42');
async function newcomer() {
  const r = await call('POST', '/registrations', {
    name: 'Nell',
    email: `nell${Math.random()}@example.test`,
    password: 'long-enough-1',
  });
  return r.body.token;
}

const NOTE = 'We are both heading to the mountains and I would love to compare notes.';
const card = (over = {}) => ({
  profile: {
    avatar_key: 'bee',
    stage: 'planning',
    about: 'Goats and a garden.',
    home_country: 'US',
    home_region: 'appalachia',
    home_label: 'Sevierville',
    home_county_fips: '47155',
    show_town: false,
    suggest_me: true,
    heading_to: [],
    interests: ['goats', 'bees', 'solar'],
    setup: null,
    ...over,
  },
});

/** Wren and Oskar with cards, connected through a request Oskar accepted; answers the chat. */
async function connected() {
  const w = await wren();
  const o = await oskar();
  await call('PUT', '/connect/me', card(), w);
  await call('PUT', '/connect/me', card({ home_county_fips: '47093' }), o);
  const oskarId = (await call('GET', '/connect/me', undefined, o)).body.id;
  const wrenId = (await call('GET', '/connect/me', undefined, w)).body.id;
  assert.equal(
    (await call('POST', '/connect/requests', { recipient_id: oskarId, note: NOTE }, w)).status,
    201,
  );
  const incoming = (await call('GET', '/connect/requests', undefined, o)).body.incoming;
  const answer = await call(
    'POST',
    `/connect/requests/${incoming[0].id}/respond`,
    { answer: 'accept' },
    o,
  );
  return { w, o, wrenId, oskarId, chat: answer.body.conversation_id };
}

const message = (body) => {
  const form = new FormData();
  form.append('body', body);
  return form;
};

describe('loopback Connect', () => {
  it('keeps the card and note rules and shows others only what they may see', async () => {
    const w = await wren();
    assert.deepEqual((await call('PUT', '/connect/me', card({ about: 'visit my.org' }), w)).body, {
      error: "Your about line can't contain links.",
    });
    assert.equal((await call('PUT', '/connect/me', card({ interests: ['goats'] }), w)).status, 422);
    assert.equal((await call('PUT', '/connect/me', card(), w)).status, 200);
    const juniper = (await call('GET', '/connect/people/101', undefined, w)).body;
    assert.equal(juniper.home.town, 'Gatlinburg');
    assert.equal(juniper.distance, 'under 25 mi');
    const mateo = (await call('GET', '/connect/people/102', undefined, w)).body;
    assert.equal(mateo.home.town, null);
    for (const p of [juniper, mateo]) {
      const text = JSON.stringify(p);
      for (const secret of ['fips', 'county', 'lat', 'lng', 'email', '47155', '47093'])
        assert.ok(!text.includes(secret), secret);
    }
    const short = await call(
      'POST',
      '/connect/requests',
      { recipient_id: 101, note: 'x'.repeat(39) },
      w,
    );
    const linked = await call(
      'POST',
      '/connect/requests',
      { recipient_id: 101, note: NOTE + ' see example.com' },
      w,
    );
    assert.deepEqual([short.status, linked.status], [422, 422]);
  });

  it('limits a new account to three requests a day and lets requests expire', async () => {
    const n = await newcomer();
    await call('PUT', '/connect/me', card(), n);
    const statuses = [];
    for (const id of [101, 102, 103, 104])
      statuses.push(
        (await call('POST', '/connect/requests', { recipient_id: id, note: NOTE }, n)).status,
      );
    assert.deepEqual(statuses, [201, 201, 201, 429]);
    assert.equal((await call('GET', '/connect/me', undefined, n)).body.new_account, true);
    assert.equal(
      (
        await call(
          'POST',
          '/connect/circles',
          { name: 'Ours', member_ids: [], icon: '🌱', listed: true },
          n,
        )
      ).status,
      403,
    );
    await control('clock', { advanceDays: 15 });
    const sent = (await call('GET', '/connect/requests', undefined, n)).body.sent;
    assert.deepEqual(
      sent.map((r) => r.status),
      ['expired', 'expired', 'expired'],
    );
  });

  it('holds a message with a link for its author until both sides have talked, and checks photos', async () => {
    const { w, o, chat } = await connected();
    const sent = await call(
      'POST',
      `/connect/conversations/${chat}/messages`,
      message('see example.com'),
      w,
    );
    assert.equal(sent.body.message.held, true);
    const mine = (await call('GET', `/connect/conversations/${chat}`, undefined, w)).body.messages;
    const theirs = (await call('GET', `/connect/conversations/${chat}`, undefined, o)).body
      .messages;
    assert.deepEqual([mine.length, theirs.length], [1, 0]);
    await control('release', {});
    assert.equal(
      (await call('GET', `/connect/conversations/${chat}`, undefined, o)).body.messages.length,
      1,
    );
    const photo = message('a picture');
    photo.append('photos[]', new Blob(['GIF89a'], { type: 'image/gif' }), 'x.gif');
    assert.deepEqual(
      (await call('POST', `/connect/conversations/${chat}/messages`, photo, w)).body,
      {
        error: 'Photos can be JPEG, PNG or WebP.',
      },
    );
    assert.equal(
      (await call('POST', `/connect/conversations/${chat}/messages`, message('x'.repeat(2001)), w))
        .status,
      422,
    );
  });

  it('hides both sides of a block everywhere and closes their chat; a report is kept', async () => {
    const { w, o, wrenId, oskarId, chat } = await connected();
    assert.equal((await call('POST', '/connect/blocks', { user_id: oskarId }, w)).status, 201);
    assert.equal((await call('GET', `/connect/people/${wrenId}`, undefined, o)).status, 404);
    assert.equal((await call('GET', `/connect/people/${oskarId}`, undefined, w)).status, 404);
    const closed = (await call('GET', `/connect/conversations/${chat}`, undefined, o)).body
      .conversation;
    assert.equal(closed.open, false);
    const people = (await call('GET', '/connect/suggestions', undefined, o)).body.suggestions.map(
      (s) => s.person.id,
    );
    assert.ok(!people.includes(wrenId));
    assert.equal(
      (
        await call(
          'POST',
          '/connect/reports',
          { kind: 'person', id: oskarId, reason: 'bribery' },
          w,
        )
      ).status,
      422,
    );
    await call('POST', '/connect/reports', { kind: 'person', id: oskarId, reason: 'scam' }, w);
    const reports = await control('reports');
    assert.deepEqual(reports.at(-1).reason, 'scam');
    assert.equal('details' in reports.at(-1), false);
    assert.equal((await call('DELETE', `/connect/blocks/${oskarId}`, undefined, w)).status, 204);
    assert.equal((await call('GET', `/connect/people/${oskarId}`, undefined, w)).status, 200);
  });

  it('keeps the market and circle rules', async () => {
    const { w, o, oskarId } = await connected();
    const add = (body) =>
      call(
        'POST',
        '/connect/items',
        { side: 'offer', category: 'tools', terms: ['rent'], note: null, ...body },
        w,
      );
    assert.equal((await add({ item_key: 'tractor' })).status, 201);
    assert.equal((await add({ item_key: 'tractor' })).status, 422);
    assert.equal((await add({ item_key: 'tractor', side: 'need' })).status, 201);
    assert.equal(
      (await add({ item_key: 'custom', custom_label: 'Call 555 123 4567' })).status,
      422,
    );
    for (let i = 0; i < 8; i++)
      assert.equal((await add({ item_key: 'custom', custom_label: 'Hand tools' })).status, 201);
    assert.equal((await add({ item_key: 'custom', custom_label: 'One more' })).status, 422);

    const started = await call(
      'POST',
      '/connect/circles',
      { name: 'Ridge', member_ids: [oskarId], icon: '🌱', listed: true },
      w,
    );
    const id = started.body.conversation.id;
    const circle = (await call('GET', `/connect/circles/${id}`, undefined, w)).body.circle;
    assert.deepEqual([circle.member_count, circle.point, circle.host], [1, null, true]);
    await call('POST', `/connect/conversations/${id}/join`, undefined, o);
    assert.equal(
      (await call('PATCH', `/connect/circles/${id}`, { name: 'Mine now' }, o)).body.error,
      'Only the host can do that.',
    );
    assert.equal(
      (await call('POST', `/connect/conversations/${id}/remove`, { user_id: 1 }, o)).status,
      403,
    );
  });

  it('shows a circle on the map from three members at a coarse point, never a home', async () => {
    const w = await wren();
    await call('PUT', '/connect/me', card(), w);
    const [c] = (await call('GET', '/connect/circles', undefined, w)).body.circles;
    assert.equal(c.member_count, 3);
    assert.deepEqual(c.point, { lat: 36, lng: -83.5 });
    assert.equal(c.members, null);
  });
});
