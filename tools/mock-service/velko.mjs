// The AI guide for the loopback service: chats kept per account, each message counted against the
// account's allowance (402 with the usage when it is used up), and a fixed answer that names one
// source and attaches the compost bays model for compost or toilet questions.
const TITLE_CHARS = 60;
const COMPOST = /compost|toilet/i;

export function createVelkoStore({ now = Date.now } = {}) {
  let chats;
  let nextId;

  function reset() {
    chats = [];
    nextId = 1;
  }
  reset();

  const iso = () => new Date(now()).toISOString();
  const usageOf = (a) => {
    const v = a.velko;
    return { ...v, remaining: Math.max(0, v.monthly_limit + v.bonus_messages - v.used) };
  };
  const entry = (c) => ({ id: c.id, title: c.title, updated_at: c.updated_at });

  function send(account, body) {
    const text = typeof body.message === 'string' ? body.message.trim() : '';
    if (text === '')
      return { status: 422, json: { error: 'invalid', details: ["Message can't be blank"] } };
    let chat =
      body.conversation_id !== undefined
        ? chats.find((c) => c.owner === account.id && c.id === body.conversation_id)
        : undefined;
    if (body.conversation_id !== undefined && !chat)
      return { status: 404, json: { error: 'Not found' } };
    if (usageOf(account).remaining <= 0)
      return {
        status: 402,
        json: {
          error: 'out_of_messages',
          usage: usageOf(account),
          conversation_id: chat?.id ?? null,
        },
      };
    const at = iso();
    if (!chat) {
      chat = {
        id: nextId++,
        owner: account.id,
        title: text.slice(0, TITLE_CHARS),
        updated_at: at,
        messages: [],
      };
      chats.unshift(chat);
    }
    account.velko.used += 1;
    chat.messages.push({
      id: chat.messages.length + 1,
      role: 'user',
      content: text,
      sources: [],
      media: [],
      created_at: at,
    });
    const reply = {
      id: chat.messages.length + 1,
      role: 'assistant',
      content:
        'Here is a short answer from the loopback guide.\n\n1) Check the county rules first\n- Then size the system for winter\n\nSee **the systems guides** for detail.',
      sources: [
        { title: 'Solar power systems guide', url: 'https://tarnwick.app/guides/systems/solar' },
      ],
      media: COMPOST.test(text)
        ? [{ type: 'model', id: 'compostbays', title: 'Three-bay compost' }]
        : [],
      created_at: at,
    };
    chat.messages.push(reply);
    chat.updated_at = at;
    return { status: 200, json: { conversation_id: chat.id, reply, usage: usageOf(account) } };
  }

  /** Answers /velko/… for the signed-in `account`; null for another path. */
  function handle(method, pathname, account, text) {
    if (!pathname.startsWith('/api/v1/velko/')) return null;
    const mine = chats.filter((c) => c.owner === account.id);
    if (method === 'GET' && pathname === '/api/v1/velko/usage')
      return { status: 200, json: usageOf(account) };
    if (method === 'GET' && pathname === '/api/v1/velko/conversations')
      return { status: 200, json: { conversations: mine.map(entry) } };
    if (method === 'POST' && pathname === '/api/v1/velko/messages') {
      let body;
      try {
        body = text ? JSON.parse(text) : {};
      } catch {
        return { status: 400, json: { error: 'The body is not JSON.' } };
      }
      return send(account, body ?? {});
    }
    const m = /^\/api\/v1\/velko\/conversations\/([0-9]+)$/.exec(pathname);
    const chat = m ? mine.find((c) => c.id === Number(m[1])) : undefined;
    if (m && !chat) return { status: 404, json: { error: 'Not found' } };
    if (m && method === 'GET')
      return { status: 200, json: { ...entry(chat), messages: chat.messages } };
    if (m && method === 'DELETE') {
      chats = chats.filter((c) => c !== chat);
      return { status: 204 };
    }
    return { status: 404, json: { error: 'Not found' } };
  }

  return { handle, reset };
}
