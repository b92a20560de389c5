// A binary heap of grid cells by priority, the open list of the routing and joining searches.

/**
 * Of equal priorities the cell with the larger tie value comes first (A* takes the cell farther
 * along, so open ground is not searched wide): the tie is folded into the priority at this scale,
 * far below any two distinct priorities of a search over these grids.
 */
const TIE_SCALE = 1e-7;

/** A binary heap of grid cells by priority, each entry one folded number; sifted by moving a hole. */
export class MinHeap {
  private keys = new Int32Array(64);
  private pri = new Float64Array(64);
  private n = 0;
  get size(): number {
    return this.n;
  }
  private grow(): void {
    const keys = new Int32Array(this.keys.length * 2);
    const pri = new Float64Array(this.pri.length * 2);
    keys.set(this.keys);
    pri.set(this.pri);
    this.keys = keys;
    this.pri = pri;
  }
  push(k: number, p: number, tie = 0): void {
    if (this.n === this.keys.length) this.grow();
    const keys = this.keys;
    const pri = this.pri;
    const v = p - tie * TIE_SCALE;
    let i = this.n++;
    while (i > 0) {
      const up = (i - 1) >> 1;
      if (pri[up] <= v) break;
      keys[i] = keys[up];
      pri[i] = pri[up];
      i = up;
    }
    keys[i] = k;
    pri[i] = v;
  }
  pop(): number {
    const keys = this.keys;
    const pri = this.pri;
    const top = keys[0];
    const n = --this.n;
    if (n > 0) {
      const k = keys[n];
      const v = pri[n];
      let i = 0;
      for (;;) {
        let c = 2 * i + 1;
        if (c >= n) break;
        if (c + 1 < n && pri[c + 1] < pri[c]) c++;
        if (pri[c] >= v) break;
        keys[i] = keys[c];
        pri[i] = pri[c];
        i = c;
      }
      keys[i] = k;
      pri[i] = v;
    }
    return top;
  }
}
