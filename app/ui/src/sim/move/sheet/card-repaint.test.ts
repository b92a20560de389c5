// @vitest-environment jsdom
// Repainting the plan card: only the parts whose markup changed are made anew, a kept part shows
// what its markup says (not what was typed and refused), the figures follow a field change, the
// scroll stays where the user left it, and the plan tabs build only what they show.
import { afterEach, describe, expect, it } from 'vitest';
import { html } from '../../panels/html';
import { PartPainter } from './parts';
import { STOWED } from './tab-panes';
import { DeploySheet } from './sheet';
import { deployHousehold, fakeHost, typeAt } from './testing';
import { maybe, planTabOf, shownTab, sure } from './organise';

const sheets: DeploySheet[] = [];
afterEach(() => {
  for (const s of sheets.splice(0)) s.dispose();
  localStorage.clear();
  document.body.replaceChildren();
});

async function planCard(): Promise<DeploySheet> {
  const s = new DeploySheet(fakeHost());
  sheets.push(s);
  await deployHousehold(s, 'single');
  s.ui.cardTab = 'money';
  s.ui.open.add('Monthly costs after move-in');
  s.showView('plan');
  return s;
}

const block = (s: DeploySheet, title: string) => {
  const found = s.card.querySelector<HTMLElement>(`[data-block="${title}"]`);
  if (!found) throw new Error(`no block ${title}`);
  return found;
};
const body = (s: DeploySheet) => s.card.querySelector<HTMLElement>('.dp-body')!;
const paneOf = (el: Element) => el.closest<HTMLElement>('.dp-pane')!;
/** The blocks of the shown tab's pane. */
const SHOWN_BLOCKS = `.dp-pane:not(.${STOWED}) [data-block]`;

describe('PartPainter', () => {
  it('keeps unchanged parts, makes changed ones anew, follows the order and drops the rest', () => {
    const host = document.createElement('div');
    const p = new PartPainter();
    const a = html`<p id="a">A</p>`;
    p.paint(host, [
      { key: 'a', markup: a },
      { key: 'b', markup: html`<p id="b">B</p><input value="1">` },
      { key: 'c', markup: html`<p id="c">C</p>` },
    ]);
    const [pa, pb, input] = [...host.children] as HTMLInputElement[];
    input.value = 'typed';
    p.paint(host, [
      { key: 'b', markup: html`<p id="b">B</p><input value="1">` },
      { key: 'a', markup: html`<p id="a">A, changed</p>` },
    ]);
    expect(host.innerHTML).toBe('<p id="b">B</p><input value="1"><p id="a">A, changed</p>');
    expect(host.children[0]).toBe(pb);
    expect((host.children[1] as HTMLInputElement).value).toBe('1');
    expect(host.children[2]).not.toBe(pa);
  });

  it('puts back a part left out of a paint while its markup is the same, its fields reset', () => {
    const host = document.createElement('div');
    const p = new PartPainter();
    const a = html`<p>A</p><input value="1">`;
    const b = html`<p>B</p>`;
    p.paint(host, [
      { key: 'a', markup: a },
      { key: 'b', markup: b },
    ]);
    const [pa, input, pb] = [...host.children] as HTMLInputElement[];
    input.value = 'typed';
    p.paint(host, [{ key: 'c', markup: html`<p>C</p>` }]);
    expect(host.innerHTML).toBe('<p>C</p>');
    p.paint(host, [
      { key: 'a', markup: a },
      { key: 'b', markup: html`<p>B, changed</p>` },
    ]);
    expect(host.innerHTML).toBe('<p>A</p><input value="1"><p>B, changed</p>');
    expect(host.children[0]).toBe(pa);
    expect(host.children[1]).toBe(input);
    expect(input.value).toBe('1');
    expect(host.children[2]).not.toBe(pb);
    // nodes taken elsewhere are not the painter's to put back
    const elsewhere = document.createElement('div');
    elsewhere.append(pa);
    p.paint(host, [{ key: 'a', markup: a }]);
    expect(host.firstElementChild).not.toBe(pa);
    expect(elsewhere.firstElementChild).toBe(pa);
  });

  it('puts a kept choice list back to its marked option', () => {
    const host = document.createElement('div');
    const p = new PartPainter();
    const list = html`<select><option value="x">x</option><option value="y" selected>y</option></select>`;
    p.paint(host, [{ key: 'l', markup: list }]);
    const select = host.querySelector('select')!;
    select.value = 'x';
    p.paint(host, [{ key: 'l', markup: list }]);
    expect(host.querySelector('select')).toBe(select);
    expect(select.value).toBe('y');
  });
});

describe('repainting the plan view', () => {
  it('shows a new bill in the monthly figures and keeps the blocks that did not change', async () => {
    const s = await planCard();
    const used = block(s, 'Buying used');
    const monthly = block(s, 'Monthly costs after move-in');
    typeAt(s.card, '[data-f="bill"][data-v="insurance"]', '120');
    expect(block(s, 'Monthly costs after move-in')).not.toBe(monthly);
    expect(block(s, 'Monthly costs after move-in').querySelector('.dp-sum')?.textContent).toBe(
      '$120 a month',
    );
    expect(s.card.querySelector('.dp-stats')?.textContent).toContain('$120');
    expect(block(s, 'Buying used')).toBe(used);
    expect(paneOf(used).classList.contains(STOWED)).toBe(false);
    expect(s.card.querySelectorAll(`.dp-pane:not(.${STOWED})`)).toHaveLength(1);
  });

  it('a refused amount leaves the field as the plan has it', async () => {
    const s = await planCard();
    const monthly = block(s, 'Monthly costs after move-in');
    typeAt(s.card, '[data-f="bill"][data-v="insurance"]', 'abc');
    expect(block(s, 'Monthly costs after move-in')).toBe(monthly);
    const field = s.card.querySelector<HTMLInputElement>('[data-f="bill"][data-v="insurance"]');
    expect(field?.value).toBe('');
  });

  it('keeps the scroll where the user left it, and each view its own', async () => {
    const s = await planCard();
    body(s).scrollTop = 300;
    body(s).dispatchEvent(new Event('scroll'));
    typeAt(s.card, '[data-f="bill"][data-v="insurance"]', '120');
    expect(body(s).scrollTop).toBe(300);
    s.showView('roadmap');
    expect(body(s).scrollTop).toBe(0);
    s.showView('plan');
    expect(body(s).scrollTop).toBe(300);
    // a repaint before the scroll event lands leaves the scroll where the user has it
    body(s).scrollTop = 450;
    typeAt(s.card, '[data-f="bill"][data-v="insurance"]', '130');
    expect(body(s).scrollTop).toBe(450);
    body(s).dispatchEvent(new Event('scroll'));
    s.hideCard();
    body(s).scrollTop = 0;
    s.showCard();
    expect(body(s).scrollTop).toBe(450);
  });

  it('keeps a tab not shown in a hidden pane, and showing it again remakes only changed blocks', async () => {
    const s = await planCard();
    const used = block(s, 'Buying used');
    const monthly = block(s, 'Monthly costs after move-in');
    s.ui.cardTab = 'home';
    s.paint();
    expect(paneOf(used).classList.contains(STOWED)).toBe(true);
    expect(paneOf(block(s, 'Waste and drinking water')).classList.contains(STOWED)).toBe(false);
    s.inputs.bills.insurance = 99;
    s.ui.cardTab = 'money';
    s.paint();
    expect(block(s, 'Buying used')).toBe(used);
    expect(paneOf(used).classList.contains(STOWED)).toBe(false);
    expect(s.card.querySelectorAll(`.dp-pane:not(.${STOWED})`)).toHaveLength(1);
    expect(block(s, 'Monthly costs after move-in')).not.toBe(monthly);
    expect(block(s, 'Monthly costs after move-in').querySelector('.dp-sum')?.textContent).toBe(
      '$99 a month',
    );
  });
});

describe('plan tabs', () => {
  it('build only the shown tab, and a tab whose sections are all left out is not there', () => {
    const built: string[] = [];
    const make = (title: string) => () => {
      built.push(title);
      return { title, body: html`` };
    };
    const none = (title: string) => () => {
      built.push(title);
      return null;
    };
    const tabs = shownTab(
      [
        sure('Pay over time', make('Pay over time')),
        maybe('Food plan', none('Food plan')),
        sure('My vehicles', make('My vehicles')),
      ],
      'food',
    );
    expect(tabs.present).toEqual(['money', 'life']);
    expect(tabs.shown).toBe('money');
    expect(tabs.sections.map((x) => x.title)).toEqual(['Pay over time']);
    expect(built).toEqual(['Food plan', 'Pay over time']);
  });

  it('put every section the card builds under the tab its block belongs to', async () => {
    const s = await planCard();
    for (const tab of ['money', 'home', 'food', 'life'] as const) {
      s.ui.cardTab = tab;
      s.paint();
      const titles = [...s.card.querySelectorAll<HTMLElement>(SHOWN_BLOCKS)].map(
        (b) => b.dataset.block ?? '',
      );
      expect(titles.length).toBeGreaterThan(0);
      for (const t of titles) expect([t, planTabOf(t)]).toEqual([t, tab]);
    }
  });
});
