// The storage shed or workshop build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const shed: ConfigurableBuild = {
  id: 'shed',
  name: 'Storage shed or workshop',
  category: 'Shelter',
  builder: 'shed',
  about: 'A framed storage shed or workshop on skids, gravel or piers.',
  size: { shape: 'box', l: [8, 16, 12, 2], w: [8, 12, 10, 2], h: [7, 8, 8, 0.5] },
  hours: { base: 20, per: 30, measure: 'floor' },
  rate: 55,
  basis: 'Our take-off from the size: floor, wall, roof (1 ft overhang, 15 % for pitch) and window count from length, width and height. Framing, siding, roofing, window and pier options and the roof framing and fixings are the tiny home\'s records with prices seen in October 2026; the other foundations and the doors are our estimates of typical prices.',
  checked: '',
  slots: [
    { id: 'foundation', label: 'Foundation', measure: 'floor', options: [
      { id: 'skidsblocks', label: 'Skids on blocks', tier: 1, hours: 2, note: 'Treated 4×6 skids on solid concrete blocks; the usual shed base, and it can be moved later', parts: [
        est('l', '4x6 x 12 ft ground-contact pressure-treated timber (skids about 4 ft apart)', 30, 'timber', 40),
        est('l', '8 x 8 x 16 in solid concrete block (under the skids)', 3, 'block', 20),
        est('l', '2x6 x 10 ft ground-contact pressure-treated board (floor joists at 16 in)', 14, 'board', 12),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood subfloor', 50, 'sheet', 32),
      ] },
      { id: 'gravelpad', label: 'Gravel pad', tier: 1, hours: 3, note: '4 in of compacted gravel in a timber frame under the floor frame; drains well, nothing rots underneath', parts: [
        est('l', 'Crushed gravel, delivered (4 in pad, 1 ft wider than the shed)', 45, 'yd³', 60),
        est('l', '4x4 x 8 ft ground-contact pressure-treated timber (pad frame)', 14, 'timber', 30),
        est('l', '2x6 x 10 ft ground-contact pressure-treated board (skids and floor joists)', 14, 'board', 10),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood subfloor', 50, 'sheet', 32),
      ] },
      { id: 'piers', label: 'Concrete piers', tier: 2, hours: 8, note: '12 in. poured piers about every 24 ft² of floor, below frost; beams and joists on top', parts: [
        { name: 'Quikrete QUIK-TUBE 12 in. x 48 in. building form tube (one pier)', each: 19.98, unit: 'tube', covers: 24, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Quikrete 80 lb concrete mix (fills the pier tubes, about 0.6 ft³ a bag)', each: 6.47, unit: 'bag (80 lb)', covers: 4.5, store: 'Home Depot', url: '', ship: 'local' },
        { name: '2x8x12 ft #2 ground-contact pressure-treated pine (doubled beams on the piers plus joists at 16 in.)', each: 19.68, unit: 'board', covers: 10, store: 'Home Depot', url: '', ship: 'local' },
        { name: '23/32 in. 4 x 8 ft T&G OSB subfloor', each: 22.53, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
      ] },
    ] },
    { id: 'framing', label: 'Framing', measure: 'wall', options: [
      { id: 'wood2x4', label: '2×4 wood', tier: 1, note: 'About 1 stud per ft of wall at 16 in. OC with plates and corners (9 ft² of wall each); R-13 to R-15 cavity', parts: [
        { name: '2x4 x 104-5/8 in. #2 standard grade SPF stud (for 9 ft walls)', each: 4.48, unit: 'stud', covers: 9, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'wood2x6', label: '2×6 wood', tier: 2, hours: 0.5, note: '2×6 at 24 in. OC (about 0.8 per ft of wall); deeper cavity for R-19 to R-23', parts: [
        { name: '2x6 x 104-5/8 in. #2 premium grade whitewood stud (for 9 ft walls)', each: 9.72, unit: 'stud', covers: 11, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'steel', label: 'Steel studs', tier: 2, hours: 3, note: '20-ga EQ studs are light-duty: use structural 33 mil studs and steel screws for load-bearing walls; studs bridge heat', parts: [
        { name: 'ClarkDietrich ProSTUD 20, 3-5/8 in. x 10 ft 20-gauge EQ galvanized steel stud', each: 10.48, unit: 'stud', covers: 9, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'ClarkDietrich ProTRAK 20, 3-5/8 in. x 10 ft 20-gauge EQ galvanized steel track (top and bottom)', each: 10.48, unit: 'track', covers: 45, store: 'Home Depot', url: '', ship: 'local' },
      ] },
    ] },
    { id: 'siding', label: 'Siding', measure: 'wall', options: [
      { id: 'lp', label: 'LP SmartSide', tier: 2, note: 'Treated engineered-wood panel, 4×8 goes up fast; paint it', parts: [
        { name: 'LP SmartSide 38 Series cedar texture 8 in. OC panel, 3/8 in. x 4 x 8 ft', each: 45.98, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 't111', label: 'T1-11', tier: 1, note: 'Grooved plywood panel; cheap and quick, needs paint or stain every few years', parts: [
        { name: 'Plytanium T1-11 plywood siding panel, 8 in. OC, 19/32 in. x 4 x 8 ft', each: 46.78, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'metal', label: 'Metal panel', tier: 1, hours: -1, note: 'Painted Galvalume ribbed panel; light, no paint, about one screw per ft²', parts: [
        { name: 'Gibraltar 12 ft SM-Rib Galvalume 29-gauge roof/siding panel, black (36 in. coverage)', each: 54.98, unit: 'panel', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 120, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'boardbatten', label: 'Board & batten', tier: 2, hours: 3, natural: true, note: 'Vertical 1×10 pine with 1×3 battens on the joints; paint or stain', parts: [
        { name: '1 in. x 10 in. x 8 ft pine common board (vertical boards)', each: 23.86, unit: 'board', covers: 6, store: 'Home Depot', url: '', ship: 'local' },
        { name: '1 in. x 3 in. x 8 ft premium kiln-dried whitewood board (battens over the joints)', each: 6.98, unit: 'board', covers: 6, store: 'Home Depot', url: '', ship: 'local' },
      ] },
    ] },
    { id: 'roofing', label: 'Roofing', measure: 'roof', options: [
      { id: 'shingle3tab', label: '3-tab shingles', tier: 1, hours: 1, note: 'Cheapest per ft²; about 20-25 years; nails not priced', parts: [
        { name: 'GAF Royal Sovereign 3-tab shingles, charcoal (33.33 ft² bundle)', each: 38.97, unit: 'bundle', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'architectural', label: 'Architectural', tier: 2, hours: 1, note: 'Laminated shingles, heavier and longer-lived than 3-tab', parts: [
        { name: 'GAF Timberline HDZ architectural shingles, charcoal (33.33 ft² bundle)', each: 42.97, unit: 'bundle', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'corrugated', label: 'Corrugated steel', tier: 1, hours: -1, note: 'Thin 31-ga galvanized panels; fast, light, noisy in rain', parts: [
        { name: 'Gibraltar 8 ft corrugated galvanized steel 31-gauge roof panel', each: 19.98, unit: 'panel', covers: 14, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 100, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'ribbed', label: 'Ribbed steel', tier: 2, hours: -1, note: 'Painted 29-ga Galvalume, 36 in. coverage; screw-down, 40+ years', parts: [
        { name: 'Gibraltar 12 ft SM-Rib Galvalume 29-gauge roof/siding panel, black (36 in. coverage)', each: 54.98, unit: 'panel', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 100, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'standingseam', label: 'Standing seam', tier: 3, hours: 3, note: 'Hidden-fastener 24-ga panels, longest life; clips and trim not priced', parts: [
        { name: 'Snap-lock standing seam roofing panel, 24-gauge steel, 1.5 in. seam, 16 in. coverage (sold by the linear foot, 100 ft minimum)', each: 6.5, unit: 'lin ft', covers: 1.25, store: 'K&M Sheet Metal (Durham, NC)', url: '', ship: 'freight' },
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'sitebuilt', label: 'Site-built double door', tier: 1, hours: 600, note: 'Two plywood leaves on a 2×4 frame with strap hinges; wide enough for a mower', parts: [
        est('l', '2x4 x 8 ft stud (door frames)', 4.5, 'stud', 0.125),
        est('l', '3/4 in 4 x 8 ft exterior plywood (door leaves)', 55, 'sheet', 0.5),
        est('p', 'Heavy strap hinges, handles and a lockable hasp', 40, 'set', 1),
      ] },
      { id: 'prehung', label: 'Prehung steel door', tier: 2, note: '36 in insulated steel door in its own frame; seals and locks like a house door', parts: [
        est('f', '36 x 80 in prehung insulated steel exterior door', 300, 'door', 1),
      ] },
      { id: 'rollup', label: 'Roll-up door', tier: 3, hours: 300, note: '6 × 7 ft steel roll-up door for a workshop, cart or small tractor', parts: [
        est('f', '6 x 7 ft steel roll-up door with track and springs', 650, 'door', 1),
        est('l', '2x6 x 8 ft stud (door header and jambs)', 9, 'stud', 0.2),
      ] },
    ] },
    { id: 'windows', label: 'Windows', measure: 'openings', factor: 0.5, optional: true, options: [
      { id: 'slider', label: 'Vinyl slider', tier: 1, note: 'Small 32×24 in. double-pane slider; cheapest way to get light', parts: [
        { name: 'TAFCO 32-1/4 x 24-1/4 in. double-pane vinyl sliding window with screen (low end of the listed range)', each: 66.88, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'vinyl', label: 'Vinyl', tier: 1, note: '24×36 in. double-pane single-hung; the usual tiny-house size', parts: [
        { name: 'TAFCO 24 x 36 in. double-pane vinyl single-hung window with screen', each: 138.4, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
  ],
  always: [
    { measure: 'roof', name: '2x6x12 ft premium SPF (rafters at 24 in. on center, ridge and blocking; about 18 ft² of roof a board)', each: 12.92, unit: 'board', covers: 18, store: 'Home Depot', url: '', ship: 'local' },
    { measure: 'roof', name: 'OSB 7/16 in. 4 x 8 ft sheathing panel (roof deck)', each: 12.98, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    { measure: 'roof', name: 'Everbilt 4 x 250 ft synthetic roofing underlayment, contractor grade (1,000 ft²)', each: 74.98, unit: 'roll', covers: 900, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'roof', name: 'Simpson Strong-Tie H2.5AZ ZMAX hurricane tie (two per rafter)', each: 0.98, unit: 'tie', covers: 9, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'floor', name: 'DECKMATE #9 x 3 in. star flat-head wood screws, 5 lb box (365 pcs; framing and floor allowance)', each: 29.97, unit: 'box', covers: 50, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'openings', name: 'GE Advanced Silicone 2 window and door sealant, 10.1 oz (one tube per opening)', each: 10.98, unit: 'tube', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
  ],
};
