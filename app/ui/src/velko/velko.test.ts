// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { UNREADABLE_REPLY_TEXT, UnreadableReply } from '../lib/api';
import { setSession, signOut } from '../lib/session';
import {
  BUSY_TEXT,
  OFF_TEXT,
  OutOfMessages,
  sendVelkoMessage,
  TOO_MANY_TEXT,
  UNREACHABLE_TEXT,
  type VelkoClient,
  type VelkoUsage,
} from './api';
import { SIGN_IN_TEXT } from './data';
import { mountHelpDock } from './dock';
import { appendInline, renderMarkdown, secureUrl } from './markdown';
import { meterParts, outOfMessagesText, Velko } from './page';
import { chooseVoice, dictate, MIC_BLOCKED_TEXT, sentences, speechText } from './speech';
import { MODEL_FAILED_TEXT, openModelViewer } from './viewer';

const HOSTILE = [
  '<img src=x onerror="window.__pwned=1">',
  '<script>window.__pwned=1</script>',
  '[x](javascript:alert(1))',
  'say "hi" & <b>bye</b>',
];

function html(content: string): HTMLDivElement {
  const div = document.createElement('div');
  div.appendChild(renderMarkdown(content));
  return div;
}

describe('answers as DOM', () => {
  it('shows hostile text literally and adds no element of its own', () => {
    const div = html(HOSTILE.join('\n'));
    expect(div.querySelectorAll('img, script, b, a').length).toBe(0);
    expect(div.textContent).toBe(HOSTILE.join(''));
  });

  it.each([
    ['1) a\n- b', '<ol><li>a</li></ol><ul><li>b</li></ul>'],
    ['- a\n- b\n\n- c', '<ul><li>a</li><li>b</li></ul><ul><li>c</li></ul>'],
    ['## Title\nplain **bold** text', '<p>Title</p><p>plain <strong>bold</strong> text</p>'],
    ['[x](http://a.example)', '<p>[x](http://a.example)</p>'],
    [
      '[x](https://a.example)',
      '<p><a href="https://a.example/" target="_blank" rel="noopener noreferrer">x</a></p>',
    ],
    [
      'see (https://b.example/p) now',
      '<p>see (<a href="https://b.example/p" target="_blank" rel="noopener noreferrer">https://b.example/p</a>) now</p>',
    ],
  ])('%j renders %s', (content, want) => {
    expect(html(content).innerHTML).toBe(want);
  });

  // The marks a pattern would find, read in one pass: the same nodes as the pattern on any mix of
  // the marks' pieces, and lines of unclosed marks in time proportional to their length (the
  // pattern took 26 s over 100,000 "[a](").
  const PATTERN = /\*\*(.+?)\*\*|\[([^\]]+)\]\(([^)\s]+)\)|(^|[\s(])(https:\/\/[^\s)]+)/g;
  function byPattern(text: string): string {
    let out = '';
    let last = 0;
    for (const m of text.matchAll(PATTERN)) {
      out += text.slice(last, m.index);
      last = m.index + m[0].length;
      if (m[1] !== undefined) {
        out += `<b>${byPattern(m[1])}</b>`;
      } else if (m[2] !== undefined) {
        const href = secureUrl(m[3]);
        out += href ? `<a ${href}>${m[2]}</a>` : m[0];
      } else {
        const href = secureUrl(m[5]);
        out += m[4] + (href ? `<a ${href}>${m[5]}</a>` : m[5]);
      }
    }
    return out + text.slice(last);
  }
  function byScanner(node: Node): string {
    let out = '';
    for (const c of Array.from(node.childNodes)) {
      if (c instanceof HTMLAnchorElement) out += `<a ${c.href}>${c.textContent}</a>`;
      else if (c instanceof HTMLElement) out += `<b>${byScanner(c)}</b>`;
      else out += c.textContent;
    }
    return out;
  }

  it('finds the marks a pattern finds, on any mix of their pieces', () => {
    const pieces = ['**', '*', '[', ']', '(', ')', ' ', 'https://', 'a', 'x.example'];
    let seed = 7;
    const next = () => (seed = (seed * 48271) % 2147483647);
    for (let n = 0; n < 3000; n++) {
      let text = '';
      const len = 1 + (next() % 12);
      for (let i = 0; i < len; i++) text += pieces[next() % pieces.length];
      const line = document.createElement('p');
      appendInline(document, line, text);
      expect(byScanner(line), text).toBe(byPattern(text));
    }
  });

  it.each([
    ['[a](', 100_000],
    ['[a]( ', 100_000],
    ['[', 400_000],
  ])('reads %j repeated %i times as plain text', (piece, times) => {
    const text = 'x' + piece.repeat(times);
    const div = html(text);
    expect(div.querySelectorAll('a, strong').length).toBe(0);
    expect(div.textContent).toBe(text);
  });
});

describe('sending a message', () => {
  const usage: VelkoUsage = {
    plan_label: 'Free',
    used: 25,
    monthly_limit: 25,
    bonus_messages: 0,
    remaining: 0,
    resets_at: '2026-12-01T00:00:00Z',
  };
  afterEach(() => signOut());

  it.each([
    [503, '{"error":"velko_busy"}', BUSY_TEXT],
    [503, 'not json', OFF_TEXT],
    [429, '{}', TOO_MANY_TEXT],
    [500, '{"error":"Boom"}', 'Boom'],
    [500, '', UNREACHABLE_TEXT],
    [500, '<html>Bad gateway</html>', UNREACHABLE_TEXT],
    [418, '{"shape":"other"}', 'Request failed (418)'],
  ])('status %i with %s fails with %s', async (status, body, text) => {
    const fetch = () => Promise.resolve(new Response(body, { status }));
    await expect(sendVelkoMessage('hi', null, 'linux', () => 'https://svc', fetch)).rejects.toThrow(
      text,
    );
  });

  it('reads 402 as out of messages, 401 as an ended session, and no answer as unreachable', async () => {
    const out = sendVelkoMessage(
      'hi',
      7,
      'linux',
      () => 'https://svc',
      () =>
        Promise.resolve(
          new Response(JSON.stringify({ usage, conversation_id: 7 }), { status: 402 }),
        ),
    );
    await expect(out).rejects.toBeInstanceOf(OutOfMessages);
    await out.catch((e: OutOfMessages) =>
      expect([e.usage?.remaining, e.conversationId]).toEqual([0, 7]),
    );
    setSession({ token: 't', user: { id: 1, name: 'A' } });
    await expect(
      sendVelkoMessage(
        'hi',
        null,
        'linux',
        () => 'https://svc',
        () => Promise.resolve(new Response('{}', { status: 401 })),
      ),
    ).rejects.toThrow('Please sign in again.');
    expect(localStorage.getItem('tarnwick.session')).toBeNull();
    await expect(
      sendVelkoMessage(
        'hi',
        null,
        'linux',
        () => 'https://svc',
        () => Promise.reject(new TypeError('x')),
      ),
    ).rejects.toThrow(UNREACHABLE_TEXT);
  });

  it('meters the allowance', () => {
    expect(meterParts({ ...usage, used: 14, monthly_limit: 15, remaining: 1 })).toEqual({
      fill: (14 / 15) * 100,
      left: '1 message left',
    });
    expect(meterParts({ ...usage, used: 3, monthly_limit: 0, remaining: 0 })).toEqual({
      fill: 100,
      left: '0 messages left',
    });
    expect(outOfMessagesText('2026-12-01T12:00:00Z')).toBe(
      "You've used this month's messages. They come back on December 1.",
    );
  });
});

describe('speech', () => {
  it('cleans text for speaking and splits it into sentences', () => {
    expect(
      speechText(
        '**Size** it [here](https://x.example).\n\n- one\n2) two https://y.example `code` # > _a_',
      ),
    ).toBe('Size it here.. one two code a');
    expect(sentences('One. Two! Three? four')).toEqual(['One.', 'Two!', 'Three?', 'four']);
  });

  it('chooses the preferred English voice, else the first English one', () => {
    const v = (name: string, lang: string) => ({ name, lang });
    expect(
      chooseVoice([
        v('Amelie', 'fr-FR'),
        v('Samantha', 'en-US'),
        v('Google UK English Male', 'en-GB'),
      ])?.name,
    ).toBe('Google UK English Male');
    expect(chooseVoice([v('Amelie', 'fr-FR'), v('Samantha', 'en-US')])?.name).toBe('Samantha');
    expect(chooseVoice([v('Amelie', 'fr-FR')])).toBeNull();
  });

  it('reports a blocked microphone and passes the whole transcript so far', async () => {
    let rec: { onresult: (e: unknown) => void; onerror: (e: { error: string }) => void } | null =
      null;
    class FakeRecognition {
      lang = '';
      interimResults = false;
      continuous = false;
      onresult = null;
      onerror = null;
      onend = null;
      start() {
        rec = this as never;
      }
      stop() {}
    }
    const seen: string[] = [];
    const d = dictate((t) => seen.push(t), FakeRecognition);
    rec!.onresult({
      results: [{ 0: { transcript: 'solar for' } }, { 0: { transcript: 'a cabin ' } }],
    });
    rec!.onerror({ error: 'not-allowed' });
    await expect(d.done).rejects.toThrow(MIC_BLOCKED_TEXT);
    expect(seen).toEqual(['solar for a cabin']);
    expect(await dictate(() => undefined, null).done).toBe('');
  });
});

describe('model viewer and dock', () => {
  it(
    'says an unknown model cannot be loaded once it comes into view',
    { timeout: 20000 },
    async () => {
      let seen: ((entries: { isIntersecting: boolean }[]) => void) | null = null;
      vi.stubGlobal(
        'IntersectionObserver',
        class {
          constructor(cb: (entries: { isIntersecting: boolean }[]) => void) {
            seen = cb;
          }
          observe() {}
          disconnect() {}
        },
      );
      vi.spyOn(console, 'error').mockImplementation(() => undefined);
      const fig = openModelViewer('nosuch', 'Nothing');
      document.body.appendChild(fig);
      await new Promise((r) => requestAnimationFrame(() => r(null)));
      expect(fig.querySelector('.mv-stage')?.textContent).toBe('Loading 3D model…');
      seen!([{ isIntersecting: true }]);
      // The first view loads three.js and the model set: seconds on a busy machine.
      await vi.waitFor(
        () => expect(fig.querySelector('.mv-stage')?.textContent).toBe(MODEL_FAILED_TEXT),
        { timeout: 15000 },
      );
      vi.unstubAllGlobals();
      fig.remove();
    },
  );

  it('shows Quilo only with the guide switched on; Brannoc opens feedback and carries the badge', () => {
    const mount = document.createElement('div');
    const open = vi.fn();
    const badge = vi.fn(() => () => undefined);
    const off = mountHelpDock(mount, {
      velko: false,
      openFeedback: open,
      attachBadge: badge,
      hash: () => '#/map',
    });
    expect(mount.querySelectorAll('.dock-face').length).toBe(1);
    expect(mount.querySelector('.help-dock')?.classList.contains('is-single')).toBe(true);
    mount.querySelector<HTMLButtonElement>('.is-brannoc')!.click();
    expect(open).toHaveBeenCalledOnce();
    expect(badge).toHaveBeenCalledWith(mount.querySelector('.is-brannoc'));
    off();
    let hash = '#/quilo';
    mountHelpDock(mount, {
      velko: true,
      openFeedback: open,
      attachBadge: badge,
      hash: () => hash,
      setHash: (h) => (hash = h),
    });
    const quilo = mount.querySelector<HTMLButtonElement>('.is-quilo')!;
    expect([quilo.getAttribute('aria-label'), quilo.classList.contains('is-current')]).toEqual([
      'AI guide: Quilo',
      true,
    ]);
  });
});

describe('the Ask Quilo page', () => {
  afterEach(() => {
    signOut();
    document.body.replaceChildren();
  });

  function client(over: Partial<VelkoClient> = {}): VelkoClient {
    return {
      getVelkoUsage: () =>
        Promise.resolve({
          plan_label: 'Free',
          used: 14,
          monthly_limit: 15,
          bonus_messages: 0,
          remaining: 1,
          resets_at: '2026-12-01T00:00:00Z',
        }),
      listVelkoChats: () => Promise.resolve([]),
      getVelkoChat: () => Promise.reject(new Error('none')),
      deleteVelkoChat: () => Promise.resolve(),
      sendVelkoMessage: () => Promise.reject(new Error('unused')),
      ...over,
    };
  }

  it('asks a signed-out user to sign in before sending', async () => {
    const signIn = vi.fn(() => Promise.resolve(false));
    const send = vi.fn<VelkoClient['sendVelkoMessage']>();
    const host = document.body.appendChild(document.createElement('div'));
    const leave = Velko(host, { params: {}, query: new URLSearchParams() } as never, {
      client: client({ sendVelkoMessage: send }),
      signIn,
    });
    host.querySelector<HTMLButtonElement>('.vk-starter')!.click();
    await new Promise((r) => setTimeout(r, 0));
    expect(signIn).toHaveBeenCalledWith(SIGN_IN_TEXT);
    expect(send).not.toHaveBeenCalled();
    leave();
  });

  it('shows the used-up notice with the reset day and keeps the chat the service named', async () => {
    setSession({ token: 't', user: { id: 1, name: 'A' } });
    const usage: VelkoUsage = {
      plan_label: 'Free',
      used: 15,
      monthly_limit: 15,
      bonus_messages: 0,
      remaining: 0,
      resets_at: '2026-12-01T12:00:00Z',
    };
    const send = vi.fn<VelkoClient['sendVelkoMessage']>(() =>
      Promise.reject(new OutOfMessages(usage, 7)),
    );
    const host = document.body.appendChild(document.createElement('div'));
    const leave = Velko(host, { params: {}, query: new URLSearchParams() } as never, {
      client: client({ sendVelkoMessage: send }),
    });
    const input = host.querySelector<HTMLTextAreaElement>('.vk-input')!;
    input.value = 'One more?';
    host.querySelector<HTMLButtonElement>('.vk-send')!.click();
    await vi.waitFor(() =>
      expect(host.querySelector('.vk-notice')?.textContent).toBe(
        "You've used this month's messages. They come back on December 1.",
      ),
    );
    expect(host.querySelector('.vk-meter-left')?.textContent).toBe('0 messages left');
    expect(host.querySelector('.vk-msg.is-user')?.textContent).toBe('One more?');
    input.value = 'And again';
    host.querySelector<HTMLButtonElement>('.vk-send')!.click();
    await vi.waitFor(() => expect(send).toHaveBeenCalledTimes(2));
    expect(send.mock.calls[1][1]).toBe(7);
    leave();
  });

  it('a failed send keeps the question in the box and Try again sends it; no engine text shows', async () => {
    setSession({ token: 't', user: { id: 1, name: 'A' } });
    let fail = true;
    const send = vi.fn<VelkoClient['sendVelkoMessage']>(() =>
      fail
        ? Promise.reject(new UnreadableReply())
        : Promise.resolve({
            conversation_id: 3,
            reply: { id: 9, role: 'assistant', content: 'Compost it.', created_at: '2026-12-01' },
            usage: {
              plan_label: 'Free',
              used: 1,
              monthly_limit: 15,
              bonus_messages: 0,
              remaining: 14,
              resets_at: null,
            },
          }),
    );
    const host = document.body.appendChild(document.createElement('div'));
    const leave = Velko(host, { params: {}, query: new URLSearchParams() } as never, {
      client: client({ sendVelkoMessage: send }),
    });
    const input = host.querySelector<HTMLTextAreaElement>('.vk-input')!;
    input.value = 'What about the toilet?';
    host.querySelector<HTMLButtonElement>('.vk-send')!.click();
    await vi.waitFor(() => expect(host.querySelector('.vk-error')).not.toBeNull());
    expect(input.value).toBe('What about the toilet?');
    expect(host.querySelector('.vk-error p')!.textContent).toBe(UNREADABLE_REPLY_TEXT);
    expect(host.textContent).not.toMatch(/undefined|Unexpected token|Cannot read/);
    fail = false;
    host.querySelector<HTMLButtonElement>('.vk-error button')!.click();
    await vi.waitFor(() =>
      expect(host.querySelector('.vk-msg.is-user')?.textContent).toBe('What about the toilet?'),
    );
    await vi.waitFor(() => expect(input.value).toBe(''));
    expect(host.querySelector('.vk-error')).toBeNull();
    expect(send).toHaveBeenCalledTimes(2);
    leave();
  });
});
