// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import type { TextStore } from '../design/document';
import { soundSwitches } from './settings';
import { CaptionBox, GuideVoice, TTS_PATH, speechCache, type LineAudio } from './speak';
import { FakeMedia, fakeClock } from './testing';

const audioAnswer = () =>
  new Response(new Uint8Array([1, 2, 3]), { headers: { 'content-type': 'audio/ogg' } });

/** A fetch whose answers the test hands out one call at a time. */
function heldFetch() {
  const calls: { body: string; answer: (r: Response | Error) => void }[] = [];
  const fetchFn = vi.fn(
    (_url: RequestInfo | URL, init?: RequestInit) =>
      new Promise<Response>((resolve, reject) =>
        calls.push({
          body: String(init?.body),
          answer: (r) => (r instanceof Error ? reject(r) : resolve(r)),
        }),
      ),
  );
  return { fetchFn: fetchFn as unknown as typeof fetch, calls, spy: fetchFn };
}

const textOf = (c: { body: string }) => (JSON.parse(c.body) as { text: string }).text;
const settle = () => new Promise((r) => setTimeout(r, 0));

describe('speakLine', () => {
  it("asks once per text, at the host's speech path with the text as JSON", async () => {
    const { fetchFn, calls, spy } = heldFetch();
    let n = 0;
    const speak = speechCache({ fetch: fetchFn, objectUrl: () => `blob:line-${++n}` });
    const first = speak('Here is your homestead.');
    const second = speak('Here is your homestead.');
    await settle();
    expect(calls).toHaveLength(1);
    expect(spy.mock.calls[0][0]).toBe(TTS_PATH);
    expect(spy.mock.calls[0][1]?.method).toBe('POST');
    expect(JSON.parse(calls[0].body)).toEqual({ text: 'Here is your homestead.' });
    calls[0].answer(audioAnswer());
    expect(await first).toBe('blob:line-1');
    expect(await second).toBe('blob:line-1');
    expect(await speak('Here is your homestead.')).toBe('blob:line-1');
    expect(calls).toHaveLength(1);
  });

  it.each([
    [
      'a server error',
      () => new Response('no', { status: 500, headers: { 'content-type': 'audio/ogg' } }),
    ],
    [
      'a page instead of audio',
      () => new Response('<html>', { headers: { 'content-type': 'text/html' } }),
    ],
    ['a failed request', () => new Error('offline')],
  ])('after %s gives nothing and asks again next time', async (_name, answer) => {
    const { fetchFn, calls } = heldFetch();
    const speak = speechCache({ fetch: fetchFn, objectUrl: () => 'blob:again' });
    const first = speak('Out back, the rain tanks.');
    await settle();
    calls[0].answer(answer());
    expect(await first).toBeUndefined();
    const second = speak('Out back, the rain tanks.');
    await settle();
    expect(calls).toHaveLength(2);
    calls[1].answer(audioAnswer());
    expect(await second).toBe('blob:again');
  });

  it('keeps two requests in flight and starts the next in order as a slot frees', async () => {
    const { fetchFn, calls } = heldFetch();
    const speak = speechCache({ fetch: fetchFn, objectUrl: () => 'blob:x' });
    const lines = ['one', 'two', 'three', 'four'].map((t) => speak(t));
    await settle();
    expect(calls.map(textOf)).toEqual(['one', 'two']);
    calls[1].answer(new Error('down'));
    await settle();
    expect(calls.map(textOf)).toEqual(['one', 'two', 'three']);
    calls[0].answer(audioAnswer());
    calls[2].answer(audioAnswer());
    await settle();
    expect(calls).toHaveLength(4);
    calls[3].answer(audioAnswer());
    expect(await Promise.all(lines)).toEqual(['blob:x', undefined, 'blob:x', 'blob:x']);
  });
});

function memoryStore(): TextStore {
  const map = new Map<string, string>();
  return {
    get: (k) => map.get(k) ?? null,
    set: (k, v) => void map.set(k, v),
    remove: (k) => void map.delete(k),
  };
}

/** A voice over fakes: `url` is what the host answers (nothing: no speech). */
function voiceRig(url: string | undefined, duration = Infinity) {
  const { clock, advance, attach } = fakeClock();
  const box = new CaptionBox(document);
  const ducks: [number, number | undefined][] = [];
  const switches = soundSwitches(memoryStore());
  const media = new FakeMedia();
  media.duration = duration;
  attach(media);
  const release = vi.fn();
  const voice = new GuideVoice({
    box,
    music: { duck: (level, ms) => void ducks.push([level, ms]) },
    clock,
    speak: () => Promise.resolve(url),
    switches,
    audio: (): LineAudio => ({ media, release }),
  });
  return { voice, box, ducks, switches, media, release, advance };
}

const THIRTEEN = 'Here is your homestead, Wren. Rolling hills, good rain, and a long season.';

describe('a spoken line', () => {
  it('without speech paces the caption to its reading time, word by word', async () => {
    const { voice, box, advance } = voiceRig(undefined);
    const ms = await voice.play(THIRTEEN);
    expect(ms).toBe(5000);
    const words = [...box.text.querySelectorAll('.tw-caption-word')];
    expect(words).toHaveLength(13);
    expect(box.root.hidden).toBe(false);
    expect(box.portrait.classList.contains('speaking')).toBe(true);
    const step = (0.92 * 5000) / 13;
    const lit = () => words.filter((w) => w.classList.contains('lit')).length;
    advance(0);
    expect(lit()).toBe(1);
    advance(step * 4 - 1);
    expect(lit()).toBe(4);
    advance(1);
    expect(lit()).toBe(5);
    advance(5000);
    expect(lit()).toBe(13);
  });

  it('lights words no faster than 60 ms apart', async () => {
    const { voice, box, advance } = voiceRig('blob:short', 0.5);
    const line = Array.from({ length: 40 }, (_, i) => `w${i}`).join(' ');
    expect(await voice.play(line)).toBe(500);
    const words = [...box.text.querySelectorAll('.tw-caption-word')];
    advance(60 * 3 - 1);
    expect(words.filter((w) => w.classList.contains('lit'))).toHaveLength(3);
  });

  it('shows "&", "<" and ">" as text', async () => {
    const { voice, box } = voiceRig(undefined);
    await voice.play('Beds & rows <b>here</b> > there');
    expect(box.text.querySelector('b')).toBeNull();
    expect(box.text.textContent).toBe('Beds & rows <b>here</b> > there');
  });

  it('with speech plays at its own length over ducked music, and brings the music back at the end', async () => {
    const { voice, box, ducks, media, advance } = voiceRig('blob:line', 3.2);
    expect(await voice.play(THIRTEEN)).toBe(3200);
    expect(media.paused).toBe(false);
    expect(box.portrait.classList.contains('speaking')).toBe(true);
    expect(ducks).toEqual([[0.08, 250]]);
    advance(3300);
    expect(box.portrait.classList.contains('speaking')).toBe(false);
    expect(ducks).toEqual([
      [0.08, 250],
      [0.35, 700],
    ]);
  });

  it('falls back to the reading time when the audio gives no duration within 2.5 s or fails', async () => {
    const late = voiceRig('blob:late');
    const playing = late.voice.play(THIRTEEN);
    await settle();
    late.advance(2500);
    expect(await playing).toBe(5000);

    const broken = voiceRig('blob:broken');
    const failing = broken.voice.play('Short line.');
    await settle();
    broken.media.emit('error');
    expect(await failing).toBe(2600);
  });

  it('mutes the voice at once when the mute goes on mid-line, and lets go after the line', async () => {
    const { voice, switches, media, advance } = voiceRig('blob:line', 2);
    await voice.play(THIRTEEN);
    expect(media.muted).toBe(false);
    switches.setMuted(true);
    expect(media.muted).toBe(true);
    switches.setMuted(false);
    expect(media.muted).toBe(false);
    advance(2100);
    switches.setMuted(true);
    expect(media.muted).toBe(false);
  });

  it('starts muted when the mute is on, and releases the audio unplayed when stopped meanwhile', async () => {
    const muted = voiceRig('blob:line', 2);
    muted.switches.setMuted(true);
    await muted.voice.play(THIRTEEN);
    expect(muted.media.muted).toBe(true);

    const stopped = voiceRig('blob:line');
    let halt = false;
    const playing = stopped.voice.play(THIRTEEN, () => halt);
    await settle();
    halt = true;
    stopped.media.duration = 2;
    stopped.media.emit('loadedmetadata');
    expect(await playing).toBe(2000);
    expect(stopped.release).toHaveBeenCalledOnce();
    expect(stopped.media.plays).toBe(0);
    expect(stopped.ducks).toEqual([]);
  });
});
