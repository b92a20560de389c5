// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { openPanels, viewClearRect } from './clear-view';

/** Gives an element the layout box jsdom does not compute. */
function layout(node: HTMLElement, parent: HTMLElement, box: [number, number, number, number]) {
  const [x, y, w, h] = box;
  const values = {
    offsetLeft: x,
    offsetTop: y,
    offsetWidth: w,
    offsetHeight: h,
    offsetParent: parent,
  };
  for (const [key, value] of Object.entries(values))
    Object.defineProperty(node, key, { configurable: true, get: () => value });
}

/** The designer at 1024 × 648: heading card and drawer on the left, tool bar and math panel right. */
function designer(classes: string) {
  const root = document.createElement('div');
  root.className = 'sim-root ' + classes;
  const part = (cls: string) => {
    const node = document.createElement('div');
    node.className = cls;
    root.append(node);
    return node;
  };
  const stage = part('sim-stage');
  layout(stage, root, [0, 0, 1024, 648]);
  Object.defineProperty(stage, 'clientWidth', { get: () => 1024 });
  Object.defineProperty(stage, 'clientHeight', { get: () => 648 });
  layout(part('sim-head'), root, [12, 12, 400, 100]);
  layout(part('sim-drawer'), root, [12, 124, 400, 512]);
  layout(part('sim-util'), root, [700, 12, 312, 44]);
  layout(part('sim-right'), root, [712, 68, 300, 500]);
  document.body.append(root);
  return { root, stage };
}

afterEach(() => document.body.replaceChildren());

describe('the clear part of the designer view', () => {
  it.each([
    // [root classes, panels counted, clear part, reason]
    ['', ['sim-head', 'sim-util', 'sim-drawer', 'sim-right'], [424, 12, 688, 636], 'both open'],
    ['hide-right', ['sim-head', 'sim-util', 'sim-drawer'], [424, 68, 1012, 636], 'drawer only'],
  ] as const)('with "%s" counts %j and leaves %j (%s)', (classes, counted, clear, _reason) => {
    const { root, stage } = designer(classes);
    expect(openPanels(root).map((p) => p.className)).toEqual(counted);
    expect(viewClearRect(root, stage)).toEqual(clear);
  });

  it('has no clear part while the stage has no size', () => {
    const root = document.createElement('div');
    const stage = document.createElement('div');
    root.append(stage);
    expect(viewClearRect(root, stage)).toBeNull();
  });
});
