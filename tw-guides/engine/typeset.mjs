// Typesetting helper: runs the Typst engine (WebAssembly build) for the native typesetter.
//
// Started without a shell as `node typeset.mjs <fonts dir> [recycle MiB]`. It loads the engine and every font
// file of the fonts directory once, announces itself, then answers jobs one at a time over its
// standard input and output. Every job gets a fresh compiler that sees only the job's files and
// those fonts: no font search, no file system, no inputs.
//
// Frames (integers are unsigned 32-bit little-endian):
//   frame    = length:u32 kind:u8 body          (length counts kind and body)
//   helper → "R" ready: UTF-8 text, the font families loaded, one per line
//   native → "J" job:   main_len:u32 main count:u32 { name_len:u32 name data_len:u32 data }*
//   helper → every answer to a job is  kind:u8 flags:u8 body  where flags bit 0 says that the
//            helper exits right after this answer:
//            "P" done:  pages:u32 pdf-bytes
//            "C" the document did not compile: UTF-8 diagnostics
//            "E" the PDF export failed: UTF-8 diagnostics
//            "X" the engine broke down: UTF-8 message (always with the exit flag)
// Standard output carries frames only; everything the engine prints goes to standard error.
//
// The engine memoises work across compilers inside its WebAssembly memory, which only grows; once
// that memory passes the recycle size (default 1024 MiB), or would pass it if the next job grew it
// as much as the largest growth of any job after the first, the helper answers with the exit flag
// and leaves, and the next job starts a fresh helper. (The first job also sets the engine up, so
// its growth says nothing about the next one's.)

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const MAX_FRAME = 1 << 30;
const RECYCLE_BYTES = (Number(process.argv[3]) > 0 ? Number(process.argv[3]) : 1024) * 1024 * 1024;
const MAIN_PATH = '/main.typ';
// The engine's plain-text diagnostics: "<path>:<line>:<col>: <severity>: <message>, hints: ...".
const DIAGNOSTICS_TEXT = 2;
const KIND_PAGED = 0;
const ARTIFACT_PDF = 1;

for (const level of ['log', 'info', 'warn', 'error', 'debug', 'trace']) {
  console[level] = (...args) => {
    process.stderr.write(args.map(String).join(' ') + '\n');
  };
}

function fail(message) {
  process.stderr.write(`typeset helper: ${message}\n`);
  process.exit(2);
}

const fontsDir = process.argv[2];
if (!fontsDir) fail('usage: typeset.mjs <fonts dir> [recycle MiB]');

const here = path.dirname(fileURLToPath(import.meta.url));
const pkgDir = path.join(here, 'node_modules', '@myriaddreamin', 'typst-ts-web-compiler', 'pkg');
const engine = await import(path.join(pkgDir, 'typst_ts_web_compiler.mjs'));
const instance = await engine.default({
  module_or_path: fs.readFileSync(path.join(pkgDir, 'typst_ts_web_compiler_bg.wasm')),
});

// The engine's allocator grows its WebAssembly memory a little at a time, and each growth makes
// V8 account the whole memory again as new external memory and start a garbage collection: a
// first large job (a 264-page guide grows the memory to about 620 MiB) spent about a third of its
// time in hundreds of such collections. Taking half the recycle size from the allocator at once
// and giving it back leaves that room in the allocator's free space: one growth instead of
// hundreds, and the pages stay untouched (not resident) until a job uses them. The allocator's
// entry points are the package's generated exports (malloc and free as its own glue calls them,
// for the pinned version); without them the helper simply grows as it goes.
const RESERVE_BYTES = Math.floor(RECYCLE_BYTES / 2);
function reserveMemory(exports) {
  const malloc = exports.__wbindgen_export;
  const free = exports.__wbindgen_export4;
  if (typeof malloc !== 'function' || malloc.length !== 2) return;
  if (typeof free !== 'function' || free.length !== 3) return;
  const want = RESERVE_BYTES - exports.memory.buffer.byteLength;
  if (want <= 0) return;
  try {
    const ptr = malloc(want, 1);
    if (ptr) free(ptr, want, 1);
  } catch {
    // No room for it: the allocator failed before taking anything, and the helper grows as it goes.
  }
}
reserveMemory(instance);

const fontFiles = fs
  .readdirSync(fontsDir)
  .filter((f) => /\.(ttf|otf)$/i.test(f))
  .sort();
if (fontFiles.length === 0) fail(`no fonts in ${fontsDir}`);
const fonts = fontFiles.map((f) => new Uint8Array(fs.readFileSync(path.join(fontsDir, f))));

const families = [];
{
  const probe = new engine.TypstFontResolverBuilder();
  for (const data of fonts) {
    for (const face of probe.get_font_info(data).info) {
      const v = face.variant;
      families.push(`${face.family}\t${v.style}\t${v.weight}\t${v.stretch}`);
    }
  }
  probe.free();
}

function frame(kind, ...parts) {
  const body = parts.map((p) =>
    typeof p === 'string'
      ? Buffer.from(p, 'utf8')
      : Buffer.from(p.buffer, p.byteOffset, p.byteLength),
  );
  const length = 1 + body.reduce((n, b) => n + b.length, 0);
  const head = Buffer.alloc(5);
  head.writeUInt32LE(length, 0);
  head.write(kind, 4, 'latin1');
  return Buffer.concat([head, ...body]);
}

const FLAG_STAY = Uint8Array.of(0);
const FLAG_EXIT = Uint8Array.of(1);

function u32(n) {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n, 0);
  return b;
}

let writing = Promise.resolve();
function send(buf) {
  writing = writing.then(
    () =>
      new Promise((resolve, reject) => {
        process.stdout.write(buf, (err) => (err ? reject(err) : resolve()));
      }),
  );
  return writing;
}

// Reads the job frame body into the main source and the ordered (name, bytes) list.
function parseJob(body) {
  let at = 0;
  const take = (n) => {
    if (at + n > body.length) throw new Error('truncated job frame');
    const part = body.subarray(at, at + n);
    at += n;
    return part;
  };
  const takeU32 = () => take(4).readUInt32LE(0);
  const main = take(takeU32()).toString('utf8');
  const count = takeU32();
  const files = [];
  for (let i = 0; i < count; i++) {
    const name = take(takeU32()).toString('utf8');
    const data = take(takeU32());
    files.push([name, new Uint8Array(data.buffer, data.byteOffset, data.byteLength)]);
  }
  if (at !== body.length) throw new Error('trailing bytes in job frame');
  return { main, files };
}

// The page count as the PDF's page tree root states it: the trailer's catalog, its /Pages object,
// that object's /Count, each object read at the offset the cross-reference table gives (so text of
// the document that happens to read like a page tree cannot stand in for it).
function pdfPageCount(pdf) {
  const text = Buffer.from(pdf.buffer, pdf.byteOffset, pdf.byteLength).toString('latin1');
  const start = /startxref\s+(\d+)\s+%%EOF\s*$/.exec(text.slice(-64));
  if (!start) return 0;
  const offsets = new Map();
  let at = Number(start[1]);
  if (!text.startsWith('xref', at)) return 0;
  const section = /(\d+)\s+(\d+)\s*\r?\n/y;
  at += 4;
  for (;;) {
    while (/\s/.test(text[at] ?? '')) at++;
    section.lastIndex = at;
    const head = section.exec(text);
    if (!head) break;
    at = section.lastIndex;
    const first = Number(head[1]);
    for (let i = 0; i < Number(head[2]); i++, at += 20) {
      const entry = /^(\d{10}) (\d{5}) ([nf])/.exec(text.slice(at, at + 20));
      if (!entry) return 0;
      if (entry[3] === 'n') offsets.set(first + i, Number(entry[1]));
    }
  }
  if (!text.startsWith('trailer', at)) return 0;
  const object = (ref) => {
    const off = offsets.get(Number(ref));
    if (off === undefined || !text.startsWith(`${ref} 0 obj`, off)) return '';
    const end = text.indexOf('endobj', off);
    return end < 0 ? '' : text.slice(off, end);
  };
  const root = /\/Root\s+(\d+)\s+0\s+R/.exec(text.slice(at, text.indexOf('>>', at)));
  const pages = root && /\/Pages\s+(\d+)\s+0\s+R/.exec(object(root[1]));
  const count =
    pages &&
    /\/Type\s*\/Pages\b[^]*?\/Count\s+(\d+)|\/Count\s+(\d+)[^]*?\/Type\s*\/Pages\b/.exec(
      object(pages[1]),
    );
  return count ? Number(count[1] ?? count[2]) : 0;
}

function errorsOnly(diagnostics) {
  const list = (diagnostics ?? [])
    .map((d) => String(d).trim())
    .filter((d) => !/^[^\n]*?: warning: /.test(d));
  return list.length ? list.join('\n') : 'unknown error';
}

async function runJob({ main, files }) {
  const missing = new Set();
  const builder = new engine.TypstCompilerBuilder();
  // Files come only from the job; a path the job does not hold is noted and refused.
  await builder.set_access_model(
    {},
    () => undefined,
    () => true,
    (p) => p,
    (p) => {
      missing.add(p);
      return undefined;
    },
  );
  for (const data of fonts) await builder.add_raw_font(data);
  const compiler = await builder.build();
  let world;
  try {
    for (const [name, data] of files) compiler.map_shadow('/' + name, data);
    compiler.add_source(MAIN_PATH, main);
    world = compiler.snapshot(null, MAIN_PATH, null);
    const compiled = world.compile(KIND_PAGED, DIAGNOSTICS_TEXT);
    if (compiled?.hasError) {
      let text = errorsOnly(compiled.diagnostics);
      if (missing.size) text += `\nnot among the document's files: ${[...missing].join(', ')}`;
      return ['C', text];
    }
    const artifact = world.get_artifact(ARTIFACT_PDF, DIAGNOSTICS_TEXT);
    if (!artifact || artifact.hasError || !(artifact.result instanceof Uint8Array)) {
      return ['E', errorsOnly(artifact?.diagnostics)];
    }
    const pdf = artifact.result;
    const pages = pdfPageCount(pdf);
    if (pages < 1) return ['E', 'the exported PDF has no readable page tree'];
    return ['P', u32(pages), pdf];
  } finally {
    // After a trap the engine's objects may still count as borrowed; freeing them then throws,
    // and that must not hide the trap itself (the helper leaves after a trap anyway).
    try {
      world?.free();
      compiler.free();
    } catch {}
  }
}

// Incoming bytes are kept as a list of chunks and joined once a whole frame has arrived.
let chunks = [];
let total = 0;
let busy = false;
// Jobs answered so far and the largest memory growth of one job after the first.
let jobsDone = 0;
let largestGrowth = 0;

function peekLength() {
  if (total < 4) return -1;
  if (chunks[0].length < 4) {
    chunks = [Buffer.concat(chunks)];
  }
  return chunks[0].readUInt32LE(0);
}

function takeFrame(length) {
  const all = chunks.length === 1 ? chunks[0] : Buffer.concat(chunks, total);
  const frameBytes = all.subarray(4, 4 + length);
  const rest = all.subarray(4 + length);
  chunks = rest.length ? [rest] : [];
  total = rest.length;
  return frameBytes;
}

async function pump() {
  if (busy) return;
  busy = true;
  try {
    for (;;) {
      const length = peekLength();
      if (length < 0) break;
      if (length < 1 || length > MAX_FRAME) fail(`bad frame length ${length}`);
      if (total < 4 + length) break;
      const bytes = takeFrame(length);
      const kind = String.fromCharCode(bytes[0]);
      if (kind !== 'J') fail(`unknown frame kind ${JSON.stringify(kind)}`);
      let job;
      try {
        job = parseJob(bytes.subarray(1));
      } catch (e) {
        fail(String(e?.message ?? e));
      }
      let reply;
      const before = instance.memory.buffer.byteLength;
      try {
        reply = await runJob(job);
      } catch (e) {
        // A trap inside the engine leaves it unusable: report, then let the native side restart us.
        const text = typeof e === 'string' ? e : e?.name ? `${e.name}: ${e.message}` : String(e);
        await send(frame('X', FLAG_EXIT, text));
        process.exit(70);
      }
      const after = instance.memory.buffer.byteLength;
      if (jobsDone > 0) largestGrowth = Math.max(largestGrowth, after - before);
      jobsDone += 1;
      const leaving = after + largestGrowth > RECYCLE_BYTES;
      const [answer, ...body] = reply;
      await send(frame(answer, leaving ? FLAG_EXIT : FLAG_STAY, ...body));
      if (leaving) process.exit(0);
    }
  } finally {
    busy = false;
  }
}

process.stdin.on('data', (chunk) => {
  chunks.push(chunk);
  total += chunk.length;
  pump().catch((e) => fail(String(e?.stack ?? e)));
});
process.stdin.on('end', () => process.exit(0));
process.stdout.on('error', () => process.exit(0));

await send(frame('R', families.join('\n')));
