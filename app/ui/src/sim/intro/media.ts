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

/** Where the reel's media are served. */
export const MEDIA = {
  film: '/survey/media/reel.mp4',
  music: '/survey/media/music.mp3',
  effects: '/survey/media/reel-sfx.m4a',
} as const;
