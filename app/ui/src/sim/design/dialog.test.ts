// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import type { AccountDesign, DesignCalls, DesignListing, DesignSave } from '../../lib/designs';
import { mountWith } from '../app/mount';
import { fakeDeps } from '../app/testing';
import { ACCOUNT_UNREACHABLE, openLayouts, rowMeta, setCurrentDesign } from './dialog';
import { readSaved } from './saved';

/** An account of `limit` slots that records its calls. */
function fakeAccount(limit: number, names: string[] = []) {
  const calls: string[] = [];
  let next = 1;
  const rows: (DesignListing & { layout: unknown })[] = names.map((name) => ({
    id: next++,
    name,
    item_count: 1,
    acres: 1,
    updated_at: '2026-12-01T00:00:00Z',
    layout: { items: [] },
  }));
  const designs: DesignCalls = {
    list: () => {
      calls.push('list');
      return Promise.resolve({ designs: rows.map(({ layout: _l, ...r }) => r), limit });
    },
    get: (id) => {
      calls.push(`get ${id}`);
      const r = rows.find((x) => x.id === id);
      return r
        ? Promise.resolve({ id, name: r.name, layout: r.layout })
        : Promise.reject(new Error('That design is gone.'));
    },
    save: (s: DesignSave): Promise<AccountDesign> => {
      calls.push(s.id !== undefined ? `patch ${s.id} ${s.name}` : `post ${s.name}`);
      if (s.id !== undefined) {
        const r = rows.find((x) => x.id === s.id)!;
        Object.assign(r, { name: s.name, layout: s.layout });
        return Promise.resolve({ id: r.id, name: r.name, layout: r.layout });
      }
      if (rows.length >= limit)
        return Promise.reject(
          new Error(
            `Your account holds ${limit} designs and they're all in use. Delete one to make room.`,
          ),
        );
      const r = {
        id: next++,
        name: s.name,
        item_count: 0,
        acres: 1,
        updated_at: '2026-12-02T00:00:00Z',
        layout: s.layout,
      };
      rows.push(r);
      return Promise.resolve({ id: r.id, name: r.name, layout: r.layout });
    },
    remove: (id) => {
      calls.push(`delete ${id}`);
      rows.splice(
        rows.findIndex((x) => x.id === id),
        1,
      );
      return Promise.resolve();
    },
  };
  return { designs, calls, rows };
}

const hosts: HTMLElement[] = [];
function mount(deps = fakeDeps()) {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  return { ...mountWith(host, {}, deps), deps };
}
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
  setCurrentDesign(null);
});

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('Your designs', () => {
  it('saves on the device when signed out, and loads it back as one undo step', async () => {
    const { app, deps, dispose } = mount();
    const dialog = openLayouts(app);
    expect(app.modal.card.textContent).toContain(
      'No saved design yet. Name this one above to keep it.',
    );
    expect(app.modal.card.querySelector('button[type="submit"]')?.textContent).toBe('Save');
    await dialog.save('  Cabin  ');
    expect(Object.keys(readSaved(deps.store))).toEqual(['Cabin']);
    expect(app.q('.sim-toast').textContent).toBe('Saved “Cabin” on this device');
    app.doc.mutate((s) => (s.items = []));
    dialog.loadDevice('Cabin');
    expect(app.state.items).toHaveLength(13);
    expect(app.modal.open).toBe(false);
    app.doc.undo();
    expect(app.state.items).toHaveLength(0);
    dispose();
  });

  it('keeps the typed name and says so when the account is full', async () => {
    const account = fakeAccount(2, ['A', 'B']);
    const { app, dispose } = mount(fakeDeps({ signedIn: true, designs: account.designs }));
    const dialog = openLayouts(app);
    expect(app.modal.card.textContent).toContain('Checking your account…');
    await flush();
    expect(app.modal.card.textContent).toContain('2 of 2 used');
    expect(app.modal.card.textContent).toContain(
      'All 2 designs are in use. Save over one by typing its name, or delete one to make room.',
    );
    await dialog.save('Cottage');
    expect(dialog.st.error).toBe(
      'All 2 designs are in use. Delete one, or type an existing name to save over it.',
    );
    expect(app.modal.card.querySelector<HTMLInputElement>('.sim-lay-name')?.value).toBe('Cottage');
    expect(account.calls).toEqual(['list']);
    dispose();
  });

  it('asks before saving over another account design, then patches it', async () => {
    const account = fakeAccount(2, ['A', 'B']);
    const deps = fakeDeps({ signedIn: true, designs: account.designs });
    const { app, dispose } = mount(deps);
    const dialog = openLayouts(app);
    await flush();
    await dialog.save('a');
    expect(deps.confirms).toEqual(['Save over “A” in your account?']);
    expect(account.calls).toEqual(['list', 'patch 1 a', 'list']);
    expect(app.q('.sim-toast').textContent).toBe('Saved “a” to your account');
    await dialog.save('A');
    expect(deps.confirms).toHaveLength(1);
    dispose();
  });

  it('works with the device alone when the account cannot be reached', async () => {
    const { app, dispose } = mount(fakeDeps({ signedIn: true }));
    const dialog = openLayouts(app);
    await flush();
    expect(dialog.st.error).toBe(ACCOUNT_UNREACHABLE);
    expect(app.modal.card.querySelector('button[type="submit"]')?.textContent).toBe('Save');
    dispose();
  });

  it('moves a device design to the account with its client id', async () => {
    const account = fakeAccount(3);
    const deps = fakeDeps({ signedIn: false, designs: account.designs });
    const { app, dispose } = mount(deps);
    await openLayouts(app).save('Shed');
    const cid = readSaved(deps.store).Shed.cid;
    app.closeModal();
    deps.account.signedIn = () => true;
    const dialog = openLayouts(app);
    await flush();
    let sent: DesignSave | undefined;
    const save = account.designs.save;
    account.designs.save = (s) => {
      sent = s;
      return save(s);
    };
    await dialog.moveToAccount('Shed');
    expect(sent?.client_id).toBe(cid);
    expect(readSaved(deps.store)).toEqual({});
    expect(account.rows.map((r) => r.name)).toEqual(['Shed']);
    dispose();
  });

  it('describes a row', () => {
    expect(rowMeta(1, 1, null)).toBe('1 item · 1 acre');
    expect(rowMeta(12, 0.25, null)).toBe('12 items · 0.25 acres');
    expect(rowMeta(0, null, 'not a date')).toBe('0 items');
  });
});
