import { describe, expect, it } from 'vitest';
import { BIOMES, biomeById } from './biomes';

describe('biomes', () => {
  it('lists the 19 landscapes once each, grouped by region in first-seen order', () => {
    expect(BIOMES).toHaveLength(19);
    expect(new Set(BIOMES.map((b) => b.id)).size).toBe(19);
    const regions = [...new Set(BIOMES.map((b) => b.region))];
    expect(regions).toEqual([
      'Mountain West',
      'Southwest',
      'Pacific',
      'Plains & Midwest',
      'East',
      'South & Gulf',
      'Alaska & Hawaii',
      'Settled',
    ]);
    // Each region's rows stand together.
    const order = BIOMES.map((b) => regions.indexOf(b.region));
    expect([...order].sort((a, b) => a - b)).toEqual(order);
  });

  it('answers the default for unknown ids and fills missing colours', () => {
    expect(biomeById('atlantis').id).toBe('appalachian');
    expect(biomeById(null).id).toBe('appalachian');
    expect(biomeById('prairie').hue2).toBe('#8E9A6A');
    expect(biomeById('prairie').rock).toBe('#8E8D86');
    expect(biomeById('desert').hazeMix).toBeUndefined();
    expect(biomeById('atlantic').water).toEqual({
      kind: 'ocean',
      color: '#3E78A0',
      deep: '#2A5C84',
    });
  });
});
