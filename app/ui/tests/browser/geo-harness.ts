// Entry of the geometry harness page: the geo module as `window.twGeo`.
import * as geo from '../../src/geo/geo';

const twGeo = { ...geo };
export type TwGeo = typeof twGeo;

(window as unknown as { twGeo: TwGeo }).twGeo = twGeo;
