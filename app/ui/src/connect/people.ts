// The people tab: this week's suggestions, filtered by place and stage.
import { el } from '../lib/dom';
import { personCard } from './person-card';
import { button, errText, loadingRow, type Cx } from './ui';

export async function peopleTab(cx: Cx, host: HTMLElement): Promise<void> {
  const region = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Place' },
    el('option', { value: '' }, 'Any of my places'),
    cx.catalog.regions
      .filter((r) => r.key !== 'deciding')
      .map((r) => el('option', { value: r.key }, (r.emoji ? r.emoji + ' ' : '') + r.label)),
  );
  const stage = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Stage' },
    el('option', { value: '' }, 'Any stage'),
    cx.catalog.stages.map((s) =>
      el('option', { value: s.key }, (s.emoji ? s.emoji + ' ' : '') + s.label),
    ),
  );
  const list = el('div', { class: 'cx-list' });
  let seq = 0;
  const load = async () => {
    const mine = ++seq;
    list.replaceChildren(loadingRow());
    try {
      const answer = await cx.env.api.suggestions({ region: region.value, stage: stage.value });
      if (mine !== seq || !cx.alive()) return;
      if ('needs_profile' in answer) {
        list.replaceChildren(
          el(
            'div',
            { class: 'cx-empty panel' },
            el(
              'p',
              null,
              'Add where you live and at least three interests to your card, and suggestions will show up here.',
            ),
            button('Finish my card', () => cx.env.navigate('/connect/profile'), 'btn btn-primary'),
          ),
        );
      } else if (answer.suggestions.length === 0) {
        list.replaceChildren(
          el(
            'p',
            { class: 'cx-empty muted' },
            "No one new this week for these places. Try another place, add a place you're heading to, or check back Monday.",
          ),
        );
      } else {
        list.replaceChildren(
          ...answer.suggestions.map((s) =>
            personCard(cx, s.person, { kind: s.kind, reasons: s.reasons }),
          ),
        );
      }
    } catch (err) {
      if (mine === seq && cx.alive())
        list.replaceChildren(el('p', { class: 'cx-error' }, errText(err)));
    }
  };
  region.addEventListener('change', () => void load());
  stage.addEventListener('change', () => void load());
  host.replaceChildren(
    el(
      'p',
      { class: 'muted' },
      "A few people a week who live near you or are heading where you're heading. New suggestions every Monday.",
    ),
    el('div', { class: 'cx-filters' }, region, stage),
    list,
  );
  await load();
}
