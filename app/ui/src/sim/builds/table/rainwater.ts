// The rainwater catchment build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';

export const rainwater: ConfigurableBuild = {
  id: 'rainwater',
  name: 'Rainwater catchment',
  category: 'Water',
  builder: 'cistern',
  about: 'Gutters, downspouts and a storage tank that catch and keep rain from a roof.',
  size: { shape: 'tank', gal: [275, 5000, 1100, 25], run: 40 },
  hours: { base: 8, per: 10, measure: 'perim' },
  rate: 60,
  outputs: ['catchment', 'water'],
  basis: 'Quantities are a take-off from the size: the tank holds the gallons on the slider and the gutters, downspouts and screens run the fixed 40 ft of gutter; each part is bought in whole units at the coverage shown. Prices seen at the named stores in October 2026, gravel at a cost-guide average, the poly tank at the price in the page data; shop listings change, so check them before you order.',
  checked: '2026-10',
  slots: [
    { id: 'storage', label: 'Storage tank', measure: 'gal', options: [
      { id: 'ibcused', label: 'Used IBC totes', tier: 1, natural: true, note: 'Cheapest per gallon; wrap or paint the white bottle so algae can\'t grow', parts: [
        { name: 'Used 275 gal IBC tote, rinsed, previously held food-grade product (Maine listing; tote sellers often sell by the load, check minimum)', each: 170, unit: 'tote', covers: 275, store: 'Container Exchanger', url: '', ship: 'freight' },
      ] },
      { id: 'galvanized', label: 'Galvanized tank', tier: 2, note: '8 ft round, 2 ft tall open-top stock tank; needs the screened sheet-metal lid', parts: [
        { name: 'CountyLine 700 gal round galvanized stock tank, 8 x 2 ft (WTR82CL)', each: 659.99, unit: 'tank', covers: 700, store: 'Tractor Supply', url: '', ship: 'local' },
        { name: 'Gibraltar 8 ft corrugated galvanized steel roof panel, 31 ga (lid over the tank, about 3 per tank)', each: 19.98, unit: 'panel', covers: 233, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'poly', label: 'Poly tank', tier: 3, note: 'One-piece sealed vertical tank, 87 in wide x 53 in tall; the default size is one tank', parts: [
        { name: 'Norwesco 1,100 gal vertical water storage tank, 87 in dia x 53 in (Sprayer Depot item 40070; page data price, page asks to call)', each: 1473.16, unit: 'tank', covers: 1100, store: 'Sprayer Depot', url: '', ship: 'freight' },
      ] },
      { id: 'drums', label: 'Linked 55-gal drums', tier: 1, note: 'Easy to carry and add to over time; one bulkhead per drum links them', parts: [
        { name: '55 gal closed-head food-grade HDPE drum, blue', each: 73.99, unit: 'drum', covers: 55, store: 'ePackageSupply', url: '', ship: 'freight' },
        { name: 'Van Enterprises 3/4 in bulkhead fitting with garden hose adapter kit (links the drums)', each: 9.95, unit: 'kit', covers: 55, store: 'Walmart', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'gutters', label: 'Gutters', measure: 'perim', options: [
      { id: 'galvanized', label: 'Galvanized steel', tier: 1, note: 'Cheapest and stiff; seams rust in time, so seal joints well', parts: [
        { name: 'Amerimax 5 in x 10 ft K-style galvanized steel gutter', each: 10.79, unit: '10 ft length', covers: 10, store: 'Hemlock Hardware', url: '', ship: 'local' },
        { name: 'Amerimax 5 in white galvanized steel gutter screws and ferrules with bit, 10-pack (one every 2 ft)', each: 19.98, unit: '10-pack', covers: 20, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'aluminum', label: 'Aluminum', tier: 3, note: 'Won\'t rust; the usual choice for a long-lived roof system', parts: [
        { name: 'Amerimax 5 in x 10 ft white aluminum K-style gutter (2600600120)', each: 17.98, unit: '10 ft length', covers: 10, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: '5 in aluminum hidden gutter hanger with screw, 25-pack set', each: 8.71, unit: '25-pack', covers: 50, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white aluminum K-style left and right end caps, hanger and SeamerMate 10 oz sealant kit', each: 28.64, unit: 'kit', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'vinyl', label: 'Vinyl', tier: 2, note: 'Light and easy to cut; needs a hanger every 2 ft and a connector at each joint', parts: [
        { name: 'Amerimax 5 in x 10 ft white vinyl K-style gutter (M0573)', each: 9.98, unit: '10 ft length', covers: 10, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white vinyl K-style hidden gutter hanger (M0722B)', each: 2.98, unit: 'hanger', covers: 2, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white vinyl K-style gutter connector (M0608)', each: 6.98, unit: 'connector', covers: 10, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white vinyl K-style end cap set (M0611)', each: 9.98, unit: 'set', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'downspouts', label: 'Downspouts', measure: 'perim', options: [
      { id: 'alu34', label: 'Aluminum 3x4', tier: 2, note: 'One set per 40 ft of gutter; bigger 3x4 spout clogs less', parts: [
        { name: 'Amerimax 3 in x 4 in x 10 ft white aluminum downspout', each: 22.98, unit: '10 ft length', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 3 in x 4 in white aluminum downspout A-elbow (47264)', each: 6.98, unit: 'elbow', covers: 20, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Spectra Pro Select 3 in x 4 in aluminum downspout outlet (cut into the gutter)', each: 6.48, unit: 'outlet', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'alu23', label: 'Aluminum 2x3', tier: 1, note: 'Standard house downspout; one set per 40 ft of gutter', parts: [
        { name: 'Amerimax 2 in x 3 in x 10 ft white aluminum downspout', each: 19.98, unit: '10 ft length', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 2 in x 3 in white aluminum downspout A-elbow (27064)', each: 5.98, unit: 'elbow', covers: 20, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white aluminum K-style gutter end with 2 x 3 in drop outlet', each: 11.98, unit: 'each', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax white aluminum downspout band', each: 2.18, unit: 'band', covers: 20, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'pvc3', label: '3 in PVC pipe', tier: 3, note: 'Glued pipe runs sealed into the first-flush and tank inlet; no leaks at the tank', parts: [
        { name: 'Charlotte Pipe 3 in x 10 ft PVC Schedule 40 DWV pipe', each: 18.24, unit: '10 ft pipe', covers: 40, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Charlotte Pipe 3 in PVC DWV 90-degree hub x hub elbow', each: 8.37, unit: 'elbow', covers: 20, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 2 in x 3 in white vinyl downspout adapter (to round pipe)', each: 4.98, unit: 'adapter', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Amerimax 5 in white vinyl K-style gutter end with 2 x 3 in drop outlet (M0506)', each: 10.98, unit: 'each', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'firstflush', label: 'First-flush diverter', measure: 'one', optional: true, options: [
      { id: 'diy', label: 'DIY standpipe', tier: 1, note: '10 ft of 3 in pipe holds about 3.7 gal of the dirtiest first rain; pinhole in the cap drains it', parts: [
        { name: 'Charlotte Pipe 3 in x 10 ft PVC Schedule 40 DWV pipe (standpipe chamber)', each: 18.24, unit: '10 ft pipe', covers: 1, store: 'Home Depot', url: '', ship: 'local' },
        { name: 'Charlotte Pipe 3 in DWV PVC sanitary tee', each: 12.27, unit: 'tee', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: '3 in PVC DWV cap (drill a 1/16 in weep hole)', each: 10.86, unit: 'cap', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'bushman', label: 'Bushman 3 in kit', tier: 2, note: 'Diverter head with float ball and slow-release valve; chamber pipe bought separately', parts: [
        { name: 'Bushman 3 in first flush diverter kit (Mfr 39022)', each: 90.31, unit: 'kit', covers: 1, store: 'Blain\'s Farm & Fleet', url: '', ship: 'parcel' },
        { name: 'Charlotte Pipe 3 in x 10 ft PVC Schedule 40 DWV pipe (chamber)', each: 18.24, unit: '10 ft pipe', covers: 1, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'rhwddp', label: 'Rain Harvesting 4 in', tier: 3, note: 'Catch-all tee and battery timer valve empty the chamber after each rain', parts: [
        { name: 'Rain Harvesting First Flush with Catch-All Tee and Electronic Valve, 4 in (WDDP120)', each: 150.01, unit: 'kit', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Charlotte Pipe 4 in x 10 ft PVC Schedule 40 DWV pipe (chamber)', each: 37.96, unit: '10 ft pipe', covers: 1, store: 'Home Depot', url: '', ship: 'local' },
      ] },
    ] },
    { id: 'leafscreen', label: 'Leaf screen', measure: 'perim', optional: true, options: [
      { id: 'vinylmesh', label: 'Vinyl mesh', tier: 1, note: 'Snap-in micro-mesh, 3 ft pieces', parts: [
        { name: 'Amerimax Snap-In Filter 3 ft white vinyl micro-mesh gutter guard (86770)', each: 1.98, unit: '3 ft piece', covers: 3, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'metalmesh', label: 'Metal mesh', tier: 2, note: 'Lock-in steel mesh, stiffer than vinyl', parts: [
        { name: 'Amerimax Lock-In 3 ft black metal mesh gutter guard (6360X2)', each: 3.98, unit: '3 ft piece', covers: 3, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'leafeater', label: 'Rain head', tier: 2, note: 'One screened rain head per downspout sheds leaves before the pipe', parts: [
        { name: 'Rain Harvesting Leaf Eater Ultra rain head, 3 in and 4 in compatible (RHUL100)', each: 58.45, unit: 'rain head', covers: 40, store: 'Fresh Water Systems', url: '', ship: 'parcel' },
      ] },
      { id: 'gutterglove', label: 'Stainless micro-mesh', tier: 3, note: 'Finest screen, keeps out pine needles and grit', parts: [
        { name: 'Gutterglove 3 ft x 5.5 in stainless steel micro-mesh gutter guard, 39 ft kit (THD39)', each: 89.98, unit: '39 ft kit', covers: 39, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'filter', label: 'Filter', measure: 'one', optional: true, options: [
      { id: 'gravity', label: 'Gravity filter', tier: 1, note: 'Countertop unit for drinking water only; no power', parts: [
        { name: 'Waterdrop gravity-fed water filter system, 2.25 gal stainless, 4 filters, NSF/ANSI 42 and 372', each: 149.99, unit: 'system', covers: 1, store: 'Walmart', url: '', ship: 'parcel' },
      ] },
      { id: 'sedcarbon', label: 'Sediment + carbon', tier: 2, note: 'In-line on the pump outlet; clears grit and taste, does not disinfect', parts: [
        { name: 'Express Water 2-stage whole house filter, sediment and carbon, 4.5 x 10 in housings (WH250SCS)', each: 201.03, unit: 'system', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
      { id: 'uv', label: 'UV + prefilter', tier: 3, note: 'Kills bacteria and viruses for potable use; needs 120 V and a pressure pump', parts: [
        { name: 'VITAPUR 15 GPM whole home ultraviolet water disinfection system (V15UV)', each: 387.71, unit: 'system', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
        { name: 'Express Water 2-stage sediment and carbon prefilter (WH250SCS)', each: 201.03, unit: 'system', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'pump', label: 'Pump', measure: 'one', optional: true, options: [
      { id: 'hand', label: 'Hand pitcher pump', tier: 1, natural: true, note: 'Cast iron, no power; lifts water up to 25 ft', parts: [
        { name: 'VEVOR well hand pitcher pump, cast iron, 25 ft max lift, 1-1/4 in NPT', each: 49.9, unit: 'pump', covers: 1, store: 'VEVOR', url: '', ship: 'parcel' },
      ] },
      { id: 'dc12', label: '12 V on-demand', tier: 2, note: 'RV-style pump, 3 GPM at up to 45 psi; runs off a 12 V battery', parts: [
        { name: 'SEAFLO 33-series diaphragm water pump, 12 VDC, 3.0 GPM, 45 psi', each: 69.99, unit: 'pump', covers: 1, store: 'Hydrobuilder', url: '', ship: 'parcel' },
      ] },
      { id: 'jet', label: '120 V jet pump', tier: 3, note: 'House-style pressure with a 6 gal tank; needs grid or inverter power', parts: [
        { name: 'Everbilt 1/2 HP shallow well jet pump with 6 gal tank (AUTOJ100A2)', each: 319.4, unit: 'pump', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'pad', label: 'Tank pad', measure: 'gal', options: [
      { id: 'gravel', label: 'Gravel pad', tier: 1, note: '4-6 in of compacted gravel, 1 ft wider than the tank; about 1 yd³ per 1,000 gal', parts: [
        { name: 'Gravel, delivered (cost-guide average)', each: 40, unit: 'yd³', covers: 1000, store: 'Local sand and gravel yard (cost guide)', url: '', ship: 'local' },
      ] },
      { id: 'blocks', label: 'Concrete blocks', tier: 2, note: 'A level bed of blocks; two courses under an IBC or drums raise the tap for gravity flow', parts: [
        { name: '8 x 8 x 16 in concrete block', each: 2.38, unit: 'block', covers: 25, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'slab', label: 'Concrete slab', tier: 3, note: '4 in reinforced slab; about one 80 lb bag per 25 gal of tank', parts: [
        { name: 'Quikrete 80 lb concrete mix', each: 6.47, unit: 'bag (80 lb)', covers: 25, store: 'Home Depot', url: '', ship: 'local' },
        { name: '42 x 84 in steel remesh sheet', each: 10.87, unit: 'sheet', covers: 325, store: 'Home Depot', url: '', ship: 'local' },
      ] },
    ] },
  ],
  always: [
    { measure: 'one', name: 'Van Enterprises 3/4 in bulkhead fitting with garden hose adapter kit (tank outlet)', each: 9.95, unit: 'kit', covers: 1, store: 'Walmart', url: '', ship: 'parcel' },
    { measure: 'one', name: 'Orbit 3/4 in threaded brass shut-off coupling (the tap)', each: 8.98, unit: 'each', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'one', name: 'Charlotte Pipe 2 in x 10 ft white Schedule 40 PVC pipe (overflow)', each: 15.81, unit: '10 ft pipe', covers: 1, store: 'Home Depot', url: '', ship: 'local' },
    { measure: 'one', name: 'Charlotte Pipe 2 in PVC DWV 90-degree hub elbow (overflow)', each: 1.96, unit: 'elbow', covers: 0.5, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'one', name: 'Bright aluminum insect screen roll 36 x 84 in (inlet and overflow screens)', each: 10.98, unit: 'roll', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
    { measure: 'one', name: 'GE Advanced Silicone 2 caulk, 10.1 oz (fittings and lid seal)', each: 10.98, unit: 'tube', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
  ],
};
