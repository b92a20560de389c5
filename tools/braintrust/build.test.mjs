// The Brain Trust builder: the shipped content checks out against the held texts, and each rule
// that stops a build is shown on a small fixture of its own.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { buildAll, ContentError, normalise, walk } from './build.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const TEXTS = process.env.TW_TEXTS_DIR ?? resolve(here, '../../../shared/texts');

describe('the shipped content', () => {
  const out = buildAll(join(here, 'content'), TEXTS);
  const index = out.get('index.json');

  it('maps the twelve thinkers whose texts we hold, each with 6 or 7 claims, all quotes verified', () => {
    const mapped = index.thinkers.filter((r) => r.status === 'researched');
    assert.equal(mapped.length, 12);
    for (const row of mapped) {
      const file = out.get(`thinkers/${row.id}.json`);
      assert.ok(row.claims >= 6 && row.claims <= 7, row.id);
      assert.ok(row.themes.length >= 3 && row.themes.length <= 7, `${row.id} themes`);
      const quotes = [
        ...file.root.quotes,
        ...walk(file.claims).flatMap((c) => [...c.quotes, ...c.facts]),
      ];
      assert.ok(
        quotes.every((q) => q.verified === true),
        row.id,
      );
      assert.deepEqual(file.verified, {
        checked: index.updated,
        ok: file.verified.quotes,
        quotes: file.verified.quotes,
      });
      assert.equal(row.quotes, file.verified.ok);
    }
    assert.deepEqual(
      index.thinkers.filter((r) => r.status !== 'researched').map((r) => [r.id, r.claims]),
      [['jevons', 0]],
    );
  });

  it('ships a profile of 11 top-level positions, 30 in all, every support and objection resolved', () => {
    const profile = out.get('tarnwick.json');
    const all = (ps) => ps.flatMap((p) => [p, ...all(p.children ?? [])]);
    assert.equal(profile.positions.length, 11);
    assert.equal(all(profile.positions).length, 30);
    assert.equal(profile.today.length, 5);
    assert.equal(profile.future.length, 5);
    assert.ok(profile.dissent.length > 0);
  });

  it('ships only drawn portraits and web sources without the build-only fields', () => {
    for (const p of Object.values(out.get('portraits.json'))) {
      assert.equal(p.kind, 'illustration');
      assert.equal(p.author, 'Tarnwick');
      assert.match(p.file, /^braintrust\/portraits\/[a-z]+\.svg$/);
    }
    for (const [id, rec] of Object.entries(out.get('sources.json'))) {
      assert.equal(rec.kind, 'web', id);
      assert.equal('text' in rec || 'span' in rec, false, id);
    }
  });
});

/** The fixtures' folders, removed when the file's cases are done. */
const fixtureDirs = [];
after(() => fixtureDirs.forEach((dir) => rmSync(dir, { recursive: true, force: true })));

/** A content folder with one thinker whose claims the case shapes, over one small text. */
function fixture({ claims = 6, quote = 'the soil is kept', theme = 'food', span, profile } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'bt-'));
  fixtureDirs.push(dir);
  mkdirSync(join(dir, 'content', 'thinkers'), { recursive: true });
  mkdirSync(join(dir, 'texts', 'a'), { recursive: true });
  writeFileSync(
    join(dir, 'texts', 'a', 'book.txt'),
    'Preface by another hand.\nAnd “so” the _soil_ is\nkept.\n',
  );
  const write = (path, value) => writeFileSync(join(dir, 'content', path), JSON.stringify(value));
  write('index.json', { updated: '2026-01-02', order: ['ann'] });
  write('sources.json', {
    'web-book': {
      kind: 'web',
      url: 'https://example.org/',
      title: 'Book',
      site: 'S',
      thinker: 'ann',
      text: 'a/book.txt',
      ...(span ? { span } : {}),
    },
  });
  const claim = (n) => ({
    id: 'c' + n,
    title: 'T',
    claim: 'C',
    theme,
    quotes: [{ text: quote, source: 'web-book' }],
  });
  write('thinkers/ann.json', {
    id: 'ann',
    name: 'Ann',
    status: 'researched',
    role: '',
    category: [],
    dates: '',
    work: 'Book',
    bio: '',
    root: { claim: 'Root', quotes: [] },
    claims: Array.from({ length: claims }, (_, i) => claim(i + 1)),
  });
  if (profile) write('tarnwick.json', profile);
  return () => buildAll(join(dir, 'content'), join(dir, 'texts'));
}

describe('what stops a build', () => {
  it('accepts a quote that differs only in white space, typographic quotes and _ marks', () => {
    assert.equal(normalise('And “so”  the _soil_\nis'), 'And "so" the soil is');
    const out = fixture({ quote: 'And "so" the soil is kept.' })();
    assert.equal(out.get('thinkers/ann.json').claims[0].quotes[0].verified, true);
  });

  const profile = (claim, thinker = 'ann') => ({
    updated: '2026-01-02',
    root: { title: 'T', statement: 'S' },
    today: [],
    future: [],
    positions: [
      {
        id: 'p1',
        title: 'P',
        theme: 'food',
        kind: 'diagnosis',
        statement: 'S',
        supports: [{ thinker, claim }],
      },
    ],
    dissent: [],
  });

  for (const [why, options, message] of [
    [
      'a quote not in the text',
      { quote: 'the soil is lost' },
      /not found word for word in a\/book\.txt/,
    ],
    [
      "a quote outside the span that is the thinker's own",
      { span: [1, 1] },
      /not found word for word/,
    ],
    ['an unknown theme', { theme: 'weather' }, /unknown theme weather/],
    ['a mapped thinker with 5 claims', { claims: 5 }, /6 or 7 primary claims, not 5/],
    ['a mapped thinker with 8 claims', { claims: 8 }, /6 or 7 primary claims, not 8/],
    [
      'a support naming a claim the thinker lacks',
      { profile: profile('c9') },
      /ann has no claim c9/,
    ],
    [
      'a support naming an unknown thinker',
      { profile: profile('c1', 'bob') },
      /unknown thinker bob/,
    ],
  ])
    it(`fails on ${why}`, () => {
      assert.throws(fixture(options), (e) => e instanceof ContentError && message.test(e.message));
    });
});
