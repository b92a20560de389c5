// Answers of the outside services in the shapes they answer with, for tests: the soil survey's
// table (first row the column names, a component repeated once per texture), the VIN decoder with
// and without a make, and the fuel-economy menus holding one item and a list.

export const SOIL_TABLE = {
  Table: [
    [
      'muname',
      'compname',
      'comppct_r',
      'drainagecl',
      'ph1to1h2o_r',
      'om_r',
      'sandtotal_r',
      'silttotal_r',
      'claytotal_r',
      'texdesc',
    ],
    [
      'Dewey silt loam, 5 to 12 percent slopes',
      'Dewey',
      '85',
      'Well drained',
      '5.4',
      '1.5',
      '21.1',
      '58.4',
      '20.5',
      'Silt loam',
    ],
    [
      'Dewey silt loam, 5 to 12 percent slopes',
      'Dewey',
      '85',
      'Well drained',
      '5.4',
      '1.5',
      '21.1',
      '58.4',
      '20.5',
      'Loam',
    ],
    [
      'Dewey silt loam, 5 to 12 percent slopes',
      'Minvale',
      '10',
      'Poorly drained',
      '',
      null,
      '',
      '',
      '',
      '',
    ],
  ],
};

export const VIN_DECODED = {
  Count: 1,
  Message: 'Results returned successfully',
  SearchCriteria: 'VIN:3TMCZ5AN2KM212345',
  Results: [
    {
      ModelYear: '2019',
      Make: 'TOYOTA',
      Model: 'Tacoma',
      BodyClass: 'Pickup',
      ErrorCode: '0',
    },
  ],
};

export const VIN_NO_MAKE = {
  Count: 1,
  Message: 'Results returned successfully',
  SearchCriteria: 'VIN:1FTFW1E50PFA00000',
  Results: [{ ModelYear: '', Make: '', Model: '', BodyClass: '', ErrorCode: '8' }],
};

export const FUEL_MODELS = {
  menuItem: [
    { text: 'Tacoma 2WD', value: 'Tacoma 2WD' },
    { text: 'Tacoma 4WD', value: 'Tacoma 4WD' },
    { text: 'Tundra 4WD', value: 'Tundra 4WD' },
  ],
};

export const FUEL_OPTIONS_ONE = {
  menuItem: { text: 'Auto (S6), 6 cyl, 3.5 L', value: '40937' },
};

export const FUEL_VEHICLE = { id: '40937', comb08: '20', city08: '18', highway08: '22' };

export const REVERSE_ANSWER = {
  place_id: 1,
  display_name: 'Pittman Center, Sevier County, Tennessee, United States',
  address: {
    town: 'Pittman Center',
    county: 'Sevier County',
    state: 'Tennessee',
    country: 'United States',
    country_code: 'us',
  },
};
