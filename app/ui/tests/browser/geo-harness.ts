// Entry of the geometry harness page: the geo module and its pictures as `window.twGeo`.
import * as geo from '../../src/geo/geo';
import * as pictures from '../../src/geo/pictures';

const twGeo = { ...geo, ...pictures };
export type TwGeo = typeof twGeo;

(window as unknown as { twGeo: TwGeo }).twGeo = twGeo;
