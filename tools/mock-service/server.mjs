#!/usr/bin/env node
// A loopback stand-in for the Tarnwick web service, for tests and local tries only (README.md).
//
//   node tools/mock-service/server.mjs [--port N] [--token-ttl SECONDS]
//
// Listens on 127.0.0.1 only (port 0, the default, lets the system pick a free one) and prints
// "listening on http://127.0.0.1:<port>/" as its first line; the base address for clients is that
// URL without the trailing slash.
//
// Service paths answered by default:
//   GET /api/v1/packs/<year>/download            404 until a test gives the pack as a route
//   GET /api/v1/systems_guides/<slug>/download   a small one-page PDF for any slug of [a-z0-9-]
//   POST /api/v1/session {email, password}       a session for a seeded or registered account
//   POST /api/v1/registrations {name, email, password}   a new account and its session
//   POST /api/v1/passwords {email}               204, whether or not the email is known
//   GET, PATCH /api/v1/account                   the signed-in account; PATCH {display_name, avatar_key}
//   GET, PUT /api/v1/me/plan                     one plan document per account
//   GET, POST /api/v1/designs; GET, PATCH, DELETE /api/v1/designs/<id>   the account's saved designs
//   /api/v1/connect/...                          Connect (connect.mjs): cards, requests, chats,
//                                                blocks, reports, offers and needs, circles
//   /api/v1/listings, /wanted, /inquiries, /agrihoods and their sub-paths: the marketplace of
//                                                market.mjs, seeded from market.json
//   POST /api/tts {text}                         the text spoken by espeak-ng, as WAV (tts.mjs):
//                                                the guide's voice, which a page asks of its own host
// Accounts are seeded from accounts.json. Tokens last --token-ttl seconds (3600 by default); a
// call of /account or /me/plan with a missing, unknown or expired token gets 401. Anything else
// answers 404 with a JSON {"error": ...} body, as the service names its failures.
//
// Control paths (not part of the service; tests use them to shape answers and inspect calls):
//   POST /__mock/routes    {method?, path, status?, body? | bodyBase64? | json?, headers?,
//                           delayMs?, times?, cutAfter?}  answers the next calls of method + path
//                           (query included when the path has one) this way; the newest route
//                           wins, before any default answer; `times` limits how often it answers
//                           before falling through; `cutAfter` announces the whole body but drops
//                           the connection after that many bytes of it.
//   POST /__mock/faults    {path, fault, delayMs?} or a list of them: every service call whose
//                           path begins with `path` fails this way until the fault is set to
//                           null or the mock is reset: "unavailable" (503, empty body), "html"
//                           (200 with an HTML page, as a captive portal answers), "wrong-shape"
//                           (200 with JSON of no shape the service sends) or "slow" (the usual
//                           answer after delayMs, 3000 unless given). Shaped routes come first.
//   GET  /__mock/requests  every service call so far: [{method, path, headers, body}]
//   GET  /__mock/plans     the stored plan documents by account id
//   POST /__mock/config    {tokenTtlSeconds?, designLimit?}  changes the lifetime of tokens issued
//                           from now on, and how many designs an account may keep
//   POST /__mock/review    {kind: "listings" | "wanted", id, status}  sets a record's status (the
//                          service's reviewer)
//   GET  /__mock/reports   the reports members sent (listings and Connect)
//   POST /__mock/clock     {advanceDays}  moves Connect's clock (tokens keep theirs)
//   POST /__mock/release   lets every held Connect message through (the reviewer)
//   POST /__mock/reset     forget routes, recorded calls, sessions, registrations, plans and the
//                          marketplace's changes
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createAccountService, readSeed } from './accounts.mjs';
import { createMarket, readMarketSeed } from './market.mjs';
import { createConnect } from './connect.mjs';
import { speechAnswer } from './tts.mjs';
import { geocodeAnswer } from './geocode.mjs';

const DEFAULT_TOKEN_TTL_S = 3600;
const SEED_FILE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'accounts.json');
const MARKET_FILE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'market.json');
function parseArgs(argv) {
  const opts = { port: 0, tokenTtlSeconds: DEFAULT_TOKEN_TTL_S };
  for (let i = 0; i < argv.length; i += 1) {
    const a = argv[i];
    if (a === '--port') opts.port = Number(argv[++i]);
    else if (a === '--token-ttl') opts.tokenTtlSeconds = Number(argv[++i]);
    else {
      process.stderr.write(`unknown argument ${a}\n`);
      process.exit(2);
    }
  }
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) {
    process.stderr.write('--port takes a number from 0 to 65535\n');
    process.exit(2);
  }
  if (!(opts.tokenTtlSeconds > 0)) {
    process.stderr.write('--token-ttl takes a number of seconds above 0\n');
    process.exit(2);
  }
  return opts;
}

// A minimal valid one-page PDF whose page shows `title`.
export function tinyPdf(title) {
  const text = String(title).replace(/[\\()]/g, (c) => `\\${c}`);
  const content = `BT /F1 18 Tf 72 720 Td (${text}) Tj ET`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R ' +
      '/Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${Buffer.byteLength(content)} >>\nstream\n${content}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  let out = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, i) => {
    offsets.push(Buffer.byteLength(out));
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(out);
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const o of offsets) out += `${String(o).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

/** How long a "slow" fault holds an answer unless the switch names a delay. */
const SLOW_FAULT_MS = 3000;
const HTML_PAGE = '<!doctype html><html><body><h1>Sign in to the network</h1></body></html>';
/** JSON no answer of the service has: no field a client reads, lists where objects belong. */
const WRONG_SHAPE = JSON.stringify({ unexpected: [null, { shape: 1 }], items: 'none' });
const FAULTS = new Set(['unavailable', 'html', 'wrong-shape', 'slow']);

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
  'access-control-allow-headers': 'authorization, content-type, accept, x-feedback-device',
};

function send(res, status, body, headers = {}) {
  const buf = Buffer.isBuffer(body) ? body : Buffer.from(body ?? '');
  const hdrs = { ...CORS, ...headers };
  if (status !== 204 && status !== 304) hdrs['content-length'] = String(buf.length);
  res.writeHead(status, hdrs);
  res.end(status === 204 || status === 304 ? undefined : buf);
}

function sendJson(res, status, value) {
  send(res, status, JSON.stringify(value), { 'content-type': 'application/json' });
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

/** options: {tokenTtlSeconds?, seedFile?, marketFile?, now?} for the accounts, sessions and marketplace. */
export function createMockService(options = {}) {
  let routes = [];
  let calls = [];
  /** Path prefix → {fault, delayMs}, longest prefix first when several match. */
  let faults = new Map();
  const service = createAccountService({
    seed: readSeed(options.seedFile ?? SEED_FILE),
    tokenTtlSeconds: options.tokenTtlSeconds ?? DEFAULT_TOKEN_TTL_S,
    now: options.now,
  });
  const connect = createConnect({
    whoIs: service.whoIs,
    accountById: service.accountById,
    avatars: readSeed(options.seedFile ?? SEED_FILE).avatars,
    now: options.now,
  });
  const market = createMarket({
    seed: readMarketSeed(options.marketFile ?? MARKET_FILE),
    whoIs: service.whoIs,
    accountById: service.accountById,
    now: options.now,
  });

  function routeBody(r) {
    if (r.bodyBase64 !== undefined) return Buffer.from(r.bodyBase64, 'base64');
    if (r.json !== undefined) return Buffer.from(JSON.stringify(r.json));
    return Buffer.from(r.body ?? '');
  }

  function addRoute(spec) {
    if (typeof spec.path !== 'string' || !spec.path.startsWith('/')) {
      throw new Error('a route needs a path beginning with "/"');
    }
    const headers = { ...(spec.headers ?? {}) };
    if (
      spec.json !== undefined &&
      !Object.keys(headers).some((k) => k.toLowerCase() === 'content-type')
    ) {
      headers['content-type'] = 'application/json';
    }
    routes.unshift({
      method: (spec.method ?? 'GET').toUpperCase(),
      path: spec.path,
      status: spec.status ?? 200,
      body: routeBody(spec),
      headers,
      delayMs: spec.delayMs ?? 0,
      times: spec.times ?? Infinity,
      cutAfter: spec.cutAfter,
    });
  }

  function setFault(spec) {
    if (typeof spec.path !== 'string' || !spec.path.startsWith('/')) {
      throw new Error('a fault needs a path beginning with "/"');
    }
    if (spec.fault === null || spec.fault === undefined) {
      faults.delete(spec.path);
      return;
    }
    if (!FAULTS.has(spec.fault)) throw new Error(`unknown fault ${spec.fault}`);
    faults.set(spec.path, { fault: spec.fault, delayMs: spec.delayMs ?? SLOW_FAULT_MS });
  }

  function findFault(url) {
    let best = null;
    for (const [prefix, fault] of faults) {
      if (url.startsWith(prefix) && (best === null || prefix.length > best.prefix.length))
        best = { prefix, ...fault };
    }
    return best;
  }

  /** Answers a call with its path's fault; false when the fault only delays the usual answer. */
  function answerFault(res, fault) {
    if (fault.fault === 'unavailable') send(res, 503, '');
    else if (fault.fault === 'html') send(res, 200, HTML_PAGE, { 'content-type': 'text/html' });
    else if (fault.fault === 'wrong-shape')
      send(res, 200, WRONG_SHAPE, { 'content-type': 'application/json' });
    else return false;
    return true;
  }

  function findRoute(method, url) {
    const bare = url.split('?')[0];
    return routes.find(
      (r) => r.times > 0 && r.method === method && (r.path === url || r.path === bare),
    );
  }

  // The service's own answers for the paths the clients use.
  async function answerDefault(req, res, url, pathname, body) {
    if (pathname === '/api/tts' && req.method === 'POST') {
      const spoken = await speechAnswer(body);
      if (spoken.bytes) send(res, spoken.status, spoken.bytes, { 'content-type': spoken.type });
      else sendJson(res, spoken.status, spoken.json);
      return;
    }
    const answer =
      (await connect.handle(req.method, url, req.headers, body)) ??
      (await market.handle(req.method, url, req.headers, body)) ??
      geocodeAnswer(req.method, url) ??
      service.handle(req.method, pathname, req.headers, body.toString('utf8'));
    if (answer) {
      if (answer.status === 204) send(res, 204, '');
      else if (answer.bytes)
        send(res, answer.status, answer.bytes, { 'content-type': answer.type });
      else sendJson(res, answer.status, answer.json);
      return;
    }
    let m = /^\/api\/v1\/packs\/([0-9]+)\/download$/.exec(pathname);
    if (m && req.method === 'GET') {
      sendJson(res, 404, { error: `No pack for ${m[1]}` });
      return;
    }
    m = /^\/api\/v1\/systems_guides\/([a-z0-9-]+)\/download$/.exec(pathname);
    if (m && req.method === 'GET') {
      send(res, 200, tinyPdf(`Systems guide: ${m[1]}`), { 'content-type': 'application/pdf' });
      return;
    }
    sendJson(res, 404, { error: 'Not found' });
  }

  async function handleControl(req, res, pathname) {
    if (pathname === '/__mock/reset' && req.method === 'POST') {
      routes = [];
      faults = new Map();
      calls = [];
      service.reset();
      market.reset();
      connect.reset();
      sendJson(res, 200, { ok: true });
    } else if (pathname === '/__mock/plans' && req.method === 'GET') {
      sendJson(res, 200, service.plans());
    } else if (pathname === '/__mock/config' && req.method === 'POST') {
      try {
        service.configure(JSON.parse((await readBody(req)).toString('utf8')));
        sendJson(res, 200, { ok: true });
      } catch (e) {
        sendJson(res, 400, { error: String(e.message ?? e) });
      }
    } else if (pathname === '/__mock/review' && req.method === 'POST') {
      try {
        const { kind, id, status } = JSON.parse((await readBody(req)).toString('utf8'));
        market.review(kind, id, status);
        sendJson(res, 200, { ok: true });
      } catch (e) {
        sendJson(res, 400, { error: String(e.message ?? e) });
      }
    } else if (pathname === '/__mock/reports' && req.method === 'GET') {
      sendJson(res, 200, [...market.reports(), ...connect.reports()]);
    } else if (pathname === '/__mock/clock' && req.method === 'POST') {
      try {
        const { advanceDays } = JSON.parse((await readBody(req)).toString('utf8'));
        if (typeof advanceDays !== 'number') throw new Error('advanceDays must be a number');
        connect.advanceDays(advanceDays);
        sendJson(res, 200, { ok: true });
      } catch (e) {
        sendJson(res, 400, { error: String(e.message ?? e) });
      }
    } else if (pathname === '/__mock/release' && req.method === 'POST') {
      connect.release();
      sendJson(res, 200, { ok: true });
    } else if (pathname === '/__mock/feedback/reply' && req.method === 'POST') {
      const { thread, name, body } = JSON.parse((await readBody(req)).toString('utf8'));
      sendJson(res, service.staffReply(thread, name, body) ? 200 : 404, { ok: true });
    } else if (pathname === '/__mock/faults' && req.method === 'POST') {
      try {
        const spec = JSON.parse((await readBody(req)).toString('utf8'));
        for (const f of Array.isArray(spec) ? spec : [spec]) setFault(f);
        sendJson(res, 200, { ok: true });
      } catch (e) {
        sendJson(res, 400, { error: String(e.message ?? e) });
      }
    } else if (pathname === '/__mock/requests' && req.method === 'GET') {
      sendJson(res, 200, calls);
    } else if (pathname === '/__mock/routes' && req.method === 'POST') {
      const body = await readBody(req);
      try {
        const spec = JSON.parse(body.toString('utf8'));
        for (const r of Array.isArray(spec) ? spec : [spec]) addRoute(r);
        sendJson(res, 200, { ok: true });
      } catch (e) {
        sendJson(res, 400, { error: String(e.message ?? e) });
      }
    } else {
      sendJson(res, 404, { error: 'Not found' });
    }
  }

  return http.createServer(async (req, res) => {
    const url = req.url ?? '/';
    const pathname = url.split('?')[0];
    if (pathname.startsWith('/__mock/')) {
      await handleControl(req, res, pathname);
      return;
    }
    const body = await readBody(req);
    calls.push({
      method: req.method,
      path: url,
      headers: req.headers,
      body: body.toString('utf8'),
    });
    if (req.method === 'OPTIONS') {
      send(res, 204, '');
      return;
    }
    const route = findRoute(req.method, url);
    if (!route) {
      const fault = findFault(url);
      if (fault && answerFault(res, fault)) return;
      if (fault) await new Promise((r) => setTimeout(r, fault.delayMs));
      await answerDefault(req, res, url, pathname, body);
      return;
    }
    route.times -= 1;
    const answer = () => {
      if (route.cutAfter === undefined) {
        send(res, route.status, route.body, route.headers);
        return;
      }
      res.writeHead(route.status, {
        ...CORS,
        ...route.headers,
        'content-length': String(route.body.length),
      });
      res.write(route.body.subarray(0, route.cutAfter), () => res.destroy());
    };
    if (route.delayMs > 0) {
      const timer = setTimeout(answer, route.delayMs);
      res.on('close', () => clearTimeout(timer));
    } else {
      answer();
    }
  });
}

const isMain =
  process.argv[1] && path.resolve(process.argv[1]) === path.resolve(fileURLToPath(import.meta.url));
if (isMain) {
  const opts = parseArgs(process.argv.slice(2));
  const server = createMockService({ tokenTtlSeconds: opts.tokenTtlSeconds });
  server.listen(opts.port, '127.0.0.1', () => {
    process.stdout.write(`listening on http://127.0.0.1:${server.address().port}/\n`);
  });
  const stop = () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}
