// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearPage, mountOnPage } from '../app/mount-testing';
import { testInputs } from '../move/testing';
import { deployOf } from '../move/sheet/component';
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

  it("without the walk, starts from the move-plan sheet's inputs and hands the finish to it", async () => {
    const { app, dispose } = mountOnPage();
    const sheet = deployOf(app)!;
    const take = vi.spyOn(sheet, 'fromSurvey').mockResolvedValue();
    const part = surveyOf(app)!;
    part.start();
    expect(part.wizard.answers!.savings).toBe(sheet.inputs.savings);
    await part.wizard.finish();
    expect(take).toHaveBeenCalledTimes(1);
    expect(take.mock.calls[0][0]).toMatchObject({ v: 1, savings: sheet.inputs.savings });
    expect(part.wizard.open).toBe(false);
    dispose();
  });

  it("opens from the move-plan sheet's start: its walkthrough link hides the sheet for the first card", () => {
    const { app, dispose } = mountOnPage();
    const sheet = deployOf(app)!;
    sheet.showStart();
    const link = app.root.querySelector<HTMLButtonElement>('[data-a="survey"]');
    expect(link?.textContent).toBe('Take the guided walkthrough instead');
    link!.click();
    expect(sheet.sheet.hidden).toBe(true);
    expect(surveyOf(app)!.wizard.open).toBe(true);
    expect(app.root.classList.contains(SURVEYING)).toBe(true);
    dispose();
  });
});
