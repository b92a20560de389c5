// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { startFrame } from './frame';
import { defaultViews } from './views';

describe('startFrame', () => {
  it('renders the route, then starts plan sync', async () => {
    const order: string[] = [];
    const views = defaultViews();
    views.Plan = (c) => {
      order.push('plan view');
      c.textContent = 'plan';
    };
    const app = document.createElement('div');
    document.body.append(app);
    const frame = await startFrame(app, { views, startPlanSync: () => order.push('plan sync') });
    expect(order).toEqual(['plan view', 'plan sync']);
    expect(app.querySelectorAll('.rail-items .rail-item')).toHaveLength(9);
    expect(app.querySelector('.topbar-title')!.textContent).toBe('Plan');
    expect(app.querySelector('.view-inner')!.textContent).toBe('plan');
    expect(document.title).toBe('Plan · Tarnwick');
    // The title follows the route, and a section without a rail item takes the route's title.
    for (const [hash, title] of [
      ['#/explore', 'Explore · Tarnwick'],
      ['#/thinkers', 'Brain Trust · Tarnwick'],
      ['#/help', 'Help · Tarnwick'],
    ]) {
      location.hash = hash;
      await frame.router.render();
      expect(document.title, hash).toBe(title);
    }
    location.hash = '';
    frame.router.dispose();
  });

  it('starts plan sync after a short wait when the first view is still loading', async () => {
    const order: string[] = [];
    const views = defaultViews();
    const waiting: (() => void)[] = [];
    views.Plan = () => new Promise<void>((resolve) => waiting.push(resolve));
    const app = document.createElement('div');
    document.body.append(app);
    // The wait ends when the test says: the view is still loading all along.
    const sleeps: (() => void)[] = [];
    const sleep = () => new Promise<void>((resolve) => sleeps.push(resolve));
    const started = startFrame(app, {
      views,
      startPlanSync: () => order.push('plan sync'),
      sleep,
    });
    await vi.waitFor(() => expect([sleeps.length, waiting.length]).toEqual([1, 1]));
    expect(order).toEqual([]);
    sleeps[0]();
    await vi.waitFor(() => expect(order).toEqual(['plan sync']));
    for (const resolve of waiting) resolve();
    const frame = await started;
    frame.router.dispose();
  });
});
