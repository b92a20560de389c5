// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { COMPONENTS } from '../app/components';
import { clearPage, mountOnPage } from '../app/mount-testing';
import { fakeDeps } from '../app/testing';
import { IntroReel } from '../intro/intro-reel';
import { freshDeploy, saveDeploy } from '../move/sheet/state';
import { deployOf } from '../move/sheet/component';
import { surveyOf } from '../survey/component';
import { CINE_MARK, SURVEYING_MARK } from './tour';
import { walkOf } from './walk-host';

beforeEach(() => {
  // jsdom plays no media.
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(() => undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
});
afterEach(() => {
  clearPage();
  vi.restoreAllMocks();
});

/** The designer with every part, on a first visit unless a plan was deployed before. */
function designer(search = '', deployed = false) {
  const deps = fakeDeps({ search });
  if (deployed) saveDeploy(deps.store, { ...freshDeploy(), deployedAt: 1 });
  return mountOnPage(deps, {}, COMPONENTS);
}

const title = (root: HTMLElement) => root.querySelector('.tw-title');
const press = (key: string, target: EventTarget = window) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
const settle = async () => {
  for (let i = 0; i < 10; i++) await Promise.resolve();
};

describe('the walk in the designer', () => {
  it.each([
    ['a first visit', '', false, true],
    ['a return after a deploy', '', true, false],
    ['the survey asked for after a deploy', '?survey', true, true],
    ['a review lot', '?showcase', false, false],
    ['the development tour', '?tour', false, false],
  ])('%s (address %j, deployed %s): the walk starts %s', (_what, search, deployed, walks) => {
    const { app, dispose } = designer(search, deployed);
    expect(!!title(app.root)).toBe(walks);
    expect(app.root.classList.contains(SURVEYING_MARK)).toBe(walks);
    expect(walkOf(app)!.holdsKeys!()).toBe(walks);
    dispose();
  });

  it('holds the keys under the title screen; "Skip to simulator" gives the designer back', async () => {
    const { app, dispose } = designer();
    const uid = app.state.items[0].uid;
    app.select(uid);
    press('Delete');
    expect(app.state.items.some((p) => p.uid === uid)).toBe(true);
    app.root.querySelector<HTMLButtonElement>('.tw-title-skip.accent')!.click();
    await settle();
    expect(title(app.root)).toBeNull();
    expect(app.root.classList.contains(SURVEYING_MARK)).toBe(false);
    press('Delete');
    expect(app.state.items.some((p) => p.uid === uid)).toBe(false);
    dispose();
  });

  it("skipping the intro opens the survey, whose way out is the walk's", async () => {
    const { app, dispose } = designer();
    app.root.querySelector<HTMLButtonElement>('.tw-title-skip:not(.accent)')!.click();
    await settle();
    const survey = surveyOf(app)!;
    expect(survey.wizard.open).toBe(true);
    expect(walkOf(app)!.holdsKeys!()).toBe(true);
    app.root.classList.add(CINE_MARK);
    app.root.querySelector<HTMLButtonElement>('.sv-leave')!.click();
    expect(survey.wizard.open).toBe(false);
    expect(app.root.classList.contains(SURVEYING_MARK)).toBe(false);
    expect(app.root.classList.contains(CINE_MARK)).toBe(false);
    expect(walkOf(app)!.holdsKeys!()).toBe(false);
    dispose();
  });

  it("the sheet's walkthrough link starts the walk over again", async () => {
    const { app, dispose } = designer('', true);
    const sheet = deployOf(app)!;
    sheet.showStart();
    app.root.querySelector<HTMLButtonElement>('[data-a="survey"]')!.click();
    expect(sheet.sheet.hidden).toBe(true);
    expect(title(app.root)).not.toBeNull();
    press('Escape', document);
    await settle();
    expect(title(app.root)).toBeNull();
    expect(sheet.card.hidden).toBe(false);
    dispose();
  });

  it('a designer closed under the title screen leaves no key on the page that starts the music', () => {
    const music = vi.spyOn(IntroReel.prototype, 'startMusic');
    const { dispose } = designer();
    dispose();
    press('Enter', document);
    expect(music).not.toHaveBeenCalled();
  });
});
