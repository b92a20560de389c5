// Designs kept per account: pure request handling for the loopback
// service. `handle` answers {status, json} or null for a path it does not serve.
const NAME_MAX = 60;
export const DEFAULT_DESIGN_LIMIT = 12;

export function createDesignStore({ now = Date.now } = {}) {
  let designs;
  let nextId;
  let limit = DEFAULT_DESIGN_LIMIT;

  function reset() {
    designs = new Map();
    nextId = 1;
    limit = DEFAULT_DESIGN_LIMIT;
  }
  reset();

  const mine = (account) => [...designs.values()].filter((d) => d.account === account.id);
  const listing = (d) => ({
    id: d.id,
    name: d.name,
    item_count: Array.isArray(d.layout?.items) ? d.layout.items.length : 0,
    acres: typeof d.layout?.acres === 'number' ? d.layout.acres : null,
    updated_at: d.updated_at,
  });
  const full = (d) => ({ id: d.id, name: d.name, layout: d.layout, client_id: d.client_id });
  const invalid = (details) => ({ status: 422, json: { error: 'invalid', details } });

  function checkBody(body) {
    const details = [];
    const name = typeof body.name === 'string' ? body.name.trim() : '';
    if (name === '') details.push("Name can't be blank");
    if (name.length > NAME_MAX)
      details.push(`Name is too long (maximum is ${NAME_MAX} characters)`);
    if (!body.layout || typeof body.layout !== 'object' || Array.isArray(body.layout))
      details.push('Layout must be an object');
    return details;
  }

  /** `pathname` below /api/v1; `account` the signed-in account. */
  function handle(method, pathname, account, body) {
    if (pathname === '/api/v1/designs' || pathname.startsWith('/api/v1/designs?')) {
      if (method === 'GET') {
        const list = mine(account).sort((a, b) => b.updated_at.localeCompare(a.updated_at));
        return { status: 200, json: { designs: list.map(listing), limit } };
      }
      if (method === 'POST') {
        const json = JSON.parse(body || '{}');
        const details = checkBody(json);
        if (details.length) return invalid(details);
        if (mine(account).length >= limit)
          return { status: 422, json: { error: 'design_limit', limit } };
        const d = {
          id: nextId++,
          account: account.id,
          name: json.name.trim(),
          layout: json.layout,
          client_id: typeof json.client_id === 'string' ? json.client_id : null,
          updated_at: new Date(now()).toISOString(),
        };
        designs.set(d.id, d);
        return { status: 201, json: full(d) };
      }
      return null;
    }
    const m = /^\/api\/v1\/designs\/(\d+)$/.exec(pathname);
    if (!m) return null;
    const d = designs.get(Number(m[1]));
    if (!d || d.account !== account.id) return { status: 404, json: { error: 'Not found' } };
    if (method === 'GET') return { status: 200, json: full(d) };
    if (method === 'DELETE') {
      designs.delete(d.id);
      return { status: 204 };
    }
    if (method === 'PATCH') {
      const json = JSON.parse(body || '{}');
      const details = checkBody(json);
      if (details.length) return invalid(details);
      d.name = json.name.trim();
      d.layout = json.layout;
      d.updated_at = new Date(now()).toISOString();
      return { status: 200, json: full(d) };
    }
    return null;
  }

  return {
    handle,
    reset,
    configure({ designLimit }) {
      if (designLimit !== undefined) {
        if (!(Number.isInteger(designLimit) && designLimit > 0))
          throw new Error('designLimit must be a whole number above 0');
        limit = designLimit;
      }
    },
  };
}
