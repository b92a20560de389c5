// The part of a media element the reel drives: the page passes audio and video elements, tests
// pass fakes (`testing.ts`).

export interface ReelMedia {
  currentTime: number;
  readonly paused: boolean;
  volume: number;
  muted: boolean;
  playbackRate: number;
  readonly readyState: number;
  readonly duration: number;
  play(): Promise<void>;
  pause(): void;
  addEventListener(type: string, fn: () => void, options?: { once?: boolean }): void;
  removeEventListener(type: string, fn: () => void): void;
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

export interface MediaAddressDeps {
  /** The page's scheme, `location.protocol`. */
  protocol: string;
  fetch: typeof fetch;
  objectUrl(blob: Blob): string;
  revoke(url: string): void;
}

/**
 * The addresses media elements play a served file from. Over http(s) that is the file's own path,
 * streamed in ranges. The desktop window serves the page on the app's own scheme, which its media
 * player (GStreamer) has no source for: there each file is read whole once and played from an
 * object address shared by every element on it (the reel's three files are about 3.5 MB).
 */
export class MediaAddresses {
  private readonly kept = new Map<string, Promise<string>>();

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
    this.address(path).then(
      (url) => {
        element.src = url;
      },
      () => undefined,
    );
  }

  /** The object address of a file's bytes, read once; a failed read is forgotten. */
  private address(path: string): Promise<string> {
    let url = this.kept.get(path);
    if (!url) {
      url = this.deps
        .fetch(path)
        .then((res) => {
          if (!res.ok) throw new Error(`${path}: ${res.status}`);
          return res.blob();
        })
        .then((blob) => this.deps.objectUrl(blob));
      url.catch(() => this.kept.delete(path));
      this.kept.set(path, url);
    }
    return url;
  }

  /** Gives back every object address made (elements on them stop having data). */
  release(): void {
    for (const url of this.kept.values())
      url.then(
        (u) => this.deps.revoke(u),
        () => undefined,
      );
    this.kept.clear();
  }
}

/** Media addresses for this page. */
export function pageMediaAddresses(): MediaAddresses {
  return new MediaAddresses({
    protocol: location.protocol,
    fetch: (...a) => fetch(...a),
    objectUrl: (blob) => URL.createObjectURL(blob),
    revoke: (url) => URL.revokeObjectURL(url),
  });
}

/** Where the reel's media are served. */
export const MEDIA = {
  film: '/survey/media/reel.mp4',
  music: '/survey/media/music.mp3',
  effects: '/survey/media/reel-sfx.m4a',
} as const;
