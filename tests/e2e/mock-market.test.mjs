// The loopback service's marketplace: listings with filters and pages, forms posted as multipart,
// notes under the service's rules, answers only by the receiver, and members-only posts.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';
import { hasContactDetails } from '../../tools/mock-service/market.mjs';
import { serveMock } from './harness.mjs';

let mock;
let dir;

// Thirty active listings in two states, every third one without a price, so that pages and
// filters have something to cut.
function marketFile() {
  const listings = Array.from({ length: 30 }, (_, i) => ({
    id: `gen-${i}`,
    owner: i % 2 ? 'acct-1001' : 'acct-1002',
    kind: i % 3 === 0 ? 'land' : 'cabin',
    title: `Fixture ${i}`,
    price_usd: i % 3 === 2 ? null : 1000 * i,
    offer: 'sale',
    acres: i,
    state: i < 20 ? 'TN' : 'VT',
    place: 'Somewhere',
    photos: [],
    power: 'off_grid',
    description: 'Fixture',
    website: null,
    status: 'active',
    created_at: `2026-01-${String(i + 1).padStart(2, '0')}T00:00:00Z`,
  }));
  const file = join(dir, 'market.json');
  writeFileSync(file, JSON.stringify({ listings, wanted: [], agrihoods: [] }));
  return file;
}

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'tw-market-'));
  mock = await serveMock({ marketFile: marketFile() });
});
after(() => {
  mock.stop();
  rmSync(dir, { recursive: true, force: true });
});
beforeEach(() => mock.reset());

const call = (...args) => mock.call(...args);

async function token(email, password) {
  return (await call('POST', '/session', { email, password })).body.token;
}
const wren = () => token('wren@example.test', 'hearth-and-field');
const oskar = () => token('oskar@example.test', 'rain-barrel-42');

function listingForm(fields = {}) {
  const form = new FormData();
  const values = {
    title: 'A test cabin',
    kind: 'cabin',
    offer: 'sale',
    price_usd: '5000',
    acres: '',
    state: 'tn',
    place: 'Scott County',
    power_status: 'off_grid',
    water_source: '',
    description: 'Line one\nline two',
    website: '',
    ...fields,
  };
  for (const [k, v] of Object.entries(values)) form.append(k, v);
  return form;
}

describe('mock marketplace', () => {
  it('pages the listings newest first and names the next page until the last', async () => {
    const first = (await call('GET', '/listings')).body;
    assert.equal(first.listings.length, 24);
    assert.equal(first.listings[0].id, 'gen-29');
    assert.equal(first.next_page, 2);
    const second = (await call('GET', '/listings?page=2')).body;
    assert.deepEqual(
      second.listings.map((l) => l.id),
      ['gen-5', 'gen-4', 'gen-3', 'gen-2', 'gen-1', 'gen-0'],
    );
    assert.equal(second.next_page, null);
    assert.equal(first.listings[0].seller.name, 'Wren');
    assert.equal('owner' in first.listings[0], false);
  });

  it('filters by state, kind, maximum price (no price fails it) and minimum acres', async () => {
    const ids = async (query) =>
      (await call('GET', '/listings?' + query)).body.listings.map((l) => l.id).sort();
    assert.equal((await ids('state=VT')).length, 10);
    assert.deepEqual(await ids('kind=land&max_price=6000'), ['gen-0', 'gen-3', 'gen-6']);
    assert.deepEqual(await ids('min_acres=27'), ['gen-27', 'gen-28', 'gen-29']);
    assert.deepEqual(await ids('max_price=2000'), ['gen-0', 'gen-1']);
  });

  it('takes a new listing as a multipart form, pending and out of the public list', async () => {
    const me = await wren();
    assert.equal((await call('POST', '/listings', listingForm())).status, 401);
    const made = await call('POST', '/listings', listingForm(), me);
    assert.equal(made.status, 201);
    const mine = (await call('GET', '/listings/mine', undefined, me)).body.listings;
    const created = mine.find((l) => l.id === made.body.id);
    assert.equal(created.status, 'pending');
    assert.equal(created.state, 'TN');
    assert.equal(created.description, 'Line one\nline two');
    assert.equal(created.price_usd, 5000);
    assert.equal(created.acres, null);
    const pub = (await call('GET', '/listings?state=TN&kind=cabin')).body.listings;
    assert.equal(
      pub.some((l) => l.id === made.body.id),
      false,
    );
    assert.equal(
      (await call('GET', '/listings/' + made.body.id, undefined, await oskar())).status,
      404,
    );
    assert.equal((await call('GET', '/listings/' + made.body.id)).status, 404);
    // A live listing is open to people who are not signed in.
    assert.equal((await call('GET', '/listings/gen-3')).body.title, 'Fixture 3');
  });

  it('refuses a listing form with readable texts', async () => {
    const me = await wren();
    const cases = [
      [{ website: 'http://example.org' }, 'Website must start with https://'],
      [{ title: '' }, 'Title must be 1 to 120 characters.'],
      [{ kind: 'castle' }, 'Choose a type of place.'],
      [
        { description: 'Call 555-123-4567' },
        "Description can't include links, emails or phone numbers. People reach you through Tarnwick.",
      ],
    ];
    for (const [fields, error] of cases) {
      assert.deepEqual(
        await call('POST', '/listings', listingForm(fields), me),
        { status: 422, body: { error } },
        error,
      );
    }
  });

  it("keeps the note rules: length, contact details, one per member and subject, not one's own", async () => {
    const me = await wren();
    const note = (text, id = 'gen-0') =>
      call('POST', `/listings/${id}/inquire`, { note: text }, me);
    assert.equal(
      (await note('x'.repeat(19))).body.error,
      'Write at least 20 characters so they know who you are.',
    );
    assert.equal((await note('   ' + 'x'.repeat(19) + '   ')).status, 422);
    assert.match(
      (await note('Mail me at someone@example.test please')).body.error,
      /^Notes can't include links/,
    );
    assert.equal(
      (await note('Hello, we farm goats and would love to visit.', 'gen-1')).body.error,
      "You can't send a note about your own post.",
    );
    assert.equal((await note('Hello, we farm goats and would love to visit.')).status, 201);
    assert.equal(
      (await note('A second hello from the goat farm down the road.')).body.error,
      'You already sent a note about this.',
    );
    const seen = (await call('GET', '/listings/gen-0', undefined, me)).body;
    assert.deepEqual(seen.my_inquiry, { status: 'pending', reply: null });
  });

  it('lets only the receiver accept, which opens a conversation, and shows the sender the answer', async () => {
    const sender = await wren();
    const seller = await oskar();
    await call(
      'POST',
      '/listings/gen-0/inquire',
      { note: 'Hello, we farm goats and would love to visit.' },
      sender,
    );
    const sent = (await call('GET', '/inquiries', undefined, sender)).body.sent[0];
    assert.equal(sent.member.name, 'Oskar Tamsin');
    assert.equal(
      (await call('POST', `/inquiries/${sent.id}/accept`, { reply: 'hi' }, sender)).status,
      403,
    );
    const received = (await call('GET', '/inquiries', undefined, seller)).body.received;
    assert.equal(received[0].subject_title, 'Fixture 0');
    const accepted = (
      await call('POST', `/inquiries/${sent.id}/accept`, { reply: '  Come on Saturday.  ' }, seller)
    ).body;
    assert.equal(accepted.status, 'accepted');
    assert.equal(accepted.reply, 'Come on Saturday.');
    assert.equal(typeof accepted.conversation_id, 'number');
    assert.equal(
      (await call('POST', `/inquiries/${sent.id}/decline`, undefined, seller)).status,
      422,
    );
    const mine = (await call('GET', '/listings/mine', undefined, seller)).body.listings.find(
      (l) => l.id === 'gen-0',
    );
    assert.equal(mine.inquiry_count, 1);
    const seen = (await call('GET', '/listings/gen-0', undefined, sender)).body;
    assert.deepEqual(seen.my_inquiry, { status: 'accepted', reply: 'Come on Saturday.' });
  });

  it('changes and deletes a listing for its owner only; deleting drops its notes', async () => {
    const sender = await wren();
    const seller = await oskar();
    await call(
      'POST',
      '/listings/gen-0/inquire',
      { note: 'Hello, we farm goats and would love to visit.' },
      sender,
    );
    assert.equal((await call('PATCH', '/listings/gen-0', { status: 'sold' }, sender)).status, 403);
    assert.equal((await call('PATCH', '/listings/gen-0', { status: 'gone' }, seller)).status, 422);
    assert.equal(
      (await call('PATCH', '/listings/gen-0', { status: 'sold' }, seller)).body.status,
      'sold',
    );
    assert.equal((await call('DELETE', '/listings/gen-0', undefined, seller)).status, 204);
    assert.deepEqual((await call('GET', '/inquiries', undefined, sender)).body.sent, []);
  });

  it('keeps posts for members, pending when new, closable by their owner', async () => {
    assert.equal((await call('GET', '/wanted')).status, 401);
    const me = await wren();
    const post = {
      title: 'Land with a creek',
      description: 'We keep bees.',
      seeking: 'buy',
      timeline: 'year',
      kinds: ['land'],
      states: ['TN', 'KY'],
      place_note: '',
      budget_max: null,
      min_acres: 3,
    };
    assert.equal(
      (await call('POST', '/wanted', { ...post, states: ['TN', 'KY', 'VA', 'NC', 'GA', 'AL'] }, me))
        .status,
      422,
    );
    assert.match(
      (await call('POST', '/wanted', { ...post, description: 'see www.example.test' }, me)).body
        .error,
      /links/,
    );
    const made = (await call('POST', '/wanted', post, me)).body;
    assert.deepEqual((await call('GET', '/wanted', undefined, me)).body.posts, []);
    await fetch(mock.base + '/__mock/review', {
      method: 'POST',
      body: JSON.stringify({ kind: 'wanted', id: made.id, status: 'active' }),
    });
    const other = await oskar();
    const listed = (await call('GET', '/wanted?state=KY&kind=land', undefined, other)).body.posts;
    assert.deepEqual(
      listed.map((p) => [p.id, p.seeking_label, p.member.name]),
      [[made.id, 'To buy', 'Wren']],
    );
    assert.equal(
      (await call('PATCH', '/wanted/' + made.id, { status: 'closed' }, other)).status,
      403,
    );
    assert.equal(
      (await call('PATCH', '/wanted/' + made.id, { status: 'closed' }, me)).body.status,
      'closed',
    );
    assert.deepEqual((await call('GET', '/wanted/nope', undefined, me)).body, {
      error: 'Post not found',
    });
  });

  it('takes reports with a known reason only', async () => {
    const me = await wren();
    assert.equal(
      (await call('POST', '/listings/gen-0/report', { reason: 'nonsense' }, me)).status,
      422,
    );
    assert.equal(
      (await call('POST', '/listings/gen-0/report', { reason: 'scam', details: ' wire ' }, me))
        .status,
      201,
    );
    const reports = await mock.control('reports');
    assert.deepEqual(reports, [
      { by: 'acct-1001', kind: 'listings', id: 'gen-0', reason: 'scam', details: 'wire' },
    ]);
  });
});

describe('contact details in member text', () => {
  const cases = [
    ['https://example.org', true],
    ['see www.example', true],
    ['farm.com', true],
    ['me@example.test', true],
    ['+1 (555) 123-4567', true],
    ['555.123.4567', true],
    ['We have 3 goats and 12 hens.', false],
    ['Ask about the 2.5 acre lot', false],
  ];
  for (const [text, expected] of cases)
    it(`${text} → ${expected}`, () => assert.equal(hasContactDetails(text), expected));
});
