// The gravity water filter build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const waterfilter: ConfigurableBuild = {
  id: 'waterfilter',
  name: 'Gravity water filter',
  category: 'Water',
  builder: 'gravityfilter',
  about: 'A countertop gravity filter of two containers and filter elements for drinking water.',
  size: { shape: 'count', n: [2, 4, 2, 1], nLabel: 'filter elements' },
  hours: { base: 1.5, per: 25, measure: 'n' },
  rate: 60,
  outputs: ['water'],
  basis: 'Our take-off: one pair of containers, the number of filter elements chosen, one spigot and spare or fluoride elements one per element. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'containers', label: 'Containers', measure: 'one', options: [
      { id: 'buckets', label: 'Food-grade buckets', tier: 1, note: 'Two stacked 5 gal food-grade buckets with lids', parts: [
        est('p', '5 gal food-grade bucket with lid', 8, 'bucket', 0.5),
      ] },
      { id: 'stainless', label: 'Stainless pots', tier: 2, note: 'Two stacked stainless steel chambers, about 2.25 gal', parts: [
        est('p', 'Stainless steel gravity filter chambers, 2.25 gal pair', 120, 'set', 1),
      ] },
      { id: 'bigberkey', label: 'Large stainless set', tier: 3, note: 'A larger stainless steel set, about 3 gal, for a family', parts: [
        est('p', 'Stainless steel gravity filter chambers, 3 gal pair', 200, 'set', 1),
      ] },
    ] },
    { id: 'elements', label: 'Filter elements', measure: 'n', options: [
      { id: 'sawyer', label: 'Hollow-fibre filter', tier: 1, note: 'A hollow-fibre filter fed from the top bucket; removes bacteria and protozoa', parts: [
        est('p', 'Hollow-fibre gravity filter element with bucket adapter', 35, 'element', 1),
      ] },
      { id: 'doulton', label: 'Ceramic candle', tier: 2, note: 'Ceramic and carbon candle; removes bacteria, cysts and taste', parts: [
        est('p', 'Ceramic and carbon gravity filter candle', 45, 'element', 1),
      ] },
      { id: 'doultonf', label: 'Ceramic candle, fluoride', tier: 2, note: 'Ceramic candle that also takes out fluoride', parts: [
        est('p', 'Ceramic and carbon gravity filter candle with fluoride stage', 65, 'element', 1),
      ] },
      { id: 'blackberkey', label: 'Carbon block element', tier: 3, note: 'Long-life carbon block elements; slow but thorough', parts: [
        est('p', 'Carbon block gravity filter element', 75, 'element', 1),
      ] },
    ] },
    { id: 'spigot', label: 'Spigot', measure: 'one', optional: true, options: [
      { id: 'plastic', label: 'Plastic spigot', tier: 1, note: 'A plain plastic spigot', parts: [
        est('p', 'Plastic water spigot with nut', 6, 'spigot', 1),
      ] },
      { id: 'berkeyspigot', label: 'Stainless spigot', tier: 2, note: 'A stainless steel spigot', parts: [
        est('p', 'Stainless steel water spigot', 25, 'spigot', 1),
      ] },
    ] },
    { id: 'extra', label: 'Fluoride / spare elements', measure: 'n', optional: true, options: [
      { id: 'pf2', label: 'Fluoride filter', tier: 2, note: 'A screw-on fluoride and arsenic reduction stage per element', parts: [
        est('p', 'Screw-on fluoride reduction filter', 30, 'filter', 1),
      ] },
      { id: 'spareceramic', label: 'Spare ceramic', tier: 1, note: 'A spare ceramic candle per element', parts: [
        est('p', 'Ceramic and carbon gravity filter candle', 45, 'element', 1),
      ] },
      { id: 'spareberkey', label: 'Spare carbon block', tier: 3, note: 'A spare carbon block element per element', parts: [
        est('p', 'Carbon block gravity filter element', 75, 'element', 1),
      ] },
    ] },
  ],
};
