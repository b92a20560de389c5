// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { NETWORK_ERROR_TEXT } from '../lib/api';
import {
  createFeedbackClient,
  feedbackErrorText,
  screenshotUrl,
  TOO_FAST_TEXT,
  type FeedbackClient,
  type FeedbackThread,
} from './api';
import { attachBadge, badgeText, createUnreadStore } from './badge';
import { HOW_TOS, stepText } from './howtos';
import { DEVICE_KEY, feedbackDeviceId, feedbackPlatform } from './device';
import { openFeedbackDialog, type FeedbackDeps } from './dialog';
import { filterGlossary, GLOSSARY } from './glossary';
import { prepareScreenshot, SCREENSHOT_LIMIT, type ImageOps } from './screenshot';
import { presenceSentence, titleOf } from './texts';

const MB = 1024 * 1024;

describe('device, platform and service calls', () => {
  it('keeps a well-formed device id and replaces anything else with 43 characters', () => {
    const store = new Map<string, string>();
    const box = {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => void store.set(k, v),
    };
    store.set(DEVICE_KEY, 'a'.repeat(20)); // too short
    const fresh = feedbackDeviceId(box, (b) => b.fill(251));
    expect(fresh).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(store.get(DEVICE_KEY)).toBe(fresh);
    store.set(DEVICE_KEY, 'k'.repeat(40));
    expect(feedbackDeviceId(box)).toBe('k'.repeat(40));
    expect(feedbackDeviceId(null)).toBe('');
  });

  it.each([
    [false, 'Mozilla/5.0 (X11; Linux x86_64)', 'web'],
    [true, 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', 'linux'],
    [true, 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'windows'],
    [true, 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5)', 'mac'],
    [true, 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', 'mac'], // the Mac rule comes first
    [true, 'Mozilla/5.0 (Linux; Android 14)', 'mobile'],
  ])('platform of desktop=%s %s is %s', (desktop, ua, word) => {
    expect(feedbackPlatform(desktop, ua)).toBe(word);
  });

  it('sends the device header, the token only when signed in, and reads failures by their rules', async () => {
    const seen: { url: string; headers: Record<string, string> }[] = [];
    let answer: Response = new Response('{"unread":0,"threads":[]}', { status: 200 });
    let token: string | null = null;
    const client = createFeedbackClient({
      base: () => 'https://svc.example',
      deviceId: () => 'd'.repeat(43),
      token: () => token,
      fetch: (url, init) => {
        seen.push({ url, headers: init.headers as Record<string, string> });
        return Promise.resolve(answer);
      },
    });
    await client.listFeedback();
    expect(seen[0].url).toBe('https://svc.example/api/v1/feedback');
    expect(seen[0].headers['X-Feedback-Device']).toBe('d'.repeat(43));
    expect(seen[0].headers.Authorization).toBeUndefined();
    token = 'tok';
    await client.getFeedbackTeam().catch(() => undefined);
    expect(seen[1].headers.Authorization).toBe('Bearer tok');

    answer = new Response('{"error":"slow down"}', { status: 429 });
    await expect(client.listFeedback()).rejects.toThrow(TOO_FAST_TEXT);
    // No 401 rule: a refused token is just a failure with the service's text.
    answer = new Response('{"error":"Not allowed"}', { status: 401 });
    await expect(client.listFeedback()).rejects.toThrow('Not allowed');
    expect(
      feedbackErrorText(
        422,
        '{"error":"invalid","details":["Body can\'t be blank","Kind is wrong"]}',
      ),
    ).toBe("Body can't be blank Kind is wrong");
    expect(feedbackErrorText(500, '<html>')).toBe('Request failed (500)');
    expect(feedbackErrorText(404, '<html>')).toBe('Request failed (404)');
  });

  it('a request that cannot be sent names the connection', async () => {
    const client = createFeedbackClient({
      base: () => 'https://svc.example',
      deviceId: () => '',
      fetch: () => Promise.reject(new TypeError('Failed to fetch')),
    });
    await expect(client.listFeedback()).rejects.toThrow(NETWORK_ERROR_TEXT);
    expect(NETWORK_ERROR_TEXT).toBe(
      "Can't reach Tarnwick right now. Check your connection and try again.",
    );
  });

  it.each([
    ['/api/v1/feedback/screenshots/1', 'https://svc.example/api/v1/feedback/screenshots/1'],
    ['https://svc.example/s/2.png', 'https://svc.example/s/2.png'],
    ['https://evil.example/s.png', null],
    ['//evil.example/s.png', null],
    ['http://svc.example/s.png', null], // another scheme is another origin
    ['javascript:alert(1)', null],
  ])('screenshot path %s resolves to %s', (path, want) => {
    expect(screenshotUrl('https://svc.example', path)).toBe(want);
  });

  it('fetches no screenshot from another host', async () => {
    const fetch = vi.fn();
    const client = createFeedbackClient({
      base: () => 'https://svc.example',
      deviceId: () => 'x'.repeat(43),
      fetch,
    });
    await expect(client.loadFeedbackScreenshot('https://evil.example/s.png')).rejects.toThrow(
      "Couldn't load that screenshot.",
    );
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('screenshots', () => {
  // A fake image pipeline: files carry their data URL and size; encoding reports the chosen format
  // with a length that stands for its byte size.
  function ops(
    encodedBytes: (type: string, quality?: number) => number,
  ): ImageOps & { drawn: string[] } {
    const drawn: string[] = [];
    return {
      drawn,
      readDataUrl: (file) =>
        (file as Blob & { dataUrl: string }).dataUrl
          ? Promise.resolve((file as Blob & { dataUrl: string }).dataUrl)
          : Promise.reject(new Error('unreadable')),
      decode: (url) =>
        url.startsWith('data:image/')
          ? Promise.resolve({ width: 5000, height: 3000, source: url })
          : Promise.reject(new Error('no')),
      encode: (_s, w, h, type, quality) => {
        drawn.push(`${type} ${w}x${h}${quality ? ' q' + quality : ''}`);
        return `data:${type};base64,` + 'A'.repeat(Math.ceil(encodedBytes(type, quality) / 0.75));
      },
    };
  }
  function file(type: string, bytes: number): Blob {
    const f = new Blob([], { type });
    Object.defineProperty(f, 'size', { value: bytes });
    Object.defineProperty(f, 'dataUrl', { value: `data:${type};base64,AAAA` });
    return f;
  }

  it('keeps small PNG, JPEG and WebP files and redraws the rest by the size rules', async () => {
    const small = ops(() => MB);
    expect(await prepareScreenshot(file('image/jpeg', MB), small)).toBe(
      'data:image/jpeg;base64,AAAA',
    );
    expect(small.drawn).toEqual([]);
    const gif = await prepareScreenshot(file('image/gif', MB), small);
    expect(gif.startsWith('data:image/png;')).toBe(true);
    expect(small.drawn).toEqual(['image/png 2400x1440']);

    // A 20 MB PNG whose redrawn PNG is still too big goes as JPEG; if that is too, at 0.6.
    const big = ops((type, q) =>
      type === 'image/png' ? 0.95 * SCREENSHOT_LIMIT : q === 0.85 ? 0.92 * SCREENSHOT_LIMIT : MB,
    );
    const out = await prepareScreenshot(file('image/png', 20 * MB), big);
    expect(out.startsWith('data:image/jpeg;')).toBe(true);
    expect(big.drawn).toEqual([
      'image/png 2400x1440',
      'image/jpeg 2400x1440 q0.85',
      'image/jpeg 2400x1440 q0.6',
    ]);
  });

  it('names a file that is no image', async () => {
    const bad = ops(() => MB);
    const f = new Blob([], { type: 'image/png' });
    Object.defineProperty(f, 'size', { value: 10 * MB });
    Object.defineProperty(f, 'dataUrl', { value: 'data:text/plain;base64,AAAA' });
    await expect(prepareScreenshot(f, bad)).rejects.toThrow(
      "That file isn't an image we can read.",
    );
  });
});

describe('how-tos', () => {
  it('name the palette key as the platform shows it, and no Mac key off a Mac', () => {
    const steps = HOW_TOS.flatMap((h) => h.steps);
    const palette = steps.find((s) => stepText(s, true).includes('⌘K'))!;
    expect(stepText(palette, true)).toBe(
      'Or press ⌘K (Ctrl+K on Windows and Linux) anywhere and type a county or state name.',
    );
    expect(stepText(palette, false)).toBe(
      'Or press Ctrl+K anywhere and type a county or state name.',
    );
    expect(steps.filter((s) => /[⌘⇧⌃]/.test(stepText(s, false)))).toEqual([]);
  });

  it('list every shortcut of the frame and the window, and a screenshot key on each system', () => {
    const text = (mac: boolean) =>
      HOW_TOS.flatMap((h) => h.steps.map((s) => stepText(s, mac))).join('\n');
    for (const key of [
      'Ctrl+K',
      'Ctrl+1 to Ctrl+9',
      'Ctrl+plus',
      'Ctrl+minus',
      'Ctrl+0',
      'F11',
      'Ctrl+W',
      'Ctrl+Q',
      'Esc',
    ]) {
      expect(text(false), key).toContain(key);
    }
    for (const key of ['⌘K', '⌘1 to ⌘9']) expect(text(true), key).toContain(key);
    const shots = HOW_TOS.find((h) => h.question.includes('screenshot'))!.steps.map((s) =>
      stepText(s, false),
    );
    for (const system of ['Mac:', 'Windows:', 'Linux:']) {
      expect(
        shots.some((s) => s.startsWith(system)),
        system,
      ).toBe(true);
    }
  });
});

describe('texts, badge and glossary', () => {
  it('titles a message by its first line, 200 characters at most', () => {
    expect(titleOf('  Map broke  \nsecond line')).toBe('Map broke');
    expect(titleOf('x'.repeat(250))).toHaveLength(200);
  });

  it.each([
    [null, null],
    [{ team: [], tavry: false }, null],
    [
      { team: [{ name: 'Orlan', online: true }], tavry: true },
      'Orlan is online now. Brannoc, our AI help desk, answers right away, and replies usually come in minutes.',
    ],
    [
      {
        team: [
          { name: 'Brannoc', online: true },
          { name: 'Orlan', online: true },
        ],
        tavry: false,
      },
      'Brannoc and Orlan are online now. Replies usually come in minutes.',
    ],
    [
      { team: [{ name: 'Orlan', online: false }], tavry: true },
      'Brannoc, our AI help desk, answers right away. The real Brannoc and Orlan read every conversation and follow up.',
    ],
    [
      { team: [{ name: 'Orlan', online: false }], tavry: false },
      "Brannoc and Orlan are away right now. They'll reply here as soon as they're back.",
    ],
  ])('presence %j reads %s', (p, want) => {
    expect(presenceSentence(p)).toBe(want);
  });

  it('shows 0, 9 and 10 unread as nothing, "9" and "9+" and marks the button', async () => {
    expect([0, 9, 10].map(badgeText)).toEqual(['', '9', '9+']);
    let unread = 10;
    const store = createUnreadStore(() => Promise.resolve({ unread }));
    const button = document.createElement('button');
    attachBadge(button, store);
    await store.refresh();
    expect(button.querySelector('.unread-badge')?.textContent).toBe('9+');
    expect(button.classList.contains('has-unread')).toBe(true);
    unread = 0;
    await store.refresh();
    expect((button.querySelector('.unread-badge') as HTMLElement).hidden).toBe(true);
    expect(button.classList.contains('has-unread')).toBe(false);
    // A failed refresh keeps the last count; opening a read thread never goes below 0.
    store.set(3);
    const failing = createUnreadStore(() => Promise.reject(new Error('offline')));
    failing.set(2);
    await failing.refresh();
    expect(failing.get()).toBe(2);
    failing.set(0);
    failing.markOneRead();
    expect(failing.get()).toBe(0);
  });

  it('filters the glossary by term or definition', () => {
    expect(GLOSSARY).toHaveLength(26);
    expect(filterGlossary('stripes').map((t) => t.term)).toEqual(['Fill-in (striped)']);
    expect(filterGlossary('  ZZZ ')).toEqual([]);
    expect(filterGlossary('')).toHaveLength(26);
  });
});

const HOSTILE = [
  '<img src=x onerror="window.__pwned=1">',
  '<script>window.__pwned=1</script>',
  '[x](javascript:alert(1))',
  '" onmouseover="x',
];

function thread(over: Partial<FeedbackThread> = {}): FeedbackThread {
  return {
    id: 7,
    reference: 'B-7',
    kind: 'bug',
    title: HOSTILE[0],
    status: 'received',
    status_label: HOSTILE[1],
    open: true,
    last_author: 'team',
    unread: false,
    created_at: '2026-12-15T10:00:00Z',
    last_message_at: '2026-12-15T10:00:00Z',
    messages: [
      { id: 'r7', author: 'user', body: HOSTILE[0] + '\nmore', created_at: '2026-12-15T10:00:00Z' },
      {
        id: 8,
        author: 'team',
        author_name: HOSTILE[3],
        body: HOSTILE[2],
        created_at: '2026-12-15T11:00:00Z',
      },
      { id: 9, author: 'status', body: HOSTILE[1], created_at: '2026-12-15T11:00:00Z' },
    ],
    ...over,
  };
}

describe('the feedback dialog', () => {
  let client: { [K in keyof FeedbackClient]: Mock<FeedbackClient[K]> };
  let close: () => void = () => undefined;

  function deps(): FeedbackDeps {
    return {
      client,
      unread: createUnreadStore(() => Promise.resolve({ unread: 0 })),
      signedIn: () => false,
      platform: () => 'linux',
      version: () => Promise.resolve('0.1.8'),
      theme: () => 'light',
      hintPlatform: 'other',
      finePointer: true,
      now: () => new Date('2026-12-16T12:00:00Z'),
    };
  }
  const flush = () => new Promise((r) => setTimeout(r, 0));
  const q = <T extends Element = HTMLElement>(sel: string) => document.querySelector<T>(sel)!;

  beforeEach(() => {
    client = {
      listFeedback: vi.fn<FeedbackClient['listFeedback']>(() =>
        Promise.resolve({ unread: 0, threads: [thread()] }),
      ),
      getFeedbackThread: vi.fn<FeedbackClient['getFeedbackThread']>(() =>
        Promise.resolve(thread()),
      ),
      sendFeedback: vi.fn<FeedbackClient['sendFeedback']>(() =>
        Promise.reject(new Error('unused')),
      ),
      replyFeedback: vi.fn<FeedbackClient['replyFeedback']>(() =>
        Promise.reject(new Error('unused')),
      ),
      getFeedbackTeam: vi.fn<FeedbackClient['getFeedbackTeam']>(() =>
        Promise.resolve({ team: [{ name: HOSTILE[0], online: true }], tavry: true }),
      ),
      loadFeedbackScreenshot: vi.fn<FeedbackClient['loadFeedbackScreenshot']>(() =>
        Promise.reject(new Error('no')),
      ),
    };
  });
  afterEach(() => {
    close();
    vi.useRealTimers();
    document.body.replaceChildren();
  });

  it('shows every text from the service as text and adds no element of its own', async () => {
    close = openFeedbackDialog(deps(), null, { thread: 7 });
    await flush();
    await flush();
    const root = q('.fb');
    expect(root.querySelectorAll('script, .fb img:not(.fb-face):not(.fb-shot-img)').length).toBe(0);
    expect(root.querySelectorAll('a[href^="javascript"]').length).toBe(0);
    for (const text of HOSTILE) expect(root.textContent).toContain(text);
    expect((window as unknown as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('refuses an empty new message with its own words', async () => {
    close = openFeedbackDialog(deps(), 'bug');
    await flush();
    q<HTMLButtonElement>('.fb-send').click();
    expect(q('.fb-error').textContent).toBe('Tell us a little about it first.');
    expect(client.sendFeedback).not.toHaveBeenCalled();
  });

  it('keeps the text after a refused send and titles the new thread by its first line', async () => {
    client.sendFeedback.mockRejectedValueOnce(new Error(TOO_FAST_TEXT));
    close = openFeedbackDialog(deps(), 'question', { page: '/help' });
    await flush();
    const text = q<HTMLTextAreaElement>('.fb-text');
    text.value = 'How do I move my plan?\nTo a new laptop.';
    q<HTMLButtonElement>('.fb-send').click();
    await flush();
    await flush();
    expect(q('.fb-error').textContent).toBe(TOO_FAST_TEXT);
    expect(text.value).toBe('How do I move my plan?\nTo a new laptop.');
    expect(client.sendFeedback.mock.calls[0][0]).toMatchObject({
      kind: 'question',
      title: 'How do I move my plan?',
      page: '/help',
      platform: 'linux',
      app_version: '0.1.8',
    });
  });

  it.each([
    [
      'an opening message of any id',
      [{ id: 41, author: 'user', body: 'It froze', created_at: '2026-12-16T11:59:00Z' }],
      false,
    ],
    ['no opening message', [], false],
    ['no opening message, with the assistant typing', [], true],
  ] as const)('confirms a send whose answer has %s', async (_why, messages, pending) => {
    client.sendFeedback.mockResolvedValueOnce(
      thread({ messages: [...messages], tavry_pending: pending, last_author: 'user' }),
    );
    close = openFeedbackDialog(deps(), 'bug');
    await flush();
    q<HTMLTextAreaElement>('.fb-text').value = 'It froze';
    q<HTMLButtonElement>('.fb-send').click();
    await flush();
    await flush();
    const line = q('.fb-sent');
    expect(line.textContent).toBe('Sent as B-7. Brannoc or Orlan will reply right here.');
    // After the opening message when there is one, and before the typing bubble.
    const before = line.previousElementSibling;
    if (messages.length) expect(before?.textContent).toContain('It froze');
    else expect(before).toBeNull();
    expect(line.nextElementSibling?.classList.contains('fb-typing') ?? false).toBe(pending);
  });

  it('stops watching for the assistant after 31 checks', async () => {
    vi.useFakeTimers();
    client.getFeedbackThread.mockImplementation(() =>
      Promise.resolve(thread({ tavry_pending: true, last_author: 'user' })),
    );
    close = openFeedbackDialog(deps(), null, { thread: 7 });
    const calls = () => client.getFeedbackThread.mock.calls.length;
    // Checks at 2 s, then every 2.5 s: the 31st at 77 s. The 45 s refresh also fetches once.
    await vi.advanceTimersByTimeAsync(76990);
    const before = calls();
    expect(before).toBe(1 + 30 + 1); // opening, 30 checks, one refresh
    await vi.advanceTimersByTimeAsync(20);
    expect(calls()).toBe(before + 1); // the 31st check
    await vi.advanceTimersByTimeAsync(12000); // to 89 s: no 32nd check, no refresh yet
    expect(calls()).toBe(before + 1);
  });
});
