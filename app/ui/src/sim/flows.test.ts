import { describe, expect, it } from 'vitest';
import {
  FLOW_IDS,
  FLOWS,
  flowLabel,
  flowOfText,
  flowQty,
  flowQtyShort,
  flowTip,
  flowUnit,
  ioFromText,
  qtyText,
  rainLine,
  solarLine,
} from './flows';
import { flowIcon, glyphIcon } from './icons';
import type { IoLine } from './types';

describe('flow vocabulary', () => {
  it('lists thirteen flows in port order with labels, units, colours and icons', () => {
    expect(FLOW_IDS).toEqual([
      'electricity',
      'water',
      'sunlight',
      'wind',
      'heat',
      'gas',
      'fuel',
      'food',
      'compost',
      'greywater',
      'blackwater',
      'shelter',
      'labor',
    ]);
    expect(FLOWS.blackwater).toMatchObject({ label: 'Humanure', unit: 'lb/day', color: '#9A8F80' });
    expect(FLOWS.fuel).toMatchObject({ label: 'Wood / fuel', unit: 'lb/day', color: '#C49A6C' });
    for (const f of FLOW_IDS) expect(FLOWS[f].icon).toMatch(/^M/);
  });

  it('draws icons as hidden stroked SVG', () => {
    const s = flowIcon('water');
    expect(s).toContain('width="13"');
    expect(s).toContain('aria-hidden="true"');
    expect(s).toContain('fill="none"');
    expect(s).toContain('stroke="currentColor"');
    expect(flowIcon('heat', 24)).toContain('height="24"');
    expect(glyphIcon('market')).not.toBe(glyphIcon('person'));
  });

  it('makes solar and rain lines', () => {
    expect(solarLine(220)).toEqual({
      flow: 'electricity',
      perDay: 660,
      unit: 'Wh/day',
      label: 'Solar power',
    });
    expect(rainLine(22)).toEqual({
      flow: 'water',
      perDay: 13,
      unit: 'gal/day',
      label: 'Rain catchment',
      note: 'at 40 in/yr rain',
    });
  });
});

describe('text fallback', () => {
  it.each([
    ['Grey-water', { flow: 'greywater', label: 'Grey water' }],
    ['gray_water', { flow: 'greywater', label: 'Gray water' }],
    ['power', { flow: 'electricity', label: 'Power' }],
    ['DC', { flow: 'electricity', label: 'DC' }],
    ['cooking gas', { flow: 'gas', label: 'Cooking gas' }],
    ['hot water', { flow: 'water', label: 'Hot water' }],
    ['cold storage', { flow: 'food', label: 'Cold storage' }],
    ['storage', { flow: 'shelter', label: 'Storage' }],
    ['water', { flow: 'water' }],
    ['humanure', { flow: 'blackwater' }],
    ['sewage', { flow: 'blackwater', label: 'Sewage' }],
    ['firewood', { flow: 'fuel', label: 'Firewood' }],
    ['thermal mass', { flow: 'heat', label: 'Thermal mass' }],
    ['fertiliser', { flow: 'compost', label: 'Fertiliser' }],
    ['labour', { flow: 'labor', label: 'Labour' }],
  ])('reads %j', (text, line) => {
    expect(ioFromText([text], []).inputs).toEqual([line]);
  });

  it('drops unknown words and repeats of a flow and label', () => {
    expect(flowOfText('mobility')).toBeUndefined();
    expect(ioFromText(['mobility', 'water', 'Water', 'rain', 'Rain'], ['towing']).inputs).toEqual([
      { flow: 'water' },
      { flow: 'water', label: 'Rain' },
    ]);
    expect(ioFromText([], ['towing']).outputs).toEqual([]);
  });
});

describe('quantity text', () => {
  const l = (perDay: number | undefined, unit?: string): IoLine => ({
    flow: 'blackwater',
    perDay,
    unit,
  });
  it.each([
    [l(3.38), '3.4 lb/day'],
    [l(1500, 'Wh/day'), '1,500 Wh/day'],
    [l(0.3), '0.3 lb/day'],
    [l(4, 'gal/day'), '4 gal/day'],
    [l(99.96, 'gal'), '100 gal'],
    [l(123456.7, 'lb'), '123,457 lb'],
    [l(undefined), ''],
  ])('%j → %j', (line, text) => {
    expect(flowQty(line)).toBe(text);
  });

  it('writes bed for one and leaves a bare number without a unit', () => {
    expect(qtyText(1, 'beds')).toBe('1 bed');
    expect(qtyText(2, 'beds')).toBe('2 beds');
    expect(qtyText(0.96, 'beds')).toBe('1 bed');
    expect(qtyText(-2.26, '')).toBe('-2.3');
    expect(flowLabel({ flow: 'labor' })).toBe('Labor');
    expect(flowUnit({ flow: 'labor', unit: 'h' })).toBe('h');
  });
});

describe('chip texts', () => {
  it('joins flow label, own label, quantity and note', () => {
    expect(
      flowTip({
        flow: 'fuel',
        perDay: 30,
        unit: 'lb/day',
        label: 'Firewood',
        note: 'heating season',
      }),
    ).toBe('Wood / fuel · Firewood · 30 lb/day · heating season');
    expect(flowTip({ flow: 'water', perDay: 3 })).toBe('Water · 3 gal/day');
    expect(flowTip({ flow: 'sunlight' })).toBe('Sunlight');
    expect(flowQtyShort({ flow: 'electricity', perDay: 1500 })).toBe('1,500 Wh');
  });
});
