// The biogas digester build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const biogas: ConfigurableBuild = {
  id: 'biogas',
  name: 'Biogas digester',
  category: 'Waste',
  builder: 'biogas',
  about: 'A small digester that turns food and manure into cooking gas and liquid fertiliser.',
  size: { shape: 'tank', gal: [250, 1000, 275, 25] },
  hours: { base: 12, per: 1, measure: 'gal' },
  rate: 55,
  outputs: ['cooking', 'compost'],
  basis: 'Our take-off from the size: digester tanks and gas storage by capacity in gallons, insulation around the tank, and one set of piping, burner and inlet. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'digester', label: 'Digester tank', measure: 'gal', options: [
      { id: 'ibcused', label: 'Used IBC tote', tier: 1, note: 'A rinsed 275 gal tote, insulated and kept in the sun', parts: [
        est('f', 'Used 275 gal IBC tote, food-grade', 150, 'tote', 275),
      ] },
      { id: 'ibcnew', label: 'New IBC tote', tier: 2, note: 'A new 275 gal tote; no residue to worry about', parts: [
        est('f', 'New 275 gal IBC tote', 350, 'tote', 275),
      ] },
      { id: 'poly', label: 'Poly tank', tier: 3, fits: [500, 1000], note: 'A one-piece poly tank, for 500 gal and up', parts: [
        est('f', 'Vertical poly water tank, 500 gal', 600, 'tank', 500),
      ] },
    ] },
    { id: 'gasstore', label: 'Gas storage', measure: 'gal', options: [
      { id: 'bag', label: 'Gas bag', tier: 1, note: 'A PVC gas bag beside the digester; weight it for pressure', parts: [
        est('p', 'PVC biogas storage bag, about 1 m³', 80, 'bag', 275),
      ] },
      { id: 'floatdrum', label: 'Floating drum', tier: 2, hours: 1, note: 'A drum floating in a water jacket keeps the pressure steady', parts: [
        est('f', '55 gal plastic drum', 70, 'drum', 275),
        est('l', '100 gal poly stock tank (water jacket)', 130, 'tank', 275),
      ] },
    ] },
    { id: 'piping', label: 'Piping / valves', measure: 'one', options: [
      { id: 'pvc', label: 'PVC and ball valves', tier: 1, note: '1/2 in PVC gas line with ball valves', parts: [
        est('l', '1/2 in PVC pipe, fittings and ball valves, set', 40, 'set', 1),
      ] },
      { id: 'brass', label: 'Brass and gas hose', tier: 2, note: 'Brass valves and gas-rated hose; safer joints near the stove', parts: [
        est('p', 'Brass gas valves and fittings, set', 90, 'set', 1),
        est('p', 'Gas-rated hose, 25 ft', 35, 'hose', 1),
      ] },
    ] },
    { id: 'burner', label: 'Burner', measure: 'one', options: [
      { id: 'camp', label: 'Single burner', tier: 1, note: 'A single low-pressure cast-iron burner with its jet opened for biogas', parts: [
        est('p', 'Single cast iron burner, low pressure', 40, 'burner', 1),
      ] },
      { id: 'ngburner', label: 'Biogas stove', tier: 2, note: 'A two-burner stove made for biogas', parts: [
        est('p', 'Two-burner biogas stove', 120, 'stove', 1),
      ] },
    ] },
    { id: 'inlet', label: 'Feed inlet', measure: 'one', options: [
      { id: 'in3', label: '3 in inlet', tier: 1, note: 'A 3 in pipe and funnel for kitchen scraps', parts: [
        est('l', '3 in x 10 ft PVC pipe', 18, 'pipe', 1),
        est('p', '3 in PVC fittings and funnel', 15, 'set', 1),
      ] },
      { id: 'in4', label: '4 in inlet', tier: 2, note: 'A wider 4 in inlet takes manure without clogging', parts: [
        est('l', '4 in x 10 ft PVC pipe', 38, 'pipe', 1),
        est('p', '4 in PVC fittings and funnel', 25, 'set', 1),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', '2 in bulkhead fitting for the tank', 15, 'fitting', 0.5)),
    always('gal', 1, est('l', '2 in 4 x 8 ft rigid foam board (digester insulation)', 45, 'sheet', 100)),
    always('one', 1, est('p', 'Hydrogen sulphide scrubber: pipe filled with steel wool', 25, 'kit', 1)),
    always('one', 1, est('p', 'Pressure gauge, water trap and check valve', 45, 'set', 1)),
  ],
};
