// Where raw milk may be sold, by state (the map's reading as of the date in its label).
import type { Ref } from './types';

export type MilkLaw = 'retail' | 'farm' | 'share' | 'banned';

const states = (list: string): readonly string[] => list.split(' ');

export const RAW_MILK_STATES: Readonly<Record<MilkLaw, readonly string[]>> = {
  retail: states('AK AZ CA CT ID ME NV NH NM OR PA SC UT WA WV WY'),
  farm: states('AR DE GA IL IA KS KY MA MN MS MO MT NE NY ND OK RI SD TX VT WI'),
  share: states('CO MI NC OH TN'),
  banned: states('AL FL HI IN LA MD NJ VA DC'),
};

export const MILK_TEXT: Readonly<Record<MilkLaw, (st: string) => string>> = {
  retail: (st) => `${st} allows raw milk sales in stores (licensed).`,
  farm: (st) => `${st} allows raw milk sales on the farm only.`,
  share: (st) => `${st} allows herd shares only: customers own part of the herd and get its milk.`,
  banned: (st) =>
    `${st} bans raw milk sales. Goat-milk soap, or cheese from a licensed kitchen, are the legal ways to sell dairy.`,
};

export const MILK_UNKNOWN = "Check the state's raw milk law.";

export const MILK_SOURCE: Ref = {
  label: 'Farm-to-Consumer Legal Defense Fund raw milk map (July 2026)',
  url: 'https://www.farmtoconsumer.org/',
};
