import { describe, expect, it } from 'vitest';
import { MinHeap } from './min-heap';

describe('MinHeap', () => {
  it('gives cells back by priority, lowest first, past its first capacity', () => {
    const heap = new MinHeap();
    // 300 cells with scattered priorities (repeats included): the heap grows twice on the way.
    const pri = Array.from({ length: 300 }, (_, k) => (k * 7919) % 97);
    pri.forEach((p, k) => heap.push(k, p));
    expect(heap.size).toBe(300);
    const order: number[] = [];
    while (heap.size > 0) order.push(pri[heap.pop()]);
    expect(order).toEqual([...pri].sort((a, b) => a - b));
  });

  it('of equal priorities gives the larger tie first, and a lower priority before any tie', () => {
    const heap = new MinHeap();
    heap.push(1, 5, 2);
    heap.push(2, 5, 9);
    heap.push(3, 5, 0);
    heap.push(4, 4.999, 0);
    heap.push(5, 5, 4);
    expect([heap.pop(), heap.pop(), heap.pop(), heap.pop(), heap.pop()]).toEqual([4, 2, 5, 1, 3]);
  });
});
