// The metric picker's groups for packs with and without each column.
import { describe, expect, it } from 'vitest';
import { METRIC_GROUPS, MetricCatalog, metricById } from './catalog';
import { metricColumn, NOT_IN_PACK_GROUP, packMetricView, pickerGroups } from './picker';

const pack = MetricCatalog.filter((m) => !m.id.startsWith('fit:'));

function groupsFor(filled: Record<string, number>) {
  return pickerGroups(pack, METRIC_GROUPS, (m) => filled[metricColumn(m.id)] === 0);
}

describe('pickerGroups', () => {
  it('offers every metric under its heading when the pack counts none empty', () => {
    const groups = groupsFor({});
    expect(groups.map((g) => g.group)).toEqual(
      METRIC_GROUPS.filter((g) => g !== 'Off-grid systems' && g !== 'Crops' && g !== 'Livestock'),
    );
    expect(groups.every((g) => !g.disabled)).toBe(true);
    expect(groups.flatMap((g) => g.metrics)).toHaveLength(pack.length);
  });

  it.each(pack.map((m) => [m.id, metricColumn(m.id)]))(
    'moves %s (column %s) under "Not in this pack" when the pack holds none of it',
    (id, column) => {
      const groups = groupsFor({ [column]: 0 });
      const last = groups[groups.length - 1];
      expect([last.group, last.disabled, last.metrics.map((m) => m.id)]).toEqual([
        NOT_IN_PACK_GROUP,
        true,
        [id],
      ]);
      // Held by some county: offered as usual.
      const held = groupsFor({ [column]: 12 });
      expect(held.some((g) => g.disabled)).toBe(false);
      expect(
        held.find((g) => g.group === metricById(id).group)?.metrics.map((m) => m.id),
      ).toContain(id);
    },
  );

  it('drops a heading whose every metric is empty', () => {
    const groups = groupsFor({ lean: 0, pres_rep_pct: 0 });
    expect(groups.map((g) => g.group)).not.toContain('Politics');
    expect(groups[groups.length - 1].metrics.map((m) => m.id)).toEqual([
      'pres_rep_pct',
      'politics',
    ]);
  });
});

describe('packMetricView', () => {
  it("explains the overall score by the pack's blend and leaves other metrics alone", () => {
    const notes = {
      score: { method: null, weights: { score_land: 1 }, neutral: [] },
      filled: {},
      columns: {},
      derived: [],
      modelled: [],
      sources: [],
    };
    expect(packMetricView(metricById('score_overall'), notes).blurb).toBe(
      'Weighted 0–10 blend of land cost 100%.',
    );
    const age = metricById('age_median');
    expect(packMetricView(age, notes)).toBe(age);
  });
});
