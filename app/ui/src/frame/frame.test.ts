// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { defaultViews, startFrame } from './frame';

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
});
