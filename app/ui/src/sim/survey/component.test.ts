// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearPage, mountOnPage } from '../app/mount-testing';
import { testInputs } from '../move/testing';
import { surveyOf } from './component';
import { SURVEYING } from './wizard';

afterEach(() => clearPage());

describe('the survey part', () => {
  it('holds the designer keys while up, and runs on the wired saved inputs and way out', () => {
    const { app, dispose } = mountOnPage();
    const part = surveyOf(app)!;
    const uid = app.state.items[0].uid;
    app.select(uid);
    const cancel = vi.fn();
    part.wire({ saved: () => testInputs({ who: 'Ana' }), cancel });
    part.start();
    expect(app.root.classList.contains(SURVEYING)).toBe(true);
    expect(part.holdsKeys()).toBe(true);
    expect(app.root.querySelector('.sv-card input')).toHaveProperty('value', 'Ana');
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    expect(app.selected).toBe(uid);
    app.root.querySelector<HTMLButtonElement>('.sv-leave')!.click();
    expect(cancel).toHaveBeenCalledTimes(1);
    expect(part.holdsKeys()).toBe(false);
    expect(app.root.classList.contains(SURVEYING)).toBe(false);
    dispose();
    expect(app.root.querySelector('.sv-overlay')).toBeNull();
  });
});
