import { describe, expect, it, vi } from 'vitest';
import { MediaAddresses, type FedBuffer, type FedSource, type MediaAddressDeps } from './media';

/** Types the fake page's fetch answers by a path's ending. */
const TYPES: Record<string, string> = { mp3: 'audio/mpeg', mp4: 'video/mp4' };

/** A media source that records what it is given; `open` fires its sourceopen. */
class FakeSource implements FedSource {
  readonly appended: string[] = [];
  types: string[] = [];
  ended = 0;
  private opened: (() => void) | null = null;
  private updated: (() => void) | null = null;
  addEventListener(_type: 'sourceopen', fn: () => void) {
    this.opened = fn;
  }
  addSourceBuffer(type: string): FedBuffer {
    this.types.push(type);
    return {
      appendBuffer: (data) => {
        this.appended.push(new TextDecoder().decode(data));
        queueMicrotask(() => this.updated?.());
      },
      addEventListener: (type, fn) => {
        if (type === 'updateend') this.updated = fn;
      },
    };
  }
  endOfStream() {
    this.ended += 1;
  }
  open() {
    this.opened?.();
  }
}

/**
 * Deps on a page of `protocol` whose fetch answers from `bodies` (a missing path is a 404), with
 * media sources that take MP3 when `fed` is set.
 */
function deps(protocol: string, bodies: Record<string, string>, fed = false) {
  let made = 0;
  const sources: FakeSource[] = [];
  const d: MediaAddressDeps = {
    protocol,
    fetch: vi.fn((path: RequestInfo | URL) => {
      const body = bodies[String(path)];
      const type = TYPES[String(path).split('.').pop() ?? ''] ?? 'application/octet-stream';
      return Promise.resolve(
        body === undefined
          ? new Response('', { status: 404 })
          : new Response(body, { headers: { 'content-type': type } }),
      );
    }),
    objectUrl: vi.fn((s: Blob | FedSource) =>
      s instanceof FakeSource ? `blob:fed/${sources.length}` : `blob:reel/${(made += 1)}`,
    ),
    revoke: vi.fn(),
    sources: fed
      ? {
          isTypeSupported: (type) => type === 'audio/mpeg',
          create: () => {
            const s = new FakeSource();
            sources.push(s);
            return s;
          },
        }
      : undefined,
  };
  return { d, sources };
}

const settle = () => new Promise((done) => setTimeout(done, 0));

describe('media addresses', () => {
  it.each([
    ['http:', true],
    ['https:', true],
    ['tarnwick:', false],
    ['file:', false],
  ])('a page on %s streams the path itself: %s', (protocol, streamed) => {
    expect(new MediaAddresses(deps(protocol, {}).d).streamed()).toBe(streamed);
  });

  it('over http an element gets the path and nothing is read', () => {
    const { d } = deps('http:', { '/a.mp3': 'x' });
    const el = { src: '' };
    new MediaAddresses(d).assign(el, '/a.mp3');
    expect(el.src).toBe('/a.mp3');
    expect(d.fetch).not.toHaveBeenCalled();
  });

  it("on the app's own scheme a file is read once and its object address shared", async () => {
    const { d } = deps('tarnwick:', { '/a.mp3': 'x' });
    const media = new MediaAddresses(d);
    const one = { src: '' };
    const two = { src: '' };
    media.assign(one, '/a.mp3');
    media.assign(two, '/a.mp3');
    await settle();
    expect(one.src).toBe('blob:reel/1');
    expect(two.src).toBe('blob:reel/1');
    expect(d.fetch).toHaveBeenCalledTimes(1);
    media.release();
    await settle();
    expect(d.revoke).toHaveBeenCalledWith('blob:reel/1');
  });

  it('a file that cannot be read leaves the element alone and is asked again next time', async () => {
    const bodies: Record<string, string> = {};
    const { d } = deps('tarnwick:', bodies);
    const media = new MediaAddresses(d);
    const el = { src: '' };
    media.assign(el, '/a.mp3');
    await settle();
    expect(el.src).toBe('');
    bodies['/a.mp3'] = 'x';
    media.assign(el, '/a.mp3');
    await settle();
    expect(el.src).toBe('blob:reel/1');
    expect(d.fetch).toHaveBeenCalledTimes(2);
  });

  it('an MP3 is fed to each element through its own media source; other files share an address', async () => {
    const { d, sources } = deps('tarnwick:', { '/a.mp3': 'tune', '/f.mp4': 'film' }, true);
    const media = new MediaAddresses(d);
    const one = { src: '' };
    const two = { src: '' };
    const film = { src: '' };
    media.assign(one, '/a.mp3');
    media.assign(two, '/a.mp3');
    media.assign(film, '/f.mp4');
    await settle();
    expect([one.src, two.src, film.src]).toEqual(['blob:fed/1', 'blob:fed/2', 'blob:reel/1']);
    expect(d.fetch).toHaveBeenCalledTimes(2);
    // Nothing is appended before the source opens; then the whole file once, and the stream ends.
    expect(sources[0].appended).toEqual([]);
    for (const s of sources) s.open();
    await settle();
    for (const s of sources) {
      expect(s.types).toEqual(['audio/mpeg']);
      expect(s.appended).toEqual(['tune']);
      expect(s.ended).toBe(1);
    }
    media.release();
    expect(vi.mocked(d.revoke).mock.calls.flat().sort()).toEqual([
      'blob:fed/1',
      'blob:fed/2',
      'blob:reel/1',
    ]);
  });

  it('without media sources an MP3 plays from the shared object address', async () => {
    const { d } = deps('tarnwick:', { '/a.mp3': 'tune' });
    const el = { src: '' };
    new MediaAddresses(d).assign(el, '/a.mp3');
    await settle();
    expect(el.src).toBe('blob:reel/1');
  });

  it('a read that lands after the release assigns and keeps nothing', async () => {
    const { d } = deps('tarnwick:', { '/f.mp4': 'film' });
    const media = new MediaAddresses(d);
    const el = { src: '' };
    media.assign(el, '/f.mp4');
    media.release();
    await settle();
    expect(el.src).toBe('');
    expect(d.objectUrl).not.toHaveBeenCalled();
  });
});
