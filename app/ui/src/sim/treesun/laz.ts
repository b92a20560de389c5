// Point tiles as point records: each tile is opened with laz-perf (its WebAssembly ships with the
// page and is fetched once; it reads compressed and plain LAS files alike), the records go one by
// one through `lasPoint`, those inside the box are kept, and a scan stops at its cap.
import lazWasmUrl from 'laz-perf/lib/web/laz-perf.wasm?url';
import { lasHeader, lasPoint, MAX_POINTS, type LasHeader } from './las';

/** The records of one tile, read in order. */
export interface PointRecords {
  header: LasHeader;
  count: number;
  /** The next record (valid until the next call). */
  next(): DataView;
  /** Frees what the reader holds. */
  close(): void;
}

/** The kept points of a scan: positions in the tiles' own frame and classes. */
export class PointBuffer {
  x: Float64Array;
  y: Float64Array;
  z: Float64Array;
  cls: Uint8Array;
  n = 0;
  /** Points left out once the cap was reached. */
  over = 0;

  constructor(readonly cap = MAX_POINTS) {
    const start = Math.min(cap, 1 << 16);
    this.x = new Float64Array(start);
    this.y = new Float64Array(start);
    this.z = new Float64Array(start);
    this.cls = new Uint8Array(start);
  }

  get full(): boolean {
    return this.n >= this.cap;
  }

  push(x: number, y: number, z: number, cls: number): void {
    if (this.full) {
      this.over++;
      return;
    }
    if (this.n === this.x.length) this.grow();
    this.x[this.n] = x;
    this.y[this.n] = y;
    this.z[this.n] = z;
    this.cls[this.n] = cls;
    this.n++;
  }

  private grow(): void {
    const size = Math.min(this.cap, this.x.length * 2);
    const widen = <T extends Float64Array | Uint8Array>(a: T, make: (n: number) => T): T => {
      const b = make(size);
      b.set(a);
      return b;
    };
    this.x = widen(this.x, (k) => new Float64Array(k));
    this.y = widen(this.y, (k) => new Float64Array(k));
    this.z = widen(this.z, (k) => new Float64Array(k));
    this.cls = widen(this.cls, (k) => new Uint8Array(k));
  }
}

/** What the decoder needs of the laz-perf module. */
export interface LazModule {
  HEAPU8: Uint8Array;
  _malloc(n: number): number;
  _free(p: number): void;
  LASZip: new () => {
    open(p: number, n: number): void;
    getPoint(p: number): void;
    getCount(): number;
    getPointLength(): number;
    delete(): void;
  };
}

/** The records of a compressed tile, decoded by laz-perf. */
export function lazRecords(mod: LazModule, bytes: Uint8Array): PointRecords {
  const header = lasHeader(new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  const file = mod._malloc(bytes.length);
  mod.HEAPU8.set(bytes, file);
  const zip = new mod.LASZip();
  let point = 0;
  const close = (): void => {
    try {
      zip.delete();
      mod._free(file);
      if (point) mod._free(point);
    } catch {
      // An aborted module frees nothing more; the loader starts a fresh one.
    }
  };
  try {
    zip.open(file, bytes.length);
  } catch (e) {
    close();
    // With its exceptions compiled out laz-perf throws a bare pointer: say what failed instead.
    throw e instanceof Error ? e : new Error('laz-perf could not open the tile');
  }
  const length = zip.getPointLength();
  point = mod._malloc(length);
  return {
    header,
    count: zip.getCount(),
    next: () => {
      zip.getPoint(point);
      // The heap may have grown since the last point: take its buffer afresh.
      return new DataView(mod.HEAPU8.buffer, point, length);
    },
    close,
  };
}

/**
 * The points of one tile inside the box (the tiles' own x and y), into the buffer; a full buffer
 * reads no further. Answers the records read.
 */
export function readRecords(
  rec: PointRecords,
  inside: (x: number, y: number) => boolean,
  out: PointBuffer,
): number {
  let read = 0;
  try {
    for (; read < rec.count; read++) {
      if (out.full) {
        out.over += rec.count - read;
        break;
      }
      const p = lasPoint(rec.next(), rec.header);
      if (inside(p.x, p.y)) out.push(p.x, p.y, p.z, p.cls);
    }
  } finally {
    rec.close();
  }
  return read;
}

export interface LazDeps {
  fetch: typeof fetch;
  /** The address of laz-perf's WebAssembly file (the page's own copy). */
  wasmUrl?: string;
}

export interface LazLoader {
  /** The module, started on first use. */
  get(): Promise<LazModule>;
  /** Forgets the module: after a failed tile laz-perf may have aborted, so the next starts anew. */
  reset(): void;
}

/** laz-perf, started once per loader from the page's copy of its WebAssembly. */
export function lazLoader(deps: LazDeps): LazLoader {
  let started: Promise<LazModule> | null = null;
  const get = (): Promise<LazModule> => {
    started ??= (async () => {
      const res = await deps.fetch(deps.wasmUrl ?? lazWasmUrl);
      if (!res.ok) throw new Error(`laz-perf ${res.status}`);
      const wasmBinary = await res.arrayBuffer();
      // The package's own types lean on Emscripten's, which the project does not install.
      const lazPerf = (await import('laz-perf')) as unknown as {
        createLazPerf(o: { wasmBinary: ArrayBuffer }): Promise<LazModule>;
      };
      return lazPerf.createLazPerf({ wasmBinary });
    })();
    started.catch(() => (started = null));
    return started;
  };
  return { get, reset: () => (started = null) };
}
