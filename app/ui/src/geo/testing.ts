// A small boundary fixture shared by the geometry tests.
import type { Topology } from 'topojson-specification';

// Two unit squares of side 10 side by side in state "01", sharing the arc x = 10; ids without
// their leading zero, as a careless source would write them.
export function twoSquares(): Topology {
  return {
    type: 'Topology',
    arcs: [
      [
        [10, 0],
        [10, 10],
      ],
      [
        [10, 10],
        [0, 10],
        [0, 0],
        [10, 0],
      ],
      [
        [10, 0],
        [20, 0],
        [20, 10],
        [10, 10],
      ],
    ],
    objects: {
      counties: {
        type: 'GeometryCollection',
        geometries: [
          { type: 'Polygon', id: '1001', arcs: [[1, 0]], properties: { name: 'Autauga' } },
          { type: 'Polygon', id: '1003', arcs: [[2, -1]] },
        ],
      },
      states: {
        type: 'GeometryCollection',
        geometries: [{ type: 'Polygon', id: '1', arcs: [[1, 2]], properties: { name: 'Alabama' } }],
      },
      nation: { type: 'GeometryCollection', geometries: [{ type: 'Polygon', arcs: [[1, 2]] }] },
    },
  } as unknown as Topology;
}
