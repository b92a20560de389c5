// The metric picker's groups: the catalogue's headings in order, and last the metrics the open
// pack holds no figure for, offered but disabled under "Not in this pack".
import { NOT_IN_PACK } from '../lib/notes';
import { scoreSummary } from '../lib/score';
import type { PackNotes } from '../lib/types';
import { el } from '../lib';
import type { Metric } from './catalog';

export const NOT_IN_PACK_GROUP = NOT_IN_PACK;
/** Why a metric under "Not in this pack" can't be picked. */
export const NOT_IN_PACK_REASON = 'The open data pack holds no figure for this in any county.';

// Catalogue metrics read from another column of the pack.
const PACK_COLUMN: Readonly<Record<string, string>> = { politics: 'lean' };

/** The pack column (or counted metric) a catalogue metric reads. */
export function metricColumn(id: string): string {
  return Object.hasOwn(PACK_COLUMN, id) ? PACK_COLUMN[id] : id;
}

export interface PickerGroup {
  group: string;
  metrics: Metric[];
  /** The group of metrics without data: shown, not pickable. */
  disabled: boolean;
}

/** Non-empty groups in heading order, then the metrics `isEmpty` picks out, if any. */
export function pickerGroups(
  metrics: readonly Metric[],
  headings: readonly string[],
  isEmpty: (metric: Metric) => boolean,
): PickerGroup[] {
  const empty = metrics.filter(isEmpty);
  const groups = headings
    .map((group) => ({
      group,
      metrics: metrics.filter((m) => m.group === group && !empty.includes(m)),
      disabled: false,
    }))
    .filter((g) => g.metrics.length > 0);
  if (empty.length) groups.push({ group: NOT_IN_PACK_GROUP, metrics: empty, disabled: true });
  return groups;
}

/** The metric as the open pack explains it: the overall score's blurb is the pack's own blend. */
export function packMetricView(metric: Metric, notes: PackNotes | null): Metric {
  return metric.id === 'score_overall' ? { ...metric, blurb: scoreSummary(notes) } : metric;
}

/**
 * The picker's groups in two columns of whole groups, split where the two come closest to equal
 * height; `metric` is marked as chosen, and a click on another hands it to `pick`.
 */
export function pickerColumns(
  groups: ReturnType<typeof pickerGroups>,
  metric: Metric,
  pick: (m: Metric) => void,
): HTMLElement[] {
  const rows = groups.map((g) => g.metrics.length + 1);
  const total = rows.reduce((a, b) => a + b, 0);
  let split = 0;
  let best = Infinity;
  let before = 0;
  for (let i = 0; i <= rows.length; i++) {
    const gap = Math.abs(2 * before - total);
    if (gap < best) {
      best = gap;
      split = i;
    }
    before += rows[i] ?? 0;
  }
  const columns: HTMLElement[] = [
    el('div', { class: 'metric-col' }),
    el('div', { class: 'metric-col' }),
  ];
  for (const [i, { group, metrics, disabled }] of groups.entries()) {
    const column = i < split ? columns[0] : columns[1];
    column.append(
      el(
        'div',
        { class: 'metric-group-list', role: 'group', 'aria-label': group },
        el('div', { class: 'metric-group-head' }, group),
        metrics.map((m) =>
          el(
            'button',
            {
              type: 'button',
              role: 'option',
              class: m.id === metric.id ? 'metric-opt on' : 'metric-opt',
              'aria-selected': String(m.id === metric.id),
              disabled,
              'aria-disabled': disabled ? 'true' : null,
              title: disabled ? NOT_IN_PACK_REASON : null,
              dataset: { metric: m.id },
              onclick: () => pick(m),
            },
            m.label,
          ),
        ),
      ),
    );
  }
  return columns;
}
