// The circles tab: my circles, the filters, the list and the map.
import { el } from '../lib/dom';
import type { CircleFilters } from './api';
import { circleMap } from './circle-map';
import { circleModal } from './circle-dialog';
import type { CircleRow } from './records';
import { button, errText, link, LONG_TOAST_MS, section, fill, type Cx } from './ui';

/** The status pill of a circle. */
export function statusPill(c: Pick<CircleRow, 'my_status' | 'host' | 'full'>): string {
  if (c.my_status === 'active') return c.host ? 'You host' : "You're in";
  if (c.my_status === 'invited') return 'Invited';
  if (c.my_status === 'requested') return 'Request sent';
  if (c.full) return 'Full';
  return 'Open';
}

export function circlesCount(n: number): string {
  return n === 1 ? '1 circle' : n + ' circles';
}

const circlePath = (id: string | number) => '/connect/circle/' + encodeURIComponent(String(id));

/** The meta line: people, area name (else region) and distance. */
export function circleMeta(c: CircleRow): string {
  return [
    c.member_count + ' of ' + c.capacity + ' people',
    c.area_name ?? c.region?.label ?? null,
    c.distance,
  ]
    .filter((t): t is string => !!t)
    .join(' · ');
}

/** A row of the list, to the circle's page. */
export function circleRow(c: CircleRow): HTMLElement {
  return link(
    circlePath(c.id),
    [
      el(
        'span',
        { class: 'cx-circle-name' },
        el('span', { class: 'cx-circle-icon', 'aria-hidden': 'true' }, c.icon || '◯'),
        el('strong', null, c.name),
        el('span', { class: 'cx-pill' }, statusPill(c)),
      ),
      c.about ? el('span', { class: 'cx-about' }, c.about) : null,
      c.summary ? el('span', { class: 'muted' }, c.summary) : null,
      el('span', { class: 'muted cx-meta' }, circleMeta(c)),
    ],
    'cx-circle-row panel',
  );
}

export async function circlesTab(cx: Cx, host: HTMLElement): Promise<void> {
  const hasCounty = !!cx.me.profile?.home_county;
  const interest = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Interest' },
    el('option', { value: '' }, 'Any interest'),
    cx.catalog.interest_groups.map((g) =>
      el(
        'optgroup',
        { label: g.label },
        g.items.map((i) => el('option', { value: i.key }, i.label)),
      ),
    ),
  );
  const item = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Offer or need' },
    el('option', { value: '' }, 'Any offer or need'),
    cx.catalog.market.categories.map((c) =>
      el(
        'optgroup',
        { label: c.label },
        c.items.map((i) => el('option', { value: i.key }, i.label)),
      ),
    ),
  );
  const radius = el(
    'select',
    {
      class: 'cx-select',
      'aria-label': 'Distance',
      disabled: !hasCounty,
      title: hasCounty ? null : 'Add your county to your card to filter by distance',
    },
    el('option', { value: '' }, 'Any distance'),
    cx.catalog.radii.map((r) => el('option', { value: String(r) }, 'Within ' + r + ' miles')),
  );
  const open = el('input', { type: 'checkbox' });
  const mine = el('div', { class: 'cx-mine' });
  const list = el('div', { class: 'cx-circle-list' });
  const mapBox = el('div', { class: 'cx-map-box' });
  const count = el('p', { class: 'cx-count' });

  const filters = (): CircleFilters => ({
    interest: interest.value || undefined,
    item: item.value || undefined,
    open: open.checked,
    radius: radius.value ? Number(radius.value) : undefined,
  });
  let seq = 0;
  const load = async () => {
    const n = ++seq;
    try {
      const { circles } = await cx.env.api.circles(filters());
      if (n !== seq || !cx.alive()) return;
      draw(circles);
    } catch (err) {
      if (n === seq) cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
    }
  };
  const draw = (circles: CircleRow[]) => {
    count.textContent = circlesCount(circles.length);
    const rows = new Map<string, HTMLElement>();
    list.replaceChildren(
      ...(circles.length
        ? circles.map((c) => {
            const row = circleRow(c);
            rows.set(String(c.id), row);
            return row;
          })
        : [
            el(
              'p',
              { class: 'cx-empty muted' },
              'No circles match yet. Be the first: start one and it shows here once three people are in.',
            ),
          ]),
    );
    mapBox.replaceChildren(
      circleMap(circles, {
        mark: (id) => {
          for (const [key, row] of rows) row.classList.toggle('is-marked', key === id);
          mapBox
            .querySelectorAll('.cx-pin')
            .forEach((p) => p.classList.toggle('is-marked', p.getAttribute('data-circle') === id));
        },
        reveal: (id) => rows.get(id)?.scrollIntoView?.({ block: 'nearest' }),
        open: (id) => cx.env.navigate(circlePath(id)),
      }),
      el(
        'p',
        { class: 'muted cx-hint' },
        "Each dot is a circle's rough area, not anyone's home. Circles show once three people are in.",
      ),
    );
  };
  for (const control of [interest, item, radius, open])
    control.addEventListener('change', () => void load());

  const [all, my] = await Promise.all([cx.env.api.circles({}), cx.env.api.circles({ mine: true })]);
  if (!cx.alive()) return;
  if (my.circles.length)
    mine.append(
      section('My circles', el('div', { class: 'cx-circle-list' }, my.circles.map(circleRow))),
    );
  fill(
    host,
    el(
      'div',
      { class: 'cx-row-head' },
      el(
        'p',
        { class: 'muted' },
        'Small local groups of up to 12, each with its own chat. Find one near you or start your own. The host approves who joins.',
      ),
      button('Start a circle', () => circleModal(cx, null, () => undefined)),
    ),
    mine,
    el(
      'div',
      { class: 'cx-filters' },
      interest,
      item,
      radius,
      el('label', { class: 'cx-check' }, open, ' Open circles only'),
    ),
    hasCounty
      ? null
      : el(
          'p',
          { class: 'muted' },
          'Add your county to your card to see how far each circle is. ',
          link('/connect/profile', 'Add my county'),
        ),
    el('div', { class: 'cx-circles' }, el('div', null, count, list), mapBox),
  );
  draw(all.circles);
}
