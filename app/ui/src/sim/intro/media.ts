// The part of a media element the reel drives: the page passes audio and video elements, tests
// pass fakes (`testing.ts`).
import { HAVE_FUTURE_DATA } from './timing';

export interface ReelMedia {
  currentTime: number;
  readonly paused: boolean;
  /** True from a position being set until the medium can play from there. */
  readonly seeking: boolean;
  volume: number;
  muted: boolean;
  playbackRate: number;
  readonly readyState: number;
  readonly duration: number;
  /** Set once the element fails; a medium refused after `play` keeps `paused` false. */
  readonly error: { readonly code: number } | null;
  play(): Promise<void>;
  pause(): void;
  addEventListener(type: string, fn: () => void, options?: { once?: boolean }): void;
  removeEventListener(type: string, fn: () => void): void;
}

/** Whether a medium's position moves now: it plays, has data ahead, is not seeking and has not failed. */
export function mediaRunning(media: ReelMedia): boolean {
  return (
    !media.paused && !media.seeking && media.error === null && media.readyState >= HAVE_FUTURE_DATA
  );
}

/** Starts a medium, ignoring a refusal (the page may not play sound before a gesture). */
export function playQuietly(media: ReelMedia): void {
  try {
    void media.play().catch(() => undefined);
  } catch {
    // An element that throws instead of rejecting refuses the same way.
  }
}

/** Page schemes a media element streams from by itself. */
const STREAMED_SCHEMES: ReadonlySet<string> = new Set(['http:', 'https:']);

/**
 * Types handed to their elements through a media source instead of an object address. The
 * window's media player reads an object address in ranges, and for an MP3 it reads the file's end
 * first (where tags may be) and later asks again from the very end, a range the object address
 * refuses: the element fails about one time in four. Bytes appended to a media source are never
 * read in ranges. (Containers such as MP4 are no media source byte stream unless fragmented.)
 */
const FED_TYPES: ReadonlySet<string> = new Set(['audio/mpeg']);

/** The part of a `SourceBuffer` a fed element uses. */
export interface FedBuffer {
  appendBuffer(data: ArrayBuffer): void;
  addEventListener(type: 'updateend' | 'error', fn: () => void, options?: { once?: boolean }): void;
}

/** The part of a `MediaSource` a fed element uses. */
export interface FedSource {
  addEventListener(type: 'sourceopen', fn: () => void, options?: { once?: boolean }): void;
  addSourceBuffer(type: string): FedBuffer;
  endOfStream(): void;
}

/** The page's media sources, where it has them. */
export interface FedSources {
  isTypeSupported(type: string): boolean;
  create(): FedSource;
}

export interface MediaAddressDeps {
  /** The page's scheme, `location.protocol`. */
  protocol: string;
  fetch: typeof fetch;
  objectUrl(source: Blob | FedSource): string;
  revoke(url: string): void;
  sources?: FedSources;
}

/**
 * The addresses media elements play a served file from. Over http(s) that is the file's own path,
 * streamed in ranges. The desktop window serves the page on the app's own scheme, which its media
 * player (GStreamer) has no source for: there each file is read whole once and played from an
 * object address shared by every element on it (the reel's three files are about 3.5 MB), or, for
 * the types in `FED_TYPES`, appended to a media source of each element's own.
 */
export class MediaAddresses {
  private readonly files = new Map<string, Promise<Blob>>();
  private readonly shared = new Map<string, string>();
  private readonly fed: string[] = [];
  /** Counts releases: a read that lands after one assigns nothing. */
  private era = 0;

  constructor(private readonly deps: MediaAddressDeps) {}

  /** Whether elements can be given the path itself. */
  streamed(): boolean {
    return STREAMED_SCHEMES.has(this.deps.protocol);
  }

  /** Points an element at a file; a file that can't be read leaves the element without a source. */
  assign(element: { src: string }, path: string): void {
    if (this.streamed()) {
      element.src = path;
      return;
    }
    const era = this.era;
    this.file(path).then(
      (file) => {
        if (era !== this.era) return;
        const sources = this.fedSources(file.type);
        element.src = sources ? this.feed(sources, file) : this.sharedAddress(path, file);
      },
      () => undefined,
    );
  }

  /** A file's bytes, read once; a failed read is forgotten. */
  private file(path: string): Promise<Blob> {
    let file = this.files.get(path);
    if (!file) {
      file = this.deps.fetch(path).then((res) => {
        if (!res.ok) throw new Error(`${path}: ${res.status}`);
        return res.blob();
      });
      file.catch(() => this.files.delete(path));
      this.files.set(path, file);
    }
    return file;
  }

  /** The media sources a file of `type` is fed through, or null when it plays from an address. */
  private fedSources(type: string): FedSources | null {
    const sources = this.deps.sources;
    return sources && FED_TYPES.has(type) && sources.isTypeSupported(type) ? sources : null;
  }

  /** The one object address of a file's bytes. */
  private sharedAddress(path: string, file: Blob): string {
    let url = this.shared.get(path);
    if (url === undefined) {
      url = this.deps.objectUrl(file);
      this.shared.set(path, url);
    }
    return url;
  }

  /**
   * A media source of its own for one element, given the file's bytes once it opens and ended
   * after them. A refused append leaves the element to fail as a medium it cannot play.
   */
  private feed(sources: FedSources, file: Blob): string {
    const source = sources.create();
    source.addEventListener(
      'sourceopen',
      () => {
        void file.arrayBuffer().then((bytes) => {
          try {
            const buffer = source.addSourceBuffer(file.type);
            buffer.addEventListener('updateend', () => source.endOfStream(), { once: true });
            buffer.appendBuffer(bytes);
          } catch {
            // The element reports the failure itself: it never gets data.
          }
        });
      },
      { once: true },
    );
    const url = this.deps.objectUrl(source);
    this.fed.push(url);
    return url;
  }

  /** Gives back every address made (elements on them stop having data). */
  release(): void {
    for (const url of [...this.shared.values(), ...this.fed.splice(0)]) this.deps.revoke(url);
    this.shared.clear();
    this.files.clear();
    this.era += 1;
  }
}

/** The page's media sources, when it has `MediaSource`. */
function pageFedSources(): FedSources | undefined {
  if (typeof MediaSource === 'undefined') return undefined;
  return {
    isTypeSupported: (type) => MediaSource.isTypeSupported(type),
    create: () => new MediaSource(),
  };
}

/** Media addresses for this page. */
export function pageMediaAddresses(): MediaAddresses {
  return new MediaAddresses({
    protocol: location.protocol,
    fetch: (...a) => fetch(...a),
    objectUrl: (source) => URL.createObjectURL(source as Blob | MediaSource),
    revoke: (url) => URL.revokeObjectURL(url),
    sources: pageFedSources(),
  });
}

/** Where the reel's media are served. */
export const MEDIA = {
  film: '/survey/media/reel.mp4',
  music: '/survey/media/music.mp3',
  effects: '/survey/media/reel-sfx.m4a',
} as const;
