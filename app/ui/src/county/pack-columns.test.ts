// The interface names only pack columns the pack column list holds (tools/shared/pack-columns.json):
// the map's metrics, read by column name from `county_metrics`, and the columns the county
// profile cites sources for.
import { describe, expect, it } from 'vitest';
import packColumns from '../../../../tools/shared/pack-columns.json';
import { MetricCatalog, isFitMetric } from '../map/catalog';
import { fieldColumn } from '../map/columns';
import { CLIMATE_COLUMNS, PEOPLE_COLUMNS, SAFETY_COLUMNS } from './profile';

const COUNTY_COLUMNS = new Set(packColumns.tables.counties.map((c) => c.name));

// Metrics the native command works out, each with the column it reads.
const COMPUTED: Readonly<Record<string, string>> = {
  hazards_count: 'hazards', // the listed hazards counted
};

describe('pack columns named by the interface', () => {
  it('every map metric is a county column or worked out from one', () => {
    for (const metric of MetricCatalog) {
      if (isFitMetric(metric)) continue;
      const column = COMPUTED[metric.id] ?? fieldColumn(metric.id);
      expect(COUNTY_COLUMNS.has(column), metric.id).toBe(true);
    }
  });

  it('every column the county profile cites is a county column', () => {
    for (const column of [...CLIMATE_COLUMNS, ...PEOPLE_COLUMNS, ...SAFETY_COLUMNS])
      expect(COUNTY_COLUMNS.has(column), column).toBe(true);
  });
});
