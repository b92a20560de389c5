#!/usr/bin/env node
// Builds the Brain Trust's static files from the authored content beside this script:
//
//   node tools/braintrust/build.mjs --texts ../shared/texts --out app/ui/public/braintrust
//
// content/index.json      {updated, order: [thinker ids in rank order]}
// content/sources.json    the source records, each naming the held text it quotes ("text", a
//                         path under --texts) and, where only part of that file is the
//                         thinker's own words, the line span that is ("span": [from, to], 1-based)
// content/thinkers/*.json one thinker's map of claims, quotes and facts
// content/tarnwick.json   the product's position profile (optional)
//
// Every quote and every fact's supporting words are looked up word for word in the held text
// (white space, typographic quotes and the text's _italic_ marks normalised) and the build fails
// on the first one that is not there, on a reference that does not resolve, on an unknown theme
// and on a mapped thinker without 6 or 7 primary claims. What it writes marks each quote
// verified, and each thinker and index row carries the counts.
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export const THEMES = [
  'energy',
  'economy',
  'complexity',
  'ecology',
  'food',
  'society',
  'technology',
  'household',
  'community',
  'family',
  'meaning',
];
export const KINDS = ['diagnosis', 'prognosis', 'prescription'];
const RESEARCHED = 'researched';
const MIN_PRIMARY = 6;
const MAX_PRIMARY = 7;
/** Fields of a source record that only the build reads. */
const BUILD_ONLY = ['text', 'span'];

export class ContentError extends Error {
  constructor(message) {
    super(message);
    this.name = 'ContentError';
  }
}

/** The form quotes are compared in: one blank for any white space, straight quotes, no _ marks. */
export function normalise(text) {
  return text
    .replace(/[“”„‟″]/g, '"')
    .replace(/[‘’‚‛′]/g, "'")
    .replace(/_/g, '')
    .replace(/\s+/g, ' ')
    .trim();
}

/** The part of a held text a source may quote: the whole file, or its line span. */
export function quotable(text, span) {
  if (!span) return normalise(text);
  const [from, to] = span;
  return normalise(
    text
      .split('\n')
      .slice(from - 1, to)
      .join('\n'),
  );
}

/** Every claim of a tree in depth-first pre-order. */
export function walk(claims) {
  return claims.flatMap((c) => [c, ...walk(c.children ?? [])]);
}

function readJson(path) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

/** A checker over the held texts, reading each file once. */
export function textChecker(textsDir, sources) {
  const cache = new Map();
  return (where, words, sourceId) => {
    const rec = sources[sourceId];
    if (!rec) throw new ContentError(`${where}: source ${sourceId} is not in sources.json`);
    if (!rec.text) return false; // a source without a held text (a video) cannot be checked here
    const key = sourceId;
    if (!cache.has(key))
      cache.set(key, quotable(readFileSync(join(textsDir, rec.text), 'utf8'), rec.span));
    if (!cache.get(key).includes(normalise(words)))
      throw new ContentError(
        `${where}: not found word for word in ${rec.text}: "${words.slice(0, 60)}…"`,
      );
    return true;
  };
}

function checkTheme(where, theme) {
  if (theme !== undefined && !THEMES.includes(theme))
    throw new ContentError(`${where}: unknown theme ${theme}`);
}

/** The thinker's file as shipped: defaults filled, every quote checked and marked. */
export function buildThinker(raw, rank, check, checked) {
  const id = raw.id;
  let ok = 0;
  let quotes = 0;
  const quote = (where) => (q) => {
    const verified = check(where, q.text, q.source);
    quotes += 1;
    if (verified) ok += 1;
    return { ...q, verified };
  };
  const fact = (where) => (f) => ({ ...f, verified: check(where, f.quote, f.source) });
  const claim = (c, prefix) => {
    const where = `${id} ${c.id}`;
    if (!c.id.startsWith(prefix)) throw new ContentError(`${where}: id should start ${prefix}`);
    checkTheme(where, c.theme);
    if (c.kind !== undefined && !KINDS.includes(c.kind))
      throw new ContentError(`${where}: unknown kind ${c.kind}`);
    return {
      id: c.id,
      title: c.title,
      claim: c.claim,
      ...(c.kind ? { kind: c.kind } : {}),
      ...(c.theme ? { theme: c.theme } : {}),
      quotes: (c.quotes ?? []).map(quote(where)),
      facts: (c.facts ?? []).map(fact(where)),
      children: (c.children ?? []).map((k) => claim(k, c.id + '.')),
    };
  };
  const claims = (raw.claims ?? []).map((c) => claim(c, 'c'));
  if (raw.status === RESEARCHED && (claims.length < MIN_PRIMARY || claims.length > MAX_PRIMARY))
    throw new ContentError(
      `${id}: a mapped thinker has 6 or 7 primary claims, not ${claims.length}`,
    );
  const root = {
    id: 'root',
    claim: raw.root.claim,
    quotes: (raw.root.quotes ?? []).map(quote(`${id} root`)),
    ...(raw.root.facts ? { facts: raw.root.facts.map(fact(`${id} root`)) } : {}),
  };
  return {
    id,
    name: raw.name,
    rank,
    work: raw.work,
    category: raw.category,
    status: raw.status,
    role: raw.role,
    dates: raw.dates,
    bio: raw.bio,
    links: raw.links ?? [],
    channels: raw.channels ?? [],
    resources: raw.resources ?? [],
    root,
    claims,
    verified: { checked, ok, quotes },
  };
}

/** The index row of a built thinker: its themes in theme order, its counts, its portrait. */
export function indexRow(file, portrait) {
  const used = new Set(walk(file.claims).map((c) => c.theme));
  const all = [...file.root.quotes, ...walk(file.claims).flatMap((c) => c.quotes)];
  return {
    id: file.id,
    name: file.name,
    rank: file.rank,
    role: file.role,
    category: file.category,
    dates: file.dates,
    work: file.work,
    status: file.status,
    root: file.root.claim,
    themes: THEMES.filter((t) => used.has(t)),
    claims: file.claims.length,
    quotes: all.filter((q) => q.verified).length,
    portrait,
  };
}

/** Our drawn portrait's record for a thinker. */
export function portraitOf(id) {
  return {
    file: `braintrust/portraits/${id}.svg`,
    author: 'Tarnwick',
    license: 'Drawn for Tarnwick',
    licenseUrl: null,
    source: '',
    kind: 'illustration',
  };
}

/** Checks that every support and objection of the profile names a thinker and claim we have. */
export function checkProfile(profile, files) {
  const resolve = (where, ref) => {
    const file = files.get(ref.thinker);
    if (!file) throw new ContentError(`${where}: unknown thinker ${ref.thinker}`);
    if (!walk(file.claims).some((c) => c.id === ref.claim))
      throw new ContentError(`${where}: ${ref.thinker} has no claim ${ref.claim}`);
  };
  const position = (p) => {
    checkTheme(p.id, p.theme);
    if (!KINDS.includes(p.kind)) throw new ContentError(`${p.id}: unknown kind ${p.kind}`);
    p.supports.forEach((s, i) => resolve(`${p.id} support ${i + 1}`, s));
    (p.children ?? []).forEach(position);
  };
  profile.positions.forEach(position);
  profile.dissent.forEach((d, i) => resolve(`objection ${i + 1}`, d));
}

/** Reads the content, checks it against the texts and answers the files to write by path. */
export function buildAll(contentDir, textsDir) {
  const index = readJson(join(contentDir, 'index.json'));
  const sources = readJson(join(contentDir, 'sources.json'));
  const check = textChecker(textsDir, sources);
  const out = new Map();
  const files = new Map();
  const rows = [];
  const portraits = {};
  const known = new Set(
    readdirSync(join(contentDir, 'thinkers')).map((f) => f.replace(/\.json$/, '')),
  );
  for (const id of known)
    if (!index.order.includes(id)) throw new ContentError(`${id}: not in index.json's order`);
  index.order.forEach((id, i) => {
    if (!known.has(id)) throw new ContentError(`index.json: no thinker file for ${id}`);
    const file = buildThinker(
      readJson(join(contentDir, 'thinkers', id + '.json')),
      i + 1,
      check,
      index.updated,
    );
    if (file.id !== id) throw new ContentError(`thinkers/${id}.json: id is ${file.id}`);
    files.set(id, file);
    portraits[id] = portraitOf(id);
    rows.push(indexRow(file, portraits[id]));
    out.set(`thinkers/${id}.json`, file);
  });
  const shipped = {};
  for (const [id, rec] of Object.entries(sources)) {
    if (!files.has(rec.thinker))
      throw new ContentError(`source ${id}: unknown thinker ${rec.thinker}`);
    shipped[id] = Object.fromEntries(Object.entries(rec).filter(([k]) => !BUILD_ONLY.includes(k)));
  }
  out.set('index.json', { updated: index.updated, thinkers: rows });
  out.set('sources.json', shipped);
  out.set('portraits.json', portraits);
  let profile = null;
  try {
    profile = readJson(join(contentDir, 'tarnwick.json'));
  } catch (e) {
    if (e.code !== 'ENOENT') throw e;
  }
  if (profile) {
    checkProfile(profile, files);
    out.set('tarnwick.json', profile);
  }
  return out;
}

function args(argv) {
  const opts = {
    texts: resolve(here, '../../../shared/texts'),
    out: null,
    content: join(here, 'content'),
  };
  for (let i = 0; i < argv.length; i += 2) opts[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!opts.out) throw new Error('usage: build.mjs --out DIR [--texts DIR] [--content DIR]');
  return opts;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const opts = args(process.argv.slice(2));
  try {
    const out = buildAll(opts.content, opts.texts);
    rmSync(join(opts.out, 'thinkers'), { recursive: true, force: true });
    for (const [path, value] of out) {
      mkdirSync(dirname(join(opts.out, path)), { recursive: true });
      writeFileSync(join(opts.out, path), JSON.stringify(value, null, 1) + '\n');
    }
    console.log(`braintrust: ${out.size} files in ${opts.out}`);
  } catch (e) {
    console.error(`braintrust: ${e.message}`);
    process.exit(1);
  }
}
